#pragma once
// Little-endian reads over a file held in memory, for the animation and mesh library formats. A
// short read sets the failed flag and yields zero, so a reader can check once after a group of
// fields; nothing is ever read past the end.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace animation
{
class BinaryReader
{
public:
    explicit BinaryReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    uint32_t U32()
    {
        if (mFailed || Remaining() < 4)
        {
            mFailed = true;
            return 0;
        }
        const uint8_t* b = mBytes.data() + mPos;
        mPos += 4;
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    float F32() { return std::bit_cast<float>(U32()); }
    // A 32-bit byte count and that many bytes.
    std::string String()
    {
        uint32_t n = U32();
        if (mFailed || n > Remaining())
        {
            mFailed = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(mBytes.data() + mPos), n);
        mPos += n;
        return s;
    }
    // Whether `count` items of `size` bytes can still follow; guards allocations sized by the file.
    bool CanHold(uint32_t count, uint32_t size)
    {
        if (!mFailed && static_cast<uint64_t>(count) * size > Remaining())
            mFailed = true;
        return !mFailed;
    }
    bool Failed() const { return mFailed; }
    bool AtEnd() const { return mPos == mBytes.size(); }

private:
    size_t Remaining() const { return mBytes.size() - mPos; }

    const std::vector<uint8_t>& mBytes;
    size_t mPos = 0;
    bool mFailed = false;
};
} // namespace animation
