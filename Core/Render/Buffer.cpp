/*
 * Shared part of every back-end buffer: it registers with its renderer for its whole lifetime and
 * hands out the elements of a writable buffer in order.
 */
#include "Core/Render/Buffer.h"

#include "Core/Render/Render.h"

namespace render
{
Buffer::Buffer(Render& render) : mRender(render)
{
    mRender.RegisterBuffer(this);
}

Buffer::~Buffer()
{
    mRender.UnregisterBuffer(this);
}

VNResultEnum Buffer::Reserve(uint32_t n, void*& pointer, uint32_t& obtained)
{
    pointer = nullptr;
    obtained = 0;
    if (IsNotWritable())
        return VN_FAIL;
    if (mWritePosition >= mCount)
        return VN_OK;
    pointer = mData + static_cast<size_t>(mWritePosition) * mElementSize;
    // Clamps to what is left: Count 100, position 90 and n 20 yield 10 elements and position 100.
    if (n > mCount - mWritePosition)
    {
        obtained = mCount - mWritePosition;
        mWritePosition = mCount;
    }
    else
    {
        obtained = n;
        mWritePosition += n;
    }
    return VN_OK;
}
} // namespace render
