/*
 * Records rendering as a stream of commands in a command buffer and later plays the stream back
 * through the device-level Do* methods. State set through SetState and SetRenderTarget only
 * updates mRequested; FlushState writes just the fields that differ from mApplied, which mirrors
 * what the stream has recorded, and it runs only when a draw finds that state dirty. Consecutive
 * draws that continue each other are merged into one pending draw, which FlushPending writes
 * before any state change, clear or frame end. Playback appends an end marker, replays the stream
 * and rewinds it. After a failure it resets the recorded state, so the next flush writes
 * everything.
 */
#include "Core/Render/Render.h"

#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/Image.h"
#include "Core/Render/ResourceTexture.h"
#include "Core/Render/Shaders/Shader.h"
#include "Core/Render/Texture.h"

#include <algorithm>

namespace render
{
namespace
{
// Removes the first match by moving the last element into its slot, so order is not kept; an
// absent item leaves the list unchanged.
template <class T> void EraseOne(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
    {
        *it = list.back();
        list.pop_back();
    }
}
} // namespace

Render::Render() = default;

Render::~Render()
{
    ReleaseCommon();
}

void Render::ReleaseCommon()
{
    mVertexCaches.clear();
    mIndexCache32.reset();
    // Each of the four shaders is unloaded only when it exists and is loaded; a null one is
    // skipped, and all four owners are reset afterwards.
    for (Shader* s : {static_cast<Shader*>(mGeomShader.get()), static_cast<Shader*>(mMultShader.get()),
                      static_cast<Shader*>(mPlainShader.get()), static_cast<Shader*>(mTintShader.get())})
        if (s && s->IsLoaded())
            s->UnLoad();
    mGeomShader.reset();
    mMultShader.reset();
    mPlainShader.reset();
    mTintShader.reset();
}

// A device object that goes away must not stay in the state blocks, where a later flush would
// compare against (or notify) a dead object.
void Render::UnregisterBuffer(Buffer* b)
{
    EraseOne(mBuffers, b);
    // Both the requested and the applied block are cleared, and the dirty flag makes the next
    // flush compare against null instead of the dead buffer.
    for (RenderState* s : {&mRequested, &mApplied})
    {
        if (s->vertexBuffer == b)
            s->vertexBuffer = nullptr;
        if (s->indexBuffer == b)
            s->indexBuffer = nullptr;
    }
    mStateDirty = true;
}

void Render::UnregisterTexture(Texture* t)
{
    EraseOne(mTextures, t);
    if (mRequested.renderTarget == t)
        mRequested.renderTarget = nullptr;
    // Example: T is requested and applied, then T goes away. Both become null and so compare
    // equal. Without clearing the known flag, no back-buffer command would be recorded and the
    // device would keep drawing into the dead texture.
    if (mApplied.renderTarget == t)
    {
        mApplied.renderTarget = nullptr;
        mRecordedTargetKnown = false;
    }
    mStateDirty = true;
    // A new texture may get the address of the one gone, and sampler variables compare addresses.
    for (ShaderImpl* s : mShaders)
        s->MarkAllChanged();
}

void Render::UnregisterShader(ShaderImpl* s)
{
    EraseOne(mShaders, s);
    if (mRequested.shader == s)
        mRequested.shader = nullptr;
    if (mApplied.shader == s)
        mApplied.shader = nullptr;
    mStateDirty = true;
}

void Render::BuildOrthoProjection(uint32_t width, uint32_t height, math::Matrix4& out) const
{
    // A zero width or height is treated as 1 so the scale factors stay finite; the result scales
    // by 2/w and -2/h, then translates by (-1, 1).
    float w = width ? static_cast<float>(width) : 1.0f;
    float h = height ? static_cast<float>(height) : 1.0f;
    out = math::Matrix4::Scaling(2.0f / w, -2.0f / h, 1.0f) * math::Matrix4::Translation(-1.0f, 1.0f, 0.0f);
}

void Render::SetProjectionFrom(const RenderInitParam& param)
{
    mProjectionIsPixels = param.orthoProjection;
    if (param.orthoProjection)
        BuildOrthoProjection(param.width, param.height, mProjection);
    else
        mProjection = param.projection;
}

VNResultEnum Render::InitCommon(const RenderInitParam& param)
{
    // All four implementations are created before any member is touched, so an early failure
    // leaves the existing shaders in place.
    std::unique_ptr<ShaderImpl> geom, mult, plain, tint;
    if (VNResultEnum r = CreateGeomShaderImpl(geom); r != VN_OK)
        return r;
    if (VNResultEnum r = CreateTexturedMultShaderImpl(mult); r != VN_OK)
        return r;
    if (VNResultEnum r = CreateTexturedPlainShaderImpl(plain); r != VN_OK)
        return r;
    if (VNResultEnum r = CreateTexturedTintShaderImpl(tint); r != VN_OK)
        return r;
    mGeomShader = std::make_unique<Shader>(*this);
    mMultShader = std::make_unique<ShaderTextured>(*this);
    mPlainShader = std::make_unique<ShaderTextured>(*this);
    mTintShader = std::make_unique<ShaderTextured>(*this);
    mGeomShader->Adopt(std::move(geom));
    mMultShader->Adopt(std::move(mult));
    mPlainShader->Adopt(std::move(plain));
    mTintShader->Adopt(std::move(tint));
    // A shader without one of its variables still draws; it just sets nothing through it.
    mGeomShader->InitVariables();
    mMultShader->InitVariables();
    mPlainShader->InitVariables();
    mTintShader->InitVariables();

    // Caches are indexed by format index, so each format's index must be below the number of
    // formats. Formats with no sizes or no creator keep a null slot, which VertexCache reports as
    // null.
    const auto& formats = VertexFormats();
    mVertexCaches.clear();
    mVertexCaches.resize(formats.size());
    for (const VertexFormat& f : formats)
    {
        if (f.cacheSize == 0 && f.overflowSize == 0)
            continue;
        const BufferDoubleCacheCreator* creator = VertexCacheCreator(f.index);
        if (!creator)
            continue;
        BufferDoubleCacheBase* cache = nullptr;
        // A failing creator returns at once: caches created so far stay, and the index cache is
        // not built.
        if (int32_t r = creator->Create(*this, f.cacheSize, f.overflowSize, cache); r != VN_OK)
            return static_cast<VNResultEnum>(r);
        mVertexCaches[f.index].reset(cache);
    }
    // The index cache is stored only after Init succeeds, so a failed Init leaves mIndexCache32
    // unchanged.
    auto c32 = std::make_unique<IndexCache32>(*this, 61440, 10240);
    if (VNResultEnum r = c32->Init(); r != VN_OK)
        return r;
    mIndexCache32 = std::move(c32);

    SetProjectionFrom(param);
    // The device has just been set up in the state a fresh block describes.
    mApplied = RenderState();
    mRequested = RenderState();
    // The device matches a fresh block, so nothing has to be written in full. Texel-exactness is
    // still unknown, which makes the first pending draw record it.
    mAppliedUnknown = false;
    mRecordedTargetKnown = true;
    mRecordedTexelExactKnown = false;
    mCurrentBlock = nullptr;
    mStateDirty = false;
    return VN_OK;
}

void Render::ResetRecordedState()
{
    // Forgets everything the stream has set. mAppliedUnknown makes the next FlushState write every
    // field, and the target and texel flags force re-recording. Clearing mCurrentBlock stops
    // SetState from skipping a block it saw before. The pending draw is dropped without being
    // written, and every shader rewrites all its variables.
    mApplied = RenderState();
    mAppliedUnknown = true;
    mRecordedTargetKnown = false;
    mRecordedTexelExactKnown = false;
    mCurrentBlock = nullptr;
    mStateDirty = true;
    mPending = PendingDraw();
    for (ShaderImpl* s : mShaders)
        s->MarkAllChanged();
}

BufferDoubleCacheBase* Render::VertexCache(uint32_t formatIndex) const
{
    return formatIndex < mVertexCaches.size() ? mVertexCaches[formatIndex].get() : nullptr;
}

VertexCache2D* Render::GetVertexCache2D() const
{
    // The static_cast relies on the cache at this format's index having been created with this
    // type.
    return static_cast<VertexCache2D*>(VertexCache(VertexFormatIndex<SVertex2D>::value));
}

VertexCacheGeom* Render::GetVertexCacheGeom() const
{
    return static_cast<VertexCacheGeom*>(VertexCache(VertexFormatIndex<SVertexGeom>::value));
}

IndexCache32* Render::GetIndexCache32() const
{
    return static_cast<IndexCache32*>(mIndexCache32.get());
}

void Render::SetRenderTarget(Texture* texture)
{
    // Only a real change marks the state dirty, so setting the same target again costs nothing.
    if (mRequested.renderTarget != texture)
    {
        mRequested.renderTarget = texture;
        mStateDirty = true;
    }
}

VNResultEnum Render::Fail()
{
    VN_LOG(u"Render: the command buffer cannot grow\n");
    return VN_FAIL;
}

bool Render::CheckReady()
{
    if (IsReady())
        return true;
    // When the device is not ready, the frame's recording is thrown away rather than played.
    DropRecording();
    return false;
}

void Render::DropRecording()
{
    // Rewinding makes the next writes overwrite the stream. mApplied is left as it is.
    mCommands.Seek(0, base::SEEK_FROM_START);
    mPending = PendingDraw();
}

VNResultEnum Render::BeginFrame()
{
    mInScene = true;
    if (!mCommands.WriteU32(CMD_BEGIN_SCENE))
        return Fail();
    // Every cache is begun even after one fails; only the first failure is returned.
    VNResultEnum result = VN_OK;
    auto begin = [&result](BufferDoubleCacheBase* c)
    {
        if (c)
            if (VNResultEnum r = c->Begin(); r != VN_OK && result == VN_OK)
                result = r;
    };
    for (auto& c : mVertexCaches)
        begin(c.get());
    begin(mIndexCache32.get());
    return result;
}

VNResultEnum Render::EndFrame()
{
    mInScene = false;
    VNResultEnum result = VN_OK;
    auto end = [&result](BufferDoubleCacheBase* c)
    {
        if (c)
            if (VNResultEnum r = c->End(); r != VN_OK && result == VN_OK)
                result = r;
    };
    for (auto& c : mVertexCaches)
        end(c.get());
    end(mIndexCache32.get());
    // Caches are ended before the last pending draw is flushed. A flush or write failure returns
    // at once and replaces any cache result.
    if (VNResultEnum r = FlushPending(); r != VN_OK)
        return r;
    if (!mCommands.WriteU32(CMD_END_SCENE))
        return Fail();
    return result;
}

VNResultEnum Render::Present()
{
    return mCommands.WriteU32(CMD_PRESENT) ? VN_OK : Fail();
}

VNResultEnum Render::RecordRenderTarget(Texture* target)
{
    // A null target records the back-buffer command, which carries no pointer; either way mApplied
    // now describes the recorded target.
    bool ok = target ? mCommands.WriteU32(CMD_SET_RENDER_TARGET) && mCommands.WritePointer(target)
                     : mCommands.WriteU32(CMD_SET_BACK_BUFFER);
    if (!ok)
        return Fail();
    mApplied.renderTarget = target;
    mRecordedTargetKnown = true;
    return VN_OK;
}

VNResultEnum Render::Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil)
{
    // Flushing first keeps earlier draws ahead of the clear in the stream.
    if (VNResultEnum r = FlushPending(); r != VN_OK)
        return r;
    if (!mRecordedTargetKnown || mRequested.renderTarget != mApplied.renderTarget)
    {
        if (VNResultEnum r = RecordRenderTarget(mRequested.renderTarget); r != VN_OK)
            return r;
        mStateDirty = true;
    }
    // Layout is flags, four colour floats, depth, then stencil; Playback reads them in this same
    // order.
    bool ok = mCommands.WriteU32(CMD_CLEAR) && mCommands.WriteU32(flags);
    for (int i = 0; i < 4 && ok; ++i)
        ok = mCommands.WriteFloat(colour[i]);
    ok = ok && mCommands.WriteFloat(depth) && mCommands.WriteU32(stencil);
    return ok ? VN_OK : Fail();
}

VNResultEnum Render::SetState(const RenderState& s, bool force)
{
    // Passing the same block as last time is skipped unless forced, so a caller who edits a block
    // in place must pass force.
    if (&s == mCurrentBlock && !force)
        return VN_OK;
    mCurrentBlock = &s;
    RenderState& r = mRequested;
    // A field is copied and marks the state dirty only when its value differs.
    auto take = [this](auto& field, const auto& value)
    {
        if (field != value)
        {
            field = value;
            mStateDirty = true;
        }
    };
    take(r.renderTarget, s.renderTarget);
    take(r.shader, s.shader);
    take(r.vertexBuffer, s.vertexBuffer);
    take(r.indexBuffer, s.indexBuffer);
    take(r.blendMode, s.blendMode);
    take(r.scissorEnabled, s.scissorEnabled);
    // The rectangle and the depth-write flag are taken only when their feature is enabled;
    // otherwise the old values stay in mRequested.
    if (s.scissorEnabled)
        for (int i = 0; i < 4; ++i)
            take(r.scissorRect[i], s.scissorRect[i]);
    take(r.depthEnabled, s.depthEnabled);
    if (s.depthEnabled)
        take(r.depthWrite, s.depthWrite);
    return VN_OK;
}

bool Render::IsDirty() const
{
    // Changed shader variables also count as dirty, because they must reach the stream before the
    // next draw.
    return mStateDirty || (mRequested.shader && mRequested.shader->VariablesChanged());
}

VNResultEnum Render::FlushState()
{
    CommandBuffer& c = mCommands;
    RenderState& want = mRequested;
    RenderState& have = mApplied;
    // After a reset, every field is written whether or not it differs.
    const bool all = mAppliedUnknown;
    if (mStateDirty || all)
    {
        if (!mRecordedTargetKnown || want.renderTarget != have.renderTarget)
            if (VNResultEnum r = RecordRenderTarget(want.renderTarget); r != VN_OK)
                return r;
        if (all || want.shader != have.shader)
        {
            if (!c.WriteU32(CMD_SET_SHADER) || !c.WritePointer(want.shader))
                return Fail();
            // The old shader is told it is unbound only when it really changes; under a forced
            // rewrite it may equal the new one.
            if (have.shader && have.shader != want.shader)
                have.shader->OnUnbind();
            if (want.shader)
                want.shader->OnBind();
            have.shader = want.shader;
        }
        if (all || want.vertexBuffer != have.vertexBuffer)
        {
            // The vertex format is written only when it may differ: everything forced, no previous
            // buffer, or a different format index. A null buffer writes no format.
            if (want.vertexBuffer && (all || !have.vertexBuffer ||
                                      have.vertexBuffer->FormatIndex() != want.vertexBuffer->FormatIndex()))
                if (!c.WriteU32(CMD_SET_VERTEX_FORMAT) || !c.WriteU32(want.vertexBuffer->FormatIndex()))
                    return Fail();
            if (!c.WriteU32(CMD_SET_VERTEX_BUFFER) || !c.WritePointer(want.vertexBuffer))
                return Fail();
            have.vertexBuffer = want.vertexBuffer;
        }
        if (all || want.indexBuffer != have.indexBuffer)
        {
            if (!c.WriteU32(CMD_SET_INDEX_BUFFER) || !c.WritePointer(want.indexBuffer))
                return Fail();
            have.indexBuffer = want.indexBuffer;
        }
        if (all || want.blendMode != have.blendMode)
        {
            if (!c.WriteU32(CMD_SET_BLEND_MODE) || !c.WriteI32(want.blendMode))
                return Fail();
            have.blendMode = want.blendMode;
        }
        if (all || want.scissorEnabled != have.scissorEnabled)
        {
            if (!c.WriteU32(CMD_ENABLE_SCISSOR) || !c.WriteU8(want.scissorEnabled ? 1 : 0))
                return Fail();
            have.scissorEnabled = want.scissorEnabled;
        }
        if (want.scissorEnabled &&
            (all || !std::equal(want.scissorRect, want.scissorRect + 4, have.scissorRect)))
        {
            if (!c.WriteU32(CMD_SET_SCISSOR_RECT))
                return Fail();
            for (int i = 0; i < 4; ++i)
                if (!c.WriteI32(want.scissorRect[i]))
                    return Fail();
            std::copy(want.scissorRect, want.scissorRect + 4, have.scissorRect);
        }
        // The depth command carries the write byte only when depth is enabled, matching the
        // conditional read in Playback.
        if (all || want.depthEnabled != have.depthEnabled ||
            (want.depthEnabled && want.depthWrite != have.depthWrite))
        {
            if (!c.WriteU32(CMD_SET_DEPTH) || !c.WriteU8(want.depthEnabled ? 1 : 0))
                return Fail();
            if (want.depthEnabled && !c.WriteU8(want.depthWrite ? 1 : 0))
                return Fail();
            have.depthEnabled = want.depthEnabled;
            if (want.depthEnabled)
                have.depthWrite = want.depthWrite;
        }
        // The flags are cleared only after every write succeeded. After a failure the next flush
        // runs again, though fields already written are already in mApplied.
        mStateDirty = false;
        mAppliedUnknown = false;
    }
    // Variables are written even when no other state changed.
    if (want.shader && want.shader->VariablesChanged())
    {
        if (!c.WriteU32(CMD_SHADER_VARIABLES) || !c.WritePointer(want.shader) ||
            !want.shader->WriteChangedVariables(c))
            return Fail();
    }
    return VN_OK;
}

VNResultEnum Render::FlushPending()
{
    PendingDraw p = mPending;
    // Pending is cleared before writing, so a failed write cannot leave the same draw to be
    // written twice.
    mPending = PendingDraw();
    if (p.type == PT_NONE || p.count == 0)
        return VN_OK;
    CommandBuffer& c = mCommands;
    // The texel-exact flag is recorded only when it changes or is still unknown.
    if (!mRecordedTexelExactKnown || p.texelExact != mRecordedTexelExact)
    {
        if (!c.WriteU32(CMD_SET_TEXEL_EXACT) || !c.WriteU8(p.texelExact ? 1 : 0))
            return Fail();
        mRecordedTexelExact = p.texelExact;
        mRecordedTexelExactKnown = true;
    }
    bool ok;
    if (p.indexed)
        ok = c.WriteU32(CMD_DRAW_INDEXED_PRIMITIVE) && c.WriteI32(p.type) && c.WriteU32(p.indexSize) &&
             c.WriteU32(p.start) && c.WriteU32(p.count) && c.WriteU32(p.minVertex) &&
             c.WriteU32(p.vertexCount);
    else
        ok = c.WriteU32(CMD_DRAW_PRIMITIVE) && c.WriteI32(p.type) && c.WriteU32(p.start) &&
             c.WriteU32(p.count);
    return ok ? VN_OK : Fail();
}

VNResultEnum Render::DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount,
                                   bool texelExact)
{
    bool dirty = IsDirty();
    uint32_t per = VerticesPerPrimitive(type);
    PendingDraw& p = mPending;
    // Merges into the pending draw when it is non-indexed, of the same type and contiguous, and
    // state is clean. Example: a triangle list (3 vertices each) pending at 0 with 4 primitives
    // merges a draw starting at 12. Types with 0 vertices per primitive never merge.
    if (!p.indexed && p.type == type && p.count != 0 && per != 0 && startVertex == p.start + per * p.count &&
        !dirty)
    {
        p.count += primitiveCount;
        // One non-exact draw makes the whole merged run non-exact.
        p.texelExact = p.texelExact && texelExact;
        return VN_OK;
    }
    // The old draw is written before the new state, otherwise it would play back with the new
    // state.
    if (VNResultEnum r = FlushPending(); r != VN_OK)
        return r;
    if (dirty)
        if (VNResultEnum r = FlushState(); r != VN_OK)
            return r;
    p = PendingDraw();
    p.type = type;
    p.start = startVertex;
    p.count = primitiveCount;
    p.texelExact = texelExact;
    return VN_OK;
}

VNResultEnum Render::DrawIndexedPrimitive(int32_t type, uint32_t startIndex, uint32_t primitiveCount,
                                          uint32_t minVertex, uint32_t vertexCount, bool texelExact)
{
    // An index buffer must be requested before an indexed draw, since its element size is recorded
    // with the draw.
    if (!mRequested.indexBuffer)
    {
        VN_LOG(u"Render: indexed draw without an index buffer\n");
        return VN_FAIL;
    }
    if (type == PT_QUAD_LIST)
    {
        VN_LOG(u"Render: a quad list brings its own indices; it cannot be drawn indexed\n");
        return VN_FAIL;
    }
    bool dirty = IsDirty();
    uint32_t per = VerticesPerPrimitive(type);
    PendingDraw& p = mPending;
    if (p.indexed && p.type == type && p.count != 0 && per != 0 && startIndex == p.start + per * p.count &&
        !dirty)
    {
        p.count += primitiveCount;
        p.texelExact = p.texelExact && texelExact;
        // The vertex range becomes the union. Example: pending 0 with 4 vertices and new 6 with 4
        // gives lo 0, hi 10, 10 vertices, including the gap.
        uint32_t lo = std::min(p.minVertex, minVertex);
        uint32_t hi = std::max(p.minVertex + p.vertexCount, minVertex + vertexCount);
        p.minVertex = lo;
        p.vertexCount = hi - lo;
        return VN_OK;
    }
    if (VNResultEnum r = FlushPending(); r != VN_OK)
        return r;
    if (dirty)
        if (VNResultEnum r = FlushState(); r != VN_OK)
            return r;
    p = PendingDraw();
    p.type = type;
    p.indexed = true;
    p.indexSize = mRequested.indexBuffer->ElementSize();
    p.start = startIndex;
    p.count = primitiveCount;
    p.minVertex = minVertex;
    p.vertexCount = vertexCount;
    p.texelExact = texelExact;
    return VN_OK;
}

VNResultEnum Render::Playback()
{
    CommandBuffer& c = mCommands;
    mDrawCallsPlayed = 0;
    mTexelExactCallsPlayed = 0;
    // If the end marker cannot be written, the frame is dropped and the state is reset, because
    // mApplied already describes commands that will never play.
    if (!c.WriteU32(CMD_END_OF_STREAM))
    {
        DropRecording();
        ResetRecordedState();
        return Fail();
    }
    c.Seek(0, base::SEEK_FROM_START);
    VNResultEnum result = VN_OK;
    bool running = true;
    while (running && result == VN_OK)
    {
        uint32_t code = 0;
        // Running out of data before an end marker fails the playback.
        if (!c.ReadU32(code))
        {
            result = VN_FAIL;
            break;
        }
        switch (code)
        {
        case CMD_CLEAR:
        {
            uint32_t flags = 0, stencil = 0;
            float colour[4] = {0, 0, 0, 0};
            float depth = 0;
            bool ok = c.ReadU32(flags);
            for (int i = 0; i < 4 && ok; ++i)
                ok = c.ReadFloat(colour[i]);
            ok = ok && c.ReadFloat(depth) && c.ReadU32(stencil);
            result = ok ? DoClear(flags, colour, depth, stencil) : VN_FAIL;
            break;
        }
        case CMD_BEGIN_SCENE:
            result = DoBeginScene();
            break;
        case CMD_END_SCENE:
            result = DoEndScene();
            break;
        case CMD_PRESENT:
            result = DoPresent();
            break;
        case CMD_SET_RENDER_TARGET:
        {
            Texture* t = nullptr;
            result = c.ReadPointer(t) ? DoSetRenderTarget(t) : VN_FAIL;
            break;
        }
        case CMD_SET_BACK_BUFFER:
            result = DoSetRenderTarget(nullptr);
            break;
        case CMD_SET_SHADER:
        {
            ShaderImpl* s = nullptr;
            result = c.ReadPointer(s) ? DoSetShader(s) : VN_FAIL;
            break;
        }
        case CMD_SHADER_VARIABLES:
        {
            ShaderImpl* s = nullptr;
            // The pointer must be non-null; the shader reads its own variable payload from the
            // stream.
            result = c.ReadPointer(s) && s ? s->ApplyVariables(c) : VN_FAIL;
            break;
        }
        case CMD_SET_VERTEX_FORMAT:
        {
            uint32_t f = 0;
            result = c.ReadU32(f) ? DoSetVertexFormat(f) : VN_FAIL;
            break;
        }
        case CMD_SET_VERTEX_BUFFER:
        {
            VertexBufferImpl* b = nullptr;
            result = c.ReadPointer(b) ? DoSetVertexBuffer(b) : VN_FAIL;
            break;
        }
        case CMD_SET_INDEX_BUFFER:
        {
            IndexBufferImpl* b = nullptr;
            result = c.ReadPointer(b) ? DoSetIndexBuffer(b) : VN_FAIL;
            break;
        }
        case CMD_SET_BLEND_MODE:
        {
            int32_t m = 0;
            result = c.ReadI32(m) ? DoSetBlendMode(m) : VN_FAIL;
            break;
        }
        case CMD_ENABLE_SCISSOR:
        {
            uint8_t f = 0;
            result = c.ReadU8(f) ? DoEnableScissor(f != 0) : VN_FAIL;
            break;
        }
        case CMD_SET_SCISSOR_RECT:
        {
            int32_t v[4];
            bool ok = true;
            for (int i = 0; i < 4 && ok; ++i)
                ok = c.ReadI32(v[i]);
            result = ok ? DoSetScissorRect(v[0], v[1], v[2], v[3]) : VN_FAIL;
            break;
        }
        case CMD_SET_DEPTH:
        {
            uint8_t enabled = 0, write = 0;
            bool ok = c.ReadU8(enabled) && (!enabled || c.ReadU8(write));
            result = ok ? DoSetDepth(enabled != 0, enabled != 0 && write != 0) : VN_FAIL;
            break;
        }
        case CMD_DRAW_PRIMITIVE:
        {
            int32_t type = 0;
            uint32_t start = 0, count = 0;
            bool ok = c.ReadI32(type) && c.ReadU32(start) && c.ReadU32(count);
            result = ok ? DoDrawPrimitive(type, start, count) : VN_FAIL;
            // Draws are counted even when the device call failed. The texel-exact count uses the
            // most recently played flag.
            ++mDrawCallsPlayed;
            mTexelExactCallsPlayed += mPlayedTexelExact ? 1 : 0;
            break;
        }
        case CMD_DRAW_INDEXED_PRIMITIVE:
        {
            int32_t type = 0;
            uint32_t size = 0, start = 0, count = 0, minVertex = 0, vertexCount = 0;
            bool ok = c.ReadI32(type) && c.ReadU32(size) && c.ReadU32(start) && c.ReadU32(count) &&
                      c.ReadU32(minVertex) && c.ReadU32(vertexCount);
            result = ok ? DoDrawIndexedPrimitive(type, size, start, count, minVertex, vertexCount) : VN_FAIL;
            ++mDrawCallsPlayed;
            mTexelExactCallsPlayed += mPlayedTexelExact ? 1 : 0;
            break;
        }
        case CMD_SET_TEXEL_EXACT:
        {
            uint8_t exact = 0;
            result = c.ReadU8(exact) ? DoSetTexelExact(exact != 0) : VN_FAIL;
            // A failed read leaves exact at 0, so the played flag becomes false.
            mPlayedTexelExact = exact != 0;
            break;
        }
        case CMD_END_OF_STREAM:
            running = false;
            break;
        default:
            break; // unknown codes are skipped
        }
    }
    // Rewinding lets the next frame record over this one.
    c.Seek(0, base::SEEK_FROM_START);
    if (result != VN_OK)
    {
        // The device stopped somewhere inside the frame: what it has set is not known any more.
        mPending = PendingDraw();
        ResetRecordedState();
    }
    return result;
}

VNResultEnum Render::CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<Image>& out,
                                        bool withProjection)
{
    // The output is reset first, so any failure leaves it null.
    out.reset();
    std::unique_ptr<Texture> texture;
    if (VNResultEnum r = CreateTexture(texture); r != VN_OK)
        return r;
    if (VNResultEnum r = texture->CreateRenderTarget(width, height); r != VN_OK)
        return r;
    auto image = std::make_unique<Image>();
    image->mTexture = texture.get();
    image->mWidth = texture->Width();
    image->mHeight = texture->Height();
    // The image owns the new texture, and mTexture points to the same object.
    image->mOwnedTexture = std::move(texture);
    if (withProjection)
    {
        image->mProjection = std::make_unique<math::Matrix4>();
        // The projection uses the requested size, while mWidth and mHeight take the size the
        // texture reports.
        BuildOrthoProjection(width, height, *image->mProjection);
    }
    out = std::move(image);
    return VN_OK;
}
} // namespace render

namespace render
{
VNResultEnum Render::CreateImage(WStringView name, file::ImageContainer* folder, std::unique_ptr<Image>& out,
                                 base::ImageInfo* info)
{
    out.reset();
    // The folder's path prefixes the name to form the resource key, so the same name in two
    // folders gives two resources.
    WString key = folder ? folder->GetPath() + WString(name) : WString(name);
    SharedPtr<resource::ResourceTexture> res =
        resource::ResourceManager::Instance().GetResource<resource::ResourceTexture>(key);
    if (!res)
        return VN_FAIL;
    // Render and source are set before Load, so a resource not yet loaded loads from this folder.
    res->SetRender(this);
    if (folder)
        res->SetSource(folder, name);
    if (!res->IsLoaded())
        if (VNResultEnum r = res->Load(); r != VN_OK)
            return r;
    Texture* texture = res->GetTexture();
    if (!texture || texture->Width() == 0 || texture->Height() == 0)
        return VN_FAIL;
    auto image = std::make_unique<Image>();
    image->mTexture = texture;
    // A negative width or height from the resource becomes 0.
    image->mWidth = static_cast<uint32_t>(std::max(res->width, 0));
    image->mHeight = static_cast<uint32_t>(std::max(res->height, 0));
    image->mU = res->u;
    image->mV = res->v;
    image->mDU = res->du;
    image->mDV = res->dv;
    image->mInAtlas = res->inAtlas;
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // Texel origin rounded to nearest: u 0.126 on a 256-wide texture gives 32.256 + 0.5, which
    // truncates to 32.
    image->mTexelX = static_cast<int32_t>(res->u * tw + 0.5f);
    image->mTexelY = static_cast<int32_t>(res->v * th + 0.5f);
    // Image size over the texel span of its region: width 64, texture 256, du 0.5 gives 64 / 128 =
    // 0.5. A zero span gives 1.
    image->mScaleX = res->du != 0 ? static_cast<float>(image->mWidth) / (tw * res->du) : 1.0f;
    image->mScaleY = res->dv != 0 ? static_cast<float>(image->mHeight) / (th * res->dv) : 1.0f;
    if (info)
        *info = static_cast<const base::ImageInfo&>(*res);
    // The image holds the resource, which keeps the texture it points to alive.
    image->mResource = std::move(res);
    out = std::move(image);
    return VN_OK;
}
} // namespace render
