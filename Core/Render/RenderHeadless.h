/*
 * Declares the headless back end together with the memory-backed buffers, texture and program it
 * hands out. The objects it creates keep a reference to it, so shader variables write to the same
 * call log. Tests steer playback through mReady and mFailingCall, and check a frame by reading
 * mCalls, the buffers' Storage and the textures' pixels.
 */
#pragma once
// A back end without a device: it keeps buffers and textures in memory and writes one line per
// device call into a call log, so that tests can watch what a recorded frame does on playback.

#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shaders/ShaderImpl.h"
#include "Core/Render/Texture.h"

#include <string>
#include <vector>

namespace render
{
// Tests set the public fields directly; nothing here ever clears mCalls, so it accumulates across
// frames and screen-mode switches.
class RenderHeadless : public Render
{
public:
    RenderHeadless();
    ~RenderHeadless() override;

    VNResultEnum InitRender(app::Window* window, const RenderInitParam& param) override;
    VNResultEnum PrepareSwitchScreenMode() override;
    VNResultEnum SwitchScreenMode(const RenderInitParam& param) override;
    VNResultEnum CreateTexture(std::unique_ptr<Texture>& out) override;
    VNResultEnum CreateShaderImpl(const std::string& vertexSource, const std::string& pixelSource,
                                  std::unique_ptr<ShaderImpl>& out) override;
    VNResultEnum CreateGeomShaderImpl(std::unique_ptr<ShaderImpl>& out) override;
    VNResultEnum CreateTexturedMultShaderImpl(std::unique_ptr<ShaderImpl>& out) override;
    VNResultEnum CreateTexturedPlainShaderImpl(std::unique_ptr<ShaderImpl>& out) override;
    VNResultEnum CreateTexturedTintShaderImpl(std::unique_ptr<ShaderImpl>& out) override;
    VNResultEnum CreateVertexBufferImpl(const VertexFormat& format, uint32_t count, bool dynamic,
                                        std::unique_ptr<VertexBufferImpl>& out) override;
    VNResultEnum CreateIndexBufferImpl(uint32_t indexSize, uint32_t count, bool dynamic,
                                       std::unique_ptr<IndexBufferImpl>& out) override;
    bool IsReady() override { return mReady; }
    VNResultEnum DoClear(uint32_t flags, const float colour[4], float depth, uint32_t stencil) override;
    VNResultEnum DoBeginScene() override;
    VNResultEnum DoEndScene() override;
    VNResultEnum DoPresent() override;
    VNResultEnum DoSetRenderTarget(Texture* texture) override;
    VNResultEnum DoSetShader(ShaderImpl* shader) override;
    VNResultEnum DoSetVertexFormat(uint32_t formatIndex) override;
    VNResultEnum DoSetVertexBuffer(VertexBufferImpl* buffer) override;
    VNResultEnum DoSetIndexBuffer(IndexBufferImpl* buffer) override;
    VNResultEnum DoSetBlendMode(int32_t mode) override;
    VNResultEnum DoEnableScissor(bool enable) override;
    VNResultEnum DoSetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    VNResultEnum DoSetDepth(bool enabled, bool write) override;
    VNResultEnum DoDrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    VNResultEnum DoDrawIndexedPrimitive(int32_t type, uint32_t indexSize, uint32_t startIndex,
                                        uint32_t primitiveCount, uint32_t minVertex,
                                        uint32_t vertexCount) override;

    // What playback did, one line per device call, e.g. "DrawIndexedPrimitive 3 2 0 4 0 8".
    std::vector<std::string> mCalls;
    // Appends without the mFailingCall check; shader variable writes use it, so they never fail.
    void Note(std::string line) { mCalls.push_back(std::move(line)); }
    // Test controls: whether the device can draw, and a call that fails on playback ("" none).
    bool mReady = true;
    // Matched as a prefix of the logged line, so "SetShader" fails every program change while
    // "SetShader Tint" fails only the tint program's.
    std::string mFailingCall;
    // The last size given to InitRender or SwitchScreenMode.
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;

private:
    VNResultEnum Call(std::string line);
};

// Memory-backed buffer.
template <class Base> class HeadlessBuffer : public Base
{
public:
    using Base::Base;
    // Fails before Allocate or while already locked. Each lock points mData at the start of the
    // storage and rewinds the write position, so writes start over from the first byte.
    VNResultEnum Lock() override
    {
        if (!mCreated || this->mLocked)
            return VN_FAIL;
        this->mLocked = true;
        this->mData = mStorage.data();
        this->mWritePosition = 0;
        return VN_OK;
    }
    // mData is cleared and IsNotWritable reports true again until the next Lock.
    VNResultEnum Unlock() override
    {
        if (!mCreated || !this->mLocked)
            return VN_FAIL;
        this->mLocked = false;
        this->mData = nullptr;
        this->mWritePosition = 0;
        return VN_OK;
    }
    bool IsNotWritable() const override { return !mCreated || !this->mLocked; }
    // The raw bytes as written through Lock, for tests to inspect; the storage is sized once in
    // Allocate and not resized afterwards.
    const uint8_t* Storage() const { return mStorage.data(); }

protected:
    // Runs once per buffer, so a second Create fails. The byte count is computed in size_t so the
    // product is not limited to 32 bits; a stride of 20 with 1000 elements gives 20000 zeroed
    // bytes.
    VNResultEnum Allocate(uint32_t elementSize, uint32_t count)
    {
        if (mCreated)
            return VN_FAIL;
        this->mElementSize = elementSize;
        this->mCount = count;
        mStorage.assign(static_cast<size_t>(elementSize) * count, 0);
        mCreated = true;
        return VN_OK;
    }

private:
    std::vector<uint8_t> mStorage;
    bool mCreated = false;
};

class VertexBufferHeadless : public HeadlessBuffer<VertexBufferImpl>
{
public:
    using HeadlessBuffer::HeadlessBuffer;
    // The dynamic flag has no effect here; the format's index is kept and each vertex takes
    // format.stride bytes.
    VNResultEnum Create(const VertexFormat& format, uint32_t count, bool dynamic) override
    {
        mFormatIndex = format.index;
        return Allocate(format.stride, count);
    }
};

class IndexBufferHeadless : public HeadlessBuffer<IndexBufferImpl>
{
public:
    using HeadlessBuffer::HeadlessBuffer;
    // Only 2- and 4-byte indices are accepted; any other size fails before storage is allocated.
    VNResultEnum Create(uint32_t indexSize, uint32_t count, bool dynamic) override
    {
        if (indexSize != 2 && indexSize != 4)
            return VN_FAIL;
        return Allocate(indexSize, count);
    }
};

// Keeps its pixels as ARGB in memory (DXT images are decoded when filled).
class TextureHeadless : public Texture
{
public:
    using Texture::Texture;
    VNResultEnum CreateFromImage(ImageData& image) override;
    VNResultEnum CreateRenderTarget(uint32_t width, uint32_t height) override;
    VNResultEnum CreateLockable(uint32_t width, uint32_t height) override;
    VNResultEnum Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits) override;
    VNResultEnum Unlock() override;
    VNResultEnum ReadPixels(std::vector<uint32_t>& argb) override;

private:
    // One ARGB value per pixel, row after row, width times height entries.
    std::vector<uint32_t> mPixels;
    bool mLocked = false;
};

// Its name, set at creation ("Geom", "Mult", "Plain", "Tint" or "Custom"), appears in SetShader
// lines and prefixes the log names of its variables.
class ShaderImplHeadless : public ShaderImpl
{
public:
    ShaderImplHeadless(RenderHeadless& render, std::string name);
    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name,
                                                                       int32_t stage) override;
    std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) override;
    const std::string& Name() const { return mName; }

private:
    RenderHeadless& mHeadless;
    std::string mName;
};
} // namespace render
