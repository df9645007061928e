#include "TDBeamParticle.h"

#include "TDEffect.h"

#include <algorithm>
#include <cmath>

TDBeamParticle::TDBeamParticle(std::string effect) : mEffect(std::move(effect)) {}

TDBeamParticle::~TDBeamParticle() = default;

void TDBeamParticle::SetEnds(TDVec2 start, TDVec2 end)
{
    mStart = start;
    mEnd = end;
}

void TDBeamParticle::Update(float dt)
{
    mGrow = std::min(1.0f, mGrow + 10.0f * dt);
    TDVec2 d = mEnd - mStart;
    if (!mStopped && !mMissing)
    {
        size_t wanted = static_cast<size_t>(std::ceil(d.Length() / kSpacing));
        // One emitter more or less per step, so a stretching beam does not flicker.
        if (mEmitters.size() > wanted)
        {
            mEmitters.back()->Stop();
            mEmitters.pop_back();
        }
        while (mEmitters.size() < wanted)
        {
            auto effect = TDEffect::Create(mEffect);
            if (!effect)
            {
                mMissing = true;
                break;
            }
            effect->SetLoop(true);
            effect->Start();
            mEmitters.push_back(std::move(effect));
        }
    }
    float h = std::atan2(d.x, d.y) * 180.0f / 3.14159265f + 90.0f;
    mAngle = h >= 90.0f ? h - 90.0f : h + 270.0f;
    Place();
    for (auto& emitter : mEmitters)
        emitter->Update(dt);
    if (mStopped)
        std::erase_if(mEmitters, [](const auto& e) { return !e->IsRunning(); });
}

void TDBeamParticle::Place()
{
    // A piece of the effect lies across its emitter's direction (along +y at direction 0, which
    // points along +x on the screen), so it is turned by the beam's angle from straight down.
    TDVec2 d = mEnd - mStart;
    float pieceAngle = std::atan2(d.y, d.x) * 180.0f / 3.14159265f - 90.0f;
    size_t n = mEmitters.size();
    for (size_t i = 0; i < n; ++i)
    {
        float t = (float(i) + 0.5f) / float(n) * mGrow;
        mEmitters[i]->SetPosition(mStart + (mEnd - mStart) * t, false);
        mEmitters[i]->SetDirection(pieceAngle);
    }
}

void TDBeamParticle::Stop()
{
    mStopped = true;
    for (auto& emitter : mEmitters)
        emitter->Stop();
}

bool TDBeamParticle::IsAlive() const
{
    if (mMissing && mEmitters.empty())
        return false;
    return !mStopped || !mEmitters.empty();
}

void TDBeamParticle::Draw(render::Graphics& graphics)
{
    for (auto& emitter : mEmitters)
        emitter->Draw(graphics);
}
