/*
 * Checks what Graphics writes and records, running on the headless renderer from RenderTestUtil
 * with no GPU. For each test, the GraphicsDraw fixture builds a fresh headless renderer, an 8 x 4
 * lockable image and an open frame. Tests read the raw 2D vertex storage directly, then call
 * Finish, which ends and plays the frame and returns the call strings the renderer recorded, such
 * as SetShader and DrawPrimitive. Those strings are counted with CountPrefix. Looping tests reopen
 * a frame after each Finish, and TearDown closes whichever frame is left open.
 */
#include "RenderTestUtil.h"

#include "Core/Base/Transform2D.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Shaders/Shader.h"

#include <cstring>
#include <functional>

using namespace render;
using namespace render::test;

namespace
{
class GraphicsDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        r = MakeHeadless();
        // The image is the fixture's own member, reused by every draw in the test.
        image.mOwnedTexture = std::make_unique<TextureHeadless>(*r);
        ASSERT_EQ(image.mOwnedTexture->CreateLockable(8, 4), VN_OK);
        image.mTexture = image.mOwnedTexture.get();
        image.mWidth = 8;
        image.mHeight = 4;
        // Every test starts inside an open frame, so its draws are recorded into this frame.
        ASSERT_EQ(r->BeginFrame(), VN_OK);
    }

    void TearDown() override
    {
        // Checked first because tests that end with Finish leave no frame open.
        if (r->InScene())
        {
            r->EndFrame();
            r->Playback();
        }
    }

    // The 2D vertices written so far in the frame.
    const SVertex2D* Vertices() const
    {
        // The primary block of the 2D cache. Its headless buffer stores the raw SVertex2D values,
        // four per quad, in drawing order.
        auto* b = static_cast<VertexBufferHeadless*>(r->GetVertexCache2D()->Primary()->Impl());
        return reinterpret_cast<const SVertex2D*>(b->Storage());
    }

    std::vector<std::string> Finish()
    {
        // Cleared first so that only this frame's playback is returned; the caller receives a
        // copy.
        r->mCalls.clear();
        r->EndFrame();
        r->Playback();
        return r->mCalls;
    }

    std::unique_ptr<RenderHeadless> r;
    Image image;
};

// Corners in drawing order: top left, top right, bottom right, bottom left.
void ExpectCorners(const SVertex2D* v, float x0, float y0, float x1, float y1)
{
    const float want[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]) << "vertex " << i;
        EXPECT_FLOAT_EQ(v[i].y, want[i][1]) << "vertex " << i;
    }
}
} // namespace

TEST_F(GraphicsDraw, ImageAloneSitsAtTheOriginShiftedToPixelCentres)
{
    Graphics g(*r);
    g.SetColour(1, 0, 0, 0.5f);
    EXPECT_EQ(g.DrawImage(image).Execute(), VN_OK);
    const SVertex2D* v = Vertices();
    // Untransformed, the image spans 0..8 by 0..4. The half-pixel shift moves it to -0.5..7.5 by
    // -0.5..3.5.
    ExpectCorners(v, -0.5f, -0.5f, 7.5f, 3.5f);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[2].u, 1);
    EXPECT_FLOAT_EQ(v[2].v, 1);
    EXPECT_FLOAT_EQ(v[0].w, 1);
    // Colour (1, 0, 0, 0.5) packs to 0x7FFF0000: alpha 0.5 becomes 0x7F.
    EXPECT_EQ(v[0].diffuse, 0x7FFF0000u);
}

TEST_F(GraphicsDraw, ConversionChainDrawsOnceWithTheLastTransform)
{
    Graphics g(*r);
    g.DrawImage(image).Translate(10, 20);
    ExpectCorners(Vertices(), 9.5f, 19.5f, 17.5f, 23.5f);
    // x 0..8 becomes 5..21 and y 0..4 becomes 0..8. Shifted by half a pixel, that gives the
    // corners below.
    g.DrawImage(image).Scale(2).Translate(5, 0); // x' = 2x + 5
    ExpectCorners(Vertices() + 4, 4.5f, -0.5f, 20.5f, 7.5f);
    auto calls = Finish();
    // Both quads follow each other with the same state: one draw of two quads, no third one.
    EXPECT_EQ(CountPrefix(calls, "Draw"), 1u);
    EXPECT_EQ(CountPrefix(calls, "DrawPrimitive 6 0 2"), 1u);
}

TEST_F(GraphicsDraw, AlignmentCentresAndFlipMirrorsTheTextureOnly)
{
    Graphics g(*r);
    g.DrawImage(image).Align(2, 2).Flip(true, false);
    const SVertex2D* v = Vertices();
    // Align(2, 2) centres the image: x -4..4 and y -2..2 before the shift. The flip changes u
    // only.
    ExpectCorners(v, -4.5f, -2.5f, 3.5f, 1.5f);
    EXPECT_FLOAT_EQ(v[0].u, 1);
    EXPECT_FLOAT_EQ(v[1].u, 0);
    EXPECT_FLOAT_EQ(v[0].v, 0);
    g.DrawImage(image).Align(1, 1).Flip(false, true);
    // Align(1, 1) puts the right and bottom edges on the origin: x -8..0, y -4..0.
    ExpectCorners(v + 4, -8.5f, -4.5f, -0.5f, -0.5f);
    EXPECT_FLOAT_EQ(v[4].v, 1);
    EXPECT_FLOAT_EQ(v[7].v, 0);
}

TEST_F(GraphicsDraw, SourceRectangleStretchesOntoDestination)
{
    Graphics g(*r);
    g.DrawImage(image, RectF{2, 0, 4, 2}, RectF{100, 50, 8, 8});
    const SVertex2D* v = Vertices();
    ExpectCorners(v, 99.5f, 49.5f, 107.5f, 57.5f);
    // Source x 2..6 of the 8-wide texture is u 0.25..0.75, and source y 0..2 of the 4-high texture
    // is v 0..0.5.
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[1].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f);
}

TEST_F(GraphicsDraw, AtlasRegionAndLayerTransformApply)
{
    image.mU = 0.5f;
    image.mV = 0.25f;
    image.mDU = 0.5f;
    image.mDV = 0.5f;
    math::Transform3D world;
    world.Scale({2, 2, 1}).Translate({10, 0, 0});
    Graphics g(*r);
    g.SetTransform(&world);
    g.DrawImage(image);
    const SVertex2D* v = Vertices();
    // The atlas region is u 0.5..1 and v 0.25..0.75. World scale 2 then +10 in x gives x 10..26
    // and y 0..8; the shift comes after the transform.
    ExpectCorners(v, 9.5f, -0.5f, 25.5f, 7.5f);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
}

// Texture times opaque white is the texture alone: such a draw goes through the plain program. Any
// other colour, in any corner, keeps the colour's program, and a tint or a caller's own program is kept.
TEST_F(GraphicsDraw, OpaqueWhiteQuadsGoThroughThePlainProgram)
{
    struct Case
    {
        const char* what;
        std::function<void(Graphics&)> draw;
        const char* shader;
    };
    const std::vector<Case> cases = {
        {"white", [&](Graphics& g) { g.DrawImage(image); }, "Plain"},
        {"half transparent",
         [&](Graphics& g)
         {
             g.SetColour(1, 1, 1, 0.5f);
             g.DrawImage(image);
         },
         "Mult"},
        {"one corner coloured",
         [&](Graphics& g)
         {
             // Only the third corner is red, so not all four corners are opaque white.
             SVertex2D q[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                               {8, 0, 0, 1, 0xFFFFFFFF, 0, 1, 0},
                               {8, 8, 0, 1, 0xFFFF0000, 0, 1, 1},
                               {0, 8, 0, 1, 0xFFFFFFFF, 0, 0, 1}};
             g.DrawTexturedQuads(q, 1, image.GetTexture(), nullptr);
         },
         "Mult"},
        {"tinted",
         [&](Graphics& g)
         {
             g.SetShaderKind(2);
             g.DrawImage(image);
         },
         "Tint"},
    };
    std::string current; // a frame sets only a program that differs from the last frame's
    for (const Case& c : cases)
    {
        {
            Graphics g(*r);
            c.draw(g);
        }
        std::vector<std::string> drawnWith;
        // Follows the calls to find which program each DrawPrimitive ran with. A frame that sets
        // none keeps current from the previous case.
        for (const std::string& call : Finish())
            if (call.rfind("SetShader ", 0) == 0)
                current = call.substr(10);
            else if (call.rfind("DrawPrimitive ", 0) == 0)
                drawnWith.push_back(current);
        EXPECT_EQ(drawnWith, std::vector<std::string>{c.shader}) << c.what;
        // Reopens a frame for the next case; the last one is closed by TearDown.
        ASSERT_EQ(r->BeginFrame(), VN_OK);
    }
}

TEST_F(GraphicsDraw, TintWeightsTravelInTheSecondColour)
{
    // The tint weight t goes to the second byte and its complement to the low byte, and the two
    // sum to 255. For example, t = 0.5 gives 127 high and 128 low.
    EXPECT_EQ(Graphics::TintColour(0), 255u);
    EXPECT_EQ(Graphics::TintColour(1), 65280u);
    EXPECT_EQ(Graphics::TintColour(0.5f), 127u * 256 + 128);
    Graphics g(*r);
    g.SetShaderKind(2);
    g.SetTint(1);
    g.DrawImage(image);
    EXPECT_EQ(Vertices()[0].specular, 65280u);
    auto calls = Finish();
    EXPECT_EQ(CountPrefix(calls, "SetShader Tint"), 1u);
}

// Sprites of one atlas batch into one draw call for as long as the primary vertex block lasts (a quad
// list needs no index space). Past it, each overflow block of vertices is one more call.
TEST_F(GraphicsDraw, OneTexturesQuadsBatchIntoOneCallPerVertexBlock)
{
    // Quads that fit the primary block. Each overflow block is taken to hold 10240 vertices, which
    // is 2560 quads.
    const uint32_t primaryQuads = r->GetVertexCache2D()->Primary()->Impl()->Count() / 4;
    const uint32_t overflowQuads = 10240 / 4;
    struct Case
    {
        uint32_t sprites;
        size_t calls;
    };
    // One quad past the primary block costs a second call, and one past the first overflow block
    // costs a third.
    for (const Case& c : {Case{5000, 1}, Case{20000, 1}, Case{primaryQuads, 1}, Case{primaryQuads + 1, 2},
                          Case{primaryQuads + overflowQuads + 1, 3}})
    {
        {
            Graphics g(*r);
            for (uint32_t i = 0; i < c.sprites; ++i)
                ASSERT_EQ(g.DrawImage(image).Translate(float(i % 100), float(i / 100)).Execute(), VN_OK);
        }
        std::vector<std::string> calls = Finish();
        EXPECT_EQ(CountPrefix(calls, "DrawPrimitive 6 "), c.calls) << c.sprites << " sprites";
        EXPECT_EQ(r->DrawCallsLastFrame(), c.calls) << c.sprites << " sprites";
        ASSERT_EQ(r->BeginFrame(), VN_OK);
    }
}

// Draws that put each texel on one pixel centre carry the texel-exact hint to the back end; a batch
// keeps it only when every draw in it has it.
TEST_F(GraphicsDraw, TexelExactHintFollowsHowTexelsMeetPixels)
{
    struct Case
    {
        const char* what;
        std::vector<std::function<void(Graphics&)>> draws;
        uint32_t exactCalls;
    };
    const std::vector<Case> cases = {
        {"whole pixels", {[&](Graphics& g) { g.DrawImage(image).Translate(10, 20); }}, 1},
        {"half a pixel off", {[&](Graphics& g) { g.DrawImage(image).Translate(10.5f, 20); }}, 0},
        {"scaled", {[&](Graphics& g) { g.DrawImage(image).Scale(2).Translate(10, 20); }}, 0},
        {"centred on whole pixels",
         {[&](Graphics& g) { g.DrawImage(image).Align(2, 2).Translate(10, 20); }},
         1},
        {"two exact in one batch",
         {[&](Graphics& g) { g.DrawImage(image).Translate(1, 1); },
          [&](Graphics& g) { g.DrawImage(image).Translate(30, 1); }},
         1},
        {"an exact one batched with one that is not",
         {[&](Graphics& g) { g.DrawImage(image).Translate(1, 1); },
          [&](Graphics& g) { g.DrawImage(image).Translate(30.25f, 1); }},
         0},
    };
    for (const Case& c : cases)
    {
        {
            Graphics g(*r);
            for (const auto& draw : c.draws)
                draw(g);
        }
        Finish();
        EXPECT_EQ(r->DrawCallsLastFrame(), 1u) << c.what;
        EXPECT_EQ(r->TexelExactCallsLastFrame(), c.exactCalls) << c.what;
        ASSERT_EQ(r->BeginFrame(), VN_OK);
    }
}

// The quad test itself: corners in drawing order, on an 8 x 4 texture, positions without shift.
TEST(TexelExactQuad, OnlyAxisAlignedOneTexelPerPixelFromWholePixelsAndTexels)
{
    struct Case
    {
        const char* what;
        // The screen corners, then the texture coordinates at those corners.
        float x0, y0, x1, y1, u0, v0, u1, v1;
        bool exact;
        float w = 1.0f;
    };
    const Case cases[] = {
        {"at the origin", 0, 0, 8, 4, 0, 0, 1, 1, true},
        {"moved by whole pixels", 3, -2, 11, 2, 0, 0, 1, 1, true},
        {"mirrored", 0, 0, 8, 4, 1, 1, 0, 0, true},
        {"an atlas region on whole texels", 5, 5, 9, 7, 0.5f, 0.25f, 1, 0.75f, true},
        {"a quarter pixel off", 0.25f, 0, 8.25f, 4, 0, 0, 1, 1, false},
        {"stretched", 0, 0, 16, 4, 0, 0, 1, 1, false},
        {"squeezed vertically", 0, 0, 8, 3, 0, 0, 1, 1, false},
        {"an atlas region half a texel off", 0, 0, 4, 2, 0.5625f, 0.25f, 1.0625f, 0.75f, false},
        {"no width", 2, 2, 2, 6, 0, 0, 0, 1, false},
        {"projected (w is not 1)", 0, 0, 8, 4, 0, 0, 1, 1, false, 2.0f},
    };
    for (const Case& c : cases)
    {
        const SVertex2D q[4] = {{c.x0, c.y0, 0, c.w, 0, 0, c.u0, c.v0},
                                {c.x1, c.y0, 0, c.w, 0, 0, c.u1, c.v0},
                                {c.x1, c.y1, 0, c.w, 0, 0, c.u1, c.v1},
                                {c.x0, c.y1, 0, c.w, 0, 0, c.u0, c.v1}};
        // The second argument is the pixel shift. At 0, corner positions must themselves be whole
        // pixels.
        EXPECT_EQ(IsTexelExactQuad(q, 0.0f, 8, 4), c.exact) << c.what;
    }
    // Turned a quarter: texels run down the screen while u changes along y.
    const SVertex2D turned[4] = {{4, 0, 0, 1, 0, 0, 0, 0},
                                 {4, 8, 0, 1, 0, 0, 1, 0},
                                 {0, 8, 0, 1, 0, 0, 1, 1},
                                 {0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_FALSE(IsTexelExactQuad(turned, 0.0f, 8, 4));
    // With Direct3D-style addressing whole pixels lie half a unit lower.
    const SVertex2D shifted[4] = {{-0.5f, -0.5f, 0, 1, 0, 0, 0, 0},
                                  {7.5f, -0.5f, 0, 1, 0, 0, 1, 0},
                                  {7.5f, 3.5f, 0, 1, 0, 0, 1, 1},
                                  {-0.5f, 3.5f, 0, 1, 0, 0, 0, 1}};
    // With a shift of 0.5, -0.5 counts as the whole pixel 0.
    EXPECT_TRUE(IsTexelExactQuad(shifted, 0.5f, 8, 4));
    EXPECT_FALSE(IsTexelExactQuad(shifted, 0.0f, 8, 4));
}

TEST_F(GraphicsDraw, GeometryUsesGeomCacheAndRelativeIndices)
{
    Graphics g(*r);
    g.SetColour(0, 1, 0, 1);
    EXPECT_EQ(g.FillRect({1, 2, 3, 4}), VN_OK);
    EXPECT_EQ(g.DrawLine(0, 0, 5, 0), VN_OK);
    auto* vb = static_cast<VertexBufferHeadless*>(r->GetVertexCacheGeom()->Primary()->Impl());
    auto* gv = reinterpret_cast<const SVertexGeom*>(vb->Storage());
    // The rectangle at (1, 2) of size 3 x 4 ends at (4, 6). Its third vertex, the far corner, lies
    // half a pixel lower, at (3.5, 5.5).
    EXPECT_FLOAT_EQ(gv[2].x, 3.5f);
    EXPECT_FLOAT_EQ(gv[2].y, 5.5f);
    EXPECT_EQ(gv[0].diffuse, 0xFF00FF00u);
    auto calls = Finish();
    EXPECT_EQ(CountPrefix(calls, "SetShader Geom"), 1u);
    EXPECT_EQ(CountPrefix(calls, "DrawIndexedPrimitive 3 4 0 2 0 4"), 1u);
    EXPECT_EQ(CountPrefix(calls, "DrawPrimitive 1 4 1"), 1u);
}

TEST_F(GraphicsDraw, CustomIndicesOutsideTheVerticesAreRefused)
{
    Graphics g(*r);
    SVertexGeom v[3] = {};
    const uint32_t bad[3] = {0, 1, 3};
    // Index 3 points past the three vertices of v, so Execute fails.
    EXPECT_EQ(g.DrawCustomIndexed(PT_TRIANGLE_LIST, v, 1, bad, 3, 3, r->GeomShader()).Execute(), VN_FAIL);
    auto calls = Finish();
    // A refused draw leaves no draw call at all in the frame.
    EXPECT_EQ(CountPrefix(calls, "Draw"), 0u);
}

TEST(GraphicsTarget, ContextOutsideTheFrameRunsItsOwnFrame)
{
    auto r = MakeHeadless();
    std::unique_ptr<Image> target;
    ASSERT_EQ(r->CreateRenderTarget(16, 8, target, true), VN_OK);
    EXPECT_EQ(target->Width(), 16u);
    {
        Graphics g(*target);
        // Opening a Graphics on a target outside any frame opens a scene for it.
        EXPECT_TRUE(r->InScene());
        const float clear[4] = {0, 0, 0, 0};
        g.Clear(CLEAR_TARGET, clear, 1, 0);
        EXPECT_EQ(g.GetProjection(), target->Projection());
        // Commands are only recorded until the Graphics closes.
        EXPECT_TRUE(r->mCalls.empty()); // nothing played yet
    }
    EXPECT_FALSE(r->InScene());
    // Closing the Graphics played its own frame: BeginScene first, one render-target switch, and
    // EndScene last.
    ASSERT_GE(r->mCalls.size(), 3u);
    EXPECT_EQ(r->mCalls[0], "BeginScene");
    EXPECT_EQ(CountPrefix(r->mCalls, "SetRenderTarget 0x"), 1u);
    EXPECT_EQ(r->mCalls.back(), "EndScene");
}
