#pragma once
// Attack-decay-sustain-release envelope evaluated at any time of a note, plus pitch sweeps.
// The release always ends exactly at zero so that no note ends in a click.

namespace content::sound
{

class Envelope
{
public:
    /// Times in seconds; decay is the time constant toward sustain; release is the full fade time.
    Envelope(float attack, float decay, float sustain, float release)
        : mAttack(attack), mDecay(decay), mSustain(sustain), mRelease(release)
    {
    }

    /// Level at time t of a note held for gate seconds.
    float At(float t, float gate) const;
    /// Time after which the level stays 0.
    float Length(float gate) const { return gate + mRelease; }

    /// A percussive shape: a short attack and an exponential fall that reaches 0 at length.
    static Envelope Hit(float attack, float length) { return Envelope(attack, length * 0.22f, 0.0f, 0.0f); }

private:
    float Held(float t) const;

    float mAttack;
    float mDecay;
    float mSustain;
    float mRelease;
};

/// Exponential glide from f0 to f1 over duration seconds, then holds f1.
float Sweep(float f0, float f1, float duration, float t);

} // namespace content::sound
