/*
 * Drives one library emitter as the engine uses it. SetState, Restart and Update move it between
 * stopped, playing and finishing, and call the library's interrupt, interval and stop operations.
 * Draw asks the library for batches of quads in the reused scratch vectors and turns each quad
 * into four vertices tinted by the context's colour. It maps their texture coordinates into the
 * atlas region, draws them in chunks of at most kQuadsPerDraw, and restores the blend mode.
 * Atlases come from the ParticleSystem instance, so Draw shows nothing when none exists.
 */
#include "Core/Render/ParticleEmitter.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/VertexFormat.h"

#include <algorithm>

namespace render
{
namespace
{
// Quads per draw call: keeps each call inside one block of the vertex and 16-bit index caches.
constexpr uint32_t kQuadsPerDraw = 1024;

uint32_t Modulate(uint32_t argb, const math::Colour& c)
{
    // Each channel is scaled to 0..1 and multiplied by the matching channel of the context's
    // colour. A colour alpha of 0.5 halves the particle's alpha.
    const float a = static_cast<float>(argb >> 24 & 0xFF) / 255.0f;
    const float r = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
    const float g = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
    const float b = static_cast<float>(argb & 0xFF) / 255.0f;
    return math::PackARGB({r * c.r, g * c.g, b * c.b, a * c.a});
}
} // namespace

ParticleEmitter::ParticleEmitter(std::unique_ptr<ptc::Emitter> emitter, std::string textureFile,
                                 bool hasAtlas)
    : mEmitter(std::move(emitter)), mTextureFile(std::move(textureFile)), mHasAtlas(hasAtlas)
{
}

std::unique_ptr<ParticleEmitter> ParticleEmitter::Duplicate() const
{
    return std::make_unique<ParticleEmitter>(mEmitter->Duplicate(), mTextureFile, mHasAtlas);
}

void ParticleEmitter::SetState(int32_t state)
{
    // Setting the current state again does nothing, so it never restarts the effect.
    if (state == mState)
        return;
    if (state == STATE_PLAYING || state == STATE_FINISHING)
    {
        if (mEmitter->IsInterrupt())
            mEmitter->SetInterrupt(false);
        // A pending restart is left for Update to perform, so the emitter is not moved to its
        // first interval twice.
        if (!mRestartPending && (mState == STATE_STOPPED || !mEmitter->InInterval()))
            mEmitter->ToInterval1();
        if (state == STATE_FINISHING)
            mEmitter->SetInterrupt(true);
        mState = state;
        return;
    }
    // Stopping a finishing emitter leaves its last particles to the library; it draws nothing now.
    if (mState != STATE_FINISHING)
        mEmitter->Stop();
    mState = STATE_STOPPED;
}

void ParticleEmitter::Restart()
{
    if (mEmitter->IsInterval1())
        mEmitter->ToInterval1();
    else
        mEmitter->Restart();
    mRestartPending = false;
    // Coming from stopped or finishing, the interrupt is also cleared and emission re-enters its
    // first interval.
    if (mState != STATE_PLAYING)
    {
        mEmitter->SetInterrupt(false);
        mEmitter->ToInterval1();
    }
    mState = STATE_PLAYING;
}

void ParticleEmitter::SetPosition(float x, float y, bool moveParticles)
{
    mEmitter->SetPositionMode(moveParticles);
    mEmitter->SetPosition(x, y);
}

void ParticleEmitter::SetLoopMode(int32_t mode)
{
    // Values other than 1 and 2 become 0.
    mEmitter->SetLoopMode(mode == 1 || mode == 2 ? mode : 0);
}

void ParticleEmitter::Update(float seconds)
{
    if (mState != STATE_PLAYING && mState != STATE_FINISHING)
        return;
    // A pending restart runs before this frame's advance.
    if (mRestartPending)
        Restart();
    // In interpolation mode the real elapsed time is converted to milliseconds. Otherwise the
    // library's fixed step is used and `seconds` is ignored.
    const float ms = mEmitter->IsInterpolationMode() ? seconds * 1000.0f : ptc::Emitter::GetUpdateTime();
    // A false result means the effect has ended, and the emitter becomes stopped.
    if (!mEmitter->Update(ms))
    {
        if (mState != STATE_FINISHING)
            mEmitter->Stop();
        mState = STATE_STOPPED;
    }
}

VNResultEnum ParticleEmitter::Draw(Graphics& graphics, const DrawParam& param, uint32_t* drawn)
{
    // Zeroed first, so every early return reports 0.
    if (drawn)
        *drawn = 0;
    if (mState == STATE_STOPPED || !mEmitter->InInterval())
        return VN_OK;
    ParticleSystem* system = ParticleSystem::Peek();
    if (!system)
        return VN_OK;
    // Cleared each frame. The vectors keep their capacity, which avoids reallocating.
    mBatches.clear();
    mQuads.clear();
    mEmitter->CollectQuads(mBatches, mQuads);

    const int32_t savedBlend = graphics.GetBlendMode();
    const math::Colour colour = graphics.GetColour();
    std::vector<SVertex2D> vertices;
    VNResultEnum result = VN_OK;
    uint32_t count = 0;
    for (const ptc::RenderBatch& batch : mBatches)
    {
        // An atlas that failed to load leaves an empty entry: its batches are skipped.
        const Image* atlas = system->GetAtlas(batch.atlas);
        if (!atlas || !atlas->GetTexture())
            continue;
        // Set for each batch, because batches in one emitter can differ in blend mode.
        graphics.SetBlendMode(batch.additive ? BLEND_ADDITIVE : BLEND_ALPHA);
        vertices.resize(static_cast<size_t>(batch.count) * 4);
        for (uint32_t i = 0; i < batch.count; ++i)
        {
            const ptc::ParticleQuad& q = mQuads[batch.first + i];
            const uint32_t argb = Modulate(q.argb, colour);
            for (int c = 0; c < 4; ++c)
            {
                SVertex2D& v = vertices[i * 4 + static_cast<uint32_t>(c)];
                v.x = q.x[c];
                v.y = q.y[c];
                v.z = 0.0f;
                v.w = 1.0f;
                v.diffuse = argb;
                v.specular = 0xFFFFFFFFu;
                // The atlas image may itself be a region of a larger texture.
                v.u = atlas->U() + q.u[c] * atlas->DU();
                v.v = atlas->V() + q.v[c] * atlas->DV();
            }
        }
        // A batch of 2500 quads is drawn as 1024, 1024 and 452.
        for (uint32_t first = 0; first < batch.count && result == VN_OK; first += kQuadsPerDraw)
        {
            const uint32_t n = std::min(kQuadsPerDraw, batch.count - first);
            result = graphics.DrawTexturedQuads(vertices.data() + first * 4, n, atlas->GetTexture(), &param);
        }
        // On failure the remaining batches are skipped. The count covers only the batches before
        // the one that failed, and the blend mode is still restored below.
        if (result != VN_OK)
            break;
        count += batch.count;
    }
    graphics.SetBlendMode(savedBlend);
    if (drawn)
        *drawn = count;
    return result;
}
} // namespace render
