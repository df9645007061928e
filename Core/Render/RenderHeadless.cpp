/*
 * Implements the headless back end: playback's device calls become text lines in the call log,
 * shader variable writes are noted there too, and buffers and textures keep their contents in
 * plain memory. Each Do* method goes through Call, which logs the line and returns VN_FAIL when
 * the line starts with the test-chosen mFailingCall, so a test can make any step of playback fail.
 * Screen-mode switches pass lost and reset events to every registered buffer, texture and program.
 */
#include "Core/Render/RenderHeadless.h"

#include "Core/Render/ImageData.h"

#include <cstdio>
#include <cstring>

namespace render
{
namespace
{
// Names an object in a log line by its address as %p prints it, or "null" for a null pointer, so
// tests can compare which object two calls used without knowing what the address looks like.
std::string Id(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return p ? text : "null";
}

// Logs writes to a shader constant under "<program>.<variable>". Only SetMatrix records which
// matrix (by address); the vector and float setters record the name alone. None can fail, because
// they use Note rather than Call.
class ScalarVariableHeadless : public ShaderScalarVariableImpl
{
public:
    ScalarVariableHeadless(RenderHeadless& r, std::string name) : mRender(r), mName(std::move(name)) {}
    VNResultEnum SetMatrix(const math::Matrix4* m) override
    {
        mRender.Note("SetMatrix " + mName + " " + Id(m));
        return VN_OK;
    }
    VNResultEnum SetVector4(float x, float y, float z, float w) override
    {
        mRender.Note("SetVector4 " + mName);
        return VN_OK;
    }
    VNResultEnum SetFloat(float v) override
    {
        mRender.Note("SetFloat " + mName);
        return VN_OK;
    }

private:
    RenderHeadless& mRender;
    std::string mName;
};

// Logs texture bindings with the texture's address; like the scalar variable, it bypasses the
// failure check.
class TextureVariableHeadless : public ShaderTextureVariableImpl
{
public:
    TextureVariableHeadless(RenderHeadless& r, std::string name) : mRender(r), mName(std::move(name)) {}
    VNResultEnum SetTexture(Texture* t) override
    {
        mRender.Note("SetTexture " + mName + " " + Id(t));
        return VN_OK;
    }

private:
    RenderHeadless& mRender;
    std::string mName;
};
} // namespace

RenderHeadless::RenderHeadless() = default;

RenderHeadless::~RenderHeadless()
{
    ReleaseCommon();
}

// The window is not used; the size is kept for tests, and InitCommon builds shaders, caches and
// projection from the same parameters.
VNResultEnum RenderHeadless::InitRender(app::Window* window, const RenderInitParam& param)
{
    mWidth = param.width;
    mHeight = param.height;
    return InitCommon(param);
}

// The recording is dropped first because its commands refer to objects that are about to receive
// OnLostDevice; then buffers, textures and programs are told, in that order.
VNResultEnum RenderHeadless::PrepareSwitchScreenMode()
{
    DropRecording();
    for (Buffer* b : mBuffers)
        b->OnLostDevice();
    for (Texture* t : mTextures)
        t->OnLostDevice();
    for (ShaderImpl* s : mShaders)
        s->OnLostDevice();
    return VN_OK;
}

// Mirrors the lost pass in the same order, once the new size and projection are in place.
// ResetRecordedState comes last, so the next draw records every state field rather than trusting
// what the stream believed was set before the switch.
VNResultEnum RenderHeadless::SwitchScreenMode(const RenderInitParam& param)
{
    mWidth = param.width;
    mHeight = param.height;
    SetProjectionFrom(param);
    for (Buffer* b : mBuffers)
        b->OnResetDevice();
    for (Texture* t : mTextures)
        t->OnResetDevice();
    for (ShaderImpl* s : mShaders)
        s->OnResetDevice();
    ResetRecordedState();
    return VN_OK;
}

VNResultEnum RenderHeadless::CreateTexture(std::unique_ptr<Texture>& out)
{
    out = std::make_unique<TextureHeadless>(*this);
    return VN_OK;
}

// The sources are only checked for being non-empty. Every program made here logs as "Custom", so a
// test cannot tell two custom programs apart by name.
VNResultEnum RenderHeadless::CreateShaderImpl(const std::string& vertexSource, const std::string& pixelSource,
                                              std::unique_ptr<ShaderImpl>& out)
{
    if (vertexSource.empty() || pixelSource.empty())
        return VN_FAIL;
    out = std::make_unique<ShaderImplHeadless>(*this, "Custom");
    return VN_OK;
}

VNResultEnum RenderHeadless::CreateGeomShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    out = std::make_unique<ShaderImplHeadless>(*this, "Geom");
    return VN_OK;
}

VNResultEnum RenderHeadless::CreateTexturedMultShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    out = std::make_unique<ShaderImplHeadless>(*this, "Mult");
    return VN_OK;
}

VNResultEnum RenderHeadless::CreateTexturedPlainShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    out = std::make_unique<ShaderImplHeadless>(*this, "Plain");
    return VN_OK;
}

VNResultEnum RenderHeadless::CreateTexturedTintShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    out = std::make_unique<ShaderImplHeadless>(*this, "Tint");
    return VN_OK;
}

// out is assigned only when Create succeeds; on failure it keeps its old value and the new buffer
// is freed.
VNResultEnum RenderHeadless::CreateVertexBufferImpl(const VertexFormat& format, uint32_t count, bool dynamic,
                                                    std::unique_ptr<VertexBufferImpl>& out)
{
    auto b = std::make_unique<VertexBufferHeadless>(*this);
    if (VNResultEnum r = b->Create(format, count, dynamic); r != VN_OK)
        return r;
    out = std::move(b);
    return VN_OK;
}

VNResultEnum RenderHeadless::CreateIndexBufferImpl(uint32_t indexSize, uint32_t count, bool dynamic,
                                                   std::unique_ptr<IndexBufferImpl>& out)
{
    auto b = std::make_unique<IndexBufferHeadless>(*this);
    if (VNResultEnum r = b->Create(indexSize, count, dynamic); r != VN_OK)
        return r;
    out = std::move(b);
    return VN_OK;
}

// A prefix match: with mFailingCall set to "Draw", both DrawPrimitive and DrawIndexedPrimitive
// lines fail. The empty check is needed because every line starts with the empty string. The
// failing line is still logged before VN_FAIL is returned.
VNResultEnum RenderHeadless::Call(std::string line)
{
    bool fail = !mFailingCall.empty() && line.compare(0, mFailingCall.size(), mFailingCall) == 0;
    mCalls.push_back(std::move(line));
    return fail ? VN_FAIL : VN_OK;
}

// Colours and depth print with %g, so clearing the target to opaque black with depth 1 and stencil
// 0 logs "Clear 1 0 0 0 1 1 0".
VNResultEnum RenderHeadless::DoClear(uint32_t flags, const float c[4], float depth, uint32_t stencil)
{
    char text[128];
    std::snprintf(text, sizeof text, "Clear %u %g %g %g %g %g %u", flags, c[0], c[1], c[2], c[3], depth,
                  stencil);
    return Call(text);
}

VNResultEnum RenderHeadless::DoBeginScene()
{
    return Call("BeginScene");
}

VNResultEnum RenderHeadless::DoEndScene()
{
    return Call("EndScene");
}

VNResultEnum RenderHeadless::DoPresent()
{
    return Call("Present");
}

VNResultEnum RenderHeadless::DoSetRenderTarget(Texture* texture)
{
    return Call("SetRenderTarget " + Id(texture));
}

// The cast relies on every program given to this back end having come from its own
// Create*ShaderImpl methods; null logs as "SetShader null".
VNResultEnum RenderHeadless::DoSetShader(ShaderImpl* shader)
{
    auto* h = static_cast<ShaderImplHeadless*>(shader);
    return Call("SetShader " + (h ? h->Name() : std::string("null")));
}

VNResultEnum RenderHeadless::DoSetVertexFormat(uint32_t formatIndex)
{
    return Call("SetVertexFormat " + std::to_string(formatIndex));
}

VNResultEnum RenderHeadless::DoSetVertexBuffer(VertexBufferImpl* buffer)
{
    return Call("SetVertexBuffer " + Id(buffer));
}

VNResultEnum RenderHeadless::DoSetIndexBuffer(IndexBufferImpl* buffer)
{
    return Call("SetIndexBuffer " + Id(buffer));
}

VNResultEnum RenderHeadless::DoSetBlendMode(int32_t mode)
{
    return Call("SetBlendMode " + std::to_string(mode));
}

VNResultEnum RenderHeadless::DoEnableScissor(bool enable)
{
    return Call(std::string("EnableScissor ") + (enable ? "1" : "0"));
}

VNResultEnum RenderHeadless::DoSetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return Call("SetScissorRect " + std::to_string(x) + " " + std::to_string(y) + " " +
                std::to_string(width) + " " + std::to_string(height));
}

VNResultEnum RenderHeadless::DoSetDepth(bool enabled, bool write)
{
    return Call(std::string("SetDepth ") + (enabled ? "1 " : "0 ") + (write ? "1" : "0"));
}

// The type prints as its PrimitiveType number, so drawing two quads from vertex 0 logs
// "DrawPrimitive 6 0 2".
VNResultEnum RenderHeadless::DoDrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount)
{
    return Call("DrawPrimitive " + std::to_string(type) + " " + std::to_string(startVertex) + " " +
                std::to_string(primitiveCount));
}

VNResultEnum RenderHeadless::DoDrawIndexedPrimitive(int32_t type, uint32_t indexSize, uint32_t startIndex,
                                                    uint32_t primitiveCount, uint32_t minVertex,
                                                    uint32_t vertexCount)
{
    return Call("DrawIndexedPrimitive " + std::to_string(type) + " " + std::to_string(indexSize) + " " +
                std::to_string(startIndex) + " " + std::to_string(primitiveCount) + " " +
                std::to_string(minVertex) + " " + std::to_string(vertexCount));
}

// Rejects zero or negative sizes before touching any state. The hit mask is reset, then filled by
// image.Fill alongside the pixel level in a scratch buffer of RowBytes times RowCount bytes.
// ARGB32 data is copied from that buffer into mPixels as it is; any other format is decoded into
// ARGB.
VNResultEnum TextureHeadless::CreateFromImage(ImageData& image)
{
    if (image.mWidth <= 0 || image.mHeight <= 0)
        return VN_FAIL;
    mWidth = static_cast<uint32_t>(image.mWidth);
    mHeight = static_cast<uint32_t>(image.mHeight);
    ResetHitMask();
    uint32_t pitch = image.RowBytes();
    std::vector<uint8_t> level(static_cast<size_t>(pitch) * image.RowCount());
    if (VNResultEnum r = image.Fill(pitch, level.data(), mHitMask); r != VN_OK)
        return r;
    mPixels.assign(static_cast<size_t>(mWidth) * mHeight, 0);
    if (image.mFormat == IMAGE_ARGB32)
        std::memcpy(mPixels.data(), level.data(), mPixels.size() * 4);
    else
        DecodeDxt(image.mFormat, level.data(), pitch, mWidth, mHeight, mPixels.data());
    return VN_OK;
}

VNResultEnum TextureHeadless::CreateRenderTarget(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return VN_FAIL;
    mWidth = width;
    mHeight = height;
    mIsRenderTarget = true;
    mPixels.assign(static_cast<size_t>(width) * height, 0);
    return VN_OK;
}

VNResultEnum TextureHeadless::CreateLockable(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return VN_FAIL;
    mWidth = width;
    mHeight = height;
    mIsLockable = true;
    mPixels.assign(static_cast<size_t>(width) * height, 0);
    return VN_OK;
}

// Only one lock at a time, and only on textures made by CreateLockable. Rows are packed at four
// bytes per pixel, so a texture 100 pixels wide reports a pitch of 400. bits points into mPixels
// itself, so writes land in what ReadPixels returns.
VNResultEnum TextureHeadless::Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits)
{
    if (!mIsLockable || mLocked)
        return VN_FAIL;
    mLocked = true;
    pitch = mWidth * 4;
    pixelCount = mWidth * mHeight;
    bits = mPixels.data();
    return VN_OK;
}

VNResultEnum TextureHeadless::Unlock()
{
    if (!mIsLockable || !mLocked)
        return VN_FAIL;
    mLocked = false;
    return VN_OK;
}

// Returns a copy of every pixel, row by row, width times height values, whether or not the texture
// is locked.
VNResultEnum TextureHeadless::ReadPixels(std::vector<uint32_t>& argb)
{
    argb = mPixels;
    return VN_OK;
}

ShaderImplHeadless::ShaderImplHeadless(RenderHeadless& render, std::string name)
    : ShaderImpl(render), mHeadless(render), mName(std::move(name))
{
}

// The stage is ignored; the variable's log name joins the program name and the variable name with
// a dot.
std::unique_ptr<ShaderScalarVariableImpl>
ShaderImplHeadless::CreateScalarVariableImpl(const std::string& name, int32_t stage)
{
    return std::make_unique<ScalarVariableHeadless>(mHeadless, mName + "." + name);
}

std::unique_ptr<ShaderTextureVariableImpl>
ShaderImplHeadless::CreateTextureVariableImpl(const std::string& name)
{
    return std::make_unique<TextureVariableHeadless>(mHeadless, mName + "." + name);
}
} // namespace render
