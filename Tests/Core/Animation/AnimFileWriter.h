/*
 * Builds test files byte by byte. ByteWriter appends little-endian 32-bit integers, float bit
 * patterns, length-prefixed strings and whole envelopes to one growing vector, which Save then
 * writes out. Each method returns the writer, so calls chain. Constant and Linear make one-key and
 * two-key linear envelopes. AnimFile lays out a file header followed by each TrackSpec's names,
 * parent, colour envelopes and motion envelopes in a fixed order.
 */
#pragma once
// Writes the little-endian animation data and mesh library formats for tests.

#include "Core/Animation/Envelope.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace animation::test
{
class ByteWriter
{
public:
    // Writes the lowest byte first, so 0x01020304 becomes 04 03 02 01.
    ByteWriter& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Writes the float's IEEE bit pattern unchanged, so 1.0f goes out as 0x3F800000.
    ByteWriter& F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
    // Writes the length as a U32, then the raw characters with no terminator: "tex" takes 4 + 3 =
    // 7 bytes.
    ByteWriter& Str(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the key count and the two behaviours first, then for each key six fields followed by
    // every entry of params in order.
    ByteWriter& Env(const Envelope& e)
    {
        U32(static_cast<uint32_t>(e.keys.size())).U32(e.preBehavior).U32(e.postBehavior);
        for (const EnvelopeKey& k : e.keys)
        {
            F32(k.value).F32(k.time).U32(k.shape).F32(k.tension).F32(k.continuity).F32(k.bias);
            for (float p : k.params)
                F32(p);
        }
        return *this;
    }
    void Save(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<uint8_t> bytes;
};

inline Envelope Constant(float v)
{
    Envelope e;
    e.keys.push_back({v, 0.0f, SHAPE_LINEAR});
    return e;
}

inline Envelope Linear(float t0, float v0, float t1, float v1)
{
    Envelope e;
    e.keys.push_back({v0, t0, SHAPE_LINEAR});
    e.keys.push_back({v1, t1, SHAPE_LINEAR});
    return e;
}

struct TrackSpec
{
    std::string name = "dialog";
    std::string library = "null";
    std::string mesh = "null";
    uint32_t parent = 0;
    std::vector<Envelope> colour; // empty or four
    // position x, y, z; heading, pitch, bank; scale x, y, z; dissolve
    std::vector<Envelope> motion{Constant(0), Constant(0), Constant(0), Constant(0), Constant(0),
                                 Constant(0), Constant(1), Constant(1), Constant(1), Constant(0)};
};

// Writes every field even when it holds its default. The colour flag is 1 whenever colour is not
// empty, and the motion envelopes follow the colour ones in vector order.
inline ByteWriter AnimFile(float start, float end, const std::vector<TrackSpec>& tracks)
{
    ByteWriter w;
    w.Str("scene.lws").F32(start).F32(end).U32(static_cast<uint32_t>(tracks.size()));
    for (const TrackSpec& t : tracks)
    {
        w.Str(t.name).Str(t.library).Str(t.mesh).U32(t.parent).U32(1).U32(0);
        w.U32(t.colour.empty() ? 0 : 1);
        for (const Envelope& e : t.colour)
            w.Env(e);
        for (const Envelope& e : t.motion)
            w.Env(e);
    }
    return w;
}
} // namespace animation::test
