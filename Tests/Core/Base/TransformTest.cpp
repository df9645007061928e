/*
 * Checks that 2D and 3D transforms apply chained steps in call order, whether they stay in their
 * plain scale-and-offset form or become a matrix, then Box3 union and containment and ARGB
 * packing. Reference gives the expected point by applying each step directly to it.
 */
#include "Core/Base/Box3.h"
#include "Core/Base/Colour.h"
#include "Core/Base/Transform2D.h"
#include "Core/Base/Transform3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace math;

namespace
{
// Reference: apply each step in turn to the point.
struct Step
{
    // 't' translates by (a, b) and 's' scales by (a, b); any other op rotates by a radians and
    // ignores b.
    char op;
    float a, b;
};

void Reference(const std::vector<Step>& steps, float& x, float& y)
{
    for (const Step& s : steps)
    {
        if (s.op == 't')
        {
            x += s.a;
            y += s.b;
        }
        else if (s.op == 's')
        {
            x *= s.a;
            y *= s.b;
        }
        else
        {
            float c = std::cos(s.a), sn = std::sin(s.a);
            float nx = c * x - sn * y, ny = sn * x + c * y;
            x = nx;
            y = ny;
        }
    }
}
} // namespace

TEST(Transform2D, LaterOperationsApplyAfterEarlierOnes)
{
    float x, y;
    Transform2D().Scale(2).Translate(5, 0).Apply(1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 7); // 2x + 5
    Transform2D t;
    t.Translate(5, 0).Scale(2).Apply(1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 12); // 2x + 10
    // Translating first and scaling after leaves this transform in matrix form.
    EXPECT_TRUE(t.IsMatrix());

    // Mixed chains agree with applying each step in order, whichever form they end up in.
    const float q = std::numbers::pi_v<float> / 2;
    // The chains mix negative scales, two quarter turns around a translation and a scale before a
    // rotation, so rotations and sign flips meet translations in both orders.
    std::vector<std::vector<Step>> chains = {
        {{'s', 2, 3}, {'t', 5, -1}, {'s', 2, 2}},
        {{'r', q, 0}, {'t', 10, 0}, {'r', q, 0}},
        {{'t', 1, 2}, {'r', 0.3f, 0}, {'s', -1, 1}, {'t', 4, 4}},
        {{'s', -1, 1}, {'s', -1, 1}, {'t', 3, 0}},
        {{'s', 2, 2}, {'r', q, 0}, {'t', 1, 1}},
    };
    for (size_t i = 0; i < chains.size(); ++i)
    {
        Transform2D tr;
        for (const Step& s : chains[i])
        {
            if (s.op == 't')
                tr.Translate(s.a, s.b);
            else if (s.op == 's')
                tr.Scale(s.a, s.b);
            else
                tr.Rotate(s.a);
        }
        // Every chain maps the point (3, -2), compared within 1e-4 to absorb float sine and cosine
        // rounding.
        float ex = 3, ey = -2;
        Reference(chains[i], ex, ey);
        tr.Apply(3, -2, x, y);
        EXPECT_NEAR(x, ex, 1e-4) << "chain " << i;
        EXPECT_NEAR(y, ey, 1e-4) << "chain " << i;
    }
}

TEST(Transform2D, TransformsPositionsInsideVertices)
{
    struct V
    {
        float x, y, z, w;
        uint32_t c;
    } v[2] = {{1, 2, 7, 1, 0xFFu}, {3, 4, 7, 1, 0xFFu}};
    // The stride is sizeof(V) and the start offset 0, so only x and y of each vertex move; z and
    // the colour must stay as they were.
    Transform2D().Translate(10, 20).ApplyToVertices(v, sizeof(V), 0, 2);
    EXPECT_FLOAT_EQ(v[0].x, 11);
    EXPECT_FLOAT_EQ(v[1].y, 24);
    EXPECT_FLOAT_EQ(v[1].z, 7);
    EXPECT_EQ(v[1].c, 0xFFu);
}

TEST(Transform3D, LazyAndMatrixFormsAgreeAndInvert)
{
    Transform3D lazy;
    lazy.Scale({2, 3, 1}).Translate({5, 6, 0});
    Transform3D parent;
    parent.Translate({100, 0, 0});
    // Scale (2, 3), then offset (5, 6), then the parent's 100 give (1*2+5+100, 1*3+6) = (107, 9),
    // still without a matrix.
    lazy.Multiply(parent);
    EXPECT_FALSE(lazy.IsMatrix());
    Vec3 p = lazy.Apply({1, 1, 0});
    EXPECT_FLOAT_EQ(p.x, 107);
    EXPECT_FLOAT_EQ(p.y, 9);

    Transform3D rotated;
    // (1, 0, 0) scales to (2, 0, 0), turns 90 degrees about z to (0, 2, 0) and moves to (10, 2,
    // 0).
    rotated.Scale({2, 2, 1}).RotateDegrees({0, 0, 90}).Translate({10, 0, 0});
    EXPECT_TRUE(rotated.IsMatrix());
    Vec3 r = rotated.Apply({1, 0, 0});
    EXPECT_NEAR(r.x, 10, 1e-5);
    EXPECT_NEAR(r.y, 2, 1e-5);

    for (Transform3D* t : {&lazy, &rotated})
    {
        Transform3D inv;
        ASSERT_TRUE(t->Inverse(inv));
        Vec3 back = inv.Apply(t->Apply({3, -4, 0}));
        EXPECT_NEAR(back.x, 3, 1e-4);
        EXPECT_NEAR(back.y, -4, 1e-4);
    }
    Transform3D flat;
    // A zero x scale has no inverse, so Inverse reports false.
    flat.Scale({0, 1, 1});
    Transform3D none;
    EXPECT_FALSE(flat.Inverse(none));
}

TEST(Box3, EmptyBoxIsNeutralForUnion)
{
    Box3 empty;
    EXPECT_TRUE(empty.IsEmpty());
    Box3 b({1, 2, 0}, {3, 4, 0});
    // A default box is empty and leaves the other box unchanged on either side of Union.
    EXPECT_EQ(empty.Union(b), b);
    EXPECT_EQ(b.Union(empty), b);
    EXPECT_TRUE(b.ContainsXY(1, 2));
    EXPECT_FALSE(b.ContainsXY(3, 3)); // the maximum is exclusive
}

TEST(Colour, PacksTruncatedArgbAndClamps)
{
    // Channels go in as red, green, blue, alpha and come out alpha first; 0.5 * 255 = 127.5
    // truncates to 0x7F, and 0.999 * 255 = 254.745 truncates to 0xFE.
    EXPECT_EQ(PackARGB({1, 0.5f, 0, 1}), 0xFFFF7F00u);
    EXPECT_EQ(PackARGB({0.999f, 0, 0, 0}), 0x00FE0000u);
    // Out-of-range channels must not spill into their neighbours.
    EXPECT_EQ(PackARGB({1.5f, -0.2f, 0, 1}), 0xFFFF0000u);
}
