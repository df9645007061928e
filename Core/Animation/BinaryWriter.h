#pragma once
// Little-endian writes in the layout BinaryReader reads: 32-bit words, floats by their bits, and
// strings as a 32-bit byte count followed by the bytes.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace animation
{
class BinaryWriter
{
public:
    BinaryWriter& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    BinaryWriter& F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
    BinaryWriter& String(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        mBytes.insert(mBytes.end(), s.begin(), s.end());
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};
} // namespace animation
