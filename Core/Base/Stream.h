#pragma once
// Every file is read through a stream. Streams are owned by whoever opened them.

#include "Core/Base/Types.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace base
{
enum SeekOrigin : int32_t
{
    SEEK_FROM_START = 0,
    SEEK_FROM_CURRENT = 1,
    SEEK_FROM_END = 2,
};

class Stream : NoCopy
{
public:
    virtual bool IsEof() const = 0;
    virtual uint32_t GetSize() const = 0;
    virtual ~Stream() = default;
    virtual uint32_t Read(void* buffer, uint32_t length) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t length) = 0;
    virtual uint32_t Seek(int32_t offset, int32_t origin) = 0;

    // count 0 copies nothing; COPY_ALL seeks the source to its start and copies all of it;
    // any other count copies min(count, source size - source position) from the current position.
    // Returns the bytes written to this stream; a short read or write ends the copy early.
    static constexpr uint32_t COPY_ALL = 0xFFFFFFFFu;
    uint32_t CopyFrom(Stream& source, uint32_t count);

    // Reads everything from the current position to the end (convenience over Read).
    std::vector<uint8_t> ReadAll();
};

// A stream over an operating-system file. IsEof is always false, as the engine has always had it.
class FileStream : public Stream
{
public:
    enum Access : int32_t
    {
        READ = 0,
        WRITE = 1,
        READ_WRITE = 2
    };
    enum Disposition : int32_t
    {
        CREATE_ALWAYS = 0,
        CREATE_NEW = 1,
        OPEN_EXISTING = 2
    };

    FileStream() = default;
    ~FileStream() override;
    VNResultEnum Open(const std::string& pathUtf8, int32_t access, int32_t disposition);
    VNResultEnum Close();
    bool IsOpen() const { return mFile != nullptr; }

    bool IsEof() const override { return false; }
    uint32_t GetSize() const override;
    uint32_t Read(void* buffer, uint32_t length) override;
    uint32_t Write(const void* buffer, uint32_t length) override;
    uint32_t Seek(int32_t offset, int32_t origin) override;

private:
    std::FILE* mFile = nullptr;
};

class MemoryStream : public Stream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> data);

    bool IsEof() const override { return mPosition == mData.size(); }
    uint32_t GetSize() const override { return static_cast<uint32_t>(mData.size()); }
    uint32_t Read(void* buffer, uint32_t length) override;
    uint32_t Write(const void* buffer, uint32_t length) override;
    // Origin 2 counts from one before the end (size - 1 + offset); the result is clamped to 0..size.
    uint32_t Seek(int32_t offset, int32_t origin) override;
    virtual void Resize(uint32_t size, bool keepContent);

    uint32_t GetPosition() const { return mPosition; }
    const uint8_t* Data() const { return mData.data(); }
    uint8_t* Data() { return mData.data(); }

private:
    std::vector<uint8_t> mData;
    uint32_t mPosition = 0;
};

// A read-only window onto another stream (not owned); archive entries are read through these.
class FrameStream : public Stream
{
public:
    FrameStream(Stream& source, uint32_t offset, uint32_t size)
        : mSource(source), mOffset(offset), mSize(size)
    {
    }

    bool IsEof() const override { return mPosition == mSize; }
    uint32_t GetSize() const override { return mSize; }
    uint32_t Read(void* buffer, uint32_t length) override;
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t Seek(int32_t offset, int32_t origin) override;
    virtual void Resize(uint32_t, bool) {}

private:
    Stream& mSource;
    uint32_t mOffset;
    uint32_t mSize;
    uint32_t mPosition = 0;
};

// Seek rule shared by memory and frame streams.
uint32_t ClampedSeek(uint32_t position, uint32_t size, int32_t offset, int32_t origin);
} // namespace base
