// tdlayout: prints a layout's layer records or groups, or writes one layer's pixels as a PNG,
// through the same layout and image code the game uses.
//
//   tdlayout LAYOUT                       layer records, one per line
//   tdlayout --groups LAYOUT PREFIX       the groups under PREFIX
//   tdlayout --pixels LAYOUT NAME OUT.png the named layer's pixels

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/ImageLoader.h"

#include <IL/il.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// An image held top row first, four bytes per pixel in R, G, B, A order; once filled, `rgba` holds
// width × height × 4 bytes.
struct Pixels
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Returns 1 for failures at run time, while `Usage` returns 2 for bad arguments.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "tdlayout: %s\n", message.c_str());
    return 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: tdlayout LAYOUT\n"
                         "       tdlayout --groups LAYOUT PREFIX\n"
                         "       tdlayout --pixels LAYOUT NAME OUT.png\n");
    return 2;
}

// Decodes an image stream with the game's loader into top-down RGBA.
bool Decode(base::Stream& stream, const WString& extension, const base::ImageInfo* info, Pixels& out,
            std::string& error)
{
    // The extension tells the game's loader which decoder to use; a null result means no decoder
    // accepted the stream.
    auto data = render::ImageLoader::Instance().CreateImageData(stream, extension, info);
    if (!data)
        return error = "the image cannot be decoded", false;
    const auto w = static_cast<uint32_t>(data->mWidth), h = static_cast<uint32_t>(data->mHeight);
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    // One bit per pixel, rounded up to whole bytes: a 10×10 image needs (100 + 7) / 8 = 13 bytes.
    // `Fill` takes it, and nothing here reads it afterwards.
    std::vector<uint8_t> mask((static_cast<size_t>(w) * h + 7) / 8);
    // 32-bit ARGB images are filled straight into `argb` at a pitch of w × 4 bytes. Any other
    // format is read as its raw blocks and then expanded into `argb` by `DecodeDxt`.
    if (data->mFormat == render::IMAGE_ARGB32)
    {
        if (data->Fill(w * 4, reinterpret_cast<uint8_t*>(argb.data()), mask) != VN_OK)
            return error = "the image cannot be decoded", false;
    }
    else
    {
        std::vector<uint8_t> blocks(static_cast<size_t>(data->RowBytes()) * data->RowCount());
        if (data->Fill(data->RowBytes(), blocks.data(), mask) != VN_OK)
            return error = "the compressed image cannot be read", false;
        render::DecodeDxt(data->mFormat, blocks.data(), data->RowBytes(), w, h, argb.data());
    }
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.rgba.resize(argb.size() * 4);
    // Each 32-bit ARGB value is split into bytes: red from bits 16–23, green from 8–15, blue from
    // 0–7 and alpha from 24–31. So 0x80FF0000 becomes 255, 0, 0, 128.
    for (size_t i = 0; i < argb.size(); ++i)
    {
        out.rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        out.rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        out.rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        out.rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    return true;
}

// The region (u, v, du, dv) of an atlas, in texels.
Pixels Crop(const Pixels& atlas, const base::ImageInfo& info)
{
    // Turns a 0–1 coordinate into the nearest texel index and clamps it to 0..size; for example, u
    // = 0.25 on a 512-wide atlas gives 128.
    auto texel = [](float t, int32_t size)
    { return std::clamp(static_cast<int32_t>(std::lround(t * static_cast<float>(size))), 0, size); };
    const int32_t left = texel(info.u, atlas.width), top = texel(info.v, atlas.height);
    const int32_t right = texel(info.u + info.du, atlas.width),
                  bottom = texel(info.v + info.dv, atlas.height);
    Pixels out;
    // Clamping at 0 makes a reversed or zero-sized region empty instead of negative. The rows are
    // then copied one at a time from the atlas at its own row width.
    out.width = std::max(0, right - left);
    out.height = std::max(0, bottom - top);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int32_t y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.width * 4,
                    atlas.rgba.data() + (static_cast<size_t>(top + y) * atlas.width + left) * 4,
                    static_cast<size_t>(out.width) * 4);
    return out;
}

bool LayerPixels(file::ImageContainer& layout, const base::ImageInfo& info, Pixels& out, std::string& error)
{
    // A layer's pixels come from one of three sources, tried in this order: raw pixels stored in
    // the layout, a region of an atlas image, or the layer's own image file.
    if (info.rawPixels)
    {
        auto stream = layout.OpenStream(info.name);
        if (!stream)
            return error = "the layer has no pixels", false;
        out.width = info.width;
        out.height = info.height;
        out.rgba = stream->ReadAll();
        // Raw data must be exactly width × height × 4 bytes. Otherwise the assignment sets the
        // error, and the comma expression makes the result false.
        return out.rgba.size() == static_cast<size_t>(out.width) * out.height * 4 ||
               (error = "the layer's pixel data is incomplete", false);
    }
    // The name is tried with each of these endings in turn, and `index` reports which one matched;
    // the count 6 passed below is this array's size. Index 0, the empty ending, means the name
    // already carried its extension.
    static const WString kExtensions[] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};
    if (info.inAtlas)
    {
        int32_t index = -1;
        auto atlasFile = file::FileManager::Instance().GetFileInfo(info.atlasPath, kExtensions, 6, &index);
        auto stream = atlasFile ? atlasFile->Open() : nullptr;
        if (!stream)
            return error = "the atlas " + base::ToUtf8(info.atlasPath) + " is missing", false;
        Pixels atlas;
        // When the name matched as given, the decoder is chosen from the extension of the atlas
        // path itself.
        const WString ext = index > 0 ? kExtensions[index] : file::GetExtension(info.atlasPath);
        if (!Decode(*stream, ext, nullptr, atlas, error))
            return false;
        // The whole atlas is decoded first and then cut down to the layer's region.
        out = Crop(atlas, info);
        return true;
    }
    int32_t index = -1;
    auto image = layout.FindImage(info.name, kExtensions, 6, &index);
    auto stream = image ? image->Open() : nullptr;
    if (!stream)
        return error = "the layer's image file is missing", false;
    // As for the atlas, an exact match takes its decoder from the extension in the found file's
    // path.
    const WString ext = index > 0 ? kExtensions[index] : file::GetExtension(image->mPath);
    return Decode(*stream, ext, nullptr, out, error);
}

bool WritePng(const Pixels& pixels, const std::string& path)
{
    ilInit();
    ILuint image = ilGenImage();
    ilBindImage(image);
    // Lets `ilSave` replace an OUT.png that already exists.
    ilEnable(IL_FILE_OVERWRITE);
    bool ok = ilTexImage(static_cast<ILuint>(pixels.width), static_cast<ILuint>(pixels.height), 1, 4, IL_RGBA,
                         IL_UNSIGNED_BYTE, const_cast<uint8_t*>(pixels.rgba.data())) == IL_TRUE;
    // Our rows run top first; without saying so DevIL takes them as bottom first and flips the file.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    // Saving is attempted only if the pixels were accepted.
    ok = ok && ilSave(IL_PNG, path.c_str()) == IL_TRUE;
    ilDeleteImage(image);
    return ok;
}

std::string Utf8(const WString& s)
{
    return base::ToUtf8(s);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    enum
    {
        List,
        Groups,
        PixelsMode
    } mode = List;
    // The mode follows from the argument count: a single argument that is not an option lists
    // layers, three starting with `--groups` list groups, and four starting with `--pixels` export
    // a layer; anything else prints the usage.
    if (args.size() == 1 && args[0].rfind("--", 0) != 0)
        mode = List;
    else if (args.size() == 3 && args[0] == "--groups")
        mode = Groups;
    else if (args.size() == 4 && args[0] == "--pixels")
        mode = PixelsMode;
    else
        return Usage();

    // Engine messages go to standard error so that standard output holds only the answer.
    base::MainLog::Instance().AddTextOutput(std::make_unique<base::LogDebugOutput>());
    file::FileManager& files = file::FileManager::Instance();
    // Paths under "td/" resolve inside the packed data file, so that layouts referring to the
    // game's data open here as they do in the game.
    files.SetAlias(u"td/", u"data.dat"); // the game's packed data, as the game mounts it

    const std::string& layoutName = mode == List ? args[0] : args[1];
    // Trailing separators are stripped, so "layout/" opens the same container as "layout".
    WString name = file::StripTrailingSeparators(base::FromUtf8(layoutName));
    auto layout = file::OpenImageContainer(files, name);
    if (!layout)
        return Fail("cannot open the layout '" + layoutName +
                    "' (no folder with layers.xml, no .psd document)");

    if (mode == List)
    {
        // Prints the layer count first, then one tab-separated line per layer: name, x, y, width,
        // height, opacity, index, "image" or "marker", and the atlas path or "-".
        std::printf("layers\t%d\n", layout->GetLayerCount());
        for (int32_t i = 0; i < layout->GetLayerCount(); ++i)
        {
            const base::ImageInfo* l = layout->GetLayer(i);
            std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%s\n", Utf8(l->name).c_str(), l->x, l->y, l->width,
                        l->height, l->opacity, l->index, l->isImage ? "image" : "marker",
                        l->inAtlas ? Utf8(l->atlasPath).c_str() : "-");
        }
        return 0;
    }
    if (mode == Groups)
    {
        std::vector<WString> groups;
        layout->ListGroups(base::FromUtf8(args[2]), groups, false);
        for (const WString& g : groups)
            std::printf("%s\n", Utf8(g).c_str());
        return 0;
    }

    // The layer is looked up by name. Markers and layers whose pixels come out empty are both
    // rejected before any file is written.
    const base::ImageInfo* info = layout->GetImageInfo(base::FromUtf8(args[2]));
    if (!info)
        return Fail("the layout '" + layoutName + "' has no layer '" + args[2] + "'");
    if (!info->isImage)
        return Fail("the layer '" + args[2] + "' is a marker and has no pixels");
    Pixels pixels;
    std::string error;
    if (!LayerPixels(*layout, *info, pixels, error))
        return Fail("layer '" + args[2] + "': " + error);
    if (pixels.width <= 0 || pixels.height <= 0)
        return Fail("the layer '" + args[2] + "' is empty");
    if (!WritePng(pixels, args[3]))
        return Fail("cannot write '" + args[3] + "'");
    return 0;
}
