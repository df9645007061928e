/*
 * Drives the OpenGL back end on the shared hidden window, then reads pixels back to check what it
 * drew. Most tests use RenderGLDraw, which gives each test a fresh RenderGL and a 16 x 16 render
 * target. A test opens a Graphics on the target inside its own block, so the frame has ended and
 * been played by the time Read pulls the target's pixels. The scissor and long-list tests draw
 * into the screen frame instead: they bracket the Graphics with BeginFrame, EndFrame and Playback
 * and read with ReadBackBuffer. Colours are compared channel by channel with Near, because
 * rasterisers round blends differently.
 */
#include "GLTestContext.h"

#include "Core/Base/Stream.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/Shaders/ShaderImpl.h"
#include "Core/Render/Texture.h"

#include <cstring>

using namespace render;
using render::test::GLTestContext;

namespace
{
// Packed ARGB, alpha in the top byte, so each of these is fully opaque.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Channels agree within `tolerance` (software rasterisers round blends slightly differently).
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    // Steps through the four 8-bit channels. For example, actual 0xFF7E0000 against expected
    // 0xFF800000 is off by 2 in red and passes the default tolerance; off by 3 it would fail.
    for (int shift = 0; shift < 32; shift += 8)
    {
        int a = static_cast<int>((actual >> shift) & 255), e = static_cast<int>((expected >> shift) & 255);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected << " (ARGB)";
    }
    return ::testing::AssertionSuccess();
}

// Each test gets a fresh renderer and target, so nothing drawn by one test is seen by the next.
class RenderGLDraw : public ::testing::Test
{
protected:
    // The ASSERTs end the test early when the shared context or the renderer cannot be set up,
    // before any GL call is made.
    void SetUp() override
    {
        ASSERT_TRUE(GLTestContext::Get().Ok());
        RenderInitParam p;
        p.width = GLTestContext::kWidth;
        p.height = GLTestContext::kHeight;
        // The renderer takes the hidden window's size, so ReadBackBuffer later yields kWidth *
        // kHeight pixels, indexed y * kWidth + x.
        ASSERT_EQ(r.InitRender(nullptr, p), VN_OK);
        // The target's side of 16 is the row length that At assumes.
        ASSERT_EQ(r.CreateRenderTarget(16, 16, target, true), VN_OK);
    }

    // An image over a lockable texture filled with `pixels` (ARGB, row 0 at the top).
    std::unique_ptr<Image> MakeImage(uint32_t w, uint32_t h, const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<Image>();
        std::unique_ptr<Texture> t;
        EXPECT_EQ(r.CreateTexture(t), VN_OK);
        EXPECT_EQ(t->CreateLockable(w, h), VN_OK);
        uint32_t count = 0, pitch = 0;
        void* bits = nullptr;
        EXPECT_EQ(t->Lock(count, pitch, bits), VN_OK);
        // Copied row by row because the locked pitch may be wider than w * 4 bytes, while pixels
        // holds rows of exactly w values.
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(bits) + y * pitch, pixels.data() + y * w, w * 4);
        EXPECT_EQ(t->Unlock(), VN_OK);
        // mTexture is taken before the move, which empties t; the Image then both points to the
        // texture and owns it.
        image->mTexture = t.get();
        image->mOwnedTexture = std::move(t);
        image->mWidth = w;
        image->mHeight = h;
        return image;
    }

    // Only meaningful after the Graphics block has closed and played the frame into the target.
    std::vector<uint32_t> Read()
    {
        std::vector<uint32_t> px;
        EXPECT_EQ(target->GetTexture()->ReadPixels(px), VN_OK);
        return px;
    }
    // Row-major index into the 16-wide target; for example, (3, 1) is element 19.
    uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * 16 + x]; }

    // The parameters carry trailing underscores because r is already the fixture's renderer.
    void ClearTarget(Graphics& g, float r_, float g_, float b_, float a_)
    {
        const float c[4] = {r_, g_, b_, a_};
        ASSERT_EQ(g.Clear(CLEAR_TARGET, c, 1, 0), VN_OK);
    }

    RenderGL r;
    std::unique_ptr<Image> target;
};
} // namespace

TEST_F(RenderGLDraw, ClearAndOpaqueImageLandWhereDrawnRowZeroOnTop)
{
    // Row 0 is red and green, row 1 is blue and white.
    auto image = MakeImage(2, 2, {kRed, kGreen, kBlue, kWhite});
    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 0, 1);
        g.SetBlendMode(BLEND_OPAQUE);
        // Translated to (3, 1), the 2 x 2 image covers pixels 3..4 across and 1..2 down. Red on
        // row 1 shows that image row 0 lands at the top, and (5, 1) just past the image keeps the
        // black clear.
        g.DrawImage(*image).Translate(3, 1);
    }
    auto px = Read();
    EXPECT_TRUE(Near(At(px, 0, 0), 0xFF000000));
    EXPECT_TRUE(Near(At(px, 3, 1), kRed));
    EXPECT_TRUE(Near(At(px, 4, 1), kGreen));
    EXPECT_TRUE(Near(At(px, 3, 2), kBlue));
    EXPECT_TRUE(Near(At(px, 4, 2), kWhite));
    EXPECT_TRUE(Near(At(px, 5, 1), 0xFF000000));
}

TEST_F(RenderGLDraw, BlendModesMixAsSpecifiedAndAlphaAccumulates)
{
    auto halfRed = MakeImage(1, 1, {0x80FF0000});
    {
        Graphics g(*target);
        // The clear alpha of 0.25 is there so the test can see destination alpha accumulate.
        ClearTarget(g, 0, 0, 1, 0.25f);
        g.SetBlendMode(BLEND_ALPHA);
        g.DrawImage(*halfRed).Translate(1, 1);
        g.SetBlendMode(BLEND_ADDITIVE);
        g.DrawImage(*halfRed).Translate(2, 1);
    }
    auto px = Read();
    // alpha: red * 0.5 + blue * 0.5; destination alpha = 0.25 + 0.5
    EXPECT_TRUE(Near(At(px, 1, 1), 0xBF80007F));
    // additive: red * 0.5 + blue
    EXPECT_TRUE(Near(At(px, 2, 1), 0xBF8000FF));
    // An untouched pixel keeps the clear exactly: alpha 0.25 becomes 0x40, blue 0xFF.
    EXPECT_TRUE(Near(At(px, 0, 0), 0x400000FF));
}

TEST_F(RenderGLDraw, ColourModulatesAndTintMovesTowardTheColour)
{
    auto grey = MakeImage(1, 1, {0xFF808080});
    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 0, 0);
        g.SetBlendMode(BLEND_OPAQUE);
        g.SetColour(1, 0, 0, 1);
        g.DrawImage(*grey).Translate(0, 0); // multiply: grey * red
        // Kind 2 selects the program that SetTint weighs, the one the headless tests record as
        // Tint.
        g.SetShaderKind(2);
        g.SetColour(0, 1, 0, 1);
        g.SetTint(0);
        g.DrawImage(*grey).Translate(1, 0); // tint 0: the texture unchanged
        g.SetTint(1);
        g.DrawImage(*grey).Translate(2, 0); // tint 1: the colour, texture alpha
        g.SetColour(0, 1, 0, 0.5f);
        g.SetTint(0.5f);
        g.DrawImage(*grey).Translate(3, 0); // halfway; alpha = texture alpha * vertex alpha
    }
    auto px = Read();
    // Grey 0x80 times red keeps 0x80 in red and zeroes green and blue.
    EXPECT_TRUE(Near(At(px, 0, 0), 0xFF800000));
    EXPECT_TRUE(Near(At(px, 1, 0), 0xFF808080));
    EXPECT_TRUE(Near(At(px, 2, 0), 0xFF00FF00));
    // Halfway between grey 0x80 and green gives red and blue 0x40 and green (0x80 + 0xFF) / 2 =
    // 0xBF. Alpha is 1 * 0.5 = 0x7F, and BLEND_OPAQUE writes it unblended.
    EXPECT_TRUE(Near(At(px, 3, 0), 0x7F40BF40));
}

TEST_F(RenderGLDraw, FlipsMirrorTheTexture)
{
    auto pair = MakeImage(2, 2, {kRed, kGreen, kBlue, kWhite});
    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 0, 1);
        g.SetBlendMode(BLEND_OPAQUE);
        g.DrawImage(*pair).Flip(true, false).Translate(0, 0);
        g.DrawImage(*pair).Flip(false, true).Translate(4, 0);
    }
    auto px = Read();
    // A horizontal flip swaps the columns, so red and green trade places and row 1 starts with
    // white.
    EXPECT_TRUE(Near(At(px, 0, 0), kGreen));
    EXPECT_TRUE(Near(At(px, 1, 0), kRed));
    EXPECT_TRUE(Near(At(px, 0, 1), kWhite));
    // A vertical flip swaps the rows, so blue now heads the image at (4, 0) and green ends up at
    // (5, 1).
    EXPECT_TRUE(Near(At(px, 4, 0), kBlue));
    EXPECT_TRUE(Near(At(px, 5, 1), kGreen));
}

TEST_F(RenderGLDraw, ScissorClipsInTargetsAndOnTheBackBuffer)
{
    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 0, 1);
        // The rectangle at x 2, y 3, size 4 x 5 covers columns 2..5 and rows 3..7. The checks
        // below probe both sides of each edge.
        g.SetScissor(true, 2, 3, 4, 5);
        g.SetColour(1, 1, 1, 1);
        g.FillRect({0, 0, 16, 16});
    }
    auto px = Read();
    EXPECT_TRUE(Near(At(px, 2, 3), kWhite));
    EXPECT_TRUE(Near(At(px, 5, 7), kWhite));
    EXPECT_TRUE(Near(At(px, 1, 3), 0xFF000000));
    EXPECT_TRUE(Near(At(px, 2, 2), 0xFF000000));
    EXPECT_TRUE(Near(At(px, 6, 7), 0xFF000000));
    EXPECT_TRUE(Near(At(px, 5, 8), 0xFF000000));

    // The screen frame: scissor rows count from the top there too.
    ASSERT_TRUE(r.CheckReady());
    r.BeginFrame();
    {
        Graphics g(r);
        const float black[4] = {0, 0, 0, 1};
        g.Clear(CLEAR_TARGET, black, 1, 0);
        // Columns 10..12 and rows 4..5 are expected green, with rows counted from the top of the
        // window.
        g.SetScissor(true, 10, 4, 3, 2);
        g.SetColour(0, 1, 0, 1);
        g.FillRect({0, 0, 64, 48});
    }
    r.EndFrame();
    // The screen frame is only recorded until Playback sends it to GL; only after that is the back
    // buffer worth reading.
    ASSERT_EQ(r.Playback(), VN_OK);
    std::vector<uint32_t> screen;
    ASSERT_EQ(r.ReadBackBuffer(screen), VN_OK);
    auto s = [&](int x, int y) { return screen[static_cast<size_t>(y) * GLTestContext::kWidth + x]; };
    EXPECT_TRUE(Near(s(10, 4), kGreen));
    EXPECT_TRUE(Near(s(12, 5), kGreen));
    EXPECT_TRUE(Near(s(10, 3), 0xFF000000));
    EXPECT_TRUE(Near(s(10, 6), 0xFF000000));
}

TEST_F(RenderGLDraw, ManySpritesBatchIntoOneDrawCall)
{
    auto dot = MakeImage(1, 1, {kRed});
    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 0, 1);
        for (int i = 0; i < 16; ++i)
            g.DrawImage(*dot).Translate(static_cast<float>(i), static_cast<float>(i));
    }
    // Counts the frame the Graphics just played: sixteen quads with the same texture and state
    // share one call.
    EXPECT_EQ(r.DrawCallsLastFrame(), 1u);
    auto px = Read();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(Near(At(px, i, i), kRed)) << i;
    EXPECT_TRUE(Near(At(px, 1, 0), 0xFF000000));
}

// A picture drawn texel for pixel is sampled nearest (the same pixels for less work); one between
// pixels is still filtered, also when it shares a batch with an exact one.
TEST_F(RenderGLDraw, TexelExactDrawsKeepTheirPixelsAndOthersStayFiltered)
{
    auto pair = MakeImage(2, 1, {kRed, kBlue});
    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 0, 1);
        g.SetBlendMode(BLEND_OPAQUE);
        // Placed at whole pixels and unscaled, so each texel falls on one pixel centre.
        g.DrawImage(*pair).Translate(2, 1);
    }
    EXPECT_EQ(r.TexelExactCallsLastFrame(), 1u);
    auto px = Read();
    // Compared exactly, not with Near, because nearest sampling must reproduce the texels bit for
    // bit.
    EXPECT_EQ(At(px, 2, 1), kRed);
    EXPECT_EQ(At(px, 3, 1), kBlue);

    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 0, 1);
        g.SetBlendMode(BLEND_OPAQUE);
        g.DrawImage(*pair).Translate(2, 1);
        g.DrawImage(*pair).Translate(2.5f, 4);
    }
    // Both draws share one batch, and because one of them sits half a pixel off, the batch drops
    // the texel-exact hint. The whole-pixel draw must still come out exact.
    EXPECT_EQ(r.DrawCallsLastFrame(), 1u);
    EXPECT_EQ(r.TexelExactCallsLastFrame(), 0u);
    px = Read();
    EXPECT_EQ(At(px, 2, 1), kRed);
    EXPECT_EQ(At(px, 3, 1), kBlue);
    // Half a pixel over, the pixel centre at 3.5 falls between the two texels.
    EXPECT_TRUE(Near(At(px, 3, 4), 0xFF800080, 2));
}

// Long lists go to the driver in parts: one texture's quads, and the triangles of filled rectangles.
// Every part lands where it should: one pixel per quad or rectangle, each in its own colour, over more
// than two parts of each list.
TEST_F(RenderGLDraw, LongQuadAndTriangleListsDrawEveryPart)
{
    // A 20 x 20 grid of each kind, 400 quads and 400 rectangles. The rectangles start at x 32, so
    // both grids fit side by side in the 64 x 48 window.
    constexpr int kSide = 20; // 400 of each
    auto colourOf = [](int i, bool quad) {
        // Steps of 12/255 keep red and green distinct per column and row (at most 19 * 12 = 228).
        // Blue, 0.25 against 0.75, tells a quad from a rectangle.
        return math::Colour((i % kSide) * 12 / 255.0f, (i / kSide) * 12 / 255.0f, quad ? 0.25f : 0.75f, 1.0f);
    };
    auto dot = MakeImage(1, 1, {kWhite});
    EXPECT_TRUE(r.CheckReady());
    r.BeginFrame();
    {
        Graphics g(r);
        const float black[4] = {0, 0, 0, 1};
        g.Clear(CLEAR_TARGET, black, 1, 0);
        g.SetBlendMode(BLEND_OPAQUE);
        for (int i = 0; i < kSide * kSide; ++i)
        {
            const math::Colour c = colourOf(i, true);
            g.SetColour(c.r, c.g, c.b, c.a);
            // The colour multiplies a white texel, so each dot takes exactly the colour it was
            // given.
            g.DrawImage(*dot).Translate(float(i % kSide), float(i / kSide));
        }
        for (int i = 0; i < kSide * kSide; ++i)
        {
            const math::Colour c = colourOf(i, false);
            g.SetColour(c.r, c.g, c.b, c.a);
            g.FillRect({float(32 + i % kSide), float(i / kSide), 1, 1});
        }
    }
    r.EndFrame();
    EXPECT_EQ(r.Playback(), VN_OK);
    EXPECT_EQ(r.DrawCallsLastFrame(), 2u); // one for each list
    std::vector<uint32_t> px;
    ASSERT_EQ(r.ReadBackBuffer(px), VN_OK);
    for (int i = 0; i < kSide * kSide; ++i)
        for (bool quad : {true, false})
        {
            const int x = (quad ? 0 : 32) + i % kSide, y = i / kSide;
            // Each pixel is compared with the packed colour it was given, so a part drawn in the
            // wrong place, or not drawn at all, is reported by its index.
            EXPECT_TRUE(Near(px[static_cast<size_t>(y) * GLTestContext::kWidth + x],
                             math::PackARGB(colourOf(i, quad))))
                << (quad ? "quad " : "rectangle ") << i;
        }
}

namespace
{
// A 4 x 4 DDS file holding one DXT1 block whose texels all use `index`.
std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices)
{
    // 136 bytes: the 4-byte "DDS " magic, a 124-byte header, and one 8-byte block at offset 128.
    std::vector<uint8_t> f(136, 0);
    std::memcpy(f.data(), "DDS ", 4);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
    put(4, 124);
    // Both dimensions are 4, one block's worth.
    put(12, 4);
    put(16, 4);
    put(80, 0x4);
    std::memcpy(f.data() + 84, "DXT1", 4);
    // Two RGB565 endpoint colours, then 32 bits holding one 2-bit index per texel of the 4 x 4
    // block.
    std::memcpy(f.data() + 128, &c0, 2);
    std::memcpy(f.data() + 130, &c1, 2);
    std::memcpy(f.data() + 132, &indices, 4);
    return f;
}
} // namespace

TEST_F(RenderGLDraw, CompressedTexturesDrawLikeTheirDecodedBlocks)
{
    // Decodes the bytes through the image loader, as for a .dds file, and wraps the result in an
    // Image that owns its texture.
    auto load = [&](std::vector<uint8_t> bytes)
    {
        base::MemoryStream s(std::move(bytes));
        auto data = ImageLoader::Instance().CreateImageData(s, u".dds", nullptr);
        EXPECT_TRUE(data);
        auto image = std::make_unique<Image>();
        std::unique_ptr<Texture> t;
        r.CreateTexture(t);
        EXPECT_EQ(t->CreateFromImage(*data), VN_OK);
        image->mTexture = t.get();
        image->mOwnedTexture = std::move(t);
        image->mWidth = image->mHeight = 4;
        return image;
    };
    auto red = load(Dxt1Block(0xF800, 0x001F, 0));            // four-colour mode, index 0: red
    // 0xFFFFFFFF sets every 2-bit index to 3. With c0 not above c1, index 3 is the transparent
    // entry.
    auto clear = load(Dxt1Block(0x001F, 0xF800, 0xFFFFFFFF)); // three-colour mode, index 3: transparent
    std::vector<uint32_t> texels;
    ASSERT_EQ(red->GetTexture()->ReadPixels(texels), VN_OK);
    // Element 5 is texel (1, 1) of the 4-wide image, and it must match red with no tolerance.
    EXPECT_TRUE(Near(texels[5], kRed, 0));
    {
        Graphics g(*target);
        ClearTarget(g, 0, 0, 1, 1);
        g.DrawImage(*red).Translate(0, 0);
        g.DrawImage(*clear).Translate(8, 0);
    }
    auto px = Read();
    EXPECT_TRUE(Near(At(px, 1, 1), kRed));
    // The transparent block leaves the blue clear showing through.
    EXPECT_TRUE(Near(At(px, 9, 1), kBlue));
    // Hit testing follows the decoded alpha: the transparent block has no hit at (1, 1), the
    // opaque one does.
    EXPECT_FALSE(clear->GetTexture()->HitTest(1, 1));
    EXPECT_TRUE(red->GetTexture()->HitTest(1, 1));
}

TEST_F(RenderGLDraw, BrokenProgramsFailToCompile)
{
    std::unique_ptr<ShaderImpl> program;
    // The vertex source calls a function that is never defined, so compilation has to fail.
    EXPECT_EQ(r.CreateShaderImpl("#version 330 core\nvoid main() { undefined(); }\n",
                                 "#version 330 core\nvoid main() {}\n", program),
              VN_FAIL);
    // On failure the output pointer stays empty.
    EXPECT_FALSE(program);
}

TEST(RenderGLWindow, InactiveFullScreenTakesTheLostPathOnceAndDropsTheFrame)
{
    ASSERT_TRUE(GLTestContext::Get().Ok());
    RenderGL r;
    RenderInitParam p;
    p.width = GLTestContext::kWidth;
    p.height = GLTestContext::kHeight;
    // Full screen, so losing the input focus matters.
    p.windowed = false;
    ASSERT_EQ(r.InitRender(nullptr, p), VN_OK);
    r.SetSdlWindow(GLTestContext::Get().Window()); // hidden: it never has the input focus
    // Something recorded for CheckReady to throw away once it decides the device is lost.
    r.Commands().WriteU32(CMD_BEGIN_SCENE);
    EXPECT_FALSE(r.CheckReady());
    EXPECT_TRUE(r.DeviceLost());
    EXPECT_EQ(r.Commands().GetPosition(), 0u); // what was recorded is dropped
    EXPECT_FALSE(r.CheckReady());              // lost: sleeps, stays not ready
    EXPECT_TRUE(r.DeviceLost());
}
