/*
 * OpenGL 3.3 core backend of the renderer. InitRender needs a current context and builds the
 * objects later calls rely on: one vertex array, a shared index buffer for quads and a
 * nearest-filtering sampler. The Do* methods set state and issue draws. Part of the state lives in
 * fields as well as in GL (mTarget, mScissor, mBoundProgram, mBoundFlipLocation, mFormatIndex,
 * mIndexBuffer), and ApplyViewportAndFlip and ApplyScissorRect rebuild GL state from those fields
 * whenever the target or program changes. Long triangle lists and all quad lists are cut into
 * parts and sent as one multi-draw call, reusing the mPart* vectors between draws.
 */
#include "Core/Render/GL/RenderGL.h"

#include "Core/Base/Log.h"
#include "Core/Render/GL/BufferImplGL.h"
#include "Core/Render/GL/TextureGL.h"
#include "Core/Render/Shaders/GL/ShaderImplGL.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace render
{
namespace
{
// Types with no case here, among them the triangle list, map to GL_TRIANGLES; quad lists never
// reach this, as both draw paths divert or reject them first.
GLenum PrimitiveMode(int32_t type)
{
    switch (type)
    {
    case PT_POINT_LIST:
        return GL_POINTS;
    case PT_LINE_LIST:
        return GL_LINES;
    case PT_LINE_STRIP:
        return GL_LINE_STRIP;
    case PT_TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case PT_TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Vertices (or indices) used by `count` primitives of a type.
GLsizei ElementsFor(int32_t type, uint32_t count)
{
    // For example, 4 line-strip segments need 5 vertices and 10 strip triangles need 12; any type
    // without a case counts three per primitive, as a triangle list does.
    switch (type)
    {
    case PT_POINT_LIST:
        return static_cast<GLsizei>(count);
    case PT_LINE_LIST:
        return static_cast<GLsizei>(count * 2);
    case PT_LINE_STRIP:
        return static_cast<GLsizei>(count + 1);
    case PT_TRIANGLE_STRIP:
    case PT_TRIANGLE_FAN:
        return static_cast<GLsizei>(count + 2);
    default:
        return static_cast<GLsizei>(count * 3);
    }
}

// Long triangle lists and quad lists go as one glMultiDraw call whose parts hold at most this many
// elements, each a whole number of quads. Mesa's software rasteriser fills two triangles that make an
// upright rectangle as one rectangle, in about 60% of the time, but only looks for them where the piece
// of a draw it is handling holds a multiple of six elements, and it cuts longer draws into pieces of
// 1023.
constexpr GLsizei kQuadsPerPart = 170;
// 170 quads make 1020 elements, the largest multiple of six not over 1023, so each part fits in
// one of Mesa's pieces and keeps the multiple of six. Its 680 vertices also keep quad indices
// within uint16_t.
constexpr GLsizei kTrianglePart = kQuadsPerPart * 6;

// `elements` from `first` in parts of kTrianglePart; false when one part holds them all.
bool SplitTriangleList(GLint first, GLsizei elements, std::vector<GLint>& firsts,
                       std::vector<GLsizei>& counts)
{
    // A list of exactly 1020 elements still goes as a single glDrawArrays. For example, 3000
    // elements from first 12 give firsts 12, 1032, 2052 and counts 1020, 1020, 960.
    if (elements <= kTrianglePart)
        return false;
    // The vectors are members reused by every draw, so the previous draw's parts must go.
    firsts.clear();
    counts.clear();
    for (GLsizei done = 0; done < elements; done += kTrianglePart)
    {
        firsts.push_back(first + done);
        counts.push_back(std::min(kTrianglePart, elements - done));
    }
    return true;
}

// glGetError reports any error recorded since the last check, so a failure here may come from an
// earlier call as well as the one just made.
VNResultEnum Checked()
{
    return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
}

// `out` is assigned only after Compile succeeds, so on failure it keeps whatever it held before.
template <class T>
VNResultEnum MakeShader(RenderGL& r, const char* vs, const char* ps, std::unique_ptr<ShaderImpl>& out)
{
    auto shader = std::make_unique<ShaderImplGL>(r);
    if (VNResultEnum result = shader->Compile(vs, ps); result != VN_OK)
        return result;
    out = std::move(shader);
    return VN_OK;
}
} // namespace

RenderGL::RenderGL()
{
    // Pixel centres already lie at half-integers here; positions need no shift.
    mPixelCentreShift = 0.0f;
}

RenderGL::~RenderGL()
{
    // Buffers, textures of the caches and programs need the context, which the caller keeps
    // current until the renderer is gone.
    ReleaseCommon();
    // Each name is checked for zero because InitRender may have stopped before creating it.
    if (mVertexArray)
        glDeleteVertexArrays(1, &mVertexArray);
    if (mNearestSampler)
        glDeleteSamplers(1, &mNearestSampler);
    if (mQuadIndices)
        glDeleteBuffers(1, &mQuadIndices);
}

// SDL reads these attributes when the window and context are created, so this must run before that
// happens.
void RenderGL::RequestWindowFormat()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Everything is drawn back to front and nothing tests depth. Without a depth buffer Mesa's
    // software rasteriser takes its faster paths for plain quads: about a tenth of a frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

VNResultEnum RenderGL::InitRender(app::Window* window, const RenderInitParam& param)
{
    // Every GL call below needs a context on this thread, so this check comes first.
    if (!SDL_GL_GetCurrentContext())
    {
        VN_LOG(u"RenderGL: no current OpenGL context\n");
        return VN_FAIL;
    }
    // On a context older than 3.0 the GL_MAJOR_VERSION query fails and leaves major at 0, so the
    // version test below rejects it.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3))
    {
        VN_LOG(u"RenderGL: OpenGL %d.%d is too old, 3.3 is needed\n", major, minor);
        return VN_FAIL;
    }
    mWidth = param.width;
    mHeight = param.height;
    mWindowed = param.windowed;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    mMaxTextureSize = static_cast<uint32_t>(maxSize);
    // A single limit bounds both dimensions, so both lines print the same value.
    VN_LOG(u"Max texture Width: %d\n", maxSize);
    VN_LOG(u"Max texture Height: %d\n", maxSize);
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    // The core profile lists extensions only by index through glGetStringi; mHasS3tc is set only
    // when the S3TC name is present.
    for (GLint i = 0; i < extensions; ++i)
    {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0)
            mHasS3tc = true;
    }
    // Core profiles need a bound vertex array for attribute pointers and the element binding;
    // DoBeginScene binds it again at the start of each scene.
    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    // The indices of one part of a quad list; every part uses them from its own first vertex.
    std::vector<uint16_t> quadIndices(kTrianglePart);
    // For example, q = 2 gives n = 8 and indices 8, 9, 10, 8, 10, 11; the largest index is 169 * 4
    // + 3 = 679. Since every part uses its own first vertex as the base vertex, these 1020 indices
    // serve all parts.
    for (GLsizei q = 0; q < kQuadsPerPart; ++q)
    {
        const auto n = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2),
                                  n, static_cast<uint16_t>(n + 2), static_cast<uint16_t>(n + 3)};
        std::copy(quad, quad + 6, quadIndices.begin() + q * 6);
    }
    glGenBuffers(1, &mQuadIndices);
    // Using the copy-write target leaves the vertex array's element binding untouched.
    glBindBuffer(GL_COPY_WRITE_BUFFER, mQuadIndices);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // Texel-exact draws sample through this instead of the texture's own filtering: on a software
    // rasteriser a filtered full-screen picture costs about twice a nearest one, for the same pixels.
    glGenSamplers(1, &mNearestSampler);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Fixed state is set and the screen cleared to opaque black before InitCommon, and
    // mInitialised is set only after InitCommon succeeds.
    SetFixedState();
    const float black[4] = {0, 0, 0, 1};
    if (DoClear(CLEAR_TARGET | CLEAR_DEPTH, black, 1.0f, 0) != VN_OK || Checked() != VN_OK)
        return VN_FAIL;
    if (VNResultEnum r = InitCommon(param); r != VN_OK)
        return r;
    mInitialised = true;
    return Checked();
}

void RenderGL::SetFixedState()
{
    glDisable(GL_BLEND);
    // Alpha written into a render target accumulates (destination + source) whatever the colour blend.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // Depth function and write mask get defaults here, so DoSetDepth only toggles the test and the
    // mask.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Mirrored images (negative scale) turn their triangles around; they must still be drawn.
    glDisable(GL_CULL_FACE);
    // Sampler 0 on unit 0 means each texture's own filtering applies until DoSetTexelExact says
    // otherwise.
    glBindSampler(0, 0);
    glUseProgram(0);
    // The cached program and target are reset to match GL, so the viewport call below writes no
    // uniform into a program no longer in use.
    mBoundProgram = 0;
    mBoundFlipLocation = -1;
    mTarget = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ApplyViewportAndFlip();
}

VNResultEnum RenderGL::PrepareSwitchScreenMode()
{
    // Only notifies objects; SwitchScreenMode is expected next and runs ResetDevice.
    LostDevice();
    return VN_OK;
}

VNResultEnum RenderGL::SwitchScreenMode(const RenderInitParam& param)
{
    // The new size is stored before ResetDevice, so SetFixedState sets the viewport and scissor
    // flip for the new screen.
    mWidth = param.width;
    mHeight = param.height;
    mWindowed = param.windowed;
    SetProjectionFrom(param);
    ResetDevice();
    return VN_OK;
}

void RenderGL::LostDevice()
{
    VN_LOG(u"RenderGL::LostDevice()\n");
    // The recording is dropped before any object hears of the loss.
    DropRecording();
    // OpenGL keeps every object; only the notifications are kept for the engine's objects.
    for (Buffer* b : mBuffers)
        b->OnLostDevice();
    for (Texture* t : mTextures)
        t->OnLostDevice();
    for (ShaderImpl* s : mShaders)
        s->OnLostDevice();
}

void RenderGL::ResetDevice()
{
    VN_LOG(u"RenderGL::ResetDevice()\n");
    for (Buffer* b : mBuffers)
        b->OnResetDevice();
    for (Texture* t : mTextures)
        t->OnResetDevice();
    for (ShaderImpl* s : mShaders)
        s->OnResetDevice();
    // Notifications come first, then GL state and the recorder's cached state are set back to
    // known values in that order.
    SetFixedState();
    ResetRecordedState();
}

bool RenderGL::IsReady()
{
    // With no SDL window there is nothing to lose, so drawing always proceeds.
    if (!mSdlWindow)
        return true;
    Uint32 flags = SDL_GetWindowFlags(mSdlWindow);
    bool minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
    bool active = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    // A window only has to be shown; full screen also needs input focus. A minimised window is
    // never ready. While windowed and hidden, no loss is signalled.
    bool canShow = mWindowed ? !minimised : active && !minimised;
    if (canShow)
    {
        if (!mDeviceLost)
            return true;
        // After a loss the first frame back only resets and returns false, so the frame that draws
        // sees reset objects.
        ResetDevice();
        mDeviceLost = false;
        return false; // drawing resumes with the next frame
    }
    if (mWindowed)
        return false;
    // Full screen without focus calls LostDevice once. Every later call then sleeps 100 ms, so an
    // unfocused game does not spin at full speed.
    if (!mDeviceLost)
    {
        LostDevice();
        mDeviceLost = true;
        return false;
    }
    SDL_Delay(100);
    return false;
}

VNResultEnum RenderGL::CreateTexture(std::unique_ptr<Texture>& out)
{
    // Only builds the object; its GL storage is made later by the texture itself.
    out = std::make_unique<TextureGL>(*this);
    return VN_OK;
}

VNResultEnum RenderGL::CreateShaderImpl(const std::string& vertexSource, const std::string& pixelSource,
                                        std::unique_ptr<ShaderImpl>& out)
{
    return MakeShader<ShaderImplGL>(*this, vertexSource.c_str(), pixelSource.c_str(), out);
}

VNResultEnum RenderGL::CreateGeomShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    return MakeShader<ShaderImplGL>(*this, kVertexShaderGeomText, kPixelShaderGeomText, out);
}

VNResultEnum RenderGL::CreateTexturedMultShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    return MakeShader<ShaderImplGL>(*this, kVertexShaderTexturedMultText, kPixelShaderTexturedMultText, out);
}

// Shares the vertex shader of the multiplied variant; only the pixel shader differs.
VNResultEnum RenderGL::CreateTexturedPlainShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    return MakeShader<ShaderImplGL>(*this, kVertexShaderTexturedMultText, kPixelShaderTexturedPlainText, out);
}

VNResultEnum RenderGL::CreateTexturedTintShaderImpl(std::unique_ptr<ShaderImpl>& out)
{
    return MakeShader<ShaderImplGL>(*this, kVertexShaderTexturedTintText, kPixelShaderTexturedTintText, out);
}

VNResultEnum RenderGL::CreateVertexBufferImpl(const VertexFormat& format, uint32_t count, bool dynamic,
                                              std::unique_ptr<VertexBufferImpl>& out)
{
    // On failure the half-built buffer is destroyed here, and its destructor deletes any GL name
    // it got; `out` is left unchanged.
    auto b = std::make_unique<VertexBufferImplGL>(*this);
    if (VNResultEnum r = b->Create(format, count, dynamic); r != VN_OK)
        return r;
    out = std::move(b);
    return VN_OK;
}

VNResultEnum RenderGL::CreateIndexBufferImpl(uint32_t indexSize, uint32_t count, bool dynamic,
                                             std::unique_ptr<IndexBufferImpl>& out)
{
    auto b = std::make_unique<IndexBufferImplGL>(*this);
    if (VNResultEnum r = b->Create(indexSize, count, dynamic); r != VN_OK)
        return r;
    out = std::move(b);
    return VN_OK;
}

void RenderGL::ForgetProgram(GLuint program)
{
    // Clears the cached binding only when it is this program, so later flip updates never target
    // it.
    if (mBoundProgram == program)
    {
        glUseProgram(0);
        mBoundProgram = 0;
        mBoundFlipLocation = -1;
    }
}

VNResultEnum RenderGL::DoClear(uint32_t flags, const float c[4], float depth, uint32_t stencil)
{
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & CLEAR_DEPTH)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & CLEAR_STENCIL)
        mask |= GL_STENCIL_BUFFER_BIT;
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(depth);
    glClearStencil(static_cast<GLint>(stencil));
    // glClear leaves depth alone while the depth write mask is off, and DoSetDepth may have turned
    // it off. The mask is forced on for the clear and restored after.
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glDepthMask(GL_TRUE);
    glClear(mask);
    glDepthMask(depthMask);
    return Checked();
}

VNResultEnum RenderGL::DoBeginScene()
{
    glBindVertexArray(mVertexArray);
    return VN_OK;
}

VNResultEnum RenderGL::DoEndScene()
{
    return Checked();
}

VNResultEnum RenderGL::DoPresent()
{
    if (mSdlWindow)
        SDL_GL_SwapWindow(mSdlWindow);
    // Reports any error pending at swap time, which may come from earlier calls, and logs the GL
    // code in hex.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        VN_LOG(u"RenderGL: present failed (GL error 0x%x)\n", static_cast<uint32_t>(error));
        return VN_FAIL;
    }
    return VN_OK;
}

void RenderGL::ApplyViewportAndFlip()
{
    // The viewport follows the bound target's size, or the window's when there is none.
    GLsizei w = static_cast<GLsizei>(mTarget ? mTarget->Width() : mWidth);
    GLsizei h = static_cast<GLsizei>(mTarget ? mTarget->Height() : mHeight);
    glViewport(0, 0, w, h);
    // Render targets are drawn upside down: the flip uniform is -1 for a target and 1 for the back
    // buffer. It is written only when the bound program has it, and it is written again on each
    // program change because uniforms belong to the program.
    if (mBoundProgram && mBoundFlipLocation >= 0)
        glUniform1f(mBoundFlipLocation, mTarget ? -1.0f : 1.0f);
}

VNResultEnum RenderGL::DoSetRenderTarget(Texture* texture)
{
    auto* t = static_cast<TextureGL*>(texture);
    // A texture without a framebuffer is not a render target, so the call fails and leaves the
    // binding and mTarget as they were.
    if (t && !t->Framebuffer())
        return VN_FAIL;
    glBindFramebuffer(GL_FRAMEBUFFER, t ? t->Framebuffer() : 0);
    mTarget = texture;
    ApplyViewportAndFlip();
    // The scissor's row origin depends on the target, so the stored rectangle is applied again.
    ApplyScissorRect();
    return Checked();
}

VNResultEnum RenderGL::DoSetShader(ShaderImpl* shader)
{
    auto* s = static_cast<ShaderImplGL*>(shader);
    // A null shader unbinds the program and clears the flip location.
    mBoundProgram = s ? s->Program() : 0;
    mBoundFlipLocation = s ? s->FlipLocation() : -1;
    glUseProgram(mBoundProgram);
    ApplyViewportAndFlip();
    return Checked();
}

VNResultEnum RenderGL::DoSetVertexFormat(uint32_t formatIndex)
{
    // Only checks and stores the index; BindVertexAttributes turns it into attribute pointers when
    // a vertex buffer is set.
    if (formatIndex >= VertexFormats().size())
        return VN_FAIL;
    mFormatIndex = formatIndex;
    return VN_OK;
}

void RenderGL::BindVertexAttributes()
{
    // GL_ARRAY_BUFFER must already hold the buffer, because each glVertexAttribPointer records the
    // buffer bound at the time of the call.
    const VertexFormat& f = VertexFormats()[mFormatIndex];
    bool used[gl::ATTR_COUNT] = {};
    auto stride = static_cast<GLsizei>(f.stride);
    for (const VertexElement& e : f.elements)
    {
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(e.offset));
        switch (e.kind)
        {
        case VE_POSITION_XYZ:
        case VE_POSITION_XYZW:
            glVertexAttribPointer(gl::ATTR_POSITION, static_cast<GLint>(e.components), GL_FLOAT, GL_FALSE,
                                  stride, offset);
            used[gl::ATTR_POSITION] = true;
            break;
        case VE_DIFFUSE:
        case VE_SPECULAR:
        {
            // ARGB values are the bytes B, G, R, A; GL_BGRA hands them to the shader as r, g, b, a.
            GLuint slot = e.kind == VE_DIFFUSE ? gl::ATTR_DIFFUSE : gl::ATTR_SPECULAR;
            // Passing GL_BGRA as the size is allowed only with normalised unsigned bytes, as here.
            glVertexAttribPointer(slot, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
            used[slot] = true;
            break;
        }
        case VE_TEXCOORD:
            // Only the first texture-coordinate element is used; later ones are ignored.
            if (!used[gl::ATTR_TEXCOORD])
            {
                glVertexAttribPointer(gl::ATTR_TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride, offset);
                used[gl::ATTR_TEXCOORD] = true;
            }
            break;
        default:
            break;
        }
    }
    for (GLuint slot = 0; slot < gl::ATTR_COUNT; ++slot)
    {
        if (used[slot])
            glEnableVertexAttribArray(slot);
        else
        {
            glDisableVertexAttribArray(slot);
            // A missing colour reads as opaque white, a missing position or coordinate as zero.
            if (slot == gl::ATTR_DIFFUSE || slot == gl::ATTR_SPECULAR)
                glVertexAttrib4f(slot, 1, 1, 1, 1);
            else
                glVertexAttrib4f(slot, 0, 0, 0, 1);
        }
    }
}

VNResultEnum RenderGL::DoSetVertexBuffer(VertexBufferImpl* buffer)
{
    mVertexBuffer = buffer;
    // With no buffer, mVertexBuffer is null and every draw fails until one is set.
    if (!buffer)
    {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return VN_OK;
    }
    // The recorder sends the format only when it changes; a buffer always carries its own.
    mFormatIndex = buffer->FormatIndex();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<VertexBufferImplGL*>(buffer)->Id());
    BindVertexAttributes();
    return Checked();
}

VNResultEnum RenderGL::DoSetIndexBuffer(IndexBufferImpl* buffer)
{
    // The id is kept so that DrawQuadList can restore it after binding the shared quad indices.
    mIndexBuffer = buffer ? static_cast<IndexBufferImplGL*>(buffer)->Id() : 0;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    return Checked();
}

VNResultEnum RenderGL::DoSetBlendMode(int32_t mode)
{
    switch (mode)
    {
    case BLEND_OPAQUE:
        glDisable(GL_BLEND);
        break;
    case BLEND_ALPHA:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        break;
    case BLEND_ADDITIVE:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        break;
    default:
        break; // an unknown mode changes nothing
    }
    return Checked();
}

VNResultEnum RenderGL::DoEnableScissor(bool enable)
{
    if (enable)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    return Checked();
}

void RenderGL::ApplyScissorRect()
{
    // Rectangles are given from the top; the back buffer counts rows from the bottom, while render
    // targets are drawn upside down and so count from the top already.
    int32_t y = mScissor[1];
    // For example, a 600-row window with y = 10 and height 100 gives a GL y of 600 - 10 - 100 =
    // 490. Negative sizes are clamped to 0, which glScissor would otherwise reject.
    if (!mTarget)
        y = static_cast<int32_t>(mHeight) - mScissor[1] - mScissor[3];
    glScissor(mScissor[0], y, std::max(mScissor[2], 0), std::max(mScissor[3], 0));
}

VNResultEnum RenderGL::DoSetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The rectangle is kept so DoSetRenderTarget can apply it again for a target with other row
    // order.
    mScissor[0] = x;
    mScissor[1] = y;
    mScissor[2] = width;
    mScissor[3] = height;
    ApplyScissorRect();
    return Checked();
}

VNResultEnum RenderGL::DoSetTexelExact(bool exact)
{
    // A sampler bound to unit 0 overrides the texture's own filter and wrap settings; 0 brings
    // those back.
    glBindSampler(0, exact ? mNearestSampler : 0);
    return VN_OK;
}

VNResultEnum RenderGL::DoSetDepth(bool enabled, bool write)
{
    if (enabled)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
    else
        glDisable(GL_DEPTH_TEST);
    return Checked();
}

VNResultEnum RenderGL::DoDrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount)
{
    if (!mVertexBuffer)
        return VN_FAIL;
    // For quad lists primitiveCount counts quads.
    if (type == PT_QUAD_LIST)
        return DrawQuadList(startVertex, primitiveCount);
    const GLsizei elements = ElementsFor(type, primitiveCount);
    // Only triangle lists longer than one part are split; every other type goes as one
    // glDrawArrays.
    if (type == PT_TRIANGLE_LIST &&
        SplitTriangleList(static_cast<GLint>(startVertex), elements, mPartFirsts, mPartCounts))
        glMultiDrawArrays(GL_TRIANGLES, mPartFirsts.data(), mPartCounts.data(),
                          static_cast<GLsizei>(mPartCounts.size()));
    else
        glDrawArrays(PrimitiveMode(type), static_cast<GLint>(startVertex), elements);
    return Checked();
}

VNResultEnum RenderGL::DrawQuadList(uint32_t startVertex, uint32_t quadCount)
{
    mPartFirsts.clear();
    mPartCounts.clear();
    mPartOffsets.clear();
    // For example, 400 quads from vertex 0 give firsts 0, 680, 1360 and counts 1020, 1020, 360. A
    // count of 0 gives no parts, so the multi-draw draws nothing.
    for (uint32_t done = 0; done < quadCount; done += kQuadsPerPart)
    {
        mPartFirsts.push_back(static_cast<GLint>(startVertex + done * 4));
        mPartCounts.push_back(static_cast<GLsizei>(std::min<uint32_t>(kQuadsPerPart, quadCount - done) * 6));
        // Every part reads from the start of the shared indices, and its base vertex moves them
        // onto its own quads.
        mPartOffsets.push_back(nullptr);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mQuadIndices);
    glMultiDrawElementsBaseVertex(GL_TRIANGLES, mPartCounts.data(), GL_UNSIGNED_SHORT, mPartOffsets.data(),
                                  static_cast<GLsizei>(mPartCounts.size()), mPartFirsts.data());
    // The element binding belongs to the vertex array, so the buffer set through DoSetIndexBuffer
    // is put back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    return Checked();
}

VNResultEnum RenderGL::DoDrawIndexedPrimitive(int32_t type, uint32_t indexSize, uint32_t startIndex,
                                              uint32_t primitiveCount, uint32_t minVertex,
                                              uint32_t vertexCount)
{
    // Quad lists have no indexed path and are rejected.
    if (!mVertexBuffer || (indexSize != 2 && indexSize != 4) || type == PT_QUAD_LIST)
        return VN_FAIL;
    GLenum indexType = indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    const GLsizei elements = ElementsFor(type, primitiveCount);
    if (type == PT_TRIANGLE_LIST &&
        SplitTriangleList(static_cast<GLint>(startIndex), elements, mPartFirsts, mPartCounts))
    {
        mPartOffsets.clear();
        for (GLint first : mPartFirsts)
            mPartOffsets.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * indexSize));
        glMultiDrawElements(GL_TRIANGLES, mPartCounts.data(), indexType, mPartOffsets.data(),
                            static_cast<GLsizei>(mPartCounts.size()));
        return Checked();
    }
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize);
    // With vertexCount 0 the range collapses to minVertex alone.
    GLuint last = vertexCount ? minVertex + vertexCount - 1 : minVertex;
    glDrawRangeElements(PrimitiveMode(type), minVertex, last, elements, indexType, offset);
    return Checked();
}

VNResultEnum RenderGL::ReadBackBuffer(std::vector<uint32_t>& argb)
{
    // Reads the window-sized back buffer whatever render target is bound, restoring the previous
    // read framebuffer afterwards. GL_BGRA unsigned bytes lay out each pixel as B, G, R, A, which
    // is a uint32_t ARGB value on a little-endian machine.
    argb.assign(static_cast<size_t>(mWidth) * mHeight, 0);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), GL_BGRA, GL_UNSIGNED_BYTE,
                 argb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The back buffer's row 0 is the bottom one.
    for (uint32_t y = 0; y < mHeight / 2; ++y)
        std::swap_ranges(argb.begin() + static_cast<ptrdiff_t>(y) * mWidth,
                         argb.begin() + static_cast<ptrdiff_t>(y + 1) * mWidth,
                         argb.begin() + static_cast<ptrdiff_t>(mHeight - 1 - y) * mWidth);
    return Checked();
}
} // namespace render
