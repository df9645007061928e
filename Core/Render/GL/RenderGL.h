#pragma once
// The OpenGL 3.3 core back end. It draws with the GL context that is current when InitRender is
// called (the application's SDL window makes it); it creates no context of its own.
//
// There is no device loss on OpenGL, but IsReady keeps the engine's frame-skipping rules: a
// minimised windowed game skips frames without sleeping; an inactive full-screen game goes through
// the "lost" path once and then sleeps 100 ms per skipped frame, and its first frame back is skipped.

#include "Core/Render/GL/GLHeaders.h"
#include "Core/Render/Render.h"

#include <vector>

struct SDL_Window;

namespace render
{
class RenderGL : public Render
{
public:
    // The back buffer size the renderer draws at.
    uint32_t GetBackBufferWidth() const { return mWidth; }
    uint32_t GetBackBufferHeight() const { return mHeight; }
    RenderGL();
    ~RenderGL() override;

    // Asks SDL for the window and context this renderer draws into: OpenGL 3.3 core, double
    // buffered, with no depth or stencil buffer. Call before the window is created.
    static void RequestWindowFormat();

    // The window whose state IsReady follows and whose buffers DoPresent swaps (may stay null:
    // then every frame is ready and presenting swaps nothing, as when drawing into images only).
    void SetSdlWindow(SDL_Window* window) { mSdlWindow = window; }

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
    bool IsReady() override;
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
    VNResultEnum DoSetTexelExact(bool exact) override;
    VNResultEnum DoDrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    VNResultEnum DoDrawIndexedPrimitive(int32_t type, uint32_t indexSize, uint32_t startIndex,
                                        uint32_t primitiveCount, uint32_t minVertex,
                                        uint32_t vertexCount) override;

    // The back buffer as ARGB, row 0 at the top (screenshots and tests).
    VNResultEnum ReadBackBuffer(std::vector<uint32_t>& argb);

    bool HasS3tc() const { return mHasS3tc; }
    uint32_t MaxTextureSize() const { return mMaxTextureSize; }
    GLuint BoundProgram() const { return mBoundProgram; }
    void ForgetProgram(GLuint program);
    bool DeviceLost() const { return mDeviceLost; }

private:
    void LostDevice();
    void ResetDevice();
    void SetFixedState();
    void ApplyViewportAndFlip();
    void ApplyScissorRect();
    void BindVertexAttributes();
    VNResultEnum DrawQuadList(uint32_t startVertex, uint32_t quadCount);

    SDL_Window* mSdlWindow = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mWindowed = true;
    bool mDeviceLost = false;
    bool mInitialised = false;
    bool mHasS3tc = false;
    uint32_t mMaxTextureSize = 0;

    GLuint mVertexArray = 0;
    GLuint mNearestSampler = 0;
    GLuint mQuadIndices = 0;
    GLuint mIndexBuffer = 0; // the bound index buffer, which a quad list's own replaces for its draw
    GLuint mBoundProgram = 0;
    GLint mBoundFlipLocation = -1;
    uint32_t mFormatIndex = 0;
    VertexBufferImpl* mVertexBuffer = nullptr;
    Texture* mTarget = nullptr;
    int32_t mScissor[4] = {0, 0, 0, 0};
    // The parts of a long triangle or quad list, kept to spare an allocation per draw.
    std::vector<GLint> mPartFirsts;
    std::vector<GLsizei> mPartCounts;
    std::vector<const void*> mPartOffsets;
};
} // namespace render
