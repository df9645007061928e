/*
 * Turns the context's settings and draw requests into renderer calls. Image draws end in
 * DrawTexturedQuads; lines, rectangles and custom geometry end in ExecuteCustom, reached through
 * the payloads' Execute. Each draw copies its vertices into a block of the renderer's cache for
 * their format. It then transforms the copy and records the block's buffers and the shader in
 * mState. mStateChanged goes to SetState and is cleared only after SetState succeeds. A context
 * over an image opens a renderer frame when none is open, then ends and plays it back on
 * destruction.
 */
#include "Core/Render/Graphics.h"

#include "Core/Base/Log.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shaders/Shader.h"
#include "Core/Render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render
{
VNResultEnum DrawImageParam::Execute(DrawParam& param)
{
    // Forwards the payload and its draw parameter to the context that built it.
    return graphics->ExecuteImage(*this, param);
}

VNResultEnum DrawCustomParam::Execute(DrawParam& param)
{
    return graphics->ExecuteCustom(*this, param);
}

Graphics::Graphics(Render& render)
    : mRender(render), mGeomShader(render.GeomShader()), mTexturedShader(render.TexturedMultShader())
{
    mState.blendMode = BLEND_ALPHA;
}

// Starts as a back-buffer context on the target texture's renderer, then points the state's render
// target at the image.
Graphics::Graphics(Image& target) : Graphics(target.GetTexture()->GetRender())
{
    mTarget = &target;
    mState.renderTarget = target.GetTexture();
    // Drawing into an image outside a frame needs a frame of its own; inside an open frame these
    // draws join that frame.
    if (!mRender.InScene())
    {
        mRender.BeginFrame();
        mOwnsFrame = true;
    }
}

Graphics::~Graphics()
{
    // Only the context that began a frame ends it, so a nested context never closes its caller's
    // frame.
    if (mOwnsFrame)
    {
        mRender.EndFrame();
        mRender.Playback();
    }
}

void Graphics::SetShaderKind(int32_t kind)
{
    // Only kinds 1 and 2 are taken; any other value, including 0, leaves the current shader as it
    // is, and choosing the current kind again does nothing.
    if (kind == mShaderKind || (kind != 1 && kind != 2))
        return;
    mShaderKind = kind;
    mTexturedShader = kind == 1 ? mRender.TexturedMultShader() : mRender.TexturedTintShader();
}

void Graphics::SetShader(ShaderTextured* shader)
{
    if (!shader)
    {
        mShaderKind = 1;
        mTexturedShader = mRender.TexturedMultShader();
        return;
    }
    // Kind 0 marks a caller's shader, which TexelExact and the plain-shader swap in
    // DrawTexturedQuads both leave alone.
    mShaderKind = 0;
    mTexturedShader = shader;
}

void Graphics::SetBlendMode(int32_t mode)
{
    // Only a real change marks the state dirty, sparing a state push.
    if (mState.blendMode != mode)
    {
        mState.blendMode = mode;
        mStateChanged = true;
    }
}

void Graphics::SetColour(float r, float g, float b, float a)
{
    mColour = {r, g, b, a};
}

void Graphics::SetScissor(bool enabled, int32_t x, int32_t y, int32_t width, int32_t height)
{
    mState.scissorEnabled = enabled;
    mState.scissorRect[0] = x;
    mState.scissorRect[1] = y;
    mState.scissorRect[2] = width;
    mState.scissorRect[3] = height;
    // Scissor and depth mark the state dirty even when the values are unchanged.
    mStateChanged = true;
}

void Graphics::SetDepth(bool enabled, bool write)
{
    mState.depthEnabled = enabled;
    mState.depthWrite = write;
    mStateChanged = true;
}

const math::Matrix4* Graphics::GetProjection() const
{
    // A target without a projection of its own falls back to the screen's.
    if (mTarget && mTarget->Projection())
        return mTarget->Projection();
    return &mRender.ScreenProjection();
}

VNResultEnum Graphics::Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil)
{
    // The target is set before clearing, so the clear reaches this context's target rather than
    // whichever target the renderer used last.
    mRender.SetRenderTarget(mState.renderTarget);
    return mRender.Clear(flags, colour, depth, stencil);
}

uint32_t Graphics::TintColour(float tint)
{
    // Clamps to 0..255 and truncates. Tint 0.5 gives 127.5, so t is 127 and the result is 127 *
    // 256 + 128 = 0x7F80: green 127, blue 128.
    float scaled = tint * 255.0f;
    uint32_t t = scaled <= 0.0f ? 0u : scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
    return t * 256 + (255 - t);
}

DrawUntransformedParam<DrawImageParam> Graphics::DrawImage(const Image& image)
{
    DrawImageParam p;
    p.graphics = this;
    p.image = &image;
    // The whole image: a source rectangle at 0,0 with the image's size.
    p.srcWidth = static_cast<float>(image.Width());
    p.srcHeight = static_cast<float>(image.Height());
    return DrawUntransformedParam<DrawImageParam>(p);
}

DrawUntransformedParam<DrawImageParam> Graphics::DrawImage(const Image& image, const RectF& source)
{
    DrawImageParam p;
    p.graphics = this;
    p.image = &image;
    p.srcX = source.x;
    p.srcY = source.y;
    p.srcWidth = source.width;
    p.srcHeight = source.height;
    return DrawUntransformedParam<DrawImageParam>(p);
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImage(const Image& image, const RectF& source,
                                                         const RectF& dest)
{
    math::Transform2D t;
    // Scales by dest over source, then moves to the dest origin. A 32x16 source onto a 64x16 dest
    // at (100,50) doubles x and then translates. A zero source side collapses that axis to 0
    // instead of dividing by zero.
    t.Scale(source.width != 0 ? dest.width / source.width : 0,
            source.height != 0 ? dest.height / source.height : 0);
    t.Translate(dest.x, dest.y);
    return DrawImage(image, source).Transform(t);
}

DrawUntransformedParam<DrawCustomParam> Graphics::DrawCustom(int32_t type, const void* vertices,
                                                             uint32_t formatIndex, uint32_t vertexCount,
                                                             Shader* shader)
{
    return DrawCustomIndexed(type, vertices, formatIndex, nullptr, vertexCount, 0, shader);
}

DrawUntransformedParam<DrawCustomParam>
Graphics::DrawCustomIndexed(int32_t type, const void* vertices, uint32_t formatIndex, const uint32_t* indices,
                            uint32_t vertexCount, uint32_t indexCount, Shader* shader)
{
    DrawCustomParam p;
    p.graphics = this;
    p.type = type;
    p.vertices = vertices;
    p.formatIndex = formatIndex;
    p.vertexCount = vertexCount;
    p.indices = indices;
    // The index count is dropped when there is no index array, so a plain draw is never treated as
    // indexed.
    p.indexCount = indices ? indexCount : 0;
    p.shader = shader;
    return DrawUntransformedParam<DrawCustomParam>(p);
}

VNResultEnum Graphics::DrawLine(float x1, float y1, float x2, float y2)
{
    uint32_t c = math::PackARGB(mColour);
    SVertexGeom v[2] = {{x1, y1, 0, c}, {x2, y2, 0, c}};
    return DrawCustom(PT_LINE_LIST, v, VertexFormatIndex<SVertexGeom>::value, 2, mGeomShader).Execute();
}

VNResultEnum Graphics::FillRect(const RectF& r)
{
    uint32_t c = math::PackARGB(mColour);
    SVertexGeom v[4] = {{r.x, r.y, 0, c},
                        {r.x + r.width, r.y, 0, c},
                        {r.x + r.width, r.y + r.height, 0, c},
                        {r.x, r.y + r.height, 0, c}};
    // Two triangles over the four corners, 0-1-2 and 0-2-3.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    return DrawCustomIndexed(PT_TRIANGLE_LIST, v, VertexFormatIndex<SVertexGeom>::value, indices, 4, 6,
                             mGeomShader)
        .Execute();
}

void Graphics::FinishVertices(void* vertices, const VertexFormat& format, uint32_t count,
                              const DrawParam* param) const
{
    if (param)
        param->TransformVertices(vertices, format, count);
    if (mTransform)
        mTransform->ApplyToVertices(vertices, format.stride, format.position.offset,
                                    format.position.components, count);
    // The shift comes last, so it acts on final positions after both transforms.
    float shift = mRender.PixelCentreShift();
    bool hasZ = format.position.components >= 3;
    auto* bytes = static_cast<uint8_t*>(vertices) + format.position.offset;
    for (uint32_t i = 0; i < count; ++i, bytes += format.stride)
    {
        float p[3];
        // memcpy reads the position at any offset in the stride without an aligned float access;
        // only two floats are copied when the format has no z.
        std::memcpy(p, bytes, (hasZ ? 3 : 2) * sizeof(float));
        // Moves x and y by the renderer's pixel-centre shift; z, when present, is written back as
        // 0.
        p[0] -= shift;
        p[1] -= shift;
        p[2] = 0.0f;
        std::memcpy(bytes, p, (hasZ ? 3 : 2) * sizeof(float));
    }
}

void Graphics::UseBuffers(VertexBufferImpl* vertices, IndexBufferImpl* indices, ShaderImpl* shader)
{
    // The caches may hand out another block; the renderer compares the block only when told to.
    if (mState.vertexBuffer != vertices || mState.indexBuffer != indices || mState.shader != shader)
    {
        // A new block, index buffer or shader marks the state dirty so that SetState applies it.
        mState.vertexBuffer = vertices;
        mState.indexBuffer = indices;
        mState.shader = shader;
        mStateChanged = true;
    }
}

VNResultEnum Graphics::DrawTexturedQuads(const SVertex2D* quads, uint32_t quadCount, Texture* texture,
                                         const DrawParam* param, float offsetX, float offsetY)
{
    // An empty batch succeeds; a missing textured program fails.
    if (quadCount == 0)
        return VN_OK;
    if (!mTexturedShader || !mTexturedShader->Impl())
        return VN_FAIL;
    SVertex2D* v = nullptr;
    BufferRange<VertexBuffer<SVertex2D>> vr;
    VertexCache2D* vc = mRender.GetVertexCache2D();
    if (!vc)
        return VN_FAIL;
    // Reserves 4 vertices per quad in the 2D cache; vr.first is where they start in the block's
    // buffer.
    if (VNResultEnum r = vc->Alloc(quadCount * 4, v, vr); r != VN_OK)
        return r;
    const uint32_t vertexCount = quadCount * 4;
    std::memcpy(v, quads, sizeof(SVertex2D) * vertexCount);
    // The offset is added before any transform, so it moves the quads in their own space.
    if (offsetX != 0 || offsetY != 0)
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            v[i].x += offsetX;
            v[i].y += offsetY;
        }
    FinishVertices(v, VertexFormats()[VertexFormatIndex<SVertex2D>::value], vertexCount, param);
    // Texel exactness is judged on the finished vertices, after transforms and the shift.
    const bool texelExact = texture && TexelExact(v, quadCount, *texture);
    // Texture times opaque white is the texture: the plain program leaves the colour out, which a
    // software rasteriser then no longer interpolates and multiplies at every pixel (small sprites
    // draw about 5% faster).
    ShaderTextured* shader = mTexturedShader;
    if (shader == mRender.TexturedMultShader() &&
        std::all_of(v, v + vertexCount, [](const SVertex2D& c) { return c.diffuse == 0xFFFFFFFFu; }))
        shader = mRender.TexturedPlainShader();
    UseBuffers(vr.buffer->Impl(), nullptr, shader->Impl());
    // If SetState fails, the dirty flag stays set, so the next draw pushes the whole state again.
    if (VNResultEnum r = mRender.SetState(mState, mStateChanged); r != VN_OK)
        return r;
    mStateChanged = false;
    // The texture and projection go to the shader actually chosen, after the state push.
    shader->SetTexture(texture);
    shader->SetProjection(GetProjection());
    // Quads are drawn from the reserved offset, and the texel-exact result goes with the draw to
    // the renderer.
    return mRender.DrawPrimitive(PT_QUAD_LIST, vr.first, quadCount, texelExact);
}

bool Graphics::TexelExact(const SVertex2D* quads, uint32_t quadCount, const Texture& texture) const
{
    // A program of the caller's may sample between texels on purpose; the built-in ones sample once.
    if (mTexturedShader != mRender.TexturedMultShader() && mTexturedShader != mRender.TexturedTintShader())
        return false;
    // Positions must be pixels: the screen's orthographic projection, or a target's own.
    if (mTarget ? mTarget->Projection() == nullptr : !mRender.ScreenProjectionIsPixels())
        return false;
    const float shift = mRender.PixelCentreShift();
    for (uint32_t q = 0; q < quadCount; ++q)
        if (!IsTexelExactQuad(quads + q * 4, shift, texture.Width(), texture.Height()))
            return false;
    return true;
}

bool IsTexelExactQuad(const SVertex2D* quad, float pixelShift, uint32_t textureWidth, uint32_t textureHeight)
{
    if (textureWidth == 0 || textureHeight == 0)
        return false;
    // A tolerance of 1/512 of a pixel or texel absorbs float error.
    constexpr float kEpsilon = 1.0f / 512.0f;
    auto near = [](float a, float b) { return std::fabs(a - b) <= kEpsilon; };
    auto whole = [&near](float a) { return near(a, std::round(a)); };
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    for (int i = 0; i < 4; ++i)
    {
        const SVertex2D& a = quad[i];
        const SVertex2D& b = quad[(i + 1) % 4];
        // Each corner needs w of 1, a whole-pixel position once the shift is undone, and texture
        // coordinates on whole texels; with a shift of 0.5, x 9.5 counts as 10.
        if (a.w != 1.0f || !whole(a.x + pixelShift) || !whole(a.y + pixelShift) || !whole(a.u * tw) ||
            !whole(a.v * th))
            return false;
        const float dx = b.x - a.x, dy = b.y - a.y, du = (b.u - a.u) * tw, dv = (b.v - a.v) * th;
        // Each edge must run along one axis with as many texels as pixels. An edge from x 10 to 42
        // with u 0 to 0.5 on a 64-wide texture has dx 32 and du 32, so it passes; at dx 64 it
        // fails. Only sizes are compared, so mirrored quads pass.
        const bool alongX = near(dy, 0) && near(dv, 0) && !near(dx, 0) && near(std::fabs(du), std::fabs(dx));
        const bool alongY = near(dx, 0) && near(du, 0) && !near(dy, 0) && near(std::fabs(dv), std::fabs(dy));
        if (!alongX && !alongY)
            return false;
    }
    return true;
}

VNResultEnum Graphics::ExecuteImage(const DrawImageParam& p, const DrawParam& param)
{
    const Image& image = *p.image;
    if (!image.GetTexture() || image.Width() == 0 || image.Height() == 0)
        return VN_FAIL;
    // Puts the chosen edge or the centre on the origin; hAlign 2 with srcWidth 40 spans x from -20
    // to 20.
    float ox = p.hAlign == 1 ? -p.srcWidth : p.hAlign == 2 ? -p.srcWidth / 2 : 0.0f;
    float oy = p.vAlign == 1 ? -p.srcHeight : p.vAlign == 2 ? -p.srcHeight / 2 : 0.0f;
    float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
    // The source rectangle in 0..1 over the image: srcX 16 with width 32 on a 64-wide image gives
    // u 0.25 to 0.75.
    float u0 = p.srcX / w, u1 = (p.srcX + p.srcWidth) / w;
    float v0 = p.srcY / h, v1 = (p.srcY + p.srcHeight) / h;
    // Flipping swaps texture coordinates only, so the quad stays where it is.
    if (p.flipX)
        std::swap(u0, u1);
    if (p.flipY)
        std::swap(v0, v1);
    // Into the image's region of its texture (identity for a whole texture).
    auto mapU = [&](float u) { return image.U() + u * image.DU(); };
    auto mapV = [&](float v) { return image.V() + v * image.DV(); };
    uint32_t diffuse = math::PackARGB(mColour);
    uint32_t tint = TintColour(mTint);
    SVertex2D q[4] = {
        {ox, oy, 0, 1, diffuse, tint, mapU(u0), mapV(v0)},
        {ox + p.srcWidth, oy, 0, 1, diffuse, tint, mapU(u1), mapV(v0)},
        {ox + p.srcWidth, oy + p.srcHeight, 0, 1, diffuse, tint, mapU(u1), mapV(v1)},
        {ox, oy + p.srcHeight, 0, 1, diffuse, tint, mapU(u0), mapV(v1)},
    };
    return DrawTexturedQuads(q, 1, image.GetTexture(), &param);
}

VNResultEnum Graphics::ExecuteCustom(const DrawCustomParam& p, const DrawParam& param)
{
    // Rejects a missing shader or vertices, an empty draw and an unknown format before any cache
    // is touched.
    if (!p.shader || !p.shader->Impl() || !p.vertices || p.vertexCount == 0 ||
        p.formatIndex >= VertexFormats().size())
        return VN_FAIL;
    const VertexFormat& format = VertexFormats()[p.formatIndex];
    auto* cache = mRender.VertexCache(p.formatIndex);
    if (!cache)
        return VN_FAIL;
    // Copy into the cache block for the format, then transform the copy (the caller's data stays).
    void* dst = nullptr;
    uint32_t first = 0;
    VertexBufferImpl* vb = nullptr;
    // Only the 2D and geometry formats are copied here; any other format index fails.
    if (p.formatIndex == VertexFormatIndex<SVertex2D>::value)
    {
        SVertex2D* v = nullptr;
        BufferRange<VertexBuffer<SVertex2D>> r;
        if (VNResultEnum e = static_cast<VertexCache2D*>(cache)->Alloc(p.vertexCount, v, r); e != VN_OK)
            return e;
        dst = v;
        first = r.first;
        vb = r.buffer->Impl();
    }
    else if (p.formatIndex == VertexFormatIndex<SVertexGeom>::value)
    {
        SVertexGeom* v = nullptr;
        BufferRange<VertexBuffer<SVertexGeom>> r;
        if (VNResultEnum e = static_cast<VertexCacheGeom*>(cache)->Alloc(p.vertexCount, v, r); e != VN_OK)
            return e;
        dst = v;
        first = r.first;
        vb = r.buffer->Impl();
    }
    else
        return VN_FAIL;
    // Copies stride * count bytes, so the caller's array must be laid out in the format given.
    std::memcpy(dst, p.vertices, static_cast<size_t>(format.stride) * p.vertexCount);
    FinishVertices(dst, format, p.vertexCount, &param);

    // Without indices, the index buffer already in the state is kept.
    IndexBufferImpl* ib = mState.indexBuffer;
    uint32_t firstIndex = 0;
    if (p.indices)
    {
        uint32_t* idx = nullptr;
        BufferRange<IndexBuffer<uint32_t>> ir;
        if (VNResultEnum e = mRender.GetIndexCache32()->Alloc(p.indexCount, idx, ir); e != VN_OK)
            return e;
        for (uint32_t i = 0; i < p.indexCount; ++i)
        {
            // Each index must lie inside the caller's vertices; it is then moved by `first`, so
            // index 2 with the copy at 100 becomes 102.
            if (p.indices[i] >= p.vertexCount)
            {
                VN_LOG(u"Graphics: custom draw index %u is outside its %u vertices\n", p.indices[i],
                       p.vertexCount);
                return VN_FAIL;
            }
            idx[i] = p.indices[i] + first;
        }
        ib = ir.buffer->Impl();
        firstIndex = ir.first;
    }
    UseBuffers(vb, ib, p.shader->Impl());
    if (VNResultEnum r = mRender.SetState(mState, mStateChanged); r != VN_OK)
        return r;
    mStateChanged = false;
    p.shader->SetProjection(GetProjection());
    // Counts from the indices when there are any, else from the vertices. When this gives 0, the
    // call succeeds without drawing, with the state and projection already set.
    uint32_t primitives = PrimitiveCountFor(p.type, p.indices ? p.indexCount : p.vertexCount);
    if (primitives == 0)
        return VN_OK;
    if (p.indices)
        return mRender.DrawIndexedPrimitive(p.type, firstIndex, primitives, first, p.vertexCount);
    return mRender.DrawPrimitive(p.type, first, primitives);
}
} // namespace render
