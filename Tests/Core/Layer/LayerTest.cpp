/*
 * Tests the layer tree on a headless renderer. Drawing combines each child's transform and opacity
 * with its parent's, tree edits move and detach layers, bounds are gathered in parent space, and
 * mouse hits are routed to listeners. LayerDraw draws one frame and reads back the first 2D
 * vertices from the primary buffer of the renderer's 2D vertex cache, then ends the frame and
 * plays the recorded calls back. LayerHit sets up two overlapping 10x10 images with recording
 * listeners. BoxFont gives text fixed glyph metrics, so text bounds become plain arithmetic.
 */
#include "LayerTestUtil.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace layer;
using namespace layer::test;

namespace
{
// A 64x48 headless renderer with no window; each fixture owns one for its images and frames.
std::unique_ptr<render::RenderHeadless> MakeRender()
{
    auto r = std::make_unique<render::RenderHeadless>();
    render::RenderInitParam p;
    p.width = 64;
    p.height = 48;
    EXPECT_EQ(r->InitRender(nullptr, p), VN_OK);
    return r;
}

class LayerDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        r = MakeRender();
        parent.AddChild(&child);
        // The child shows an 8x4 image under parent; the image is released from its unique_ptr
        // before being handed to SetImage with the flag true.
        child.SetImage(MakeImage(*r, 8, 4).release(), true);
    }

    // Draws the tree in one frame and returns the 2D vertices written.
    std::vector<render::SVertex2D> DrawFrame(Layer& root)
    {
        EXPECT_EQ(r->BeginFrame(), VN_OK);
        {
            render::Graphics g(*r);
            EXPECT_EQ(root.Draw(g), VN_OK);
        }
        // Reads the primary buffer's storage directly, so the vertices are seen before EndFrame
        // and Playback run.
        auto* b = static_cast<render::VertexBufferHeadless*>(r->GetVertexCache2D()->Primary()->Impl());
        const auto* v = reinterpret_cast<const render::SVertex2D*>(b->Storage());
        std::vector<render::SVertex2D> out;
        // At most 8 vertices are read, stopping at the first whose w is 0, which the test treats
        // as unwritten.
        for (uint32_t i = 0; i < 8 && v[i].w != 0; ++i)
            out.push_back(v[i]);
        // Calls recorded while drawing are cleared, so mCalls afterwards holds only what EndFrame
        // and Playback record.
        r->mCalls.clear();
        EXPECT_EQ(r->EndFrame(), VN_OK);
        EXPECT_EQ(r->Playback(), VN_OK);
        return out;
    }

    std::unique_ptr<render::RenderHeadless> r;
    Layer parent;
    ImageLayer child;
};
} // namespace

TEST_F(LayerDraw, ChildDrawsAtParentTimesChildTransformWithMultipliedOpacity)
{
    parent.SetPosition({10, 20, 0});
    parent.SetOpacity(0.5f);
    child.SetPosition({5, 5, 0});
    child.SetScale({2, 1, 1});
    child.SetOpacity(0.5f);
    auto v = DrawFrame(parent);
    ASSERT_GE(v.size(), 4u);
    // Scaled first, then moved, then the parent's move; vertices sit on pixel centres.
    EXPECT_FLOAT_EQ(v[0].x, 14.5f);
    EXPECT_FLOAT_EQ(v[0].y, 24.5f);
    EXPECT_FLOAT_EQ(v[2].x, 30.5f);
    EXPECT_FLOAT_EQ(v[2].y, 28.5f);
    // 0.5 times 0.5 is 0.25, and 0.25 of 255 is 63.75; the top byte of the colour holds 63, so the
    // alpha is truncated, not rounded.
    EXPECT_EQ(v[0].diffuse >> 24, 63u); // 0.25 alpha
    EXPECT_FLOAT_EQ(child.GetEffectiveOpacity(), 0.25f);

    // Moving the parent moves the child in the next frame.
    parent.SetPosition({0, 0, 0});
    v = DrawFrame(parent);
    ASSERT_GE(v.size(), 4u);
    // With the parent at the origin only the child's move of 5 remains, minus the half pixel: 4.5.
    EXPECT_FLOAT_EQ(v[0].x, 4.5f);
    EXPECT_FLOAT_EQ(v[0].y, 4.5f);
}

TEST_F(LayerDraw, OpacityNotMultipliedTakesTheParentsBase)
{
    Layer root;
    root.SetOpacity(0.5f);
    root.AddChild(&parent);
    parent.SetOpacity(0.2f);
    // With multiplying off, the child's 0.5 applies to the parent's own 0.2 rather than to the
    // parent's effective 0.1, giving 0.1 and not 0.05.
    child.SetMultiplyOpacity(false);
    child.SetOpacity(0.5f);
    DrawFrame(root);
    // Base opacity of the parent is its own 0.2; the child ignores the root's 0.5.
    EXPECT_FLOAT_EQ(parent.GetEffectiveOpacity(), 0.1f);
    EXPECT_FLOAT_EQ(child.GetEffectiveOpacity(), 0.1f);
}

TEST_F(LayerDraw, InvisibleParentDrawsNothingAndGraphicsStateIsRestored)
{
    // Both draws happen within one frame: first while parent is invisible, then after it is made
    // visible and the child additive.
    parent.SetVisible(false);
    EXPECT_EQ(r->BeginFrame(), VN_OK);
    {
        render::Graphics g(*r);
        g.SetColour(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(parent.Draw(g), VN_OK);
        parent.SetVisible(true);
        child.SetAdditive(true);
        EXPECT_EQ(parent.Draw(g), VN_OK);
        // After drawing, Graphics is back to the state the caller left: the colour alpha set
        // above, no transform and shader kind 1.
        EXPECT_FLOAT_EQ(g.GetColour().a, 0.4f);
        EXPECT_EQ(g.GetTransform(), nullptr);
        EXPECT_EQ(g.GetShaderKind(), 1);
    }
    r->mCalls.clear();
    EXPECT_EQ(r->EndFrame(), VN_OK);
    EXPECT_EQ(r->Playback(), VN_OK);
    size_t draws = 0, additive = 0;
    for (const auto& c : r->mCalls)
    {
        // Counts the recorded calls whose name starts with Draw, and the SetBlendMode 2 entries;
        // exactly one of each is expected, from the visible additive pass.
        draws += c.rfind("Draw", 0) == 0;
        additive += c == "SetBlendMode 2";
    }
    EXPECT_EQ(draws, 1u); // only the second, visible pass drew
    EXPECT_EQ(additive, 1u);
}

TEST(LayerTree, AddChildMovesBetweenParentsAndRemoveDoesNotDelete)
{
    Layer a, b, c, d;
    a.AddChild(&c);
    a.AddChild(&d);
    // Adding c to b takes it out of a, so a keeps only d.
    b.AddChild(&c);
    EXPECT_EQ(c.GetParent(), &b);
    ASSERT_EQ(a.GetChildren().size(), 1u);
    // InsertChild at index 0 moves c back from b to the front of a.
    a.InsertChild(&c, 0);
    EXPECT_EQ(a.GetChildren().front(), &c);
    EXPECT_TRUE(b.GetChildren().empty());
    // RemoveChild reports whether the layer was a child; the second call finds nothing, and c is
    // only detached, its parent cleared.
    EXPECT_TRUE(a.RemoveChild(&c));
    EXPECT_FALSE(a.RemoveChild(&c));
    EXPECT_EQ(c.GetParent(), nullptr);
}

TEST(LayerTree, LocalToWorldAndBackWithRotation)
{
    Layer root, mid, leaf;
    root.AddChild(&mid);
    mid.AddChild(&leaf);
    mid.SetPosition({100, 50, 0});
    mid.SetRotation({0, 0, static_cast<float>(M_PI / 2)});
    leaf.SetScale({2, 2, 1});
    leaf.SetPosition({10, 0, 0});
    math::Vec3 w = Layer::LocalToWorld(&leaf, {1, 0, 0});
    // (1,0) scaled to (2,0), moved to (12,0), rotated a quarter turn to (0,12), moved to (100,62).
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 62, 1e-4);
    // WorldToLocal undoes the whole chain and gives back the original point within tolerance.
    math::Vec3 back = Layer::WorldToLocal(&leaf, w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(LayerBounds, SubtreeBoundsCoverChildrenInParentSpace)
{
    Layer root, group;
    RectHitLayer a(0, 0, 10, 10), b(0, 0, 4, 4);
    root.AddChild(&group);
    group.AddChild(&a);
    group.AddChild(&b);
    group.SetPosition({100, 0, 0});
    b.SetPosition({20, 30, 0});
    b.SetScale({2, 2, 1});
    // Bounds are gathered from the root. b's 4x4 box scaled by 2 at (20,30) reaches (28,38), so
    // the group's subtree box is 0..28 by 0..38, and its parent bounds add its move of 100 in x.
    root.UpdateBounds();
    EXPECT_EQ(group.GetSubtreeBounds(), math::Box3({0, 0, 0}, {28, 38, 0}));
    EXPECT_EQ(group.GetParentBounds(), math::Box3({100, 0, 0}, {128, 38, 0}));
    // A quarter turn about z maps the box in the plane.
    group.SetRotation({0, 0, static_cast<float>(M_PI / 2)});
    group.SetPosition({0, 0, 0});
    root.UpdateBounds();
    // A quarter turn maps (x,y) to (-y,x), so the box's y range 0..38 becomes x -38..0 and its x
    // range 0..28 becomes y 0..28.
    EXPECT_NEAR(group.GetParentBounds().min.x, -38, 1e-3);
    EXPECT_NEAR(group.GetParentBounds().max.y, 28, 1e-3);
    // A plain layer without children has no bounds.
    Layer empty;
    empty.UpdateBounds();
    EXPECT_TRUE(empty.GetParentBounds().IsEmpty());
}

namespace
{
class LayerHit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        r = MakeRender();
        // Two 10x10 images overlapping in x 5..9; the right half of `b` is transparent.
        a.SetImage(MakeImage(*r, 10, 10).release(), true);
        // The predicate makes the pixels with x below 5 opaque, so only the left half of b can be
        // hit.
        b.SetImage(MakeImage(*r, 10, 10, [](int32_t x, int32_t) { return x < 5; }).release(), true);
        b.SetPosition({5, 0, 0});
        root.AddChild(&a);
        root.AddChild(&b);
        a.SetListener(&la);
        b.SetListener(&lb);
    }

    // Sends a mouse down at (x,y) from the root, building the event from the same point and 1, and
    // returns whether any listener handled it.
    bool Down(float x, float y)
    {
        bool handled = false;
        EXPECT_EQ(root.HitTestMouseDown({x, y, 0}, {{x, y, 0}, 1}, handled), VN_OK);
        return handled;
    }

    std::unique_ptr<render::RenderHeadless> r;
    std::vector<std::string> log;
    Layer root;
    ImageLayer a, b;
    RecordingListener la{"a", log};
    RecordingListener lb{"b", log};
};
} // namespace

TEST_F(LayerHit, LaterChildFirstAndContinueFallsThrough)
{
    // At (7,3) the images overlap; b, added later, is tested first and takes the hit, receiving
    // the point in its own space: 7 minus its offset 5 gives 2.
    EXPECT_TRUE(Down(7, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"b:down"}));
    EXPECT_FLOAT_EQ(lb.mLastPoint.x, 2);

    log.clear();
    // A listener answering HIT_CONTINUE lets the hit pass on to a, which lies beneath.
    RecordingListener passing("b", log, HIT_CONTINUE);
    b.SetListener(&passing);
    EXPECT_TRUE(Down(7, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "a:down"}));
}

TEST_F(LayerHit, TransparentPixelIsNotAHit)
{
    // x 12 is b's local 7, transparent; a ends at 10: nothing is hit.
    EXPECT_FALSE(Down(12, 3));
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerHit, MaximumEdgeIsOutsideMinimumEdgeInside)
{
    struct Case
    {
        float x, y;
        std::vector<std::string> want;
    };
    // Minimum edges are inside and maximum edges outside: 9.99,9.5 lies in b's opaque left half,
    // 4.99 is still only in a, and y 10 and x 15 fall on the far edges.
    const Case cases[] = {
        {0, 0, {"a:down"}}, // top-left corner of a
        {9.99f, 9.5f, {"b:down"}},
        {4.99f, 9.99f, {"a:down"}},
        {5, 10, {}}, // bottom edge is outside
        {-0.01f, 5, {}},
        {15, 5, {}}, // right edge of b
    };
    for (const Case& c : cases)
    {
        log.clear();
        Down(c.x, c.y);
        EXPECT_EQ(log, c.want) << c.x << "," << c.y;
    }
}

TEST_F(LayerHit, InvisibleOrUnhittableSubtreeIsSkipped)
{
    b.SetVisible(false);
    Down(7, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down"}));
    log.clear();
    b.SetVisible(true);
    // An unhittable root skips its whole subtree, so nothing is handled even though both images
    // are visible.
    root.SetHittable(false);
    EXPECT_FALSE(Down(7, 3));
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerHit, LayerWithoutListenerDeliversToEnclosingOneAndBubbles)
{
    // b is moved into a group without a listener of its own, so its hit has to go to the group's
    // listener.
    Layer group;
    root.RemoveChild(&b);
    group.AddChild(&b);
    root.AddChild(&group);
    b.SetListener(nullptr);
    RecordingListener lg("g", log);
    group.SetListener(&lg);
    RecordingListener lr("r", log);
    // Only mouse down is in the root listener's bubble mask, so the later move reaches the group's
    // listener alone.
    lr.mBubbleMask = MOUSE_BIT_DOWN;
    root.SetListener(&lr);
    EXPECT_TRUE(Down(7, 3));
    // The group's listener gets the hit on b (point in the group's space); the root hears it bubbled.
    EXPECT_EQ(log, (std::vector<std::string>{"g:down", "r:downb+"}));
    EXPECT_EQ(lg.mLastHit, &b);
    // The point is in the group's space; the group sits at the origin, so x stays 7 rather than
    // b's local 2.
    EXPECT_FLOAT_EQ(lg.mLastPoint.x, 7);
    // Only kinds in the mask bubble.
    log.clear();
    bool handled = false;
    EXPECT_EQ(root.HitTestMouseMove({7, 3, 0}, {{7, 3, 0}}, handled), VN_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"g:move"}));
}

TEST_F(LayerHit, ClaimByEnclosingLayerEndsChildWalkAndTestsTheClaimer)
{
    // The group claims: its later children stop, and the group itself (a rect) is tested.
    class Claimer : public HitTestListener
    {
    public:
        Layer* owner = nullptr;
        std::vector<std::string>* log = nullptr;
        VNResultEnum OnMouseDown(HitTestParam& p, const layer::OnMouseDown&) override
        {
            log->push_back(p.hitLayer == owner ? "claimer:self" : "claimer:child");
            // Claims hits reported on a child and handles the hit on the group itself, which
            // yields the two log lines expected below.
            p.status = p.hitLayer == owner ? HIT_HANDLED : HIT_CLAIMED;
            return VN_OK;
        }
    };
    RectHitLayer group(0, 0, 20, 20);
    Claimer claim;
    claim.owner = &group;
    claim.log = &log;
    group.SetListener(&claim);
    root.RemoveChild(&a);
    root.RemoveChild(&b);
    group.AddChild(&a);
    group.AddChild(&b);
    a.SetListener(nullptr);
    b.SetListener(nullptr);
    root.AddChild(&group);
    EXPECT_TRUE(Down(7, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"claimer:child", "claimer:self"}));
}

TEST_F(LayerHit, LayerTiltedAboutXIsTestedOnlyAsWhole)
{
    RectHitLayer tilted(0, 0, 20, 20);
    RecordingListener lt("t", log);
    tilted.SetListener(&lt);
    root.RemoveChild(&b);
    tilted.AddChild(&b);
    root.AddChild(&tilted);
    // Even a tiny tilt about x makes the layer be tested as a whole: its own listener gets the hit
    // and the child b is not reached.
    tilted.SetRotation({0.001f, 0, 0});
    Down(7, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"t:down"}));
    log.clear();
    // Without the tilt the children are tested again and b takes the hit.
    tilted.SetRotation({0, 0, 0});
    Down(7, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:down"}));
}

TEST_F(LayerHit, ListenerFailureStopsAndIsReturned)
{
    class Failing : public HitTestListener
    {
        VNResultEnum OnMouseDown(HitTestParam&, const layer::OnMouseDown&) override { return VN_BAD_NUMBER; }
    } failing;
    b.SetListener(&failing);
    bool handled = true;
    // The listener's error code comes back from the hit test unchanged, and a, lying beneath, is
    // never asked.
    EXPECT_EQ(root.HitTestMouseDown({7, 3, 0}, {}, handled), VN_BAD_NUMBER);
    EXPECT_TRUE(log.empty());
}

namespace
{
// Measures every character as 7 x 10 with the baseline at 8; draws nothing.
class BoxFont : public render::Font
{
public:
    BoxFont()
    {
        mBase = 8;
        mSize = 10;
    }
    // Deletes itself; the test creates the font with new and passes it to SharedPtr::Adopt.
    VNResultEnum Release() override
    {
        delete this;
        return VN_OK;
    }
    VNResultEnum DrawText(render::Graphics*, const render::DrawParam*, WStringView text,
                          const render::TextLayout&, float, float, float* w, float* h) override
    {
        if (w)
            *w = 7.0f * static_cast<float>(text.size());
        if (h)
            *h = 10.0f;
        return VN_OK;
    }
    bool HasGlyph(WChar) const override { return true; }

protected:
    VNResultEnum DoLoad() override { return VN_OK; }
    VNResultEnum DoUnLoad() override { return VN_OK; }
};
} // namespace

TEST(TextLayerBounds, AlignedBoxAndSnapToPixel)
{
    TextLayer text(SharedPtr<render::Font>::Adopt(new BoxFont()), u"abcd");
    struct Case
    {
        int32_t h, v;
        math::Box3 want;
    };
    // With "abcd" 28 wide and 10 high, alignment 0 puts the box right of and below the origin, 1
    // left of and above it, and 2 centres it; baseline alignment puts the baseline at 8 on the
    // origin, so the box spans -8..2.
    const Case cases[] = {
        {0, 0, {{0, 0, 0}, {28, 10, 0}}},
        {1, 1, {{-28, -10, 0}, {0, 0, 0}}},
        {2, 2, {{-14, -5, 0}, {14, 5, 0}}},
        {0, render::TEXT_VALIGN_BASELINE, {{0, -8, 0}, {28, 2, 0}}},
    };
    for (const Case& c : cases)
    {
        text.SetAlign(c.h, c.v);
        text.UpdateBounds();
        EXPECT_EQ(text.GetLocalBounds(), c.want) << c.h << "," << c.v;
    }
    text.SetText(u"abc"); // 21 wide: centred, the left edge is at -10.5
    text.SetAlign(2, 0);
    text.SetPosition({100.2f, 50.7f, 0});
    text.SnapToPixel();
    // Snapping puts the text's left edge, not its position, on a whole pixel and floors: 100.2 -
    // 10.5 = 89.7 becomes 89, and y 50.7 becomes 50.
    EXPECT_FLOAT_EQ(text.GetPosition().x + -10.5f, 89.0f);
    EXPECT_FLOAT_EQ(text.GetPosition().y, 50.0f);
    // Without text there is nothing to hit.
    text.SetText(u"");
    text.UpdateBounds();
    EXPECT_TRUE(text.GetLocalBounds().IsEmpty());
}

TEST_F(LayerDraw, ParticlesDrawWithAlphaMultiplyAtTheLayerTransformAndAreNeverHit)
{
    class Emitters : public ParticleEmitterSet
    {
    public:
        // Records the Graphics state it is drawn with and where the current transform puts the
        // origin, or -1 when there is no transform.
        VNResultEnum DrawParticles(render::Graphics& g) override
        {
            ++draws;
            blend = g.GetBlendMode();
            shader = g.GetShaderKind();
            alpha = g.GetColour().a;
            x = g.GetTransform() ? g.GetTransform()->Apply({0, 0, 0}).x : -1;
            return VN_OK;
        }
        int draws = 0, blend = -1, shader = -1;
        float alpha = 0, x = 0;
    };
    auto* emitters = new Emitters();
    ParticlesLayer particles;
    particles.SetEmitters(emitters, true);
    particles.SetAdditive(true);
    particles.SetUseTint(true);
    particles.SetOpacity(0.5f);
    particles.SetPosition({3, 0, 0});
    parent.SetPosition({10, 0, 0});
    parent.AddChild(&particles);
    DrawFrame(parent);
    EXPECT_EQ(emitters->draws, 1);
    // Although SetAdditive(true) was called, the blend mode seen while drawing is BLEND_ALPHA.
    EXPECT_EQ(emitters->blend, render::BLEND_ALPHA);
    EXPECT_EQ(emitters->shader, 1);
    EXPECT_FLOAT_EQ(emitters->alpha, 0.5f);
    // The opacity 0.5 reaches the colour, and the transform maps the origin to the particles' 3
    // plus the parent's 10.
    EXPECT_FLOAT_EQ(emitters->x, 13.0f);
    // HitTestPoint is false even at the layer's own origin.
    EXPECT_FALSE(particles.HitTestPoint({0, 0, 0}));
    // Detached before the test body ends, so parent, which outlives particles in the fixture,
    // keeps no pointer to it.
    parent.RemoveChild(&particles);
}
