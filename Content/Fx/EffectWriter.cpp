/*
 * Serialises atlases and a folder tree of emitter descriptions into text that starts with a "ptc
 * 1" header. Each atlas is written with its frames in pixels, then the folders and emitters,
 * indented two spaces per depth. Writer appends to the caller's string and skips any field that
 * equals a default-constructed description or a fixed constant, so only changed settings appear.
 * Any inconsistency throws WriteError, which WriteEffectText catches, clearing the output and
 * returning the message. Atlases are written before the folder tree.
 */
#include "EffectWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace fx
{
namespace
{
// Thrown inside the writer only; WriteEffectText turns it into the error text.
struct WriteError
{
    std::string message;
};

// The shortest text that reads back as the same float.
std::string Num(float v)
{
    char buffer[32];
    // No precision argument is given, so to_chars picks the round-trip form (0.1f gives "0.1"). It
    // writes no terminator, so result.ptr marks the end of the text.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

std::string Colour(float r, float g, float b)
{
    // Each channel is clamped to 0..1 and rounded to 0..255; 0.5 gives lround(127.5) = 128,
    // written "80". The 8-byte buffer holds '#', six hex digits and the terminator.
    auto channel = [](float v)
    { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "#%02x%02x%02x", channel(r), channel(g), channel(b));
    return buffer;
}

bool IsConstant(const ptc::Curve& c, float value)
{
    // Only a single key at t 0 counts as constant; two keys with equal values are still written
    // out.
    return c.Keys().size() == 1 && c.Keys()[0].t == 0.0f && c.Keys()[0].value == value;
}

std::string CurveText(const ptc::Curve& c)
{
    const auto& keys = c.Keys();
    // A single key at t 0 becomes a bare value; otherwise the keys are written as space-separated
    // t:value pairs, e.g. keys (0,8) and (1,2) give "0:8 1:2".
    if (keys.size() == 1 && keys[0].t == 0.0f)
        return Num(keys[0].value);
    std::string s;
    for (const auto& k : keys)
        s += (s.empty() ? "" : " ") + Num(k.t) + ":" + Num(k.value);
    return s;
}

class Writer
{
public:
    Writer(const std::vector<ptc::AtlasDesc>& atlases, std::string& out) : mAtlases(atlases), mOut(out) {}

    void Atlases()
    {
        for (const ptc::AtlasDesc& a : mAtlases)
        {
            Line(0, "atlas " + a.file + " " + std::to_string(a.width) + " " + std::to_string(a.height));
            for (const ptc::AtlasDesc::Frame& f : a.frames)
            {
                // UVs become pixel positions, and the sizes come from the UV spans: u0 0.25 and u1
                // 0.5 on a 256-wide atlas give x 64 and width 64.
                auto px = [](float uv, uint32_t size)
                { return std::to_string(std::lround(uv * static_cast<float>(size))); };
                Line(1, "frame " + f.name + " " + px(f.u0, a.width) + " " + px(f.v0, a.height) + " " +
                            std::to_string(std::lround((f.u1 - f.u0) * static_cast<float>(a.width))) + " " +
                            std::to_string(std::lround((f.v1 - f.v0) * static_cast<float>(a.height))));
            }
            Line(0, "end");
        }
    }

    void Folder(const ptc::EffectFile::Folder& folder, int depth)
    {
        // A folder's emitters come before its subfolders. Each subfolder is wrapped in folder/end
        // lines at the parent's depth, with its contents one level deeper.
        for (const auto& e : folder.emitters)
            Emitter(*e, depth);
        for (const auto& sub : folder.folders)
        {
            Blank();
            Line(depth, "folder " + sub.name);
            Folder(sub, depth + 1);
            Line(depth, "end");
        }
    }

private:
    void Line(int depth, const std::string& text)
    {
        mOut += std::string(static_cast<size_t>(depth) * 2, ' ') + text + "\n";
    }
    void Blank() { mOut += "\n"; }

    void Emitter(const ptc::EmitterDesc& e, int depth)
    {
        // The values of a default-constructed description decide which lines are left out.
        const ptc::EmitterDesc defaults;
        Blank();
        Line(depth, "emitter " + e.name);
        if (e.duration != defaults.duration)
            Line(depth + 1, "duration " + Num(e.duration));
        // Loop is written only when set, with no value for false.
        if (e.loop)
            Line(depth + 1, "loop loop");
        if (e.prewarm != defaults.prewarm)
            Line(depth + 1, "prewarm " + Num(e.prewarm));
        for (const ptc::ParticleDesc& p : e.particles)
            Particles(e, p, depth + 1);
        Line(depth, "end");
    }

    static std::string Range(float lo, float hi) { return lo == hi ? Num(lo) : Num(lo) + " " + Num(hi); }

    void Particles(const ptc::EmitterDesc& e, const ptc::ParticleDesc& p, int depth)
    {
        const ptc::ParticleDesc d;
        // Property lines sit one level inside the particles block.
        const int k = depth + 1;
        Line(depth, "particles " + p.name);
        if (p.rate != d.rate)
            Line(k, "rate " + Num(p.rate));
        for (const auto& b : p.bursts)
            Line(k, "burst " + Num(b.time) + " " + std::to_string(b.count));
        if (p.maxParticles != d.maxParticles)
            Line(k, "max " + std::to_string(p.maxParticles));
        switch (p.shape)
        {
        // Point writes no shape line; every other shape writes its sizes.
        case ptc::SpawnShape::Point:
            break;
        case ptc::SpawnShape::Circle:
            Line(k, "shape circle " + Num(p.shapeA));
            break;
        case ptc::SpawnShape::Ring:
            Line(k, "shape ring " + Num(p.shapeA));
            break;
        case ptc::SpawnShape::Rect:
            Line(k, "shape rect " + Num(p.shapeA) + " " + Num(p.shapeB));
            break;
        case ptc::SpawnShape::Line:
            Line(k, "shape line " + Num(p.shapeA));
            break;
        }
        if (p.direction != d.direction)
            Line(k, "direction " + Num(p.direction));
        if (p.spread != d.spread)
            Line(k, "spread " + Num(p.spread));
        if (p.speedMin != d.speedMin || p.speedMax != d.speedMax)
            Line(k, "speed " + Range(p.speedMin, p.speedMax));
        if (p.gravityX != d.gravityX || p.gravityY != d.gravityY)
            Line(k, "gravity " + Num(p.gravityX) + " " + Num(p.gravityY));
        if (p.drag != d.drag)
            Line(k, "drag " + Num(p.drag));
        if (p.lifeMin != d.lifeMin || p.lifeMax != d.lifeMax)
            Line(k, "life " + Range(p.lifeMin, p.lifeMax));
        // Size and alpha are compared against the constants 8 and 1, not against the default
        // description.
        if (!IsConstant(p.size, 8.0f))
            Line(k, "size " + CurveText(p.size));
        if (p.sizeScaleMin != d.sizeScaleMin || p.sizeScaleMax != d.sizeScaleMax)
            Line(k, "sizescale " + Range(p.sizeScaleMin, p.sizeScaleMax));
        ColourLine(e, p, k);
        if (!IsConstant(p.alpha, 1.0f))
            Line(k, "alpha " + CurveText(p.alpha));
        if (p.spinMin != d.spinMin || p.spinMax != d.spinMax)
            Line(k, "spin " + Range(p.spinMin, p.spinMax));
        if (p.angleMin != d.angleMin || p.angleMax != d.angleMax)
            Line(k, "angle " + Range(p.angleMin, p.angleMax));
        if (p.align)
            Line(k, "align 1");
        // The frame line is always written; FrameName throws when the UVs match no frame.
        Line(k, "frame " + FrameName(e, p));
        if (p.additive)
            Line(k, "additive 1");
        Line(depth, "end");
    }

    void ColourLine(const ptc::EmitterDesc& e, const ptc::ParticleDesc& p, int depth)
    {
        const auto &r = p.red.Keys(), &g = p.green.Keys(), &b = p.blue.Keys();
        // The three channels must have the same, non-zero number of keys. The loop also requires
        // identical times, because each key index becomes one #rrggbb entry.
        if (r.empty() || r.size() != g.size() || r.size() != b.size())
            throw WriteError{"colour channels of '" + e.name + "/" + p.name + "' differ in their keys"};
        if (IsConstant(p.red, 1.0f) && IsConstant(p.green, 1.0f) && IsConstant(p.blue, 1.0f))
            return;
        std::string s;
        for (size_t i = 0; i < r.size(); ++i)
        {
            if (r[i].t != g[i].t || r[i].t != b[i].t)
                throw WriteError{"colour channels of '" + e.name + "/" + p.name + "' differ in their keys"};
            const std::string c = Colour(r[i].value, g[i].value, b[i].value);
            // A single key at t 0 is written as a bare colour; otherwise each entry is t:#rrggbb,
            // e.g. "0:#ffffff 1:#ff0000".
            s += (s.empty() ? "" : " ") + (r.size() == 1 && r[0].t == 0.0f ? c : Num(r[i].t) + ":" + c);
        }
        Line(depth, "colour " + s);
    }

    std::string FrameName(const ptc::EmitterDesc& e, const ptc::ParticleDesc& p) const
    {
        // The match uses exact float equality on all four UVs against the frames of the particle's
        // own atlas; the first matching frame in order wins. An out-of-range atlas index falls
        // through to the throw.
        if (p.atlas >= 0 && static_cast<size_t>(p.atlas) < mAtlases.size())
            for (const auto& f : mAtlases[static_cast<size_t>(p.atlas)].frames)
                if (f.u0 == p.u0 && f.v0 == p.v0 && f.u1 == p.u1 && f.v1 == p.v1)
                    return f.name;
        throw WriteError{"particles '" + e.name + "/" + p.name + "' show no frame of their atlas"};
    }

    const std::vector<ptc::AtlasDesc>& mAtlases;
    std::string& mOut;
};
} // namespace

bool WriteEffectText(const std::vector<ptc::AtlasDesc>& atlases, const ptc::EffectFile::Folder& root,
                     std::string& out, std::string& error)
{
    // The header is written first; on failure out is cleared, so partial text is never returned
    // alongside an error.
    out = "ptc 1\n";
    error.clear();
    try
    {
        Writer w(atlases, out);
        w.Atlases();
        w.Folder(root, 0);
    }
    catch (const WriteError& e)
    {
        out.clear();
        error = e.message;
        return false;
    }
    return true;
}
} // namespace fx
