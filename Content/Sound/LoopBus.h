#pragma once
// A stereo mix bus for music that loops: it is exactly one loop long and every note is added modulo
// that length, so whatever rings past the end (a held chord, a cymbal, the reverb tail) continues at
// the start. Played in a loop, the join is then as smooth as any other moment of the track.

#include "Signal.h"

namespace content::sound
{

class LoopBus
{
public:
    explicit LoopBus(std::size_t length);

    /// Adds a mono note at start (samples, wrapped), pan in [-1 left, 1 right], send = reverb share.
    void Add(const Buffer& note, std::size_t start, float gain, float pan, float send);
    /// Mixes the dry bus with the loop-aware reverb of the send bus into left and right.
    void Finish(float room, float damping, float wet, Buffer& left, Buffer& right) const;
    std::size_t Length() const { return mLeft.size(); }

private:
    Buffer mLeft, mRight, mSendLeft, mSendRight;
};

} // namespace content::sound
