/*
 * Tests BMFont loading, measuring and drawing on a headless renderer. Each test writes kFont into
 * its own temporary folder and loads it through the resource manager. The page loader makes blank
 * lockable textures of the page sizes and records each path it is asked for. Tests then check the
 * font's metrics, the vertices written to the primary 2D vertex cache, or the renderer's recorded
 * calls. TearDown releases the font before closing any open frame and deleting the folder.
 */
#include "RenderTestUtil.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"

#include <filesystem>
#include <fstream>

using namespace render;
using namespace render::test;

namespace
{
// Page 0 is 64 x 32 with 'a' (advance 10) at (0, 0) and 'b' at (8, 0); page 1 is 32 x 32 with 'W'.
const char* kFont = R"(<?xml version="1.0"?>
<font>
  <info face="Test" size="20" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="1" aa="1"
        padding="0,0,0,0" spacing="1,1" outline="0"/>
  <common lineHeight="20" base="16" scaleW="64" scaleH="32" pages="2" packed="0" alphaChnl="0" redChnl="4"
          greenChnl="4" blueChnl="4"/>
  <pages><page id="0" file="test_0.png"/><page id="1" file="test_1.png"/></pages>
  <chars>
    <char id="97" x="0" y="0" width="8" height="12" xoffset="1" yoffset="4" xadvance="10" page="0" chnl="15"/>
    <char id="98" x="8" y="0" width="8" height="12" xoffset="1" yoffset="4" xadvance="10" page="0" chnl="15"/>
    <char id="87" x="0" y="0" width="16" height="16" xoffset="0" yoffset="0" xadvance="18" page="1" chnl="15"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0" chnl="15"/>
  </chars>
</font>)";

class BMFontFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name carries the test name, so tests never read each other's description
        // files.
        dir =
            std::filesystem::temp_directory_path() /
            ("gemhold_font_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before any Load.
        std::ofstream(dir / "test.fnt") << kFont;
        r = MakeHeadless(256, 128);
    }
    void TearDown() override
    {
        // The font is released before the frame is closed and before the renderer that backs its
        // page textures is destroyed.
        font = SharedPtr<BMFont>();
        // Some tests begin a frame and leave it open; ending and playing it back here leaves the
        // renderer out of a scene before it goes away.
        if (r->InScene())
        {
            r->EndFrame();
            r->Playback();
        }
        std::filesystem::remove_all(dir);
    }

    // The name has no extension, yet Load finds test.fnt beside it, as the first test shows.
    WString Name() const { return base::FromUtf8((dir / "test").string()); }

    // Page images as the renderer would make them: 64 x 32 for page 0, 32 x 32 for page 1.
    BMFont::PageLoader Loader()
    {
        return [this](WStringView path, std::unique_ptr<Image>& out)
        {
            loaded.push_back(base::ToUtf8(path));
            // The page is told apart only by its file name: test_0.png gets 64 x 32, and any other
            // path gets 32 x 32.
            const bool first = path.ends_with(u"test_0.png");
            auto image = std::make_unique<Image>();
            image->mOwnedTexture = std::make_unique<TextureHeadless>(*r);
            // EXPECT is used rather than ASSERT because the lambda must return a VNResultEnum.
            EXPECT_EQ(image->mOwnedTexture->CreateLockable(first ? 64 : 32, 32), VN_OK);
            image->mTexture = image->mOwnedTexture.get();
            image->mWidth = first ? 64 : 32;
            image->mHeight = 32;
            out = std::move(image);
            return VN_OK;
        };
    }

    VNResultEnum Load()
    {
        font = resource::ResourceManager::Instance().GetResource<BMFont>(Name());
        // The loader is set after the resource is fetched and before Load, so Load uses it for
        // every page.
        font->SetPageLoader(Loader());
        return font->Load();
    }

    const SVertex2D* Vertices() const
    {
        // The headless vertex buffer keeps its vertices in plain memory, so tests read back what
        // DrawText wrote from index 0 of the frame.
        auto* b = static_cast<VertexBufferHeadless*>(r->GetVertexCache2D()->Primary()->Impl());
        return reinterpret_cast<const SVertex2D*>(b->Storage());
    }

    std::filesystem::path dir;
    std::unique_ptr<RenderHeadless> r;
    SharedPtr<BMFont> font;
    std::vector<std::string> loaded;
};
} // namespace

TEST_F(BMFontFixture, LoadsDescriptionAndPagesBesideIt)
{
    ASSERT_EQ(Load(), VN_OK);
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_EQ(font->GetPageCount(), 2u);
    EXPECT_FLOAT_EQ(font->GetSize(), 20.0f);
    EXPECT_FLOAT_EQ(font->GetBase(), 16.0f);
    // 4 is lineHeight 20 minus base 16.
    EXPECT_FLOAT_EQ(font->GetDescent(), 4.0f);
    EXPECT_TRUE(font->HasGlyph(u'W'));
    EXPECT_FALSE(font->HasGlyph(u'?'));
    ASSERT_EQ(loaded.size(), 2u);
    // Page files are resolved in the folder of the description, not the working directory.
    EXPECT_EQ(loaded[1], (dir / "test_1.png").string());
    EXPECT_EQ(font->UnLoad(), VN_OK);
    EXPECT_EQ(font->GetPageCount(), 0u);
}

TEST_F(BMFontFixture, LoadFailuresLeaveTheFontUnloaded)
{
    std::filesystem::remove(dir / "test.fnt");
    EXPECT_EQ(Load(), VN_FAIL); // missing description
    EXPECT_FALSE(font->IsLoaded());

    std::string bad = kFont;
    // 11 is the length of redChnl="4", so only the value changes; a red channel of 0 makes Load
    // fail.
    bad.replace(bad.find("redChnl=\"4\""), 11, "redChnl=\"0\"");
    std::ofstream(dir / "test.fnt") << bad;
    EXPECT_EQ(font->Load(), VN_FAIL);

    std::ofstream(dir / "test.fnt") << kFont;
    font->SetPageLoader([](WStringView, std::unique_ptr<Image>&) { return VN_BAD_NUMBER; });
    // The loader's own error code is passed through unchanged, and the pages loaded so far are
    // dropped.
    EXPECT_EQ(font->Load(), VN_BAD_NUMBER); // the page's own code
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_EQ(font->GetPageCount(), 0u);
}

TEST_F(BMFontFixture, DrawsOneBatchPerRunOfGlyphsOnAPage)
{
    ASSERT_EQ(Load(), VN_OK);
    ASSERT_EQ(r->BeginFrame(), VN_OK);
    {
        Graphics g(*r);
        g.SetFont(font.Get());
        g.SetColour(1.0f, 0.0f, 0.0f, 1.0f);
        // Each visible glyph adds four vertices and spaces add none, so v[4] is 'b', v[8] is 'W'
        // and v[12] is the last 'a'. The pens are 0, 10, then 10 + 10 + 5 = 25 for 'W' after the
        // space, and 25 + 18 + 5 = 48 for the last 'a'.
        EXPECT_EQ(DrawText(g, u"ab W a").Translate(100, 50).Execute(), VN_OK);
    }
    const SVertex2D* v = Vertices();
    const float shift = r->PixelCentreShift();
    // 'a' at pen 0: quad from (1, 4) to (9, 16), moved by (100, 50); page 0 is 64 x 32.
    EXPECT_FLOAT_EQ(v[0].x, 101.0f - shift);
    EXPECT_FLOAT_EQ(v[0].y, 54.0f - shift);
    EXPECT_FLOAT_EQ(v[2].x, 109.0f - shift);
    EXPECT_FLOAT_EQ(v[2].u, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[2].v, 12.0f / 32.0f);
    // Red at full alpha packs as 0xFFFF0000.
    EXPECT_EQ(v[0].diffuse, 0xFFFF0000u);
    // 'b' follows at pen 10, 'W' at pen 25 on page 1, the last 'a' at pen 48.
    EXPECT_FLOAT_EQ(v[4].x, 111.0f - shift);
    EXPECT_FLOAT_EQ(v[4].u, 8.0f / 64.0f);
    // 'W' has xoffset 0, so its left edge is 100 + 25.
    EXPECT_FLOAT_EQ(v[8].x, 125.0f - shift);
    // v[10] is the far corner of 'W': u = 16 / 32 on the 32-wide page 1.
    EXPECT_FLOAT_EQ(v[10].u, 16.0f / 32.0f);
    // 100 + 48 + the xoffset of 1.
    EXPECT_FLOAT_EQ(v[12].x, 149.0f - shift);

    // Earlier calls are cleared so that only this frame's playback is counted.
    r->mCalls.clear();
    r->EndFrame();
    r->Playback();
    // A batch ends at each change of page, and the two runs on page 0 are not merged across 'W'.
    EXPECT_EQ(CountPrefix(r->mCalls, "DrawPrimitive 6 "), 3u); // page 0, page 1, page 0
}

TEST_F(BMFontFixture, AlignmentUsesTheMeasuredBlock)
{
    ASSERT_EQ(Load(), VN_OK);
    float width = 0, height = 0;
    EXPECT_EQ(MeasureText(*font, u"ab\nW")
                  .With(
                      [&](DrawTextParam& p)
                      {
                          p.outWidth = &width;
                          p.outHeight = &height;
                      })
                  .Execute(),
              VN_OK);
    // "ab" is 10 + 10 = 20 wide, wider than the 18 of 'W'.
    EXPECT_FLOAT_EQ(width, 20.0f);  // the widest line
    EXPECT_FLOAT_EQ(height, 40.0f); // two lines of 20
    EXPECT_EQ(MeasureText(*font, u"").With([&](DrawTextParam& p) { p.outHeight = &height; }).Execute(),
              VN_OK);
    EXPECT_FLOAT_EQ(height, 20.0f); // an empty text is one line high

    ASSERT_EQ(r->BeginFrame(), VN_OK);
    {
        Graphics g(*r);
        g.SetFont(font.Get());
        // Centring subtracts half the measured width of 20, and the baseline alignment subtracts
        // base 16.
        DrawText(g, u"ab").Align(2, TEXT_VALIGN_BASELINE); // centred on x, baseline on y
    }
    const SVertex2D* v = Vertices();
    const float shift = r->PixelCentreShift();
    // x: -10 from centring plus the 'a' xoffset 1; y: -16 from the baseline plus the yoffset 4.
    EXPECT_FLOAT_EQ(v[0].x, -10.0f + 1.0f - shift);
    EXPECT_FLOAT_EQ(v[0].y, -16.0f + 4.0f - shift);
}

TEST_F(BMFontFixture, TextWithoutAFontFails)
{
    ASSERT_EQ(r->BeginFrame(), VN_OK);
    Graphics g(*r);
    // No SetFont call was made, so drawing text fails.
    EXPECT_EQ(DrawText(g, u"ab").Execute(), VN_FAIL);
}
