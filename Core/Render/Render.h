#pragma once
// The renderer: device-independent recording of a frame into a command stream, with state
// deduplication and draw batching, played back at the end of the frame against a back end's
// virtual Do* operations. Back ends: RenderGL (OpenGL 3.3 core) and RenderHeadless (tests).

#include "Core/Base/Matrix4.h"
#include "Core/Base/Types.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/RenderTypes.h"
#include "Core/Render/VertexFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace app
{
class Window;
}

namespace base
{
class ImageInfo;
}

namespace file
{
class ImageContainer;
}

namespace render
{
class Buffer;
class BufferDoubleCacheBase;
class Image;
class Shader;
class ShaderTextured;
class Texture;
struct VertexFormat;
template <class B> class BufferDoubleCache;
template <class V> class VertexBuffer;
template <class I> class IndexBuffer;

class Render : base::NoCopy
{
public:
    Render();
    virtual ~Render();

    // --- Back-end operations ---
    // Creates the device for the window; a back end runs InitCommon once its device exists.
    virtual VNResultEnum InitRender(app::Window* window, const RenderInitParam& param) = 0;
    // Releases what does not survive a change of screen mode.
    virtual VNResultEnum PrepareSwitchScreenMode() = 0;
    virtual VNResultEnum SwitchScreenMode(const RenderInitParam& param) = 0;
    // Pixel (0, 0) is the top-left corner and y grows downward.
    virtual void BuildOrthoProjection(uint32_t width, uint32_t height, math::Matrix4& out) const;
    virtual VNResultEnum CreateTexture(std::unique_ptr<Texture>& out) = 0;
    virtual VNResultEnum CreateShaderImpl(const std::string& vertexSource, const std::string& pixelSource,
                                          std::unique_ptr<ShaderImpl>& out) = 0;
    virtual VNResultEnum CreateGeomShaderImpl(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual VNResultEnum CreateTexturedMultShaderImpl(std::unique_ptr<ShaderImpl>& out) = 0;
    // The texture alone: what the texture-times-colour program draws when the colour is opaque white.
    virtual VNResultEnum CreateTexturedPlainShaderImpl(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual VNResultEnum CreateTexturedTintShaderImpl(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual VNResultEnum CreateVertexBufferImpl(const VertexFormat& format, uint32_t count, bool dynamic,
                                                std::unique_ptr<VertexBufferImpl>& out) = 0;
    virtual VNResultEnum CreateIndexBufferImpl(uint32_t indexSize, uint32_t count, bool dynamic,
                                               std::unique_ptr<IndexBufferImpl>& out) = 0;
    // Whether the device can draw this frame.
    virtual bool IsReady() = 0;
    virtual VNResultEnum DoClear(uint32_t flags, const float colour[4], float depth, uint32_t stencil) = 0;
    virtual VNResultEnum DoBeginScene() = 0;
    virtual VNResultEnum DoEndScene() = 0;
    virtual VNResultEnum DoPresent() = 0;
    virtual VNResultEnum DoSetRenderTarget(Texture* texture) = 0;
    virtual VNResultEnum DoSetShader(ShaderImpl* shader) = 0;
    virtual VNResultEnum DoSetVertexFormat(uint32_t formatIndex) = 0;
    virtual VNResultEnum DoSetVertexBuffer(VertexBufferImpl* buffer) = 0;
    virtual VNResultEnum DoSetIndexBuffer(IndexBufferImpl* buffer) = 0;
    virtual VNResultEnum DoSetBlendMode(int32_t mode) = 0;
    virtual VNResultEnum DoEnableScissor(bool enable) = 0;
    virtual VNResultEnum DoSetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual VNResultEnum DoSetDepth(bool enabled, bool write) = 0;
    virtual VNResultEnum DoDrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual VNResultEnum DoDrawIndexedPrimitive(int32_t type, uint32_t indexSize, uint32_t startIndex,
                                                uint32_t primitiveCount, uint32_t minVertex,
                                                uint32_t vertexCount) = 0;
    // The draws that follow map every texel onto exactly one pixel centre (true) or may not. A back
    // end may then sample the nearest texel, which gives the same picture as filtering for less work.
    virtual VNResultEnum DoSetTexelExact(bool /*exact*/) { return VN_OK; }
    // Stores the requested render target (null: the back buffer).
    virtual void SetRenderTarget(Texture* texture);

    // --- Recording ---
    // Asks the back end whether this frame can be drawn; when not, drops anything recorded.
    bool CheckReady();
    VNResultEnum BeginFrame();
    VNResultEnum Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil);
    // Passing the block last passed again without `force` costs nothing.
    VNResultEnum SetState(const RenderState& state, bool force);
    // `texelExact`: every texel of the draw lands on exactly one pixel centre. Draws merged into one
    // call keep the hint only when all of them have it.
    VNResultEnum DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount,
                               bool texelExact = false);
    VNResultEnum DrawIndexedPrimitive(int32_t type, uint32_t startIndex, uint32_t primitiveCount,
                                      uint32_t minVertex, uint32_t vertexCount, bool texelExact = false);
    VNResultEnum EndFrame();
    VNResultEnum Present();
    // Plays the recorded stream on the back end and rewinds it, whatever the outcome.
    VNResultEnum Playback();
    // Drops everything recorded since the last playback.
    void DropRecording();

    // The image `name` (in `folder` when given, whose path then prefixes the name as the resource key),
    // loaded through its shared texture resource; `info` receives the image's description when given.
    VNResultEnum CreateImage(WStringView name, file::ImageContainer* folder, std::unique_ptr<Image>& out,
                             base::ImageInfo* info = nullptr);
    // A render-target image of the given size; with `withProjection` it carries its own projection.
    VNResultEnum CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Image>& out,
                                    bool withProjection);

    // --- Access for drawing code ---
    bool InScene() const { return mInScene; }
    Shader* GeomShader() const { return mGeomShader.get(); }
    ShaderTextured* TexturedMultShader() const { return mMultShader.get(); }
    ShaderTextured* TexturedPlainShader() const { return mPlainShader.get(); }
    ShaderTextured* TexturedTintShader() const { return mTintShader.get(); }
    const math::Matrix4& ScreenProjection() const { return mProjection; }
    // The screen projection maps one unit to one pixel of the back buffer (an orthographic one).
    bool ScreenProjectionIsPixels() const { return mProjectionIsPixels; }
    BufferDoubleCache<VertexBuffer<SVertex2D>>* GetVertexCache2D() const;
    BufferDoubleCache<VertexBuffer<SVertexGeom>>* GetVertexCacheGeom() const;
    BufferDoubleCache<IndexBuffer<uint32_t>>* GetIndexCache32() const;
    BufferDoubleCacheBase* VertexCache(uint32_t formatIndex) const;
    CommandBuffer& Commands() { return mCommands; }
    const RenderState& AppliedState() const { return mApplied; }
    // How far vertex positions are shifted to hit pixel centres (0.5 with Direct3D 9's
    // addressing; 0 where pixel centres already lie at half-integers).
    float PixelCentreShift() const { return mPixelCentreShift; }
    uint32_t DrawCallsLastFrame() const { return mDrawCallsPlayed; }
    // Of those, the calls played with the texel-exact hint.
    uint32_t TexelExactCallsLastFrame() const { return mTexelExactCallsPlayed; }

    // --- Device object registries (device events reach every buffer, texture and program) ---
    void RegisterBuffer(Buffer* b) { mBuffers.push_back(b); }
    void UnregisterBuffer(Buffer* b);
    void RegisterTexture(Texture* t) { mTextures.push_back(t); }
    void UnregisterTexture(Texture* t);
    void RegisterShader(ShaderImpl* s) { mShaders.push_back(s); }
    void UnregisterShader(ShaderImpl* s);

protected:
    // The device-independent part of initialisation: default shaders, caches, projection.
    VNResultEnum InitCommon(const RenderInitParam& param);
    void SetProjectionFrom(const RenderInitParam& param);
    // Forgets what the stream has set, so that the next draw records its whole state (after a
    // device reset or a failed playback the device state is not known any more).
    void ResetRecordedState();
    // Deletes the caches and default shaders; back ends call this before releasing their device.
    void ReleaseCommon();

    std::vector<Buffer*> mBuffers;
    std::vector<Texture*> mTextures;
    std::vector<ShaderImpl*> mShaders;
    float mPixelCentreShift = 0.5f;

private:
    struct PendingDraw
    {
        int32_t type = PT_NONE;
        bool indexed = false;
        uint32_t indexSize = 0;
        uint32_t start = 0;
        uint32_t count = 0;
        uint32_t minVertex = 0;
        uint32_t vertexCount = 0;
        bool texelExact = false;
    };

    bool IsDirty() const;
    VNResultEnum FlushPending();
    VNResultEnum FlushState();
    VNResultEnum RecordRenderTarget(Texture* target);
    VNResultEnum Fail(); // a command could not be written

    RenderState mRequested;
    RenderState mApplied;
    bool mStateDirty = true;
    bool mAppliedUnknown = true; // the next flush records every field
    Texture* mRecordedTarget = nullptr;
    bool mRecordedTargetKnown = false;
    bool mRecordedTexelExact = false;
    bool mRecordedTexelExactKnown = false;
    const RenderState* mCurrentBlock = nullptr;
    CommandBuffer mCommands;
    PendingDraw mPending;
    bool mInScene = false;
    math::Matrix4 mProjection;
    bool mProjectionIsPixels = false;
    uint32_t mDrawCallsPlayed = 0;
    uint32_t mTexelExactCallsPlayed = 0;
    bool mPlayedTexelExact = false; // the hint the back end was last given

    std::unique_ptr<Shader> mGeomShader;
    std::unique_ptr<ShaderTextured> mMultShader;
    std::unique_ptr<ShaderTextured> mPlainShader;
    std::unique_ptr<ShaderTextured> mTintShader;
    std::vector<std::unique_ptr<BufferDoubleCacheBase>> mVertexCaches; // by format index, null without cache
    std::unique_ptr<BufferDoubleCacheBase> mIndexCache32;
};
} // namespace render
