/*
 * Tests how AttributedString splits text into string and image chunks at characters mapped to
 * images, measures the row, and draws it centred on a point. FakeFont gives every character a
 * width of 10 and records where each drawn text's first glyph would land after the draw transform.
 * The fixture maps '$' and '#' to headless images 16 and 12 pixels wide, both 12 high. Shape turns
 * the chunk sequence into strings so that whole sequences can be compared.
 */
#include "AttributedString.h"
#include "AttributedImageChunk.h"
#include "AttributedStringChunk.h"
#include "Core/Base/StringConv.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Tests/Core/Render/RenderTestUtil.h"

#include <gtest/gtest.h>

using namespace render;

namespace
{
// Every character is 10 wide; drawing records where each text's first glyph would land.
class FakeFont : public Font
{
public:
    // Size and base are 20, so each line is 20 high.
    FakeFont() { mSize = mBase = 20.0f; }
    VNResultEnum Release() override
    {
        delete this;
        return VN_OK;
    }
    VNResultEnum DrawText(Graphics* graphics, const DrawParam* param, WStringView text, const TextLayout&,
                          float offsetX, float offsetY, float* outWidth, float* outHeight) override
    {
        if (outWidth)
            *outWidth = 10.0f * static_cast<float>(text.size());
        if (outHeight)
            *outHeight = mSize;
        if (graphics)
        {
            SVertex2D v{offsetX, offsetY, 0, 1, 0, 0, 0, 0};
            if (param)
                param->TransformVertices(&v, VertexFormats()[VertexFormatIndex<SVertex2D>::value], 1);
            drawn.push_back({WString(text), v.x, v.y});
        }
        return VN_OK;
    }
    bool HasGlyph(WChar) const override { return true; }

    struct Drawn
    {
        WString text;
        float x, y;
    };
    std::vector<Drawn> drawn;

protected:
    // There is nothing to load or unload.
    VNResultEnum DoLoad() override { return VN_OK; }
    VNResultEnum DoUnLoad() override { return VN_OK; }
};

struct AttributedStringFixture : ::testing::Test
{
    void SetUp() override
    {
        r = render::test::MakeHeadless(256, 128);
        for (Image* image : {&coin, &gem})
        {
            // Both images use a 16x12 lockable texture; only the reported width differs, 16 for
            // the coin and 12 for the gem.
            image->mOwnedTexture = std::make_unique<TextureHeadless>(*r);
            ASSERT_EQ(image->mOwnedTexture->CreateLockable(16, 12), VN_OK);
            image->mTexture = image->mOwnedTexture.get();
            image->mWidth = image == &coin ? 16 : 12;
            image->mHeight = 12;
        }
        font = new FakeFont();
        // The handle takes the font over, and font stays a raw pointer only for checking draws.
        text.SetFont(SharedPtr<Font>::Adopt(font));
        text.SetImage(u'$', &coin);
        text.SetImage(u'#', &gem);
    }

    // "s:<text>" for string chunks, "i:<width>" for images.
    std::vector<std::string> Shape() const
    {
        std::vector<std::string> out;
        for (const auto& chunk : text.GetChunks())
            if (auto* s = dynamic_cast<const AttributedStringChunk*>(chunk.get()))
                out.push_back("s:" + base::ToUtf8(s->mText));
            else
                out.push_back("i:" + std::to_string(static_cast<int>(chunk->mWidth)));
        return out;
    }

    std::unique_ptr<RenderHeadless> r;
    Image coin, gem;
    FakeFont* font = nullptr; // owned by the string's handle
    AttributedString text;
};
} // namespace

TEST_F(AttributedStringFixture, ImageCharactersSplitTheTextIntoChunks)
{
    text.SetText(u"$50; #3");
    // The width is the coin's 16, plus 4 characters of "50; " (40), plus the gem's 12, plus 10 for
    // "3": 78.
    EXPECT_EQ(Shape(), (std::vector<std::string>{"i:16", "s:50; ", "i:12", "s:3"}));
    EXPECT_FLOAT_EQ(text.GetWidth(), 16 + 40 + 12 + 10);

    text.SetText(u"price#");
    EXPECT_EQ(Shape(), (std::vector<std::string>{"s:price", "i:12", "s:"})); // ends with an empty chunk
    text.SetText(u"plain");
    EXPECT_EQ(Shape(), (std::vector<std::string>{"s:plain"}));
    text.SetText(u"$$");
    // Adjacent images have no empty chunk between them; only the trailing empty chunk follows.
    EXPECT_EQ(Shape(), (std::vector<std::string>{"i:16", "i:16", "s:"}));
}

TEST_F(AttributedStringFixture, DrawsTheRowCentredOnThePoint)
{
    text.SetText(u"$50");
    ASSERT_EQ(r->BeginFrame(), VN_OK);
    {
        Graphics g(*r);
        ASSERT_EQ(text.Draw(g, 100, 40), VN_OK);
        EXPECT_EQ(g.GetFont(), font);
    }
    // Row width 16 + 20 = 36: the coin starts at 82, centred on y 40; the text follows at 98.
    auto* b = static_cast<VertexBufferHeadless*>(r->GetVertexCache2D()->Primary()->Impl());
    // The first vertex in the headless 2D buffer is the coin quad's corner, offset by the
    // renderer's pixel-centre shift.
    const SVertex2D* v = reinterpret_cast<const SVertex2D*>(b->Storage());
    const float shift = r->PixelCentreShift();
    EXPECT_FLOAT_EQ(v[0].x, 82.0f - shift);
    // 34 is 40 minus half the coin's 12-pixel height.
    EXPECT_FLOAT_EQ(v[0].y, 34.0f - shift);
    ASSERT_EQ(font->drawn.size(), 1u);
    EXPECT_EQ(font->drawn[0].text, u"50");
    EXPECT_FLOAT_EQ(font->drawn[0].x, 98.0f);
    EXPECT_FLOAT_EQ(font->drawn[0].y, 30.0f); // centred: half the 20-high line above y
    // The frame is ended and played back so the recorded draws are completed.
    r->EndFrame();
    r->Playback();
}
