#pragma once
// A temporary game folder for screen tests: small layouts (layers.xml and one tiny TGA per layer),
// image files and a bitmap font, written by the test and made the current directory, so that the
// windows find "td/..." as the game does. Also a headless renderer to build and draw them with.

#include "Core/File/LayerListWriter.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderHeadless.h"
#include "LocalStrings.h"
#include "td/TDDataFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace hudtest
{
namespace fs = std::filesystem;

// An opaque top-down 32-bit TGA of w x h pixels.
inline void WriteTga(const fs::path& path, int w, int h)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[18] = {0,
                                      0,
                                      2,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      static_cast<unsigned char>(w & 255),
                                      static_cast<unsigned char>(w >> 8),
                                      static_cast<unsigned char>(h & 255),
                                      static_cast<unsigned char>(h >> 8),
                                      32,
                                      0x28};
    out.write(reinterpret_cast<const char*>(header), 18);
    for (int i = 0; i < w * h; ++i)
        out.write("\x80\x80\x80\xFF", 4);
}

inline file::LayerRecord Layer(const std::string& name, int x, int y, int w, int h, int index = 0)
{
    file::LayerRecord r;
    r.name = name;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.index = index;
    return r;
}

class GameFolder
{
public:
    GameFolder()
    {
        static int counter = 0;
        mPrevious = fs::current_path();
        mRoot = fs::temp_directory_path() /
                ("gemhold_hud_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "td");
        fs::current_path(mRoot);
        TDDataFiles::SetRoot("");
    }
    ~GameFolder()
    {
        LocalStrings::Destroy();
        fs::current_path(mPrevious);
        std::error_code ec;
        fs::remove_all(mRoot, ec);
    }

    // A layout folder `name` with these layers; each image layer gets a 4 x 4 pixel file.
    void WriteLayout(const std::string& name, const std::vector<file::LayerRecord>& layers) const
    {
        file::LayerListWriter writer;
        for (const auto& layer : layers)
        {
            writer.Add(layer);
            WriteTga(mRoot / name / (layer.name + ".tga"), 4, 4);
        }
        fs::create_directories(mRoot / name);
        ASSERT_TRUE(writer.Save((mRoot / name / "layers.xml").string()));
    }
    void Write(const std::string& path, const std::string& text) const
    {
        fs::create_directories((mRoot / path).parent_path());
        std::ofstream(mRoot / path, std::ios::binary) << text;
    }
    // "key;text" lines for the localised strings, loaded at once.
    void WriteStrings(const std::string& lines) const
    {
        Write("td/strings.csv", lines);
        LocalStrings::Destroy();
        LocalStrings::Instance();
    }
    // A font with the digits, '/', ' ' and a few letters (and `extra`), each 8 x 10 pixels, advance 9.
    void WriteFont(const std::string& name, const std::string& extra = "") const
    {
        std::string chars;
        std::string all = "0123456789/ Wave" + extra;
        for (int c : all)
            chars +=
                "<char id=\"" + std::to_string(c) +
                "\" x=\"0\" y=\"0\" width=\"8\" height=\"10\" xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" "
                "page=\"0\" chnl=\"15\"/>";
        fs::path fnt = mRoot / (name + ".fnt");
        Write(
            name + ".fnt",
            "<?xml version=\"1.0\"?><font><info face=\"T\" size=\"12\" bold=\"0\" italic=\"0\" charset=\"\" "
            "unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" "
            "outline=\"0\"/><common lineHeight=\"12\" base=\"10\" scaleW=\"16\" scaleH=\"16\" pages=\"1\" "
            "packed=\"0\" alphaChnl=\"0\" redChnl=\"4\" greenChnl=\"4\" blueChnl=\"4\"/><pages><page "
            "id=\"0\" file=\"" +
                fnt.stem().string() + "_0.tga\"/></pages><chars>" + chars + "</chars></font>");
        WriteTga(fnt.parent_path() / (fnt.stem().string() + "_0.tga"), 16, 16);
    }
    const fs::path& Root() const { return mRoot; }

private:
    fs::path mRoot;
    fs::path mPrevious;
};

inline std::unique_ptr<render::RenderHeadless> MakeRender()
{
    auto r = std::make_unique<render::RenderHeadless>();
    render::RenderInitParam p;
    p.width = 1024;
    p.height = 768;
    EXPECT_EQ(r->InitRender(nullptr, p), VN_OK);
    return r;
}

inline size_t CountCalls(const std::vector<std::string>& calls, const std::string& prefix)
{
    size_t n = 0;
    for (const auto& c : calls)
        n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
}
} // namespace hudtest

namespace hudtest
{
// Triangles drawn by one frame of `draw` (image and glyph quads count two each).
template <class F> size_t DrawnTriangles(render::RenderHeadless& r, F&& draw)
{
    EXPECT_EQ(r.BeginFrame(), VN_OK);
    r.mCalls.clear();
    {
        render::Graphics graphics(r);
        EXPECT_EQ(draw(graphics), VN_OK);
    }
    r.EndFrame();
    r.Playback();
    size_t triangles = 0;
    for (const auto& call : r.mCalls)
    {
        const bool indexed = call.rfind("DrawIndexedPrimitive ", 0) == 0;
        const bool quads = call.rfind("DrawPrimitive 6 ", 0) == 0; // type 6: a quad list
        if (!indexed && !quads)
            continue;
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t space; (space = call.find(' ', start)) != std::string::npos; start = space + 1)
            parts.push_back(call.substr(start, space - start));
        parts.push_back(call.substr(start));
        triangles += indexed ? std::stoul(parts.at(4)) : 2 * std::stoul(parts.at(3));
    }
    return triangles;
}
} // namespace hudtest
