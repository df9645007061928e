/*
 * Draws every enemy's frames for one level look (tier) and gathers them in a layout.
 * BuildUnitLayout walks the kKinds table and, for each kind it keeps, asks DrawFrame for walk,
 * death and, where a kind has them, special frames, then records one pivot mark. DrawFrame sizes
 * the canvas, derives a Pose and the death or special effects from the frame index, and hands the
 * painting to the Draw* function of the kind's rig. Those functions paint in a local space with
 * the feet at y = 0, y growing downward and the body facing +x. They paint far-side parts first,
 * darkened by Far(), and near-side parts last, so the order of painting is the order of depth.
 */
#include "UnitArt.h"

#include "Painter.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace art
{
namespace
{
// Chooses which Draw* function DrawFrame calls; Flyer also changes the frame's origin, its pivot,
// its shadow and how it falls when dying.
enum class Rig
{
    Humanoid,
    Wolf,
    Beetle,
    Flyer,
    Wraith,
    Golem
};

// Walk loops through pose.phase; Death and Special run on a normalised time t from 0 to 1
// inclusive.
enum class Anim
{
    Walk,
    Death,
    Special
};

// One enemy kind: how it is built and coloured. Everything a kind looks like is in this table.
struct Kind
{
    // Many details are picked by comparing this id with fixed numbers rather than by rig (4 is
    // big, 5, 6 and 13 are robed, 14 is the knight, 12 the crow-like flyer), so changing an id
    // changes the kind's look.
    int id;
    const char* group; // level-1 group name; levels 2 and 3 add "b" and "c"
    Rig rig;
    double scale; // overall size (1 = a goblin)
    // skin is the main body colour, cloth the clothing or secondary colour, and accent feeds
    // glows, orbs, rings and spots.
    Material skin;
    Material cloth;
    Material accent;
    // Design size in pixels before the tier scale and kUnitSize; DrawFrame scales it and rounds
    // each side up to a multiple of 4.
    int frameW, frameH;
    bool special; // has "special" frames (healers and summoners)
    bool levels;  // has level 2 and 3 looks of its own
};

// Kinds 0 and 11 have levels false, so only the tier-0 layout holds them; only kinds 5 and 6 get
// special frames.
const Kind kKinds[] = {
    {0, "unit00", Rig::Humanoid, 0.72, Mat(0xe0523f), Mat(0x3b2b4a), Mat(0xffd54a), 48, 48, false, false},
    {1, "unit01", Rig::Humanoid, 1.0, Mat(0x8ccf52), Mat(0xa8703e), Mat(0xc9ccd6), 56, 60, false, true},
    {2, "unit02", Rig::Wolf, 1.0, Mat(0x9aa0b0), Mat(0x6b6f80), Mat(0xf0f0f4), 68, 56, false, true},
    {3, "unit03", Rig::Flyer, 1.0, Mat(0x4fb88e), Mat(0xf2d36b), Mat(0xe85d4a), 84, 68, false, true},
    {4, "unit04", Rig::Humanoid, 1.45, Mat(0x9cb55a), Mat(0x8a5b3c), Mat(0x9aa3b5), 76, 84, false, true},
    {5, "unit05", Rig::Humanoid, 1.0, Mat(0x7fc46a), Mat(0x2f9e8f), Mat(0x9cff7a), 60, 68, true, true},
    {6, "unit06", Rig::Humanoid, 1.08, Mat(0xc9a6e0), Mat(0x5b2f86), Mat(0xff5fd2), 64, 72, true, true},
    {7, "unit07", Rig::Golem, 1.3, Mat(0xa6a39a), Mat(0x6da544), Mat(0x5fe8ff), 76, 80, false, true},
    {8, "unit08", Rig::Wraith, 1.05, Mat(0xbfe9ff, 0.3, 0.6), Mat(0x6fb4e8), Mat(0xe8fbff), 60, 68, false,
     true},
    {9, "unit09", Rig::Beetle, 1.35, Mat(0x5a8fd0), Mat(0x2b3a6b), Mat(0xf6e27a), 80, 64, false, true},
    {10, "unit10", Rig::Flyer, 1.9, Mat(0xd94a3a), Mat(0xf2b14a), Mat(0xffe08a), 136, 112, false, true},
    {11, "unit11", Rig::Beetle, 0.6, Mat(0x7fb0e0), Mat(0x3d4f80), Mat(0xf6e27a), 44, 40, false, false},
    {12, "unit12", Rig::Flyer, 0.85, Mat(0x3d4a7a), Mat(0xffe14a), Mat(0x9fd8ff), 72, 60, false, true},
    {13, "unit13", Rig::Humanoid, 1.05, Mat(0x9d8fb5), Mat(0x35285e), Mat(0xc86bff), 64, 72, false, true},
    {14, "unit14", Rig::Humanoid, 1.12, Mat(0xf0c8a0), Mat(0xb5c0d0, 0.42, 0.55), Mat(0xd9413a), 60, 68,
     false, true},
};

// Level looks: each level grows a little and brightens its trim.
constexpr double kTierScale[3] = {1.0, 1.1, 1.2};
// Every enemy is drawn this much larger than its design size.
constexpr double kUnitSize = 1.2;

// Mixes the base colour 22% toward the shadow hue and rebuilds the material from it, so far limbs
// and wings read as lying behind.
Material Far(const Material& m)
{
    return Mat(Mix(m.base, kShadowHue, 0.22));
}

// Tier 0 returns the material unchanged; tier 1 mixes 18% toward one fixed deep hue and any other
// tier 28% toward another. Only the base colour survives; Mat rebuilds the rest.
Material TierTint(const Material& m, int tier)
{
    if (tier == 0)
        return m;
    const Rgb deep = tier == 1 ? Hex(0x4a3a8a) : Hex(0x8a1f3a);
    return Mat(Mix(m.base, deep, tier == 1 ? 0.18 : 0.28));
}

// Filled once per frame by DrawFrame; every Draw* function reads phase, and only DrawHumanoid
// reads armsUp and bob.
struct Pose
{
    double phase = 0;  // walk cycle 0..1
    double armsUp = 0; // 0..1, casting
    double bob = 0;    // body lift
};

// A white or glowing eye with a dark pupil pushed toward +x, so it looks forward, and a gloss dot
// on top.
void Eye(Painter& p, double x, double y, double r, Rgb glow = Hex(0xffffff))
{
    p.Flat(Ellipse(x, y, r, r * 1.15), glow);
    p.Flat(Ellipse(x + r * 0.3, y + r * 0.1, r * 0.55, r * 0.7), Hex(0x1c1228));
    p.Gloss(x + r * 0.1, y - r * 0.35, r * 0.3, 0.9);
}

// Weapon or focus held in the near hand at (x, y), pointing by `angle`.
void HeldItem(Painter& p, const Kind& k, int tier, Pt hand, double angle, double glowPhase)
{
    // Save, Translate and Rotate put the hand at the origin with -y along the item; the Restore at
    // the end must stay paired with this Save. Kinds other than 1, 4, 5, 6, 13 and 14 draw nothing
    // here.
    p.Save();
    p.Translate(hand.x, hand.y);
    p.Rotate(angle);
    switch (k.id)
    {
    case 1: // goblin dagger / sabre
        // The blade grows 3 px per tier: its tip sits at y = -14 on tier 0 and y = -20 on tier 2.
        p.Body(
            Polygon(
                {{-1.5, 0}, {1.5, 0}, {1, -11.0 - 3 * tier}, {0, -14.0 - 3 * tier}, {-1, -11.0 - 3 * tier}}),
            mat::kSteel);
        p.Body(RoundRect(-3.5, -1, 7, 2.5, 1), mat::kWoodDark);
        break;
    case 4: // ogre club
        // The club turns iron on tier 2 and gains three steel spikes, 5 px apart, from tier 1.
        p.Body(Blob({{-2, 2}, {2, 2}, {4.5, -14}, {2, -22}, {-3, -21}, {-4.5, -13}}),
               tier == 2 ? mat::kIron : mat::kWood);
        if (tier > 0)
            for (int i = 0; i < 3; ++i)
                p.Body(Polygon({{2.5, -10.0 - 5 * i}, {6.5, -12.0 - 5 * i}, {3, -14.0 - 5 * i}}),
                       mat::kSteel);
        break;
    case 5:  // shaman staff with a leaf orb
    case 6:  // warlock staff with a flame
    case 13: // hexer staff with an eye orb
    {
        // The shaft runs from 8 below the hand to 22 above it; the orb sits at -25, just beyond
        // its end.
        p.Body(Limb({0, 8}, {0, -22}, 1.6, 1.4), mat::kWoodDark);
        const Rgb c = k.accent.base;
        // The glow radius pulses with glowPhase, which is the walk phase: on tier 0 it swings
        // between 7 and 11.
        p.Glow(0, -25, 9 + 2 * tier + 2 * std::sin(glowPhase * 2 * kPi), c, 0.55);
        if (k.id == 5)
            p.Body(Blob({{0, -30}, {4, -25}, {0, -20}, {-4, -25}}), Mat(c));
        else if (k.id == 6)
            p.Body(Blob({{0, -33}, {3.5, -25}, {0, -21}, {-3.5, -25}}), Mat(0xff7ad9));
        else
        {
            p.Body(Circle(0, -25, 4.2), Mat(c));
            Eye(p, 0, -25, 2.0, Hex(0xfff3a0));
        }
        break;
    }
    // The sword lengthens by 2 px per tier, and its crossguard turns gold on tier 2.
    case 14: // knight sword
        p.Body(Polygon({{-1.8, -2},
                        {1.8, -2},
                        {1.6, -17.0 - 2 * tier},
                        {0, -20.0 - 2 * tier},
                        {-1.6, -17.0 - 2 * tier}}),
               mat::kSteel);
        p.Body(RoundRect(-4.5, -3, 9, 2.6, 1), tier == 2 ? mat::kGold : mat::kIron);
        break;
    default:
        break;
    }
    p.Restore();
}

void DrawHumanoid(Painter& p, const Kind& k, int tier, const Pose& pose)
{
    // s is the walk phase as an angle, one full turn per cycle.
    const double s = 2 * kPi * pose.phase;
    const bool big = k.id == 4;
    const bool robed = k.id == 5 || k.id == 6 || k.id == 13;
    const Material skin = k.skin;
    // The knight's cloth is never tinted; its armour shows the level through the gold helmet and
    // the tinted plume and shield instead.
    const Material cloth = TierTint(k.cloth, k.id == 14 ? 0 : tier);
    // Leg length: 12 for the ogre, 7 for the imp and 10 for everyone else; the hip sits that far
    // above the ground, raised further by bob.
    const double legLen = big ? 12 : (k.id == 0 ? 7 : 10);
    const double stride = big ? 4 : 5;
    const double hipY = -legLen - pose.bob;
    const double bodyH = big ? 20 : 15;
    const double bodyW = big ? 17 : (robed ? 12 : 11);
    const double headR = big ? 9 : (k.id == 0 ? 8 : 8.5);
    const double lift = 3;
    // Swings the foot sin(ph)·stride forward and back and lifts it only while cos(ph) > 0: at ph =
    // 0 it is lifted 3 px at x = 0, at ph = π it rests on the ground.
    auto foot = [&](double ph)
    {
        const double sx = std::sin(ph) * stride;
        const double sy = -std::max(0.0, std::cos(ph)) * lift;
        return Pt{sx, sy};
    };
    // The far foot runs half a cycle behind the near one, so one foot is always planted.
    const Pt farFoot = foot(s + kPi), nearFoot = foot(s);
    const Material legMat = k.id == 14 ? cloth : (k.id == 0 ? skin : mat::kLeather);
    // A thigh from just below the hip down to the foot, then a shoe ellipse; the imp's feet stay
    // skin-coloured.
    auto leg = [&](Pt f, const Material& m)
    {
        p.Body(Limb({f.x * 0.4 - 1, hipY + 2}, {f.x, f.y - 2.5}, big ? 4 : 3, big ? 3.2 : 2.5), m);
        p.Body(Ellipse(f.x + 1.5, f.y - 1.8, big ? 5 : 3.8, big ? 2.8 : 2.2),
               k.id == 0 ? skin : mat::kWoodDark);
    };
    // Far side first.
    if (k.id == 0) // imp wings behind everything
    {
        // The wings flap at twice the walk frequency, rotating about a pivot on the back.
        const double flap = std::sin(2 * s) * 0.3;
        p.Save();
        p.Translate(-3, hipY - bodyH + 3);
        p.Rotate(-0.5 + flap);
        p.Body(Polygon({{0, 0}, {-14, -10}, {-11, -3}, {-15, 1}, {-9, 2}, {-10, 6}}), Mat(0x7a2d4a));
        p.Restore();
        // A thin limb reaches back from the hip and ends in a triangular tip, both swaying with
        // sin(s).
        p.Body(Limb({-5, hipY + 1}, {-13, hipY - 4 + std::sin(s) * 2}, 1.6, 1.0), skin);
        p.Body(Polygon({{-13, hipY - 7 + std::sin(s) * 2},
                        {-16, hipY - 3 + std::sin(s) * 2},
                        {-11, hipY - 2 + std::sin(s) * 2}}),
               skin);
    }
    // Robed kinds draw no legs; only a foot peeks from under the robe, further down.
    if (!robed)
        leg(farFoot, Far(legMat));
    // Casting damps the swing: at armsUp = 1 the arms stop swinging.
    const double armSwing = std::sin(s) * 0.6 * (1 - pose.armsUp);
    const Pt shoulder{1.0, hipY - bodyH + 4};
    // The angle is measured with π/2 pointing straight down; raising subtracts up to 2.4 rad. With
    // len 9, swing 0 and up 1, a ≈ -0.83, so the hand lands about 6.1 px forward and 6.6 px above
    // the shoulder.
    auto armEnd = [&](double swing, double up)
    {
        const double len = big ? 13 : 9;
        const double a = kPi / 2 - swing - up * 2.4; // down is +pi/2
        return Pt{shoulder.x + std::cos(a) * len, shoulder.y + std::sin(a) * len};
    };
    // Far arm.
    const Pt farHand = armEnd(-armSwing, pose.armsUp * 0.8);
    // The far arm rises only 0.8 as far as the near one and starts 3 px behind the shoulder.
    p.Body(Limb({shoulder.x - 3, shoulder.y}, farHand, big ? 3.6 : 2.4, big ? 3.2 : 2.1),
           Far(robed ? cloth : skin));
    // Body.
    if (robed)
    {
        // The robe's hem sways sideways with the walk; the front panel follows at half the sway.
        const double sway = std::sin(s) * 1.5;
        p.Body(Blob({{-bodyW * 0.45, hipY - bodyH + 2},
                     {bodyW * 0.5, hipY - bodyH + 2},
                     {bodyW * 0.7 + sway, -1},
                     {0, 0.5},
                     {-bodyW * 0.75 + sway, -1}}),
               cloth);
        p.Flat(
            Polygon(
                {{-1, hipY - bodyH + 6}, {2, hipY - bodyH + 6}, {3 + sway * 0.5, -2}, {-2 + sway * 0.5, -2}}),
            k.accent.base, 0.35);
        // Feet peeking out.
        p.Body(Ellipse(nearFoot.x + 2, -1.2, 3.2, 1.8), mat::kWoodDark);
    }
    else
    {
        // The imp shows bare skin where the others wear cloth.
        const Material torso = k.id == 0 ? skin : cloth;
        p.Body(Blob({{-bodyW / 2, hipY - bodyH + 3},
                     {0, hipY - bodyH - 0.5},
                     {bodyW / 2, hipY - bodyH + 3},
                     {bodyW / 2 + (big ? 3 : 1), hipY - 3},
                     {0, hipY + 2.5},
                     {-bodyW / 2 - 1, hipY - 3}}),
               torso);
        if (big)
            p.Body(Ellipse(3, hipY - 6, 7, 6), skin); // ogre belly
        if (k.id == 1 || big)
            p.Body(RoundRect(-bodyW / 2 - 0.5, hipY - 3.5, bodyW + 1, 3, 1.2), mat::kLeather); // belt
        // A tinted tabard down the chest with a round badge on it.
        if (k.id == 14)
        {
            p.Flat(RoundRect(-3.5, hipY - bodyH + 4, 7, bodyH - 4, 2), TierTint(Mat(0x3f6fd9), tier).base);
            p.Flat(Circle(0, hipY - bodyH * 0.55, 2), Hex(0xf2c14e));
        }
        // The near leg comes after the torso so it overlaps the body's edge.
        leg(nearFoot, legMat);
    }
    // Head.
    const Pt head{2.5, hipY - bodyH - headR * 0.55};
    // Both ears are painted before the head, which then covers their roots.
    if (k.id == 1 || k.id == 5) // pointed ears
    {
        p.Body(Polygon({{head.x - 4, head.y - 2}, {head.x - 15, head.y - 7}, {head.x - 5, head.y + 3}}),
               skin);
        p.Body(Polygon({{head.x + 5, head.y - 2}, {head.x + 13, head.y - 9}, {head.x + 7, head.y + 2}}),
               skin);
    }
    if (k.id == 14)
    {
        // Helmet with a plume, visor slit.
        const Material helm = tier == 2 ? mat::kGold : cloth;
        // The plume is drawn before the helmet so only its tip shows, and it grows 2 px per tier.
        p.Body(
            Blob(
                {{head.x - 10, head.y - 14 - 2 * tier}, {head.x - 2, head.y - 11}, {head.x - 4, head.y - 5}}),
            TierTint(mat::kRoofRed, tier));
        p.Body(RoundRect(head.x - headR, head.y - headR, headR * 2, headR * 2.05, headR * 0.8), helm);
        p.Flat(RoundRect(head.x + 1, head.y - 1.5, headR - 1, 2.2, 1), Hex(0x1c1228));
    }
    else if (robed)
    {
        // Robed heads are 0.9 of the normal radius and then half covered by a hood or hat.
        p.Body(Circle(head.x, head.y, headR * 0.9), skin);
        Eye(p, head.x + 3.8, head.y - 0.5, 1.8, k.id == 6 ? Hex(0xffe04a) : Hex(0xffffff));
        // Hood or hat.
        const Material hood = cloth;
        // The hexer's pointed hat grows 3 px per tier; the other robed kinds get a rounded hood.
        if (k.id == 13)
            p.Body(Polygon({{head.x - headR - 2, head.y - 1},
                            {head.x + headR + 2, head.y - 2},
                            {head.x - 4, head.y - headR - 16 - 3 * tier}}),
                   hood);
        else
            p.Body(Blob({{head.x - headR - 1.5, head.y + 3},
                         {head.x - headR, head.y - headR + 1},
                         {head.x, head.y - headR - 3},
                         {head.x + headR - 1, head.y - headR + 2},
                         {head.x + 1, head.y - 3}}),
                   hood);
        if (k.id == 6) // warlock horns
        {
            // Horns are drawn over the hood and lengthen by 2 px per tier.
            p.Body(Blob({{head.x - 2, head.y - headR},
                         {head.x - 9, head.y - headR - 8 - 2 * tier},
                         {head.x - 4, head.y - headR - 2}}),
                   mat::kBone);
            p.Body(Blob({{head.x + 3, head.y - headR},
                         {head.x + 8, head.y - headR - 8 - 2 * tier},
                         {head.x + 5, head.y - headR}}),
                   mat::kBone);
        }
    }
    else
    {
        p.Body(Circle(head.x, head.y, headR), skin);
        Eye(p, head.x + 3.5, head.y - 1, big ? 2.2 : 2.0, k.id == 0 ? Hex(0xfff06a) : Hex(0xffffff));
        // Mouth / tusks.
        p.Stroke(
            [&](cairo_t* cr)
            { cairo_move_to(cr, head.x + 3, head.y + 4), cairo_line_to(cr, head.x + headR - 1, head.y + 3); },
            k.skin.line, 1.1);
        // The ogre gets a tusk from the corner of its mouth; the imp gets two horns just below.
        if (big)
            p.Body(Polygon({{head.x + 5, head.y + 3}, {head.x + 7, head.y + 3}, {head.x + 6, head.y - 1}}),
                   mat::kBone);
        if (k.id == 0)
        {
            p.Body(Polygon({{head.x - 3, head.y - 6}, {head.x - 6, head.y - 14}, {head.x, head.y - 7}}),
                   mat::kBone);
            p.Body(Polygon({{head.x + 3, head.y - 7}, {head.x + 4, head.y - 15}, {head.x + 6, head.y - 6}}),
                   mat::kBone);
        }
        // Headgear by level.
        if (tier >= 1 && k.id != 0)
            p.Body(Blob({{head.x - headR - 1, head.y - 1},
                         {head.x - headR + 1, head.y - headR - 1},
                         {head.x + 2, head.y - headR - 3},
                         {head.x + headR + 1, head.y - headR + 2},
                         {head.x + headR + 1, head.y - 2}}),
                   tier == 2 ? mat::kIron : mat::kLeather);
        if (tier == 2 && k.id != 0)
        {
            p.Body(Polygon({{head.x - 2, head.y - headR - 2},
                            {head.x + 1, head.y - headR - 9},
                            {head.x + 3, head.y - headR - 2}}),
                   mat::kGold);
        }
    }
    // Near arm with its item.
    const Pt nearHand = armEnd(armSwing, pose.armsUp);
    // The knight's arm and sword are covered by the shield drawn next; the early return skips the
    // generic arm and the pauldrons below.
    if (k.id == 14) // knight shield on the far... held in front
    {
        p.Body(Limb(shoulder, nearHand, 2.8, 2.4), cloth);
        HeldItem(p, k, tier, nearHand, 0.4 + armSwing * 0.3, pose.phase);
        const Material shield = TierTint(Mat(0x3f6fd9), tier);
        p.Body(Blob({{-1, hipY - bodyH + 3},
                     {7, hipY - bodyH + 2},
                     {7, hipY - 4},
                     {3, hipY + 1},
                     {-1, hipY - 4}}),
               shield);
        p.Flat(Polygon({{3, hipY - bodyH + 5}, {5, hipY - bodyH / 2}, {3, hipY - 3}, {1, hipY - bodyH / 2}}),
               tier == 2 ? Hex(0xf2c14e) : Hex(0xf0f0f4));
        return;
    }
    p.Body(Limb(shoulder, nearHand, big ? 3.8 : 2.6, big ? 3.4 : 2.3), robed ? cloth : skin);
    p.Body(Circle(nearHand.x, nearHand.y, big ? 3.4 : 2.4), skin);
    // The resting angle is 1.9 rad for the ogre's club, 1.1 for the goblin's blade and 0.3 for
    // staffs and the rest; the walk swings it and casting tips it back by up to 0.4.
    HeldItem(p, k, tier, nearHand,
             (k.id == 4   ? 1.9
              : k.id == 1 ? 1.1
                          : 0.3) +
                 armSwing * 0.5 - pose.armsUp * 0.4,
             pose.phase);
    // Shoulder pads for the goblin and the ogre from tier 1, leather on tier 1 and iron on tier 2.
    if (tier >= 1 && (k.id == 1 || k.id == 4))
        p.Body(Ellipse(shoulder.x, shoulder.y, big ? 6 : 4, big ? 4 : 3),
               tier == 2 ? mat::kIron : mat::kLeather);
}

void DrawWolf(Painter& p, const Kind& k, int tier, const Pose& pose)
{
    const double s = 2 * kPi * pose.phase;
    const Material fur = TierTint(k.skin, tier);
    // |sin s| peaks twice per cycle, so the wolf bobs once per step.
    const double bob = std::abs(std::sin(s)) * 2;
    const double y0 = -13 - bob;
    // Each paw swings 6 px either way and lifts up to 3 px; the paw is darkened by mixing 30%
    // toward the line hue.
    auto legPair = [&](double hx, double ph, const Material& m)
    {
        const double fx = hx + std::sin(ph) * 6;
        const double fy = -std::max(0.0, std::cos(ph)) * 3;
        p.Body(Limb({hx, y0 + 3}, {fx, fy - 2}, 3, 2), m);
        p.Body(Ellipse(fx + 1, fy - 1.5, 3, 1.8), Mat(Mix(m.base, kLineHue, 0.3)));
    };
    // The far legs run a quarter and three quarters of a cycle out of step with the near legs,
    // painted later at 0 and π, so the four legs never move together.
    legPair(-10, s + kPi * 0.5, Far(fur));
    legPair(8, s + kPi * 1.5, Far(fur));
    // Tail.
    const double tw = std::sin(s) * 3;
    p.Body(Blob({{-14, y0 - 2}, {-26, y0 - 8 + tw}, {-29, y0 - 4 + tw}, {-16, y0 + 3}}), fur);
    p.Body(Blob({{-16, y0 - 6}, {8, y0 - 9}, {15, y0 - 3}, {10, y0 + 6}, {-12, y0 + 6}}), fur);
    p.Flat(Blob({{-6, y0 + 4}, {8, y0 + 3}, {3, y0 + 7}}), k.accent.base, 0.8); // pale belly
    legPair(-8, s, fur);
    legPair(10, s + kPi, fur);
    // Head with snout and ears.
    const Pt h{16, y0 - 7};
    p.Body(Polygon({{h.x - 4, h.y - 4}, {h.x - 3, h.y - 13}, {h.x + 2, h.y - 5}}), fur);
    p.Body(Blob({{h.x - 6, h.y},
                 {h.x, h.y - 7},
                 {h.x + 7, h.y - 3},
                 {h.x + 13, h.y + 1},
                 {h.x + 10, h.y + 5},
                 {h.x, h.y + 6}}),
           fur);
    p.Body(Polygon({{h.x + 1, h.y - 5}, {h.x + 3, h.y - 14}, {h.x + 6, h.y - 4}}), fur);
    p.Flat(Circle(h.x + 12.5, h.y + 1.5, 1.6), Hex(0x1c1228));
    Eye(p, h.x + 4, h.y - 2, 1.6, tier == 2 ? Hex(0xffd23f) : Hex(0xffffff));
    // A collar from tier 1, leather and then gold on tier 2, with two steel spikes 4 px apart.
    if (tier >= 1) // spiked collar
    {
        p.Body(RoundRect(h.x - 7, h.y - 2, 4, 10, 1.5), tier == 2 ? mat::kGold : mat::kLeather);
        for (int i = 0; i < 2; ++i)
            p.Body(Polygon({{h.x - 6, h.y + 1.0 + 4 * i},
                            {h.x - 10, h.y + 2.0 + 4 * i},
                            {h.x - 6, h.y + 3.0 + 4 * i}}),
                   mat::kSteel);
    }
}

void DrawBeetle(Painter& p, const Kind& k, int tier, const Pose& pose)
{
    const double s = 2 * kPi * pose.phase;
    const Material shell = TierTint(k.skin, tier);
    const double y0 = -10;
    // Six legs: side 0 (far, darkened) first, three per side, offset 2.1 rad from each other and π
    // across sides. Each leg is a thick line-colour stroke with a thinner base stroke on top,
    // which gives it an outline.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i)
        {
            const double ph = s + i * 2.1 + side * kPi;
            const double hx = -8 + i * 8;
            const double fx = hx + std::sin(ph) * 3 + 2;
            const Material m = side == 0 ? Far(k.cloth) : k.cloth;
            p.Stroke(
                [=](cairo_t* cr)
                {
                    cairo_move_to(cr, hx, y0 + 2), cairo_line_to(cr, fx + 2, y0 + 5),
                        cairo_line_to(cr, fx, -std::max(0.0, std::cos(ph)) * 2);
                },
                m.line, 3.2);
            p.Stroke(
                [=](cairo_t* cr)
                {
                    cairo_move_to(cr, hx, y0 + 2), cairo_line_to(cr, fx + 2, y0 + 5),
                        cairo_line_to(cr, fx, -std::max(0.0, std::cos(ph)) * 2);
                },
                m.base, 1.6);
            // After the last far leg the head, eye, antenna and shell are painted, so the near row
            // of legs that follows lies over the shell.
            if (side == 0 && i == 2)
            {
                // Body under the shell, drawn between the leg rows.
                p.Body(Ellipse(14, y0, 7, 6), k.cloth);
                Eye(p, 17, y0 - 1.5, 1.7, Hex(0xfff3a0));
                p.Stroke([](cairo_t* cr)
                         { cairo_move_to(cr, 18, -14), cairo_curve_to(cr, 22, -20, 25, -19, 26, -16); },
                         k.cloth.line, 1.4);
                p.Body(Ellipse(-2, y0 - 1, 16, 10), shell);
                // The egg sac has 3 eggs on tier 0 and one more per tier, alternating in height.
                if (k.id == 9) // egg sac on the back
                    for (int e = 0; e < 3 + tier; ++e)
                        p.Body(Ellipse(-12.0 + e * 5.0, y0 - 9 - (e % 2) * 2, 3.2, 2.6), mat::kBone);
                p.Stroke([](cairo_t* cr) { cairo_move_to(cr, -2, -20), cairo_line_to(cr, -2, -1); },
                         k.skin.line, 1.2);
                // Four spots that grow 0.4 px in radius per tier.
                for (int d = 0; d < 4; ++d)
                    p.Flat(Circle(-10.0 + d * 6.0, y0 - 2 + (d % 2) * 4, 1.8 + 0.4 * tier), k.accent.base,
                           0.9);
            }
        }
    const double bob = std::abs(std::sin(s)) * 0.6;
    (void)bob;
}

void DrawGolem(Painter& p, const Kind& k, int tier, const Pose& pose)
{
    const double s = 2 * kPi * pose.phase;
    const Material rock = TierTint(k.skin, tier);
    // The golem stomps down twice per cycle, up to 2 px.
    const double stomp = std::abs(std::sin(s)) * 2;
    const double hip = -11 - stomp;
    // A leg is a rounded block from just below the hip down to the foot; its height shrinks as the
    // foot lifts.
    auto leg = [&](double ph, const Material& m)
    {
        const double fx = std::sin(ph) * 5;
        const double fy = -std::max(0.0, std::cos(ph)) * 3;
        p.Body(RoundRect(fx - 5, hip + 2, 10, fy - hip - 2, 3), m);
    };
    leg(s + kPi, Far(rock));
    const double sw = std::sin(s) * 0.35;
    // The far arm swings opposite the near one (-sw against sw), each rotating about its shoulder.
    p.Save();
    p.Translate(-9, hip - 18);
    p.Rotate(-sw);
    p.Body(RoundRect(-5, 0, 10, 20, 4), Far(rock));
    p.Restore();
    p.Body(
        Blob({{-13, hip - 20}, {0, hip - 25}, {14, hip - 19}, {15, hip - 2}, {0, hip + 3}, {-13, hip - 3}}),
        rock);
    p.Flat(Blob({{-10, hip - 20}, {-2, hip - 24}, {4, hip - 22}, {-4, hip - 18}}), k.cloth.base, 0.9); // moss
    // Glowing rune on the chest.
    p.Glow(3, hip - 11, 7 + tier * 2, k.accent.base, 0.7);
    p.Stroke(Polygon({{3, hip - 16}, {6, hip - 11}, {3, hip - 6}, {0, hip - 11}}),
             Mix(k.accent.base, Hex(0xffffff), 0.5), 1.6);
    p.Stroke([=](cairo_t* cr)
             { cairo_move_to(cr, -8, hip - 8), cairo_line_to(cr, -4, hip - 4), cairo_line_to(cr, -6, hip); },
             rock.line, 1.0);
    leg(s, rock);
    // Head: a small boulder.
    p.Body(Blob({{2, hip - 24}, {6, hip - 31}, {13, hip - 30}, {15, hip - 23}, {9, hip - 20}}), rock);
    p.Glow(11, hip - 26, 3.5, k.accent.base, 0.9);
    p.Flat(Ellipse(11, hip - 26, 1.6, 1.2), Hex(0xffffff));
    // Crystals from tier 1: tier + 1 of them, so 2 on tier 1 and 3 on tier 2, taller by 2 px per
    // tier.
    if (tier >= 1)
        for (int i = 0; i < tier + 1; ++i)
            p.Body(Polygon({{-10.0 + i * 6, hip - 21},
                            {-8.0 + i * 6, hip - 29 - tier * 2},
                            {-5.0 + i * 6, hip - 22}}),
                   mat::kCrystal);
    // The near arm is painted last, over the torso and head.
    p.Save();
    p.Translate(11, hip - 18);
    p.Rotate(sw);
    p.Body(RoundRect(-5, 0, 10, 20, 4), rock);
    p.Restore();
}

void DrawWraith(Painter& p, const Kind& k, int tier, const Pose& pose)
{
    const double s = 2 * kPi * pose.phase;
    // Hovers 8 px up and bobs 2.5 px either way, once per cycle.
    const double hover = -8 - std::sin(s) * 2.5;
    const Material body = TierTint(k.skin, tier);
    p.Save();
    // The body and the hem go into one group painted at 0.9 opacity, so where they overlap the
    // wraith does not look denser.
    cairo_push_group(p.Cr());
    const double w = std::sin(s * 2) * 2;
    p.Body(Blob({{-8, hover - 26},
                 {4, hover - 30},
                 {10, hover - 20},
                 {8, hover - 6},
                 {2, hover + 2},
                 {-6, hover - 2 + w},
                 {-16, hover + 4 - w},
                 {-12, hover - 10}}),
           body);
    // Jagged hem.
    for (int i = 0; i < 4; ++i)
        p.Body(Polygon({{-12.0 + i * 5, hover - 1},
                        {-10.0 + i * 5 + w * 0.5, hover + 6 + (i % 2) * 2},
                        {-8.0 + i * 5, hover - 1}}),
               body, false);
    cairo_pop_group_to_source(p.Cr());
    cairo_paint_with_alpha(p.Cr(), 0.9);
    p.Restore();
    // Face and icy crown.
    p.Flat(Ellipse(4, hover - 19, 5, 6), Hex(0x1e2a4a), 0.85);
    p.Glow(6, hover - 20, 4, k.accent.base, 0.9);
    p.Flat(Ellipse(6.5, hover - 20, 1.4, 1.8), Hex(0xffffff));
    p.Flat(Ellipse(3.2, hover - 20, 1.2, 1.6), Hex(0xffffff));
    // The icy crown has 3 spikes on tier 0 and one more per tier, alternate spikes taller.
    for (int i = 0; i < 3 + tier; ++i)
        p.Body(Polygon({{-6.0 + i * 4, hover - 27},
                        {-5.0 + i * 4, hover - 35 - (i % 2) * 3 - tier},
                        {-3.0 + i * 4, hover - 27}}),
               mat::kIce);
    // Arm reaching forward.
    p.Body(Blob({{4, hover - 14}, {14, hover - 12 + w}, {16, hover - 9 + w}, {6, hover - 8}}), body);
    p.Sparkle(-10 + 4 * std::sin(s), hover - 14, 2.5, Hex(0xffffff), 0.7);
}

void DrawFlyer(Painter& p, const Kind& k, int tier, const Pose& pose)
{
    const double s = 2 * kPi * pose.phase;
    const double flap = std::sin(s);
    const bool crow = k.id == 12;
    const Material hide = TierTint(k.skin, tier);
    // The crow's wings share its tinted hide; other flyers' wings mix skin 30% toward cloth and
    // are not tinted by level.
    const Material wing = crow ? hide : Mat(Mix(k.skin.base, k.cloth.base, 0.3));
    const double y = -std::cos(s) * 1.5;
    auto wingShape = [&](double sideScale, const Material& m)
    {
        p.Save();
        p.Translate(-2, y - 4);
        // The wing's height scales with the flap, held at least 0.15 away from zero so it never
        // vanishes: a flap of 0.05 becomes 0.15 and -0.05 becomes -0.15, which flips the wing
        // downward.
        p.Scale(1, (flap < 0 ? std::min(-0.15, flap) : std::max(0.15, flap)) * sideScale);
        if (crow)
            p.Body(Blob({{-6, 0}, {-4, -16}, {6, -20}, {12, -14}, {8, -4}, {4, 0}}), m);
        else
            p.Body(Polygon({{-8, 0}, {-12, -14}, {-2, -22}, {10, -20}, {14, -10}, {8, -6}, {4, -8}, {2, -2}}),
                   m);
        p.Restore();
    };
    // The far wing is smaller (0.8) and darkened; the near wing is painted last, over body and
    // head.
    wingShape(0.8, Far(wing));
    if (!crow)
    {
        // Tail with a barb.
        p.Body(Blob({{-6, y - 2}, {-22, y + 2}, {-30, y - 2 - flap}, {-20, y + 5}, {-6, y + 4}}), hide);
        p.Body(Polygon({{-30, y - 2 - flap}, {-35, y - 6 - flap}, {-33, y + 1 - flap}}), k.accent);
    }
    else
    {
        p.Body(Polygon({{-8, y}, {-20, y - 5}, {-22, y + 1}, {-19, y + 5}, {-8, y + 4}}), hide);
    }
    p.Body(Ellipse(0, y, 12, 7), hide);
    p.Flat(Ellipse(2, y + 3, 8, 3), k.cloth.base, 0.8);
    // Neck and head.
    if (crow)
    {
        p.Body(Circle(10, y - 3, 6), hide);
        p.Body(Polygon({{14, y - 5}, {23, y - 2}, {14, y}}), mat::kGold);
        Eye(p, 11.5, y - 5, 1.7, Hex(0xffe14a));
        // Lightning mark on the wing.
        p.Flat(
            Polygon({{-2, y - 6}, {3, y - 6}, {0, y - 2}, {4, y - 2}, {-3, y + 3}, {-1, y - 1}, {-4, y - 1}}),
            k.accent.base, 0.9);
    }
    else
    {
        p.Body(Limb({6, y - 2}, {14, y - 10}, 4.5, 3.5), hide);
        p.Body(Blob({{11, y - 14}, {18, y - 15}, {25, y - 11}, {23, y - 8}, {13, y - 7}}), hide);
        // The horn grows 2 px per tier.
        p.Body(Polygon({{12, y - 14}, {8, y - 21 - tier * 2}, {15, y - 15}}), mat::kBone);
        Eye(p, 18, y - 12, 1.7, Hex(0xfff3a0));
        for (int i = 0; i < 3; ++i)
            p.Body(Polygon({{-4.0 + i * 5, y - 6}, {-2.0 + i * 5, y - 10}, {0.0 + i * 5, y - 6}}), k.accent,
                   false);
        // Legs tucked under.
        p.Body(Limb({2, y + 5}, {5, y + 9}, 2, 1.6), Far(hide));
    }
    wingShape(1.0, wing);
}

Canvas DrawFrame(const Kind& k, int tier, Anim anim, int frame, int count, Pt& pivotOut)
{
    // E.g. a tier-1 goblin (scale 1) is drawn at 1 · 1.1 · 1.2 = 1.32.
    const double scale = k.scale * kTierScale[tier] * kUnitSize;
    // The design size is scaled like the body and rounded up to a multiple of 4: the goblin on
    // tier 1 gives 56·1.32 = 73.9 → 76 wide and 60·1.32 = 79.2 → 80 high.
    const int w = static_cast<int>(std::ceil(k.frameW * kTierScale[tier] * kUnitSize / 4)) * 4;
    const int h = static_cast<int>(std::ceil(k.frameH * kTierScale[tier] * kUnitSize / 4)) * 4;
    Canvas canvas(w, h);
    Style style;
    // Line width grows with the square root of the kind's scale and is at least 1.4.
    style.line = std::max(1.4, 1.9 * std::sqrt(k.scale));
    Painter p(canvas, style);
    const bool flying = k.rig == Rig::Flyer;
    // Ground units stand on a point 4 px above the bottom; flyers hover at the frame's centre.
    const Pt origin = flying ? Pt{w / 2.0, h * 0.55} : Pt{w / 2.0, h - 5.0};
    // A ground unit's pivot sits 8·scale above its feet; a flyer's pivot is its origin.
    pivotOut = flying ? Pt{w / 2.0, h * 0.55} : Pt{w / 2.0, h - 5.0 - 8 * scale};
    // t reaches exactly 1 on the last frame; with a single frame it stays 0.
    const double t = count > 1 ? static_cast<double>(frame) / (count - 1) : 0.0;

    Pose pose;
    // frame / count never reaches 1, so a walk loop does not repeat its first pose: with 8 frames
    // the phase runs 0, 0.125, …, 0.875.
    pose.phase = anim == Anim::Walk ? static_cast<double>(frame) / count : 0.0;
    if (k.rig == Rig::Humanoid)
        pose.bob = (1 - std::cos(4 * kPi * pose.phase)) * (k.id == 0 ? 1.6 : 0.8);
    double alpha = 1.0, tilt = 0.0, squash = 1.0, drop = 0.0;
    if (anim == Anim::Special)
        pose.armsUp = std::sin(t * kPi);
    if (anim == Anim::Death)
    {
        // The fall completes by t = 0.5: the body tips back by up to 1.1 rad (0.9 for flyers),
        // squashes to 0.8 height, and flyers drop up to 10 px. Opacity holds until t = 0.45 and
        // fades to 0 by t = 0.85; at t = 0.65 it is 0.5.
        const double fall = std::min(1.0, t * 2.0);
        tilt = flying ? -fall * 0.9 : -fall * 1.1;
        squash = 1 - 0.2 * fall;
        drop = flying ? t * 10 : 0;
        alpha = t < 0.45 ? 1.0 : std::max(0.0, 1 - (t - 0.45) / 0.4);
        // The flyer's wings drift through half a flap as it falls.
        if (flying)
            pose.phase = t * 0.5;
    }

    cairo_t* cr = p.Cr();
    // Ground shadow (flyers without a shadow image of their own get a faint one under them).
    if (!flying)
        p.Shadow(origin.x, origin.y - 1, (k.rig == Rig::Wolf || k.rig == Rig::Beetle ? 20 : 12) * scale,
                 4.5 * scale, 0.32 * alpha);
    else if (k.id == 12)
        p.Shadow(origin.x + 4, origin.y + 16 * scale, 12 * scale, 3.5 * scale, 0.22 * alpha);
    // The hexer's ring is drawn under the body. Its six dots turn by π/3 over a walk cycle, one
    // dot's spacing, so the loop joins up.
    if (k.id == 13) // hexer's silencing circle
    {
        const double r = (15 + 2 * tier) * scale;
        p.Stroke(Ellipse(origin.x, origin.y - 1, r, r * 0.35), k.accent.base, 1.6, 0.55 * alpha);
        for (int i = 0; i < 6; ++i)
        {
            const double a = i * kPi / 3 + pose.phase * kPi / 3;
            // Uses the accent's light colour unless its red channel is zero, then the base colour.
            p.Flat(Circle(origin.x + std::cos(a) * r, origin.y - 1 + std::sin(a) * r * 0.35, 1.3),
                   k.accent.light.r > 0 ? k.accent.light : k.accent.base, 0.8 * alpha);
        }
    }
    // The whole body goes into one group so the death fade applies once over it and overlapping
    // parts don't show through each other.
    cairo_push_group(cr);
    p.Save();
    // The translation comes first, so the tilt and squash turn about the feet (or a flyer's
    // centre) and not about the canvas corner.
    p.Translate(origin.x, origin.y + drop);
    p.Rotate(tilt);
    p.Scale(scale, scale * squash);
    switch (k.rig)
    {
    case Rig::Humanoid:
        DrawHumanoid(p, k, tier, pose);
        break;
    case Rig::Wolf:
        DrawWolf(p, k, tier, pose);
        break;
    case Rig::Beetle:
        if (anim == Anim::Death)
            p.Scale(1, -1), p.Translate(0, 14); // flips onto its back
        DrawBeetle(p, k, tier, pose);
        break;
    case Rig::Flyer:
        DrawFlyer(p, k, tier, pose);
        break;
    case Rig::Wraith:
        DrawWraith(p, k, tier, pose);
        break;
    case Rig::Golem:
        DrawGolem(p, k, tier, pose);
        break;
    }
    p.Restore();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);

    // From t = 0.1 the dust spreads over the rest of the animation (u runs 0 to 1): five puffs
    // drift out from 3 to 15·scale and grow as they fade.
    if (anim == Anim::Death && t > 0.1)
    {
        // A soft poof of dust (frost for the wraith, gravel for the golem) and a few rising stars.
        const Rgb puff =
            k.rig == Rig::Wraith ? Hex(0xe8fbff) : (k.rig == Rig::Golem ? Hex(0xcfc8b8) : Hex(0xfff6e0));
        const double u = (t - 0.1) / 0.9;
        for (int i = 0; i < 5; ++i)
        {
            const double a = i * 2 * kPi / 5 + 0.6;
            const double d = (3 + 12 * u) * scale;
            const double cx = origin.x + std::cos(a) * d,
                         cy = origin.y - 7 * scale + std::sin(a) * d * 0.5 + drop;
            p.Flat(Circle(cx, cy, (2 + 4 * u) * scale), puff, 0.55 * (1 - u));
        }
        // Three stars rise by up to 16·scale above the body; their strength peaks at mid-poof.
        for (int i = 0; i < 3; ++i)
            p.Sparkle(origin.x + (i - 1) * 7 * scale, origin.y - (12 + 16 * u + 4 * (i % 2)) * scale + drop,
                      2.6 * scale, Hex(0xfff3a0), std::sin(u * kPi));
    }
    if (anim == Anim::Special)
    {
        const Rgb c = k.accent.base;
        // The ring grows from 6 to 28 · scale and fades out as t reaches 1.
        const double r = (6 + 22 * t) * scale;
        p.Stroke(Ellipse(origin.x, origin.y - 1, r, r * 0.38), c, 2.4, 0.9 * (1 - t));
        // The healer (kind 5) sends up three rising crosses; other special kinds get five sparkles
        // circling on the ring.
        if (k.id == 5)
            for (int i = 0; i < 3; ++i)
            {
                const double px = origin.x + (i - 1) * 9 * scale,
                             py = origin.y - (14 + 18 * t + i * 4) * scale;
                p.Flat(RoundRect(px - 1.2, py - 4, 2.4, 8, 1), c, 0.9 * std::sin(t * kPi));
                p.Flat(RoundRect(px - 4, py - 1.2, 8, 2.4, 1), c, 0.9 * std::sin(t * kPi));
            }
        else
            for (int i = 0; i < 5; ++i)
            {
                const double a = i * 2 * kPi / 5 + t * 4;
                p.Sparkle(origin.x + std::cos(a) * r, origin.y - 1 + std::sin(a) * r * 0.38, 3, c,
                          std::sin(t * kPi));
            }
    }
    return canvas;
}
} // namespace

LayoutBuilder BuildUnitLayout(int tier)
{
    // The layout is named from the tier counted from 1: tier 0 gives "units/t1units".
    LayoutBuilder layout("units/t" + std::to_string(tier + 1) + "units");
    // Pads to two digits, so 3 becomes "03" and 12 stays "12".
    auto two = [](int i) { return std::string(i < 10 ? "0" : "") + std::to_string(i); };
    for (const Kind& k : kKinds)
    {
        if (tier > 0 && !k.levels)
            continue;
        const std::string group = std::string(k.group) + (tier == 1 ? "b" : tier == 2 ? "c" : "");
        // Every DrawFrame call writes the pivot, and for one kind and tier it depends only on
        // canvas size and scale, so the value after the last frame holds for all of them.
        Pt pivot;
        for (int i = 0; i < kWalkFrames; ++i)
            layout.AddFrame(group + "/walk/" + two(i), DrawFrame(k, tier, Anim::Walk, i, kWalkFrames, pivot));
        for (int i = 0; i < kDeathFrames; ++i)
            layout.AddFrame(group + "/death/" + two(i),
                            DrawFrame(k, tier, Anim::Death, i, kDeathFrames, pivot));
        if (k.special)
            for (int i = 0; i < kSpecialFrames; ++i)
                layout.AddFrame(group + "/special/" + two(i),
                                DrawFrame(k, tier, Anim::Special, i, kSpecialFrames, pivot));
        // The pivot is rounded to whole pixels for the mark.
        layout.AddMark(group + "/pivot/0", static_cast<int>(std::lround(pivot.x)),
                       static_cast<int>(std::lround(pivot.y)));
    }
    return layout;
}
} // namespace art
