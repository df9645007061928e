#pragma once
// render::ParticleEmitter: one emitter of the particle library as the engine drives it: a play state
// (stopped, playing, finishing), timed updates and drawing through a Graphics context.

#include "Core/Base/Types.h"
#include "Core/Render/Particles/Emitter.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Graphics;
class DrawParam;

class ParticleEmitter : base::NoCopy
{
public:
    enum State : int32_t
    {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_FINISHING = 2, // no more emission; ends (state 0) when the last particle dies
    };

    ParticleEmitter(std::unique_ptr<ptc::Emitter> emitter, std::string textureFile, bool hasAtlas);

    // An independent instance (own particles, own generator) in state 0.
    std::unique_ptr<ParticleEmitter> Duplicate() const;

    void SetState(int32_t state);
    int32_t GetState() const { return mState; }
    // From the beginning of the effect, playing.
    void Restart();
    // The next Update restarts the effect first.
    void SetRestartPending(bool pending) { mRestartPending = pending; }
    bool IsRestartPending() const { return mRestartPending; }

    // moveParticles: live particles move along with the emitter.
    void SetPosition(float x, float y, bool moveParticles);
    float GetX() const { return mEmitter->GetX(); }
    float GetY() const { return mEmitter->GetY(); }
    void SetDirection(float degrees) { mEmitter->SetDirection(degrees); }
    // 1 always loop, 2 play once, anything else as the effect file says (0).
    void SetLoopMode(int32_t mode);
    int32_t GetLoopMode() const { return mEmitter->GetLoopMode(); }

    // Advances a playing or finishing emitter; at its end the state becomes 0.
    void Update(float seconds);

    // Draws the live particles (nothing in state 0), each batch with its atlas and blend mode,
    // coloured by the context's colour, through `param`'s transform. `drawn` receives the count.
    VNResultEnum Draw(Graphics& graphics, const DrawParam& param, uint32_t* drawn);

    const std::string& GetTextureFile() const { return mTextureFile; }
    bool HasAtlas() const { return mHasAtlas; }
    ptc::Emitter& GetEmitter() { return *mEmitter; }
    const ptc::Emitter& GetEmitter() const { return *mEmitter; }

private:
    std::unique_ptr<ptc::Emitter> mEmitter;
    std::string mTextureFile;
    bool mHasAtlas = false;
    bool mRestartPending = false;
    int32_t mState = STATE_STOPPED;

    // Scratch space reused from frame to frame.
    std::vector<ptc::RenderBatch> mBatches;
    std::vector<ptc::ParticleQuad> mQuads;
};
} // namespace render
