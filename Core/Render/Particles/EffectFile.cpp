#include "Core/Render/Particles/EffectFile.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"

#include <charconv>
#include <cmath>

namespace ptc
{
namespace
{
// Thrown inside the parser only; Parse turns it into the error text.
struct ParseError
{
    std::string message;
};

// Never returns, so it can end a value-returning path, as in ToFlag.
[[noreturn]] void Fail(std::string message)
{
    throw ParseError{std::move(message)};
}

// Splits on spaces, tabs and carriage returns; the views point into `line`, so they are valid only
// while the caller's text lives.
std::vector<std::string_view> Tokenize(std::string_view line)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        // A comment: '#' opening the line, or a lone '#' (a value such as #ff8000 is not one).
        const bool lone =
            i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' || line[i + 1] == '\r';
        // For example "colour #ff8000 # warm" yields "colour" and "#ff8000", while a '#' as the
        // first token makes the whole line a comment.
        if (line[i] == '#' && (tokens.empty() || lone))
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// The whole token must be a finite number: "1.5x" fails because parsing stops early, "inf" and
// "nan" fail the finiteness test, and from_chars refuses a leading '+'.
float ToFloat(std::string_view token)
{
    float value = 0.0f;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        Fail("'" + std::string(token) + "' is not a number");
    return value;
}

// Parsed as 64-bit so a value over `maximum` is reported as too large instead of wrapping; a minus
// sign, or a number too big even for 64 bits, is "not a whole number".
uint32_t ToCount(std::string_view token, uint32_t maximum)
{
    uint64_t value = 0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end)
        Fail("'" + std::string(token) + "' is not a whole number");
    if (value > maximum)
        Fail("'" + std::string(token) + "' is larger than " + std::to_string(maximum));
    return static_cast<uint32_t>(value);
}

// Only the exact lower-case words are accepted.
bool ToFlag(std::string_view token)
{
    if (token == "1" || token == "on" || token == "yes")
        return true;
    if (token == "0" || token == "off" || token == "no")
        return false;
    Fail("'" + std::string(token) + "' is not a flag (0 or 1)");
}

float NonNegative(std::string_view token)
{
    const float v = ToFloat(token);
    if (v < 0.0f)
        Fail("'" + std::string(token) + "' must not be negative");
    return v;
}

// `t` holds the key first, so the value count is its size minus one; 'speed 1 2 3' fails with
// "'speed' takes 1 to 2 value(s), got 3".
void Arity(const std::vector<std::string_view>& t, size_t least, size_t most)
{
    const size_t args = t.size() - 1;
    if (args < least || args > most)
    {
        std::string expected = std::to_string(least);
        if (most != least)
            expected += most == SIZE_MAX ? " or more" : " to " + std::to_string(most);
        Fail("'" + std::string(t[0]) + "' takes " + expected + " value(s), got " + std::to_string(args));
    }
}

// One value, or a min and a max.
void ReadRange(const std::vector<std::string_view>& t, float& lo, float& hi, bool nonNegative)
{
    // 'speed 40' gives 40..40, 'speed 20 60' gives 20..60, and 'speed 60 20' is refused.
    Arity(t, 1, 2);
    lo = nonNegative ? NonNegative(t[1]) : ToFloat(t[1]);
    hi = t.size() > 2 ? (nonNegative ? NonNegative(t[2]) : ToFloat(t[2])) : lo;
    if (hi < lo)
        Fail("'" + std::string(t[0]) + "' range has its maximum below its minimum");
}

// "v" for a constant, or keys "t:v" with t rising strictly inside 0..1.
template <class ValueOf>
std::vector<std::vector<Curve::Key>> ReadKeys(const std::vector<std::string_view>& t, size_t channels,
                                              ValueOf valueOf)
{
    // At most 64 keys. A bare value is allowed only as the sole token and becomes one key at t 0;
    // otherwise every token is t:v, so 'alpha 0:0 0.2:1 1:0' gives keys (0,0), (0.2,1), (1,0).
    Arity(t, 1, 64);
    std::vector<std::vector<Curve::Key>> keys(channels);
    // Starting below 0 lets the first key sit at t 0, while each later key must be strictly
    // greater than the one before.
    float lastT = -1.0f;
    for (size_t i = 1; i < t.size(); ++i)
    {
        const size_t colon = t[i].find(':');
        float at = 0.0f;
        std::string_view valueText = t[i];
        if (colon == std::string_view::npos)
        {
            if (t.size() != 2)
                Fail("'" + std::string(t[0]) + "' keys must be written time:value");
        }
        else
        {
            at = ToFloat(t[i].substr(0, colon));
            valueText = t[i].substr(colon + 1);
            if (at < 0.0f || at > 1.0f)
                Fail("'" + std::string(t[0]) + "' key time must lie in 0..1");
            if (at <= lastT)
                Fail("'" + std::string(t[0]) + "' key times must rise");
        }
        lastT = at;
        // Three slots cover the widest caller, the colour; each channel gets its own key list with
        // the same times.
        float values[3] = {};
        valueOf(valueText, values);
        for (size_t c = 0; c < channels; ++c)
            keys[c].push_back({at, values[c]});
    }
    return keys;
}

// Only #rrggbb is accepted, each pair read as hex and scaled to 0..1: #ff8000 gives 1, about
// 0.502, and 0.
void ReadColourValue(std::string_view text, float out[3])
{
    if (text.size() == 7 && text[0] == '#')
    {
        for (int c = 0; c < 3; ++c)
        {
            unsigned v = 0;
            const char* b = text.data() + 1 + c * 2;
            const auto [ptr, ec] = std::from_chars(b, b + 2, v, 16);
            if (ec != std::errc() || ptr != b + 2)
                Fail("'" + std::string(text) + "' is not a colour #rrggbb");
            out[c] = static_cast<float>(v) / 255.0f;
        }
        return;
    }
    Fail("'" + std::string(text) + "' is not a colour #rrggbb");
}

// Fills the EffectFile's root folder and atlas list in place; after a thrown error they are left
// half filled for Parse to clear.
class Parser
{
public:
    Parser(EffectFile::Folder& root, std::vector<AtlasDesc>& atlases) : mRoot(root), mAtlases(atlases) {}

    // `lineNumber` is a reference so that, when Fail throws, Parse still knows which line was
    // being read.
    void Run(std::string_view text, uint32_t& lineNumber)
    {
        size_t pos = 0;
        bool header = false;
        // Stack of open folders; the root is always at the bottom and is never popped.
        std::vector<EffectFile::Folder*> folders{&mRoot};
        // `<=` lets a last line without a newline be read; a text ending in a newline reads one
        // extra empty line, which is skipped.
        while (pos <= text.size())
        {
            size_t eol = text.find('\n', pos);
            if (eol == std::string_view::npos)
                eol = text.size();
            ++lineNumber;
            std::vector<std::string_view> t = Tokenize(text.substr(pos, eol - pos));
            pos = eol + 1;
            if (t.empty())
                continue;
            if (!header)
            {
                // The first line with tokens must be exactly 'ptc 1'; blank and comment-only lines
                // before it are skipped.
                if (t[0] != "ptc" || t.size() != 2 || t[1] != "1")
                    Fail("the file must begin with 'ptc 1'");
                header = true;
                continue;
            }
            Line(t, folders);
        }
        if (!header)
            Fail("the file is empty; it must begin with 'ptc 1'");
        // A file that stops inside an atlas, emitter or particles block, or with a folder still
        // open, is refused.
        if (mBlock != Block::Top || folders.size() > 1)
            Fail("the file ends inside a block: 'end' missing");
    }

private:
    enum class Block
    {
        Top,
        Atlas,
        Emitter,
        Particles
    };

    void Line(const std::vector<std::string_view>& t, std::vector<EffectFile::Folder*>& folders)
    {
        const std::string_view key = t[0];
        // 'end' closes whatever mBlock says is open; at top level it closes the innermost folder
        // on the stack.
        switch (mBlock)
        {
        case Block::Top:
            if (key == "folder")
            {
                Arity(t, 1, 1);
                // The stack counts the root too, so at most 32 folders nest below it.
                if (folders.size() > EffectFile::kMaxDepth)
                    Fail("folders are nested too deeply");
                folders.back()->folders.push_back({std::string(t[1]), {}, {}});
                // This pointer stays valid while the folder is open: only its own child vector can
                // grow meanwhile, and a later sibling is added only after its 'end' has popped it.
                folders.push_back(&folders.back()->folders.back());
            }
            else if (key == "atlas")
            {
                Arity(t, 3, 3);
                AtlasDesc atlas;
                atlas.file = std::string(t[1]);
                if (!file::IsNameInsideFolder(base::FromUtf8(atlas.file)))
                    Fail("the atlas file leads out of the effect file's folder");
                // Pixel sizes from 1 to 65536; frames are checked against them.
                atlas.width = ToCount(t[2], 65536);
                atlas.height = ToCount(t[3], 65536);
                if (atlas.width == 0 || atlas.height == 0)
                    Fail("an atlas needs a width and a height above 0");
                mAtlases.push_back(std::move(atlas));
                mBlock = Block::Atlas;
            }
            else if (key == "emitter")
            {
                Arity(t, 1, 1);
                mEmitter = std::make_shared<EmitterDesc>();
                mEmitter->name = std::string(t[1]);
                // Kept as a plain pointer; no folder line can be read before this emitter's 'end',
                // so the folder tree does not change meanwhile.
                mEmitterFolder = folders.back();
                mBlock = Block::Emitter;
            }
            else if (key == "end")
            {
                Arity(t, 0, 0);
                if (folders.size() == 1)
                    Fail("'end' without a block to close");
                folders.pop_back();
            }
            else
                Fail("unknown key '" + std::string(key) + "' outside an emitter");
            break;
        case Block::Atlas:
            if (key == "frame")
                Frame(t);
            else if (key == "end")
            {
                Arity(t, 0, 0);
                mBlock = Block::Top;
            }
            else
                Fail("unknown key '" + std::string(key) + "' in an atlas");
            break;
        case Block::Emitter:
            EmitterKey(t);
            break;
        case Block::Particles:
            ParticleKey(t);
            break;
        }
    }

    void Frame(const std::vector<std::string_view>& t)
    {
        Arity(t, 5, 5);
        AtlasDesc& atlas = mAtlases.back();
        const std::string name(t[1]);
        // Frame names are unique across all atlases, so SetFrame's lookup by name has one answer.
        for (const AtlasDesc& a : mAtlases)
            for (const AtlasDesc::Frame& f : a.frames)
                if (f.name == name)
                    Fail("frame '" + name + "' is defined twice");
        const float x = NonNegative(t[2]), y = NonNegative(t[3]), w = NonNegative(t[4]),
                    h = NonNegative(t[5]);
        const float aw = static_cast<float>(atlas.width), ah = static_cast<float>(atlas.height);
        // w and h must be above 0, and the frame must end at or before the atlas edge.
        if (w <= 0.0f || h <= 0.0f || x + w > aw || y + h > ah)
            Fail("frame '" + name + "' does not lie inside its atlas");
        // Pixels become texture coordinates: in a 256x128 atlas, frame 64 0 32 32 gives u
        // 0.25..0.375 and v 0..0.25.
        atlas.frames.push_back({name, x / aw, y / ah, (x + w) / aw, (y + h) / ah});
    }

    void EmitterKey(const std::vector<std::string_view>& t)
    {
        const std::string_view key = t[0];
        EmitterDesc& e = *mEmitter;
        if (key == "duration")
        {
            Arity(t, 1, 1);
            e.duration = NonNegative(t[1]);
            if (e.duration < 0.01f)
                Fail("'duration' must be at least 0.01 seconds");
        }
        else if (key == "loop")
        {
            Arity(t, 1, 1);
            if (t[1] == "once")
                e.loop = false;
            else if (t[1] == "loop")
                e.loop = true;
            else
                Fail("'loop' is 'once' or 'loop'");
        }
        else if (key == "prewarm")
        {
            Arity(t, 1, 1);
            e.prewarm = NonNegative(t[1]);
            if (e.prewarm > 60.0f)
                Fail("'prewarm' is at most 60 seconds");
        }
        else if (key == "particles")
        {
            Arity(t, 1, 1);
            e.particles.emplace_back();
            e.particles.back().name = std::string(t[1]);
            // Each 'particles' line adds a new kind, and the keys that follow fill that last one
            // until its 'end'.
            mBlock = Block::Particles;
        }
        else if (key == "end")
        {
            Arity(t, 0, 0);
            if (e.particles.empty())
                Fail("emitter '" + e.name + "' has no particles block");
            // Burst times are checked here, not on the burst line, because 'duration' may come
            // after the particles blocks.
            for (const ParticleDesc& p : e.particles)
                for (const ParticleDesc::Burst& b : p.bursts)
                    if (b.time >= e.duration)
                        Fail("a burst of '" + p.name + "' lies after the end of emitter '" + e.name + "'");
            // Moving leaves mEmitter empty until the next 'emitter' line; names are not checked
            // for repeats here.
            mEmitterFolder->emitters.push_back(std::move(mEmitter));
            mBlock = Block::Top;
        }
        else
            Fail("unknown key '" + std::string(key) + "' in an emitter");
    }

    void ParticleKey(const std::vector<std::string_view>& t)
    {
        const std::string_view key = t[0];
        // A key given again overwrites the earlier value, except 'burst', which adds one burst per
        // line.
        ParticleDesc& p = mEmitter->particles.back();
        if (key == "rate")
        {
            Arity(t, 1, 1);
            p.rate = NonNegative(t[1]);
            if (p.rate > 1.0e5f)
                Fail("'rate' is at most 100000 per second");
        }
        else if (key == "burst")
        {
            Arity(t, 2, 2);
            // The burst time is in seconds into the cycle; the count is at most
            // kMaxParticlesPerKind.
            p.bursts.push_back({NonNegative(t[1]), ToCount(t[2], EffectFile::kMaxParticlesPerKind)});
        }
        else if (key == "max")
        {
            Arity(t, 1, 1);
            p.maxParticles = ToCount(t[1], EffectFile::kMaxParticlesPerKind);
        }
        else if (key == "shape")
            Shape(t, p);
        else if (key == "direction")
        {
            Arity(t, 1, 1);
            p.direction = ToFloat(t[1]);
        }
        else if (key == "spread")
        {
            Arity(t, 1, 1);
            p.spread = NonNegative(t[1]);
        }
        else if (key == "speed")
            ReadRange(t, p.speedMin, p.speedMax, false);
        else if (key == "gravity")
        {
            Arity(t, 2, 2);
            p.gravityX = ToFloat(t[1]);
            p.gravityY = ToFloat(t[2]);
        }
        else if (key == "drag")
        {
            Arity(t, 1, 1);
            p.drag = NonNegative(t[1]);
        }
        else if (key == "life")
        {
            // Both ends must be non-negative and the minimum above 0, so every particle's life can
            // be inverted.
            ReadRange(t, p.lifeMin, p.lifeMax, true);
            if (p.lifeMin <= 0.0f)
                Fail("'life' must be above 0");
        }
        else if (key == "size" || key == "alpha")
        {
            auto keys = ReadKeys(t, 1, [](std::string_view v, float out[3]) { out[0] = ToFloat(v); });
            (key == "size" ? p.size : p.alpha).SetKeys(std::move(keys[0]));
        }
        else if (key == "sizescale")
            ReadRange(t, p.sizeScaleMin, p.sizeScaleMax, true);
        else if (key == "colour" || key == "color")
        {
            // 'colour #ff0000' is a constant red; keyed forms such as '0:#ffffff 1:#ff0000' give
            // each channel its own curve.
            auto keys = ReadKeys(t, 3, ReadColourValue);
            p.red.SetKeys(std::move(keys[0]));
            p.green.SetKeys(std::move(keys[1]));
            p.blue.SetKeys(std::move(keys[2]));
        }
        else if (key == "spin")
            ReadRange(t, p.spinMin, p.spinMax, false);
        else if (key == "angle")
            ReadRange(t, p.angleMin, p.angleMax, false);
        else if (key == "align")
        {
            Arity(t, 1, 1);
            p.align = ToFlag(t[1]);
        }
        else if (key == "frame")
        {
            Arity(t, 1, 1);
            SetFrame(t[1], p);
        }
        else if (key == "additive")
        {
            Arity(t, 1, 1);
            p.additive = ToFlag(t[1]);
        }
        else if (key == "end")
        {
            Arity(t, 0, 0);
            // The check relies on atlas staying negative until SetFrame sets an index, so a block
            // with no 'frame' line is refused.
            if (p.atlas < 0)
                Fail("particles '" + p.name + "' name no frame");
            mBlock = Block::Emitter;
        }
        else
            Fail("unknown key '" + std::string(key) + "' in particles");
    }

    static void Shape(const std::vector<std::string_view>& t, ParticleDesc& p)
    {
        Arity(t, 1, 3);
        const std::string_view kind = t[1];
        // The sizes after the shape name: 'shape rect 40 20' has 2.
        const size_t args = t.size() - 2;
        auto want = [&](size_t n)
        {
            if (args != n)
                Fail("shape '" + std::string(kind) + "' takes " + std::to_string(n) + " size(s)");
        };
        if (kind == "point")
        {
            want(0);
            p.shape = SpawnShape::Point;
            return;
        }
        if (kind == "circle" || kind == "ring" || kind == "line")
        {
            want(1);
            p.shape = kind == "circle" ? SpawnShape::Circle
                      : kind == "ring" ? SpawnShape::Ring
                                       : SpawnShape::Line;
            // circle and ring take a radius, and line takes a length, all stored in shapeA.
            p.shapeA = NonNegative(t[2]);
            return;
        }
        if (kind == "rect")
        {
            want(2);
            p.shape = SpawnShape::Rect;
            p.shapeA = NonNegative(t[2]);
            p.shapeB = NonNegative(t[3]);
            return;
        }
        Fail("unknown shape '" + std::string(kind) + "'");
    }

    // Copies the frame's atlas index and coordinates into the kind, so a frame must be declared
    // above the line that names it.
    void SetFrame(std::string_view name, ParticleDesc& p)
    {
        for (size_t a = 0; a < mAtlases.size(); ++a)
            for (const AtlasDesc::Frame& f : mAtlases[a].frames)
                if (f.name == name)
                {
                    p.atlas = static_cast<int32_t>(a);
                    p.u0 = f.u0;
                    p.v0 = f.v0;
                    p.u1 = f.u1;
                    p.v1 = f.v1;
                    return;
                }
        Fail("unknown frame '" + std::string(name) + "' (frames are declared in an atlas above)");
    }

    EffectFile::Folder& mRoot;
    std::vector<AtlasDesc>& mAtlases;
    Block mBlock = Block::Top;
    std::shared_ptr<EmitterDesc> mEmitter;
    EffectFile::Folder* mEmitterFolder = nullptr;
};

// Depth-first: a folder's own emitters are searched before its sub-folders, and `out` holds the
// first match; the return value only tells callers whether one was found.
const EmitterDesc* Find(const EffectFile::Folder& folder, std::string_view name,
                        std::shared_ptr<const EmitterDesc>& out)
{
    for (const auto& e : folder.emitters)
        if (e->name == name)
        {
            out = e;
            return e.get();
        }
    for (const auto& f : folder.folders)
        if (Find(f, name, out))
            return out.get();
    return nullptr;
}
} // namespace

bool EffectFile::Parse(std::string_view text, std::string_view fileName, std::string& error)
{
    // Everything is reset first, so a failed parse never leaves content from an earlier file.
    mFileName = std::string(fileName);
    mAtlases.clear();
    mRoot = Folder{};
    // A byte-order mark is allowed before the header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    uint32_t line = 0;
    try
    {
        Parser parser(mRoot, mAtlases);
        parser.Run(text, line);
    }
    catch (const ParseError& e)
    {
        // For example "fx.ptc:12: 'life' must be above 0"; for errors found at the end of the
        // text, the number is that of the last line read.
        error = mFileName + ":" + std::to_string(line) + ": " + e.message;
        mAtlases.clear();
        mRoot = Folder{};
        return false;
    }
    // Cleared on success, so an earlier message in the caller's string does not linger.
    error.clear();
    return true;
}

// Null when no emitter has that name.
std::shared_ptr<const EmitterDesc> EffectFile::FindEmitter(std::string_view name) const
{
    std::shared_ptr<const EmitterDesc> out;
    Find(mRoot, name, out);
    return out;
}
} // namespace ptc
