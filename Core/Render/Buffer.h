#pragma once
// Device-side buffers (implemented by each back end), their typed handles and allocation ranges.

#include "Core/Base/Types.h"
#include "Core/Render/VertexFormat.h"

#include <memory>

namespace render
{
class Render;

class Buffer : base::NoCopy
{
public:
    // Registers with the renderer so that device loss reaches every buffer.
    explicit Buffer(Render& render);
    virtual ~Buffer();

    // Locks the whole buffer for writing, discarding its contents.
    virtual VNResultEnum Lock() = 0;
    virtual VNResultEnum Unlock() = 0;
    virtual void OnResetDevice() {}
    virtual void OnLostDevice() {}
    virtual bool IsNotWritable() const = 0;

    // Hands out up to n elements from the locked buffer, back to back; see the allocation rules.
    VNResultEnum Reserve(uint32_t n, void*& pointer, uint32_t& obtained);

    Render& GetRender() const { return mRender; }
    uint32_t ElementSize() const { return mElementSize; }
    uint32_t Count() const { return mCount; }
    uint32_t WritePosition() const { return mWritePosition; }
    bool IsLocked() const { return mLocked; }

protected:
    Render& mRender;
    uint32_t mElementSize = 0;
    uint32_t mCount = 0;
    bool mLocked = false;
    uint8_t* mData = nullptr;
    uint32_t mWritePosition = 0;
};

class VertexBufferImpl : public Buffer
{
public:
    using Buffer::Buffer;
    // Fails with 1 when a device buffer already exists.
    virtual VNResultEnum Create(const VertexFormat& format, uint32_t count, bool dynamic) = 0;
    uint32_t FormatIndex() const { return mFormatIndex; }

protected:
    uint32_t mFormatIndex = 0;
};

class IndexBufferImpl : public Buffer
{
public:
    using Buffer::Buffer;
    // indexSize is 2 or 4 bytes.
    virtual VNResultEnum Create(uint32_t indexSize, uint32_t count, bool dynamic) = 0;
};

// Typed handle over a vertex buffer implementation, which it owns.
template <class V> class VertexBuffer
{
public:
    using Element = V;
    explicit VertexBuffer(std::unique_ptr<VertexBufferImpl> impl) : mImpl(std::move(impl)) {}
    virtual ~VertexBuffer() = default;
    VertexBufferImpl* Impl() const { return mImpl.get(); }

private:
    std::unique_ptr<VertexBufferImpl> mImpl;
};

template <class I> class IndexBuffer
{
public:
    using Element = I;
    explicit IndexBuffer(std::unique_ptr<IndexBufferImpl> impl) : mImpl(std::move(impl)) {}
    virtual ~IndexBuffer() = default;
    IndexBufferImpl* Impl() const { return mImpl.get(); }

private:
    std::unique_ptr<IndexBufferImpl> mImpl;
};

// What an allocation hands out: elements first .. first + count - 1 of `buffer`.
template <class B> struct BufferRange
{
    uint32_t first = 0;
    uint32_t count = 0;
    B* buffer = nullptr;
};
} // namespace render
