/*
 * Builds the game's particle effect library in code, as a tree of folders that hold emitter
 * descriptions for towers and the map, the menu, ammunition and spells. Each effect comes from
 * Effect, which takes a list of Kind objects. Each Kind wraps one ptc::ParticleDesc that chained
 * setter calls fill in. Pulse and Blink are presets that return a filled kind or a whole effect.
 * Every Kind looks up its sprite frame by name in the passed atlas when it is built, so one
 * missing frame throws std::logic_error and stops BuildEffects. BuildEffects is the only function
 * outside the anonymous namespace, and it calls the four folder builders in a fixed order.
 */
#include "EffectLibrary.h"

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace fx
{
namespace
{
using Keys = std::initializer_list<std::pair<float, float>>;
using ColourKeys = std::initializer_list<std::pair<float, uint32_t>>;

// Copies the (time, value) pairs into curve keys in the order given, with no sorting or checking
// here, and passes them to SetKeys. An empty list passes an empty key vector. Every size and alpha
// keyframe list below goes through here.
ptc::Curve MakeCurve(Keys keys)
{
    std::vector<ptc::Curve::Key> k;
    // Structured bindings take each pair as time first, then value.
    for (const auto& [t, v] : keys)
        k.push_back({t, v});
    ptc::Curve c;
    c.SetKeys(std::move(k));
    return c;
}

// One particle kind, set up in chained calls. Values mean what the format's keys of the same names do.
class Kind
{
public:
    // Scans every frame in the atlas for an exact name match and copies that frame's four texture
    // coordinates into the description, setting atlas index 0. The loop does not stop at a match,
    // so if two frames share a name, the later frame's coordinates win. The throw fires only when
    // d.atlas is still negative after the scan. That happens when no frame matched and
    // ParticleDesc's default for atlas is negative.
    Kind(const ptc::AtlasDesc& atlas, const char* name, const char* frame)
    {
        d.name = name;
        for (const auto& f : atlas.frames)
            if (f.name == frame)
            {
                // Index 0 is the only atlas slot this library writes, because every kind draws
                // from the single atlas passed in.
                d.atlas = 0;
                // Comma expressions copy all four coordinates in one statement, unchanged from the
                // atlas frame.
                d.u0 = f.u0, d.v0 = f.v0, d.u1 = f.u1, d.v1 = f.v1;
            }
        // A std::string is built first so that the missing frame name can be appended with +.
        if (d.atlas < 0)
            throw std::logic_error(std::string("no atlas frame named ") + frame);
    }
    // Each setter uses the comma operator: it stores its arguments into d and then yields *this,
    // so calls chain. Calling a setter twice keeps only the last values, except Burst, which
    // appends.
    Kind& Rate(float r) { return d.rate = r, *this; }
    // Bursts accumulate: each call adds one (time, count) entry. For example, .Burst(0,
    // 1).Burst(0.04f, 1) gives two emissions of one particle each.
    Kind& Burst(float t, uint32_t n) { return d.bursts.push_back({t, n}), *this; }
    // Sets d.maxParticles. Only the butterfly kinds below use it, each with a cap of 1.
    Kind& Max(uint32_t n) { return d.maxParticles = n, *this; }
    // Circle, Ring and Line pass 0 as the second shape value because they take a single size. Only
    // Rect fills both shapeA and shapeB.
    Kind& Circle(float r) { return Shape(ptc::SpawnShape::Circle, r, 0); }
    Kind& Ring(float r) { return Shape(ptc::SpawnShape::Ring, r, 0); }
    Kind& Rect(float w, float h) { return Shape(ptc::SpawnShape::Rect, w, h); }
    Kind& Line(float l) { return Shape(ptc::SpawnShape::Line, l, 0); }
    // Direction and spread are in degrees. In the effects below, -90 goes with things described as
    // rising, 90 with falling snow, and a spread of 360 with particles thrown every way.
    Kind& Dir(float degrees, float spread) { return d.direction = degrees, d.spread = spread, *this; }
    // Speed, Life, Spin, Angle and SizeScale each store only a low and a high bound. How a value
    // is picked between them is left to the format.
    Kind& Speed(float lo, float hi) { return d.speedMin = lo, d.speedMax = hi, *this; }
    // Stored as separate x and y parts. Below, smoke and dust that drift up use negative y, and
    // sparks, drops and rocks that fall use positive y.
    Kind& Gravity(float x, float y) { return d.gravityX = x, d.gravityY = y, *this; }
    Kind& Drag(float v) { return d.drag = v, *this; }
    Kind& Life(float lo, float hi) { return d.lifeMin = lo, d.lifeMax = hi, *this; }
    // Three overloads fill the size curve. A keyframe list goes through MakeCurve, a ready curve
    // such as Flutter's is copied in, and a single number builds a curve through ptc::Curve's
    // float constructor.
    Kind& Size(Keys keys) { return d.size = MakeCurve(keys), *this; }
    Kind& Size(const ptc::Curve& c) { return d.size = c, *this; }
    Kind& Size(float constant) { return d.size = ptc::Curve(constant), *this; }
    // Stores a low and high size scale. The effects below pair it with a constant Size, as the
    // snow, rock and fog kinds do.
    Kind& SizeScale(float lo, float hi) { return d.sizeScaleMin = lo, d.sizeScaleMax = hi, *this; }
    // Alpha takes only keyframe lists. Pulse builds its two-key fade through this setter.
    Kind& Alpha(Keys keys) { return d.alpha = MakeCurve(keys), *this; }
    Kind& Spin(float lo, float hi) { return d.spinMin = lo, d.spinMax = hi, *this; }
    Kind& Angle(float lo, float hi) { return d.angleMin = lo, d.angleMax = hi, *this; }
    // Align and Additive can only switch their flag on. A kind that never calls them keeps
    // whatever ParticleDesc defaults to.
    Kind& Align() { return d.align = true, *this; }
    Kind& Additive() { return d.additive = true, *this; }
    // Colours as 0xrrggbb, in the same steps of 1/255 the text format has.
    Kind& Colour(ColourKeys keys)
    {
        // Each input key becomes one key in each of the three channel curves at the same time. The
        // red, green and blue curves therefore always get equal key counts and equal times from
        // one call.
        std::vector<ptc::Curve::Key> r, g, b;
        for (const auto& [t, c] : keys)
        {
            // Worked example: 0xffa040 gives red 0xff = 255 → 1.0, green 0xa0 = 160 → about 0.627,
            // and blue 0x40 = 64 → about 0.251. Bits above the low 24 are masked off and ignored.
            r.push_back({t, static_cast<float>((c >> 16) & 0xff) / 255.0f});
            g.push_back({t, static_cast<float>((c >> 8) & 0xff) / 255.0f});
            b.push_back({t, static_cast<float>(c & 0xff) / 255.0f});
        }
        // All three channel curves are replaced, so a later Colour call discards every earlier
        // colour key.
        d.red.SetKeys(std::move(r));
        d.green.SetKeys(std::move(g));
        d.blue.SetKeys(std::move(b));
        return *this;
    }
    // A constant colour is written as a single key at time 0 in each channel.
    Kind& Colour(uint32_t c) { return Colour({{0.0f, c}}); }

    // Public so that Effect can copy the finished description out. It is the only state a Kind
    // holds.
    ptc::ParticleDesc d;

private:
    // Shared by the four shape setters. It overwrites any earlier shape, so only the last shape
    // call on a kind counts.
    Kind& Shape(ptc::SpawnShape s, float a, float b)
    {
        return d.shape = s, d.shapeA = a, d.shapeB = b, *this;
    }
};

// One sprite that grows or shrinks through `size` and fades out from `alpha` over `life` seconds:
// the flashes and shock rings of hits, muzzles and bursts.
Kind Pulse(const ptc::AtlasDesc& atlas, const char* name, const char* frame, float life, Keys size,
           ColourKeys colour, float alpha)
{
    // Makes one burst of one particle at time 0, with a fixed life, the given size and colour
    // keys, and an alpha that goes from `alpha` down to 0 across the life. For example, alpha 0.9
    // gives the keys (0, 0.9) and (1, 0). The Kind is returned by value, so callers can chain more
    // setters such as Additive().
    return Kind(atlas, name, frame)
        .Burst(0, 1)
        .Life(life, life)
        .Size(size)
        .Colour(colour)
        .Alpha({{0, alpha}, {1, 0}});
}

// Whether an effect starts over after its duration. Effect turns this into the emitter's loop
// flag.
enum class Play
{
    Once,
    Loop
};

// Creates one emitter description with a name, an emission duration, a loop flag and a prewarm
// time. It then appends each kind's ParticleDesc to the particle list in the order given. The
// result is a shared pointer to const, so the emitter cannot be changed through it once built.
std::shared_ptr<const ptc::EmitterDesc> Effect(const char* name, float duration, Play play, float prewarm,
                                               std::initializer_list<Kind> kinds)
{
    auto e = std::make_shared<ptc::EmitterDesc>();
    e->name = name;
    e->duration = duration;
    // Only Play::Loop sets the flag; Play::Once leaves it false.
    e->loop = play == Play::Loop;
    // Stored unchanged. Every one-shot effect here passes 0. Looping ones pass 0 or values such as
    // 0.5 s for t_line's 0.25 s loop and 14 s for fog_01's 4 s loop.
    e->prewarm = prewarm;
    // The initializer list's elements are const, so each description is copied out rather than
    // moved, and the Kind temporaries can end with the call.
    for (const Kind& k : kinds)
        e->particles.push_back(k.d);
    return e;
}

// Size keys that beat between open and closed wings, so a butterfly seems to flap as it drifts.
ptc::Curve Flutter(float open, float closed, int beats)
{
    // The curve starts at size 0 and, through the last key, ends at size 0, so the sprite grows in
    // from nothing and shrinks away at the end of its life.
    std::vector<ptc::Curve::Key> k{{0.0f, 0.0f}};
    // The 2·beats inner keys and the two end keys are spaced evenly. With beats = 24, step = 1 /
    // 50 = 0.02, which gives open at 0.02, closed at 0.04, and so on up to closed at 0.96, then 0
    // at 1. With beats = 0, only the two end keys remain.
    const float step = 1.0f / static_cast<float>(beats * 2 + 2);
    // An odd i gives the open size and an even i the closed one, so the wings open first and are
    // closed just before the final key.
    for (int i = 1; i <= beats * 2; ++i)
        k.push_back({step * static_cast<float>(i), i % 2 ? open : closed});
    k.push_back({1.0f, 0.0f});
    ptc::Curve c;
    c.SetKeys(std::move(k));
    return c;
}

// --- Towers and the map -----------------------------------------------------------------------

ptc::EffectFile::Folder TowerEffects(const ptc::AtlasDesc& a)
{
    // Aggregate-initialized with the name "towers" and two empty members. In the one-shot effects
    // below, the duration only has to reach past the last burst, while particle lives run longer.
    // For example, build lasts 0.1 s but its dust lives up to 0.75 s. Upgrade's 0.45 s equals its
    // ring's life and covers the twinkle bursts at 0.05 and 0.25 s. Its rise kind at 36 a second
    // gives about 0.45 × 36 ≈ 16 particles.
    ptc::EffectFile::Folder f{"towers", {}, {}};
    // A tower built or sold: a ring of dust kicked up from the ground and a few sparkles.
    f.emitters.push_back(Effect("build", 0.1f, Play::Once, 0,
                                {Kind(a, "dust", "smoke")
                                     .Burst(0, 12)
                                     .Ring(12)
                                     .Dir(0, 360)
                                     .Speed(45, 95)
                                     .Drag(3.2f)
                                     .Gravity(0, -12)
                                     .Life(0.5f, 0.75f)
                                     .Size({{0, 12}, {1, 30}})
                                     .Colour({{0, 0xd8c49a}, {1, 0xa89070}})
                                     .Alpha({{0, 0.85f}, {0.5f, 0.6f}, {1, 0}})
                                     .Spin(-60, 60)
                                     .Angle(0, 360),
                                 Kind(a, "sparkles", "star")
                                     .Burst(0, 7)
                                     .Circle(22)
                                     .Dir(-90, 140)
                                     .Speed(25, 70)
                                     .Gravity(0, 50)
                                     .Life(0.4f, 0.7f)
                                     .Size({{0, 2}, {0.3f, 12}, {1, 0}})
                                     .Colour({{0, 0xfff6c8}, {1, 0xffc24a}})
                                     .Spin(90, 200)
                                     .Additive()}));
    // Golden sparkles rising off an upgraded tower, a widening ring and a few big twinkles.
    f.emitters.push_back(Effect("upgrade", 0.45f, Play::Once, 0,
                                {Pulse(a, "ring", "ring", 0.45f, {{0, 16}, {1, 84}}, {{0, 0xffc850}}, 0.9f),
                                 Kind(a, "rise", "dot")
                                     .Rate(36)
                                     .Rect(44, 12)
                                     .Dir(-90, 20)
                                     .Speed(45, 90)
                                     .Drag(0.5f)
                                     .Life(0.45f, 0.75f)
                                     .Size({{0, 4}, {0.4f, 7}, {1, 0}})
                                     .Colour({{0, 0xfffae0}, {1, 0xffb42c}})
                                     .Additive(),
                                 Kind(a, "twinkle", "star")
                                     .Burst(0.05f, 3)
                                     .Burst(0.25f, 3)
                                     .Circle(24)
                                     .Dir(-90, 40)
                                     .Speed(20, 50)
                                     .Life(0.5f, 0.8f)
                                     .Size({{0, 0}, {0.3f, 16}, {1, 0}})
                                     .Colour(0xfff2b0)
                                     .Spin(120, 220)
                                     .Additive()}));
    // The boost over a tower: a hammer's glint every beat, sparks flying off it.
    f.emitters.push_back(Effect("hammer", 0.6f, Play::Loop, 0,
                                {Kind(a, "glint", "star")
                                     .Burst(0, 1)
                                     .Life(0.3f, 0.3f)
                                     .Size({{0, 8}, {0.2f, 28}, {1, 0}})
                                     .Colour(0xfff4c0)
                                     .Angle(0, 45)
                                     .Additive(),
                                 Kind(a, "sparks", "spark")
                                     .Burst(0, 5)
                                     .Dir(-90, 150)
                                     .Speed(70, 120)
                                     .Gravity(0, 320)
                                     .Life(0.25f, 0.4f)
                                     .Size({{0, 13}, {1, 4}})
                                     .Colour({{0, 0xffffff}, {1, 0xffa030}})
                                     .Align()
                                     .Additive()}));
    // A unit got through: a red flash and drops that fall away.
    f.emitters.push_back(Effect("damage_h", 0.1f, Play::Once, 0,
                                {Pulse(a, "flash", "glow", 0.4f, {{0, 24}, {1, 64}}, {{0, 0xe02020}}, 0.8f),
                                 Pulse(a, "ring", "ring", 0.35f, {{0, 14}, {1, 58}}, {{0, 0xff4040}}, 0.9f),
                                 Kind(a, "drops", "dot")
                                     .Burst(0, 14)
                                     .Dir(0, 360)
                                     .Speed(80, 160)
                                     .Drag(2)
                                     .Gravity(0, 160)
                                     .Life(0.35f, 0.6f)
                                     .Size({{0, 9}, {1, 3}})
                                     .Colour({{0, 0xff5a50}, {1, 0xa00010}})
                                     .Alpha({{0, 1}, {0.7f, 1}, {1, 0}})}));
    // Hold-and-teleport: a violet vortex with a dark heart.
    f.emitters.push_back(Effect("portal_1", 1.0f, Play::Loop, 1.0f,
                                {Kind(a, "heart", "glow")
                                     .Rate(5)
                                     .Circle(4)
                                     .Life(0.9f, 1.1f)
                                     .Size({{0, 36}, {1, 48}})
                                     .Colour(0x3a1060)
                                     .Alpha({{0, 0}, {0.3f, 0.75f}, {1, 0}}),
                                 Kind(a, "swirl", "swirl")
                                     .Rate(10)
                                     .Life(0.8f, 1.1f)
                                     .Size({{0, 14}, {0.35f, 40}, {1, 22}})
                                     .Colour({{0, 0xe0b0ff}, {1, 0x8030d0}})
                                     .Alpha({{0, 0}, {0.3f, 0.9f}, {1, 0}})
                                     .Spin(240, 360)
                                     .Angle(0, 360)
                                     .Additive(),
                                 Kind(a, "motes", "dot")
                                     .Rate(12)
                                     .Circle(16)
                                     .Dir(-90, 70)
                                     .Speed(12, 34)
                                     .Life(0.6f, 1.0f)
                                     .Size({{0, 5}, {1, 0}})
                                     .Colour(0xf4dcff)
                                     .Additive()}));
    // A teleported unit vanishes in a pop of bubbles.
    f.emitters.push_back(
        Effect("blow_bub", 0.1f, Play::Once, 0,
               {Pulse(a, "pop", "ring", 0.3f, {{0, 12}, {1, 52}}, {{0, 0xe4c8ff}}, 0.9f).Additive(),
                Kind(a, "bubbles", "bubble")
                    .Burst(0, 10)
                    .Circle(8)
                    .Dir(0, 360)
                    .Speed(40, 100)
                    .Drag(2.5f)
                    .Gravity(0, -40)
                    .Life(0.35f, 0.6f)
                    .Size({{0, 6}, {1, 15}})
                    .Colour(0xe8d8ff)
                    .Alpha({{0, 1}, {0.75f, 0.9f}, {1, 0}}),
                Kind(a, "glints", "dot")
                    .Burst(0, 8)
                    .Dir(0, 360)
                    .Speed(60, 130)
                    .Drag(3)
                    .Life(0.2f, 0.35f)
                    .Size({{0, 5}, {1, 0}})
                    .Colour(0xffffff)
                    .Additive()}));
    // One 30-pixel piece of a beam, lying along +y; the game places and turns one piece per 30 px.
    f.emitters.push_back(Effect("t_line", 0.25f, Play::Loop, 0.5f,
                                {Kind(a, "halo", "glow")
                                     .Rate(24)
                                     .Line(30)
                                     .Dir(0, 360)
                                     .Speed(0, 4)
                                     .Life(0.2f, 0.3f)
                                     .Size({{0, 18}, {1, 12}})
                                     .Colour(0x2060d0)
                                     .Alpha({{0, 0.45f}, {1, 0}}),
                                 Kind(a, "core", "glow")
                                     .Rate(44)
                                     .Line(30)
                                     .Dir(0, 360)
                                     .Speed(0, 6)
                                     .Life(0.18f, 0.28f)
                                     .Size({{0, 10}, {0.5f, 13}, {1, 7}})
                                     .Colour(0xa8ecff)
                                     .Alpha({{0, 0.9f}, {1, 0}})
                                     .Additive(),
                                 Kind(a, "crackle", "dot")
                                     .Rate(14)
                                     .Line(30)
                                     .Dir(0, 360)
                                     .Speed(15, 40)
                                     .Life(0.15f, 0.3f)
                                     .Size({{0, 5}, {1, 0}})
                                     .Colour({{0, 0xffffff}, {1, 0x70c8ff}})
                                     .Additive()}));
    // Butterflies drifting about their point, at most one of each colour: a map has up to six points.
    f.emitters.push_back(Effect("btfly", 4.0f, Play::Loop, 8.0f,
                                {Kind(a, "orange", "butterfly")
                                     .Rate(0.25f)
                                     .Max(1)
                                     .Circle(40)
                                     .Dir(0, 360)
                                     .Speed(6, 14)
                                     .Gravity(0, -2)
                                     .Life(5, 7)
                                     .Size(Flutter(28, 11, 24))
                                     .Colour(0xffa040)
                                     .Angle(-20, 20)
                                     .Spin(-12, 12),
                                 Kind(a, "pale", "butterfly")
                                     .Rate(0.2f)
                                     .Max(1)
                                     .Circle(40)
                                     .Dir(0, 360)
                                     .Speed(6, 14)
                                     .Gravity(0, 2)
                                     .Life(5, 7)
                                     .Size(Flutter(24, 9, 28))
                                     .Colour(0xfff4a0)
                                     .Angle(-20, 20)
                                     .Spin(-12, 12),
                                 Kind(a, "blue", "butterfly")
                                     .Rate(0.15f)
                                     .Max(1)
                                     .Circle(40)
                                     .Dir(0, 360)
                                     .Speed(5, 12)
                                     .Life(5, 7)
                                     .Size(Flutter(22, 9, 26))
                                     .Colour(0x78b4ff)
                                     .Angle(-20, 20)
                                     .Spin(-12, 12)}));
    // Gentle snowfall over an area around the point; the areas of neighbouring points overlap.
    f.emitters.push_back(Effect("sh_snow", 2.0f, Play::Loop, 8.0f,
                                {Kind(a, "flakes", "snow")
                                     .Rate(6)
                                     .Rect(300, 220)
                                     .Dir(90, 30)
                                     .Speed(12, 24)
                                     .Gravity(4, 3)
                                     .Life(4, 6)
                                     .Size(9)
                                     .SizeScale(0.6f, 1.2f)
                                     .Alpha({{0, 0}, {0.15f, 0.95f}, {0.8f, 0.95f}, {1, 0}})
                                     .Spin(-40, 40)
                                     .Angle(0, 60),
                                 Kind(a, "specks", "dot")
                                     .Rate(5)
                                     .Rect(300, 220)
                                     .Dir(90, 20)
                                     .Speed(16, 30)
                                     .Gravity(5, 0)
                                     .Life(3, 5)
                                     .Size(4)
                                     .Alpha({{0, 0}, {0.15f, 0.8f}, {0.8f, 0.8f}, {1, 0}})}));
    // Returns nine emitters, in the order build, upgrade, hammer, damage_h, portal_1, blow_bub,
    // t_line, btfly and sh_snow. Hammer's 0.6 s loop with a burst at time 0 sets the beat, and
    // each glint lasts 0.3 s of it. The butterfly kinds spawn at 0.25, 0.2 and 0.15 a second
    // against lives of 5 to 7 s, so Max(1) is what holds each colour to one. Flutter(28, 11, 24)
    // gives 50 keys, about 0.12 s apart on a 6 s life.
    return f;
}

// --- Menu and interface -----------------------------------------------------------------------

// A glint on the menu art: a star that flares and fades once per period, at `at` into it.
std::shared_ptr<const ptc::EmitterDesc> Blink(const ptc::AtlasDesc& a, const char* name, float period,
                                              float at, float size)
{
    // Every kind bursts at `at` seconds into the looping period, and each caller's `at` lies
    // inside its period: 0.3 of 2.6, 1.4 of 3.4 and 2.5 of 4.2. The halo and the star share a 0.8
    // s life and peak at 30% of it, with the halo at 1.2 times the star's size, so size 34 gives a
    // halo peak of 40.8. Both spin bounds of the star are 50, so every star turns alike.
    return Effect(name, period, Play::Loop, 0,
                  {Kind(a, "halo", "glow")
                       .Burst(at, 1)
                       .Life(0.8f, 0.8f)
                       .Size({{0, 0}, {0.3f, size * 1.2f}, {1, 0}})
                       .Colour(0xfff2c8)
                       .Alpha({{0, 0.55f}, {1, 0}})
                       .Additive(),
                   Kind(a, "star", "star")
                       .Burst(at, 1)
                       .Life(0.8f, 0.8f)
                       .Size({{0, 0}, {0.3f, size}, {1, 0}})
                       .Colour(0xffffff)
                       .Spin(50, 50)
                       .Additive(),
                   Kind(a, "motes", "dot")
                       .Burst(at, 3)
                       .Circle(6)
                       .Dir(-90, 120)
                       .Speed(8, 20)
                       .Life(0.6f, 0.9f)
                       .Size({{0, 4}, {1, 0}})
                       .Colour(0xfff6d8)
                       .Additive()});
}

// Builds the "menu" folder: one fog effect, three Blink glints and the halo for the selected
// button.
ptc::EffectFile::Folder MenuEffects(const ptc::AtlasDesc& a)
{
    // The fog's 14 s prewarm exceeds its longest mist life of 13 s. At 2.2 banks a second with
    // lives of 9 to 13 s, roughly 2.2 × 9 ≈ 20 to 2.2 × 13 ≈ 29 banks are alive at once.
    ptc::EffectFile::Folder f{"menu", {}, {}};
    // Slow banks of mist drifting across the valley of the title picture, in a band low enough to
    // leave the title letters above it clear.
    f.emitters.push_back(Effect("fog_01", 4.0f, Play::Loop, 14.0f,
                                {Kind(a, "mist", "fog")
                                     .Rate(2.2f)
                                     .Rect(860, 240)
                                     .Dir(0, 40)
                                     .Speed(6, 16)
                                     .Life(9, 13)
                                     .Size(170)
                                     .SizeScale(0.8f, 1.4f)
                                     .Colour(0xe8f0ff)
                                     .Alpha({{0, 0}, {0.3f, 0.24f}, {0.7f, 0.24f}, {1, 0}})
                                     .Spin(-3, 3)
                                     .Angle(0, 360)}));
    // The three periods of 2.6, 3.4 and 4.2 s differ, so the glints drift in and out of step
    // instead of flashing together each time.
    f.emitters.push_back(Blink(a, "blik_1", 2.6f, 0.3f, 34));
    f.emitters.push_back(Blink(a, "blik_2", 3.4f, 1.4f, 28));
    f.emitters.push_back(Blink(a, "blik_4", 4.2f, 2.5f, 40));
    // Around the selected spell button: a breathing golden halo with motes circling up.
    f.emitters.push_back(Effect("active", 1.0f, Play::Loop, 1.0f,
                                {Kind(a, "halo", "ring")
                                     .Rate(2.5f)
                                     .Life(1.0f, 1.0f)
                                     .Size({{0, 56}, {1, 76}})
                                     .Colour(0xffd870)
                                     .Alpha({{0, 0}, {0.3f, 0.7f}, {1, 0}})
                                     .Additive(),
                                 Kind(a, "motes", "star")
                                     .Rate(9)
                                     .Ring(30)
                                     .Dir(-90, 40)
                                     .Speed(6, 20)
                                     .Life(0.5f, 0.9f)
                                     .Size({{0, 0}, {0.3f, 10}, {1, 0}})
                                     .Colour(0xfff4c0)
                                     .Spin(90, 180)
                                     .Additive()}));
    // Returns five emitters: fog_01, blik_1, blik_2, blik_4 and active. In active, rings spawn at
    // 2.5 a second and each lives 1 s, so two or three overlap at different sizes between 56 and
    // 76.
    return f;
}

// --- Ammunition: muzzle flashes, trails and impacts ---------------------------------------------

ptc::EffectFile::Folder AmmoEffects(const ptc::AtlasDesc& a)
{
    ptc::EffectFile::Folder f{"ammo", {}, {}};
    // A short alias for the folder's emitter list, which gets sixteen effects pushed onto it.
    auto& e = f.emitters;
    // Every muzzle effect lasts 0.05 s, which is enough for bursts at time 0. Here the flash pulse
    // grows from 10 to 20 across 0.15 s as it fades from 0.8. Three dust puffs and four sparks are
    // thrown every way.
    e.push_back(
        Effect("muzzle_dart", 0.05f, Play::Once, 0,
               {Pulse(a, "flash", "glow", 0.15f, {{0, 10}, {1, 20}}, {{0, 0xfff0c0}}, 0.8f).Additive(),
                Kind(a, "dust", "smoke")
                    .Burst(0, 3)
                    .Dir(0, 360)
                    .Speed(10, 30)
                    .Life(0.3f, 0.45f)
                    .Size({{0, 5}, {1, 13}})
                    .Colour(0xe6dccb)
                    .Alpha({{0, 0.6f}, {1, 0}})
                    .Angle(0, 360),
                Kind(a, "sparks", "spark")
                    .Burst(0, 4)
                    .Dir(0, 360)
                    .Speed(60, 120)
                    .Drag(4)
                    .Life(0.12f, 0.2f)
                    .Size({{0, 7}, {1, 2}})
                    .Colour(0xfff0b0)
                    .Align()
                    .Additive()}));
    // A larger recipe than the dart's: a flash from 22 to 42 that starts at full alpha 1, eight
    // smoke puffs from a circle of radius 6 with negative y gravity, and six sparks.
    e.push_back(Effect("muzzle_cannon", 0.05f, Play::Once, 0,
                       {Pulse(a, "flash", "glow", 0.16f, {{0, 22}, {1, 42}}, {{0, 0xffd080}}, 1).Additive(),
                        Kind(a, "smoke", "smoke")
                            .Burst(0, 8)
                            .Circle(6)
                            .Dir(0, 360)
                            .Speed(20, 60)
                            .Drag(3)
                            .Gravity(0, -20)
                            .Life(0.5f, 0.75f)
                            .Size({{0, 10}, {1, 30}})
                            .Colour({{0, 0xe0d8cc}, {1, 0x9a9088}})
                            .Alpha({{0, 0.8f}, {1, 0}})
                            .Spin(-50, 50)
                            .Angle(0, 360),
                        Kind(a, "sparks", "spark")
                            .Burst(0, 6)
                            .Dir(0, 360)
                            .Speed(80, 160)
                            .Drag(3)
                            .Life(0.15f, 0.3f)
                            .Size({{0, 10}, {1, 3}})
                            .Colour({{0, 0xffffff}, {1, 0xffa040}})
                            .Align()
                            .Additive()}));
    // Frost has only a flash and six flakes. Spin(-180, 180) lets a flake turn either way.
    e.push_back(Effect("muzzle_frost", 0.05f, Play::Once, 0,
                       {Pulse(a, "flash", "glow", 0.2f, {{0, 14}, {1, 28}}, {{0, 0xb0e8ff}}, 0.9f).Additive(),
                        Kind(a, "flakes", "snow")
                            .Burst(0, 6)
                            .Dir(0, 360)
                            .Speed(30, 70)
                            .Drag(3)
                            .Life(0.3f, 0.45f)
                            .Size({{0, 8}, {1, 3}})
                            .Colour(0xe8fbff)
                            .Spin(-180, 180)}));

    // This hit flash shrinks from 16 to 8, unlike the muzzle flashes, which grow. Dust leaves
    // within a 90-degree spread about -90, and the sparks fall under a y gravity of 150.
    e.push_back(Effect("hit_dart", 0.05f, Play::Once, 0,
                       {Pulse(a, "flash", "glow", 0.12f, {{0, 16}, {1, 8}}, {{0, 0xfff4d0}}, 0.9f).Additive(),
                        Kind(a, "dust", "smoke")
                            .Burst(0, 2)
                            .Dir(-90, 90)
                            .Speed(8, 20)
                            .Life(0.3f, 0.4f)
                            .Size({{0, 6}, {1, 15}})
                            .Colour(0xdccfb0)
                            .Alpha({{0, 0.6f}, {1, 0}})
                            .Angle(0, 360),
                        Kind(a, "sparks", "spark")
                            .Burst(0, 8)
                            .Dir(0, 360)
                            .Speed(60, 140)
                            .Drag(3)
                            .Gravity(0, 150)
                            .Life(0.15f, 0.3f)
                            .Size({{0, 8}, {1, 2}})
                            .Colour({{0, 0xffffff}, {1, 0xffd060}})
                            .Align()
                            .Additive()}));
    // The kinds are listed cloud first, then flash, drops and bubbles, and Effect keeps that order
    // in the particle list. The drops set no alpha curve, so they keep ParticleDesc's default
    // alpha while their colour runs from 0xd8ff50 to 0x4a8010.
    e.push_back(Effect("hit_venom", 0.05f, Play::Once, 0,
                       {Kind(a, "cloud", "smoke")
                            .Burst(0, 3)
                            .Circle(6)
                            .Dir(0, 360)
                            .Speed(5, 15)
                            .Life(0.5f, 0.7f)
                            .Size({{0, 12}, {1, 30}})
                            .Colour(0x7aa020)
                            .Alpha({{0, 0.7f}, {1, 0}})
                            .Angle(0, 360),
                        Pulse(a, "flash", "glow", 0.2f, {{0, 26}, {1, 14}}, {{0, 0xe8ff70}}, 0.9f).Additive(),
                        Kind(a, "drops", "dot")
                            .Burst(0, 10)
                            .Dir(-90, 220)
                            .Speed(50, 110)
                            .Gravity(0, 240)
                            .Life(0.3f, 0.5f)
                            .Size({{0, 9}, {1, 4}})
                            .Colour({{0, 0xd8ff50}, {1, 0x4a8010}}),
                        Kind(a, "bubbles", "bubble")
                            .Burst(0, 4)
                            .Circle(8)
                            .Dir(-90, 90)
                            .Speed(10, 30)
                            .Life(0.4f, 0.6f)
                            .Size({{0, 4}, {1, 11}})
                            .Colour(0xd8ff80)
                            .Alpha({{0, 1}, {0.8f, 1}, {1, 0}})}));
    // The smoke's alpha starts at 0 and reaches 0.75 at 15% of its life. The flash's three size
    // keys jump from 26 to 56 in the first 30% and then creep to 64, while its colour runs from
    // 0xfff0b0 to 0xff8020. Debris uses a constant size 6, scaled between 0.7 and 1.3, with a y
    // gravity of 420.
    e.push_back(
        Effect("hit_blast", 0.05f, Play::Once, 0,
               {Kind(a, "smoke", "smoke")
                    .Burst(0, 7)
                    .Circle(16)
                    .Dir(0, 360)
                    .Speed(20, 60)
                    .Drag(2)
                    .Gravity(0, -30)
                    .Life(0.5f, 0.75f)
                    .Size({{0, 14}, {1, 38}})
                    .Colour({{0, 0x8a7a6a}, {1, 0x5a5450}})
                    .Alpha({{0, 0}, {0.15f, 0.75f}, {1, 0}})
                    .Spin(-40, 40)
                    .Angle(0, 360),
                Kind(a, "debris", "rock")
                    .Burst(0, 6)
                    .Dir(-90, 200)
                    .Speed(90, 170)
                    .Gravity(0, 420)
                    .Life(0.35f, 0.55f)
                    .Size(6)
                    .SizeScale(0.7f, 1.3f)
                    .Colour(0x7a6248)
                    .Spin(-360, 360)
                    .Angle(0, 360),
                Pulse(a, "flash", "glow", 0.25f, {{0, 26}, {0.3f, 56}, {1, 64}},
                      {{0, 0xfff0b0}, {1, 0xff8020}}, 0.75f)
                    .Additive(),
                Kind(a, "fire", "flame")
                    .Burst(0, 7)
                    .Circle(12)
                    .Dir(0, 360)
                    .Speed(30, 90)
                    .Drag(3)
                    .Life(0.25f, 0.45f)
                    .Size({{0, 18}, {1, 28}})
                    .Colour({{0, 0xffe070}, {1, 0xff4000}})
                    .Alpha({{0, 0.9f}, {1, 0}})
                    .Angle(-20, 20)
                    .Additive(),
                Pulse(a, "ring", "ring", 0.3f, {{0, 20}, {1, 100}}, {{0, 0xfff0d0}}, 0.5f).Additive()}));
    // The same recipe as hit_blast at larger sizes and counts. The last ring is a plain kind
    // instead of a Pulse because it needs two bursts, at 0 and 0.04 s, and a life range of 0.35 to
    // 0.4 s. Pulse gives only one burst and a fixed life.
    e.push_back(Effect("hit_bigblast", 0.05f, Play::Once, 0,
                       {Kind(a, "smoke", "smoke")
                            .Burst(0, 10)
                            .Circle(24)
                            .Dir(0, 360)
                            .Speed(30, 80)
                            .Drag(2)
                            .Gravity(0, -30)
                            .Life(0.6f, 0.85f)
                            .Size({{0, 20}, {1, 54}})
                            .Colour({{0, 0x8a7a6a}, {1, 0x4e4844}})
                            .Alpha({{0, 0}, {0.15f, 0.8f}, {1, 0}})
                            .Spin(-40, 40)
                            .Angle(0, 360),
                        Kind(a, "debris", "rock")
                            .Burst(0, 9)
                            .Dir(-90, 220)
                            .Speed(110, 210)
                            .Gravity(0, 420)
                            .Life(0.4f, 0.65f)
                            .Size(8)
                            .SizeScale(0.7f, 1.3f)
                            .Colour(0x7a6248)
                            .Spin(-360, 360)
                            .Angle(0, 360),
                        Pulse(a, "flash", "glow", 0.3f, {{0, 36}, {0.3f, 90}, {1, 100}},
                              {{0, 0xfff0b0}, {1, 0xff7010}}, 0.75f)
                            .Additive(),
                        Kind(a, "fire", "flame")
                            .Burst(0, 10)
                            .Circle(18)
                            .Dir(0, 360)
                            .Speed(40, 120)
                            .Drag(3)
                            .Life(0.3f, 0.55f)
                            .Size({{0, 24}, {1, 38}})
                            .Colour({{0, 0xffe070}, {1, 0xff3800}})
                            .Alpha({{0, 0.9f}, {1, 0}})
                            .Angle(-20, 20)
                            .Additive(),
                        Kind(a, "ring", "ring")
                            .Burst(0, 1)
                            .Burst(0.04f, 1)
                            .Life(0.35f, 0.4f)
                            .Size({{0, 30}, {1, 150}})
                            .Colour(0xfff0d0)
                            .Alpha({{0, 0.55f}, {1, 0}})
                            .Additive()}));
    // The duration of 0.15 s reaches past the second wave burst at 0.12 s. Dust and rocks start on
    // rings of radius 26 and 20 instead of at the centre.
    e.push_back(Effect("hit_quake", 0.15f, Play::Once, 0,
                       {Kind(a, "wave", "ring")
                            .Burst(0, 1)
                            .Burst(0.12f, 1)
                            .Life(0.4f, 0.4f)
                            .Size({{0, 24}, {1, 120}})
                            .Colour(0x6a5034)
                            .Alpha({{0, 0.7f}, {1, 0}}),
                        Kind(a, "dust", "smoke")
                            .Burst(0, 10)
                            .Ring(26)
                            .Dir(0, 360)
                            .Speed(30, 60)
                            .Drag(2)
                            .Life(0.55f, 0.8f)
                            .Size({{0, 16}, {1, 36}})
                            .Colour(0xc2a880)
                            .Alpha({{0, 0.75f}, {1, 0}})
                            .Angle(0, 360),
                        Kind(a, "rocks", "rock")
                            .Burst(0, 12)
                            .Ring(20)
                            .Dir(-90, 100)
                            .Speed(60, 130)
                            .Gravity(0, 420)
                            .Life(0.4f, 0.6f)
                            .Size(7)
                            .SizeScale(0.6f, 1.2f)
                            .Colour(0x7a6048)
                            .Spin(-300, 300)
                            .Angle(0, 360)}));
    // The smoke burst waits until 0.05 s, and the flames come in two bursts at 0 and 0.06 s, all
    // inside the 0.1 s duration. The flame colour has three keys and passes 0xff7a20 at 40% of its
    // life on the way to 0xb02010.
    e.push_back(
        Effect("hit_fire", 0.1f, Play::Once, 0,
               {Kind(a, "smoke", "smoke")
                    .Burst(0.05f, 5)
                    .Circle(20)
                    .Dir(-90, 30)
                    .Speed(20, 40)
                    .Gravity(0, -40)
                    .Life(0.55f, 0.8f)
                    .Size({{0, 12}, {1, 30}})
                    .Colour(0x504040)
                    .Alpha({{0, 0}, {0.2f, 0.6f}, {1, 0}})
                    .Angle(0, 360),
                Pulse(a, "flash", "glow", 0.25f, {{0, 30}, {1, 70}}, {{0, 0xffc050}}, 0.9f).Additive(),
                Kind(a, "flames", "flame")
                    .Burst(0, 7)
                    .Burst(0.06f, 5)
                    .Circle(26)
                    .Dir(-90, 30)
                    .Speed(30, 70)
                    .Life(0.35f, 0.6f)
                    .Size({{0, 10}, {0.3f, 22}, {1, 6}})
                    .Colour({{0, 0xffd060}, {0.4f, 0xff7a20}, {1, 0xb02010}})
                    .Alpha({{0, 0.95f}, {0.6f, 0.85f}, {1, 0}}),
                Kind(a, "embers", "dot")
                    .Burst(0, 8)
                    .Dir(-90, 200)
                    .Speed(60, 140)
                    .Gravity(0, 100)
                    .Drag(1)
                    .Life(0.3f, 0.6f)
                    .Size({{0, 5}, {1, 1}})
                    .Colour({{0, 0xffd060}, {1, 0xff4000}})
                    .Additive()}));
    // Mist, a ring pulse, eight aligned shards and six flakes. The shard alpha holds at 1 until
    // 70% of its life and then falls to 0.
    e.push_back(Effect("hit_frost", 0.05f, Play::Once, 0,
                       {Kind(a, "mist", "smoke")
                            .Burst(0, 3)
                            .Circle(8)
                            .Dir(0, 360)
                            .Speed(5, 15)
                            .Life(0.5f, 0.7f)
                            .Size({{0, 12}, {1, 30}})
                            .Colour(0xd4f2ff)
                            .Alpha({{0, 0.55f}, {1, 0}})
                            .Angle(0, 360),
                        Pulse(a, "ring", "ring", 0.3f, {{0, 10}, {1, 54}}, {{0, 0xc0f0ff}}, 0.9f).Additive(),
                        Kind(a, "shards", "shard")
                            .Burst(0, 8)
                            .Dir(0, 360)
                            .Speed(60, 130)
                            .Drag(2.5f)
                            .Life(0.3f, 0.5f)
                            .Size({{0, 12}, {1, 5}})
                            .Colour(0xe8faff)
                            .Alpha({{0, 1}, {0.7f, 1}, {1, 0}})
                            .Align(),
                        Kind(a, "flakes", "snow")
                            .Burst(0, 6)
                            .Circle(10)
                            .Dir(-90, 180)
                            .Speed(20, 50)
                            .Gravity(0, 30)
                            .Life(0.4f, 0.6f)
                            .Size({{0, 7}, {1, 3}})
                            .Colour(0xffffff)
                            .Spin(-180, 180)}));

    // Trails loop while the projectile flies; their particles stay where they were left.
    e.push_back(Effect("trail_venom", 0.5f, Play::Loop, 0,
                       {Kind(a, "drops", "dot")
                            .Rate(30)
                            .Circle(2)
                            .Dir(0, 360)
                            .Speed(0, 10)
                            .Gravity(0, 40)
                            .Life(0.3f, 0.5f)
                            .Size({{0, 10}, {1, 3}})
                            .Colour({{0, 0xdcff60}, {1, 0x60a020}}),
                        Kind(a, "bubbles", "bubble")
                            .Rate(6)
                            .Circle(3)
                            .Dir(-90, 60)
                            .Speed(5, 15)
                            .Life(0.4f, 0.6f)
                            .Size({{0, 6}, {1, 11}})
                            .Colour(0xd8ff80)
                            .Alpha({{0, 1}, {0.8f, 1}, {1, 0}})}));
    // Like every trail, this one is driven by rate and loops every 0.5 s with no prewarm. The gust
    // swirls spin at 360 to 540 and grow from 9 to 24 as they fade.
    e.push_back(Effect("trail_wind", 0.5f, Play::Loop, 0,
                       {Kind(a, "gust", "swirl")
                            .Rate(10)
                            .Circle(3)
                            .Dir(0, 360)
                            .Speed(0, 8)
                            .Life(0.35f, 0.5f)
                            .Size({{0, 9}, {1, 24}})
                            .Colour(0xf4fbff)
                            .Alpha({{0, 0.75f}, {1, 0}})
                            .Spin(360, 540)
                            .Angle(0, 360),
                        Kind(a, "puffs", "smoke")
                            .Rate(16)
                            .Circle(2)
                            .Dir(0, 360)
                            .Speed(0, 6)
                            .Life(0.3f, 0.45f)
                            .Size({{0, 9}, {1, 18}})
                            .Colour(0xffffff)
                            .Alpha({{0, 0.5f}, {1, 0}})
                            .Angle(0, 360)}));
    // The embers kind sets no spawn shape, so it keeps ParticleDesc's default, while the smoke
    // spawns from a circle of radius 2.
    e.push_back(Effect("trail_smoke", 0.5f, Play::Loop, 0,
                       {Kind(a, "smoke", "smoke")
                            .Rate(30)
                            .Circle(2)
                            .Dir(0, 360)
                            .Speed(0, 10)
                            .Gravity(0, -15)
                            .Life(0.45f, 0.7f)
                            .Size({{0, 8}, {1, 22}})
                            .Colour({{0, 0xe6e0d6}, {1, 0xa09a94}})
                            .Alpha({{0, 0.65f}, {1, 0}})
                            .Spin(-60, 60)
                            .Angle(0, 360),
                        Kind(a, "embers", "dot")
                            .Rate(10)
                            .Dir(0, 360)
                            .Speed(5, 20)
                            .Life(0.15f, 0.25f)
                            .Size({{0, 4}, {1, 1}})
                            .Colour(0xffc060)
                            .Additive()}));
    // The flame alpha ends at 0.1 rather than 0. The core glow sets neither shape nor direction,
    // so it keeps the defaults. Flames and smoke use negative y gravity, as the rising kinds
    // elsewhere do.
    e.push_back(Effect("trail_fire", 0.5f, Play::Loop, 0,
                       {Kind(a, "smoke", "smoke")
                            .Rate(10)
                            .Circle(3)
                            .Dir(-90, 60)
                            .Speed(5, 15)
                            .Gravity(0, -30)
                            .Life(0.4f, 0.6f)
                            .Size({{0, 8}, {1, 20}})
                            .Colour(0x4a4040)
                            .Alpha({{0, 0.45f}, {1, 0}})
                            .Angle(0, 360),
                        Kind(a, "flames", "flame")
                            .Rate(36)
                            .Circle(3)
                            .Dir(0, 360)
                            .Speed(0, 15)
                            .Gravity(0, -60)
                            .Life(0.25f, 0.4f)
                            .Size({{0, 16}, {1, 5}})
                            .Colour({{0, 0xffd060}, {0.4f, 0xff7a20}, {1, 0xb02010}})
                            .Alpha({{0, 0.95f}, {1, 0.1f}}),
                        Kind(a, "core", "glow")
                            .Rate(20)
                            .Life(0.15f, 0.25f)
                            .Size({{0, 10}, {1, 4}})
                            .Colour(0xffd070)
                            .Alpha({{0, 0.8f}, {1, 0}})
                            .Additive()}));
    // The glow and the flakes together emit 20 + 18 = 38 particles a second for each trail.
    e.push_back(Effect("trail_frost", 0.5f, Play::Loop, 0,
                       {Kind(a, "glow", "glow")
                            .Rate(20)
                            .Circle(2)
                            .Dir(0, 360)
                            .Speed(0, 5)
                            .Life(0.25f, 0.35f)
                            .Size({{0, 14}, {1, 4}})
                            .Colour(0x80d0ff)
                            .Alpha({{0, 0.6f}, {1, 0}})
                            .Additive(),
                        Kind(a, "flakes", "snow")
                            .Rate(18)
                            .Circle(3)
                            .Dir(0, 360)
                            .Speed(0, 12)
                            .Life(0.35f, 0.55f)
                            .Size({{0, 10}, {1, 3}})
                            .Colour(0xeafcff)
                            .Alpha({{0, 1}, {1, 0}})
                            .Spin(-180, 180)
                            .Angle(0, 60)}));

    // A summoner's portal: a fiery vortex imps climb out of.
    e.push_back(Effect("portal_summon", 1.0f, Play::Loop, 1.0f,
                       {Kind(a, "heart", "glow")
                            .Rate(5)
                            .Circle(4)
                            .Life(0.9f, 1.1f)
                            .Size({{0, 36}, {1, 50}})
                            .Colour(0x401010)
                            .Alpha({{0, 0}, {0.3f, 0.75f}, {1, 0}}),
                        Kind(a, "swirl", "swirl")
                            .Rate(10)
                            .Life(0.8f, 1.1f)
                            .Size({{0, 14}, {0.35f, 42}, {1, 22}})
                            .Colour({{0, 0xffc070}, {1, 0xd02010}})
                            .Alpha({{0, 0}, {0.3f, 0.9f}, {1, 0}})
                            .Spin(-360, -240)
                            .Angle(0, 360)
                            .Additive(),
                        Kind(a, "embers", "dot")
                            .Rate(12)
                            .Circle(16)
                            .Dir(-90, 60)
                            .Speed(15, 40)
                            .Life(0.5f, 0.9f)
                            .Size({{0, 5}, {1, 0}})
                            .Colour({{0, 0xffe0a0}, {1, 0xff5020}})
                            .Additive()}));
    // Returns sixteen emitters: three muzzles, seven hits, five trails and portal_summon.
    // Portal_summon follows portal_1's layout with other colours, slightly larger sizes and spin
    // of the opposite sign.
    return f;
}

// --- Spells: each lasts about as long as its spell at the base duration ---------------------------

ptc::EffectFile::Folder SpellEffects(const ptc::AtlasDesc& a)
{
    // These durations are emission windows, shorter than the spells. A spell's visible length is
    // about its last emission time plus its longest life. For meteor_strike that is 0.05 + 1.0 ≈
    // 1.05 s. For spell_fire, 7.3 s plus flames living up to 0.9 s gives about 8.2 s. For
    // spell_roots, the last burst at 0.4 s plus vines up to 3.8 s gives about 4.2 s. For
    // spell_plague, 4.6 + 1.8 gives about 6.4 s.
    ptc::EffectFile::Folder f{"spells", {}, {}};
    // The same alias as in AmmoEffects. In spell_drums, the rings and the star bursts fire at 0,
    // 0.5, 1.0 and 1.5 s inside a 1.6 s window. With 0.6 s lives, the last ring ends at 2.1 s.
    auto& e = f.emitters;
    // A meteor strikes: a big flash, a fire ring, flying rocks and a column of smoke (1 s).
    e.push_back(Effect("meteor_strike", 0.3f, Play::Once, 0,
                       {Kind(a, "smoke", "smoke")
                            .Burst(0.05f, 12)
                            .Circle(40)
                            .Dir(-90, 60)
                            .Speed(20, 60)
                            .Drag(1)
                            .Gravity(0, -30)
                            .Life(0.7f, 1.0f)
                            .Size({{0, 24}, {1, 60}})
                            .Colour({{0, 0x7a6a5a}, {1, 0x4a4440}})
                            .Alpha({{0, 0}, {0.15f, 0.8f}, {1, 0}})
                            .Spin(-30, 30)
                            .Angle(0, 360),
                        Kind(a, "rocks", "rock")
                            .Burst(0, 12)
                            .Circle(20)
                            .Dir(-90, 240)
                            .Speed(120, 230)
                            .Gravity(0, 420)
                            .Life(0.5f, 0.8f)
                            .Size(9)
                            .SizeScale(0.6f, 1.3f)
                            .Colour(0x6a5038)
                            .Spin(-400, 400)
                            .Angle(0, 360),
                        Pulse(a, "flash", "glow", 0.35f, {{0, 60}, {0.3f, 150}, {1, 160}},
                              {{0, 0xfff4c0}, {1, 0xff6010}}, 0.8f)
                            .Additive(),
                        Kind(a, "fire", "flame")
                            .Burst(0, 14)
                            .Ring(30)
                            .Dir(0, 360)
                            .Speed(60, 130)
                            .Drag(2.5f)
                            .Life(0.35f, 0.6f)
                            .Size({{0, 24}, {1, 36}})
                            .Colour({{0, 0xffe070}, {1, 0xff3000}})
                            .Alpha({{0, 0.9f}, {1, 0}})
                            .Angle(-20, 20)
                            .Additive(),
                        Kind(a, "ring", "ring")
                            .Burst(0, 1)
                            .Burst(0.08f, 1)
                            .Life(0.45f, 0.5f)
                            .Size({{0, 40}, {1, 170}})
                            .Colour(0xffe0b0)
                            .Alpha({{0, 0.6f}, {1, 0}})
                            .Additive()}));
    // Firestorm: flames licking up all over the area for the spell's 8 seconds.
    e.push_back(Effect("spell_fire", 7.3f, Play::Once, 0,
                       {Kind(a, "heat", "glow")
                            .Rate(3)
                            .Circle(50)
                            .Life(1.2f, 1.6f)
                            .Size(70)
                            .Colour(0xd85010)
                            .Alpha({{0, 0}, {0.3f, 0.28f}, {1, 0}}),
                        Kind(a, "smoke", "smoke")
                            .Rate(4)
                            .Circle(55)
                            .Dir(-90, 30)
                            .Speed(15, 30)
                            .Gravity(0, -20)
                            .Life(1.0f, 1.4f)
                            .Size({{0, 18}, {1, 44}})
                            .Colour(0x4a4040)
                            .Alpha({{0, 0}, {0.2f, 0.45f}, {1, 0}})
                            .Angle(0, 360),
                        Kind(a, "flames", "flame")
                            .Rate(26)
                            .Circle(60)
                            .Dir(-90, 20)
                            .Speed(20, 50)
                            .Life(0.5f, 0.9f)
                            .Size({{0, 10}, {0.3f, 30}, {1, 8}})
                            .Colour({{0, 0xffd060}, {0.4f, 0xff7a20}, {1, 0xb02010}})
                            .Alpha({{0, 0.2f}, {0.2f, 0.95f}, {1, 0}})
                            .Angle(-15, 15),
                        Kind(a, "embers", "dot")
                            .Rate(10)
                            .Circle(60)
                            .Dir(-90, 60)
                            .Speed(30, 80)
                            .Life(0.6f, 1.0f)
                            .Size({{0, 5}, {1, 1}})
                            .Colour({{0, 0xffe0a0}, {1, 0xff4000}})
                            .Additive()}));
    // Rooting vines: tendrils sprout across the area, leaves flutter, green motes rise (4 s).
    e.push_back(Effect("spell_roots", 0.6f, Play::Once, 0,
                       {Kind(a, "vines", "vine")
                            .Burst(0, 6)
                            .Burst(0.2f, 5)
                            .Burst(0.4f, 4)
                            .Circle(55)
                            .Life(3.3f, 3.8f)
                            .Size({{0, 0}, {0.08f, 30}, {0.9f, 30}, {1, 0}})
                            .SizeScale(0.7f, 1.2f)
                            .Colour(0x7a5a2a)
                            .Angle(0, 360),
                        Kind(a, "leaves", "leaf")
                            .Burst(0.1f, 8)
                            .Burst(0.4f, 6)
                            .Circle(55)
                            .Dir(-90, 90)
                            .Speed(4, 14)
                            .Life(2.5f, 3.6f)
                            .Size({{0, 0}, {0.1f, 14}, {0.85f, 14}, {1, 0}})
                            .Colour(0xa8e050)
                            .Spin(-40, 40)
                            .Angle(0, 360),
                        Kind(a, "motes", "dot")
                            .Burst(0, 8)
                            .Burst(0.3f, 8)
                            .Circle(55)
                            .Dir(-90, 40)
                            .Speed(10, 30)
                            .Life(1.0f, 2.0f)
                            .Size({{0, 5}, {1, 0}})
                            .Colour(0xe4ffb0)
                            .Additive()}));
    // Plague cloud: a sickly green and violet fog hanging over the area (6 s).
    e.push_back(Effect("spell_plague", 4.6f, Play::Once, 0,
                       {Kind(a, "fume", "smoke")
                            .Rate(4)
                            .Circle(55)
                            .Dir(0, 360)
                            .Speed(4, 12)
                            .Life(1.4f, 1.8f)
                            .Size({{0, 30}, {0.5f, 56}, {1, 64}})
                            .Colour(0xa060d0)
                            .Alpha({{0, 0}, {0.3f, 0.55f}, {1, 0}})
                            .Spin(-20, 20)
                            .Angle(0, 360),
                        Kind(a, "cloud", "smoke")
                            .Rate(5)
                            .Circle(60)
                            .Dir(0, 360)
                            .Speed(4, 12)
                            .Life(1.4f, 1.8f)
                            .Size({{0, 30}, {0.5f, 56}, {1, 64}})
                            .Colour(0xd8e070)
                            .Alpha({{0, 0}, {0.3f, 0.6f}, {1, 0}})
                            .Spin(-20, 20)
                            .Angle(0, 360),
                        Kind(a, "bubbles", "bubble")
                            .Rate(6)
                            .Circle(55)
                            .Dir(-90, 40)
                            .Speed(10, 25)
                            .Life(0.6f, 1.0f)
                            .Size({{0, 4}, {1, 12}})
                            .Colour(0xdcff80)
                            .Alpha({{0, 1}, {0.85f, 1}, {1, 0}})}));
    // War drums: golden beats rolling out from where they were called, with stars.
    e.push_back(Effect("spell_drums", 1.6f, Play::Once, 0,
                       {Kind(a, "beats", "ring")
                            .Burst(0, 1)
                            .Burst(0.5f, 1)
                            .Burst(1.0f, 1)
                            .Burst(1.5f, 1)
                            .Life(0.6f, 0.6f)
                            .Size({{0, 30}, {1, 170}})
                            .Colour(0xffc840)
                            .Alpha({{0, 0.9f}, {1, 0}}),
                        Kind(a, "stars", "star")
                            .Burst(0, 6)
                            .Burst(0.5f, 6)
                            .Burst(1.0f, 6)
                            .Burst(1.5f, 6)
                            .Ring(20)
                            .Dir(-90, 360)
                            .Speed(60, 110)
                            .Drag(2)
                            .Life(0.5f, 0.8f)
                            .Size({{0, 0}, {0.25f, 16}, {1, 0}})
                            .Colour(0xfff0b0)
                            .Spin(120, 240)
                            .Additive()}));
    // Returns five emitters: meteor_strike, spell_fire, spell_roots, spell_plague and spell_drums.
    // The vines in spell_roots reach full size in the first 8% of their 3.3 to 3.8 s life, about
    // 0.28 s, hold until 90% of it, and shrink in the last tenth.
    return f;
}
} // namespace

// Adds no emitters to the root itself, only the four subfolders, in the order towers, menu, ammo,
// spells. Every Kind looks up its frame in `atlas`, so a single missing frame name throws
// std::logic_error out of this call and no tree is returned.
ptc::EffectFile::Folder BuildEffects(const ptc::AtlasDesc& atlas)
{
    // Default-constructed, so unlike the subfolders it is given no name here.
    ptc::EffectFile::Folder root;
    root.folders.push_back(TowerEffects(atlas));
    root.folders.push_back(MenuEffects(atlas));
    root.folders.push_back(AmmoEffects(atlas));
    root.folders.push_back(SpellEffects(atlas));
    return root;
}
} // namespace fx
