// gemhold_fx [--preview=<png>] [--only=<prefix>] <fx folder>: paints the particle atlas, writes the
// effect file fx2.ptc beside it and, on request, a contact sheet of the effects for review. The text
// is read back with the engine's own parser before anything is saved.

#include "EffectLibrary.h"
#include "EffectWriter.h"
#include "FxAtlas.h"
#include "FxPreview.h"
#include "PngWriter.h"

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    std::string preview, only, folder;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind("--preview=", 0) == 0)
            preview = arg.substr(10);
        else if (arg.rfind("--only=", 0) == 0)
            only = arg.substr(7);
        else if (folder.empty() && arg.rfind("--", 0) != 0)
            folder = arg;
        else
            folder.clear(), argc = 0;
    }
    if (folder.empty())
    {
        std::cerr << "usage: gemhold_fx [--preview=<png>] [--only=<prefix>] <fx folder>\n";
        return 2;
    }
    bool ok = true;
    {
        const fx::FxAtlas atlas = fx::PaintAtlas("fx2_atlas.png");
        ptc::EffectFile::Folder effects;
        try
        {
            effects = fx::BuildEffects(atlas.desc);
        }
        catch (const std::exception& e) // an effect names a frame the atlas lacks
        {
            std::cerr << "gemhold_fx: " << e.what() << "\n";
            return 1;
        }
        std::string text, error;
        if (!fx::WriteEffectText({atlas.desc}, effects, text, error))
        {
            std::cerr << "gemhold_fx: " << error << "\n";
            return 1;
        }
        ptc::EffectFile parsed;
        if (!parsed.Parse(text, "fx2.ptc", error))
        {
            std::cerr << "gemhold_fx: the written effects do not parse: " << error << "\n";
            return 1;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::ofstream out(folder + "/fx2.ptc", std::ios::binary);
        out << text;
        out.close();
        if (!out)
        {
            std::cerr << "gemhold_fx: cannot write " << folder << "/fx2.ptc\n";
            ok = false;
        }
        ok = art::WritePng(atlas.canvas, folder + "/" + atlas.desc.file) && ok;
        if (!preview.empty())
            ok = fx::WriteContactSheet(parsed, atlas.canvas, preview, only) && ok;
    }
    cairo_debug_reset_static_data(); // release cairo's caches so leak checks see only our own memory
    return ok ? 0 : 1;
}
