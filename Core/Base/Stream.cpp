/*
 * Implements the stream family: copy and read-all on the base, a file stream over the C FILE API,
 * a growable in-memory buffer, and a read-only window onto another stream at an offset. Memory and
 * frame streams share ClampedSeek, so their position stays within 0..size, which their Read
 * methods rely on when subtracting. A frame repositions its source before every read, so the
 * source's own position is not kept across frame reads.
 */
#include "Core/Base/Stream.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace base
{
uint32_t Stream::CopyFrom(Stream& source, uint32_t count)
{
    if (count == 0)
        return 0;
    uint32_t total;
    if (count == COPY_ALL)
    {
        // COPY_ALL rewinds the source, so bytes it had already read are copied again.
        source.Seek(0, SEEK_FROM_START);
        total = source.GetSize();
    }
    else
    {
        uint32_t here = source.Seek(0, SEEK_FROM_CURRENT);
        uint32_t size = source.GetSize();
        // e.g. size 100, position 30, count 200 gives total 70; a position at or past the end
        // gives 0.
        total = std::min(count, size > here ? size - here : 0u);
    }
    // The buffer is capped at 1 MiB, so larger copies run in chunks of that size.
    std::vector<uint8_t> buffer(std::min<uint32_t>(total, 1u << 20));
    uint32_t copied = 0;
    while (copied < total)
    {
        uint32_t chunk = std::min<uint32_t>(total - copied, static_cast<uint32_t>(buffer.size()));
        uint32_t got = source.Read(buffer.data(), chunk);
        // A source that delivers fewer bytes than its size claimed ends the loop instead of
        // spinning.
        if (got == 0)
            break;
        // A short write (full disk) ends the copy, so the count says what really arrived.
        uint32_t written = Write(buffer.data(), got);
        copied += written;
        if (written != got)
            break;
    }
    return copied;
}

std::vector<uint8_t> Stream::ReadAll()
{
    uint32_t here = Seek(0, SEEK_FROM_CURRENT);
    uint32_t size = GetSize();
    std::vector<uint8_t> data(size > here ? size - here : 0);
    uint32_t got = data.empty() ? 0 : Read(data.data(), static_cast<uint32_t>(data.size()));
    // The vector is sized from the reported remaining length, then trimmed to what Read actually
    // delivered.
    data.resize(got);
    return data;
}

uint32_t ClampedSeek(uint32_t position, uint32_t size, int32_t offset, int32_t origin)
{
    int64_t base = 0;
    switch (origin)
    {
    case SEEK_FROM_START:
        base = 0;
        break;
    case SEEK_FROM_CURRENT:
        base = position;
        break;
    case SEEK_FROM_END:
        // e.g. size 10: offset 0 gives 9, offset 1 gives 10, offset -20 clamps to 0.
        base = static_cast<int64_t>(size) - 1;
        break;
    default:
        // An unknown origin leaves the position unchanged.
        return position;
    }
    // The sum is done in 64 bits, so a position near 4 GiB plus a positive offset cannot wrap
    // before clamping.
    int64_t target = std::clamp<int64_t>(base + offset, 0, size);
    return static_cast<uint32_t>(target);
}

FileStream::~FileStream()
{
    Close();
}

VNResultEnum FileStream::Open(const std::string& pathUtf8, int32_t access, int32_t disposition)
{
    Close();
    // Only regular files: opening a FIFO blocks, and a folder reads as a size of 4 GiB.
    struct stat info;
    // When stat fails, as for a path that does not exist yet, the check is skipped and create
    // modes still reach fopen.
    if (::stat(pathUtf8.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return VN_FAIL;
    const bool exists = [&]
    {
        // Existence is tested by opening for reading, so a file that is present but unreadable
        // counts as missing.
        std::FILE* probe = std::fopen(pathUtf8.c_str(), "rb");
        if (probe)
            std::fclose(probe);
        return probe != nullptr;
    }();
    const char* mode = nullptr;
    switch (disposition)
    {
    case CREATE_ALWAYS:
        // Read-only access leaves mode null, which fails below; write-only truncates with wb,
        // read-write with w+b.
        mode = access == READ ? nullptr : (access == WRITE ? "wb" : "w+b");
        break;
    case CREATE_NEW:
        if (exists)
            return VN_FAIL;
        mode = access == READ ? nullptr : (access == WRITE ? "wb" : "w+b");
        break;
    case OPEN_EXISTING:
        if (!exists)
            return VN_FAIL;
        mode = access == READ ? "rb" : "r+b";
        break;
    default:
        return VN_FAIL;
    }
    // Also rejects out-of-range access values that OPEN_EXISTING would otherwise have mapped to
    // r+b.
    if (!mode || access < READ || access > READ_WRITE)
        return VN_FAIL;
    mFile = std::fopen(pathUtf8.c_str(), mode);
    return mFile ? VN_OK : VN_FAIL;
}

VNResultEnum FileStream::Close()
{
    if (!mFile)
        return VN_FAIL;
    // Buffered data is written here; a failure now means the file on disk is incomplete.
    int result = std::fclose(mFile);
    mFile = nullptr;
    return result == 0 ? VN_OK : VN_FAIL;
}

uint32_t FileStream::GetSize() const
{
    if (!mFile)
        return 0;
    // The size is measured by seeking to the end and back to the saved position, so the caller's
    // position is unchanged.
    long here = std::ftell(mFile);
    std::fseek(mFile, 0, SEEK_END);
    long size = std::ftell(mFile);
    std::fseek(mFile, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<uint32_t>(size);
}

uint32_t FileStream::Read(void* buffer, uint32_t length)
{
    if (!mFile || length == 0)
        return 0;
    return static_cast<uint32_t>(std::fread(buffer, 1, length, mFile));
}

uint32_t FileStream::Write(const void* buffer, uint32_t length)
{
    // An empty copy may come with no buffer at all (an empty vector's data), which the C library
    // must not be handed; the same holds for Read.
    if (!mFile || length == 0)
        return 0;
    // A read followed by a write needs a positioning call in between.
    std::fseek(mFile, 0, SEEK_CUR);
    return static_cast<uint32_t>(std::fwrite(buffer, 1, length, mFile));
}

uint32_t FileStream::Seek(int32_t offset, int32_t origin)
{
    if (!mFile)
        return 0;
    int whence = origin == SEEK_FROM_START ? SEEK_SET : origin == SEEK_FROM_CURRENT ? SEEK_CUR : SEEK_END;
    // An invalid origin or a failed fseek returns the current position unchanged; the max raises
    // ftell's -1 error to 0.
    if (origin < SEEK_FROM_START || origin > SEEK_FROM_END || std::fseek(mFile, offset, whence) != 0)
        return static_cast<uint32_t>(std::max(0L, std::ftell(mFile)));
    return static_cast<uint32_t>(std::ftell(mFile));
}

MemoryStream::MemoryStream(std::vector<uint8_t> data) : mData(std::move(data)) {}

uint32_t MemoryStream::Read(void* buffer, uint32_t length)
{
    // Relies on mPosition never exceeding the size, which Seek's clamp and Resize both keep.
    uint32_t n = std::min<uint32_t>(length, GetSize() - mPosition);
    if (n)
        std::memcpy(buffer, mData.data() + mPosition, n);
    mPosition += n;
    return n;
}

uint32_t MemoryStream::Write(const void* buffer, uint32_t length)
{
    if (length == 0)
        return 0;
    // Widened to 64 bits so a position near the 32-bit limit cannot wrap; e.g. position 8 in a
    // 10-byte buffer with length 5 grows it to 13.
    if (static_cast<uint64_t>(mPosition) + length > mData.size())
        mData.resize(static_cast<size_t>(mPosition) + length);
    std::memcpy(mData.data() + mPosition, buffer, length);
    mPosition += length;
    return length;
}

uint32_t MemoryStream::Seek(int32_t offset, int32_t origin)
{
    mPosition = ClampedSeek(mPosition, GetSize(), offset, origin);
    return mPosition;
}

void MemoryStream::Resize(uint32_t size, bool keepContent)
{
    if (!keepContent)
        mData.assign(size, 0);
    else
        mData.resize(size);
    // The position is pulled back within the new size to keep the bound Read relies on.
    mPosition = std::min(mPosition, size);
}

uint32_t FrameStream::Read(void* buffer, uint32_t length)
{
    uint32_t n = std::min<uint32_t>(length, mSize - mPosition);
    if (n == 0)
        return 0;
    // The source is positioned at mOffset + mPosition on each read, so the result does not depend
    // on where the source was left.
    mSource.Seek(static_cast<int32_t>(mOffset + mPosition), SEEK_FROM_START);
    uint32_t got = mSource.Read(buffer, n);
    // Advances only by what the source returned, which may be short at the source's end.
    mPosition += got;
    return got;
}

uint32_t FrameStream::Seek(int32_t offset, int32_t origin)
{
    mPosition = ClampedSeek(mPosition, mSize, offset, origin);
    return mPosition;
}
} // namespace base
