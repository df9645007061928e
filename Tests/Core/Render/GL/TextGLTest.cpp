// Text drawn by RenderGL into a render target, read back and compared pixel by pixel.
#include "GLTestContext.h"

#include "Core/Base/StringConv.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace render;
using render::test::GLTestContext;

namespace
{
// Page 8 x 4: 'A' is the opaque left half; 'B' is the right half, of which only its first column
// is opaque.
const char* kFont = R"(<font>
  <info face="t" size="6" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="0" aa="1"
        padding="0,0,0,0" spacing="0,0" outline="0"/>
  <common lineHeight="6" base="4" scaleW="8" scaleH="4" pages="1" packed="0" alphaChnl="0" redChnl="4"
          greenChnl="4" blueChnl="4"/>
  <pages><page id="0" file="gl_0.png"/></pages>
  <chars>
    <char id="65" x="0" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="5" page="0" chnl="15"/>
    <char id="66" x="4" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="5" page="0" chnl="15"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="3" page="0" chnl="15"/>
  </chars>
</font>)";

// Returns a bare bool, so a failed check reports only its line, not the colours. The default
// tolerance here is 3 per channel.
bool Near(uint32_t actual, uint32_t expected, int tolerance = 3)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((actual >> shift) & 255) -
                     static_cast<int>((expected >> shift) & 255)) > tolerance)
            return false;
    return true;
}
} // namespace

TEST(TextGL, GlyphsLandOnTheirPixelsInTheTextColourAndWrap)
{
    ASSERT_TRUE(GLTestContext::Get().Ok());
    RenderGL r;
    RenderInitParam p;
    p.width = GLTestContext::kWidth;
    p.height = GLTestContext::kHeight;
    ASSERT_EQ(r.InitRender(nullptr, p), VN_OK);
    std::unique_ptr<Image> target;
    ASSERT_EQ(r.CreateRenderTarget(16, 16, target, true), VN_OK);

    // The font description goes to a real file under the temp directory, because the resource
    // manager loads fonts by path.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gemhold_text_gl";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "gl.fnt") << kFont;
    SharedPtr<BMFont> font =
        resource::ResourceManager::Instance().GetResource<BMFont>(base::FromUtf8((dir / "gl").string()));
    // Stands in for reading gl_0.png. It builds the 8 x 4 page in memory: transparent white
    // (0x00FFFFFF) everywhere except opaque columns 0..3 for A and column 4 for B.
    font->SetPageLoader(
        [&](WStringView, std::unique_ptr<Image>& out)
        {
            std::vector<uint32_t> pixels(8 * 4, 0x00FFFFFF);
            for (int y = 0; y < 4; ++y)
            {
                for (int x = 0; x < 4; ++x)
                    pixels[static_cast<size_t>(y * 8 + x)] = 0xFFFFFFFF;
                pixels[static_cast<size_t>(y * 8 + 4)] = 0xFFFFFFFF;
            }
            std::unique_ptr<Texture> t;
            EXPECT_EQ(r.CreateTexture(t), VN_OK);
            EXPECT_EQ(t->CreateLockable(8, 4), VN_OK);
            uint32_t count = 0, pitch = 0;
            void* bits = nullptr;
            EXPECT_EQ(t->Lock(count, pitch, bits), VN_OK);
            for (uint32_t y = 0; y < 4; ++y)
                std::memcpy(static_cast<uint8_t*>(bits) + y * pitch, pixels.data() + y * 8, 32);
            EXPECT_EQ(t->Unlock(), VN_OK);
            out = std::make_unique<Image>();
            out->mTexture = t.get();
            out->mOwnedTexture = std::move(t);
            out->mWidth = 8;
            out->mHeight = 4;
            return VN_OK;
        });
    ASSERT_EQ(font->Load(), VN_OK);
    {
        Graphics g(*target);
        const float black[4] = {0, 0, 0, 1};
        ASSERT_EQ(g.Clear(CLEAR_TARGET, black, 1, 0), VN_OK);
        g.SetBlendMode(BLEND_ALPHA);
        g.SetColour(1, 0, 0, 1);
        g.SetFont(font.Get());
        // A covers x 2..5 and y 1..4. Its advance of 5 puts B at x 7, so column 6 is the gap and
        // column 7 is B's one opaque column.
        EXPECT_EQ(DrawText(g, u"AB").Translate(2, 1).Execute(), VN_OK);
        TextLayout wrap;
        // A's advance of 5 plus the space's 3 exceeds 6, so B has to go onto a second line.
        wrap.maxWidth = 6;
        EXPECT_EQ(DrawText(g, u"A B", wrap).Translate(2, 6).Execute(), VN_OK); // "B" on a second line
    }
    std::vector<uint32_t> px;
    ASSERT_EQ(target->GetTexture()->ReadPixels(px), VN_OK);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y * 16 + x)]; };
    const uint32_t red = 0xFFFF0000, black = 0xFF000000;
    EXPECT_TRUE(Near(at(2, 1), red));
    EXPECT_TRUE(Near(at(5, 4), red));
    EXPECT_TRUE(Near(at(6, 1), black)); // the gap between the advances
    EXPECT_TRUE(Near(at(7, 2), red));   // B's opaque column
    EXPECT_TRUE(Near(at(8, 2), black)); // B's transparent part
    EXPECT_TRUE(Near(at(2, 6), red));   // second draw, first line: A
    EXPECT_TRUE(Near(at(7, 6), black)); // B did not stay on the first line
    // The wrapped line moves down by lineHeight 6, from y 6 to y 12.
    EXPECT_TRUE(Near(at(2, 12), red));  // ...it moved one line (6) down
    EXPECT_TRUE(Near(at(3, 12), black));
    // Drops this reference to the font before its directory is deleted.
    font = SharedPtr<BMFont>();
    std::filesystem::remove_all(dir);
}
