#pragma once
// OpenGL vertex and index buffers. Drawing code writes into a CPU copy while the frame is
// recorded; Unlock sends what was written in one upload into fresh storage of just that size.

#include "Core/Render/Buffer.h"
#include "Core/Render/GL/GLHeaders.h"

#include <vector>

namespace render
{
template <class Base> class BufferImplGL : public Base
{
public:
    using Base::Base;
    ~BufferImplGL() override
    {
        if (mId)
            glDeleteBuffers(1, &mId);
    }

    VNResultEnum Lock() override
    {
        if (!mId || this->mLocked)
            return VN_FAIL;
        this->mLocked = true;
        this->mData = mShadow.data();
        this->mWritePosition = 0;
        return VN_OK;
    }

    VNResultEnum Unlock() override
    {
        if (!mId || !this->mLocked)
            return VN_FAIL;
        // The copy-write binding belongs to no vertex array, so uploads never disturb bound state.
        // Draws read only what this frame wrote, so the new storage is just that big: orphaning the
        // whole block (1.3 MB for the 2D vertices) made the driver allocate and fault in that much
        // every frame for a few kilobytes of sprites.
        if (this->mWritePosition)
        {
            glBindBuffer(GL_COPY_WRITE_BUFFER, mId);
            glBufferData(GL_COPY_WRITE_BUFFER,
                         static_cast<GLsizeiptr>(this->mWritePosition) * this->mElementSize, mShadow.data(),
                         mUsage);
            glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        }
        this->mLocked = false;
        this->mData = nullptr;
        this->mWritePosition = 0;
        return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
    }

    bool IsNotWritable() const override { return !mId || !this->mLocked; }
    GLuint Id() const { return mId; }

protected:
    VNResultEnum Allocate(uint32_t elementSize, uint32_t count, bool dynamic)
    {
        if (mId || count == 0)
            return VN_FAIL;
        this->mElementSize = elementSize;
        this->mCount = count;
        mUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        mShadow.assign(static_cast<size_t>(elementSize) * count, 0);
        glGenBuffers(1, &mId);
        glBindBuffer(GL_COPY_WRITE_BUFFER, mId);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(mShadow.size()), nullptr, mUsage);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        return mId && glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
    }

private:
    GLuint mId = 0;
    GLenum mUsage = GL_STREAM_DRAW;
    std::vector<uint8_t> mShadow;
};

class VertexBufferImplGL : public BufferImplGL<VertexBufferImpl>
{
public:
    using BufferImplGL::BufferImplGL;
    VNResultEnum Create(const VertexFormat& format, uint32_t count, bool dynamic) override
    {
        mFormatIndex = format.index;
        return Allocate(format.stride, count, dynamic);
    }
};

class IndexBufferImplGL : public BufferImplGL<IndexBufferImpl>
{
public:
    using BufferImplGL::BufferImplGL;
    VNResultEnum Create(uint32_t indexSize, uint32_t count, bool dynamic) override
    {
        if (indexSize != 2 && indexSize != 4)
            return VN_FAIL;
        return Allocate(indexSize, count, dynamic);
    }
};
} // namespace render
