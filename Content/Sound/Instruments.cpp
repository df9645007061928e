/*
 * Renders each note in one pass. The buffer is sized from the note length or the envelope length,
 * then a per-sample loop runs in which oscillators and filters carry state from one sample to the
 * next. Time t is the sample index over the sample rate and feeds the stateless envelopes and
 * sweeps. Moving cutoffs are re-Set only every 16 or 32 samples. Functions that take a Random draw
 * noise or start phases from it.
 */
#include "Instruments.h"

#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"

#include <algorithm>
#include <cmath>

namespace content::sound::instrument
{

Buffer Pluck(double frequency, float length, float brightness, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    const double period = kSampleRate / frequency;
    // The two extra slots keep the read positions delay and delay + 1 behind the write position
    // inside the ring.
    const std::size_t lineLength = static_cast<std::size_t>(period) + 2;
    Buffer line(lineLength, 0.0f);
    // Excitation: filtered noise burst (darker for low brightness).
    Filter excite(static_cast<float>(frequency * (2.0 + 10.0 * brightness)), 0.5f);
    for (std::size_t i = 0; i < lineLength; ++i)
        line[i] = excite.Low(rng.Bipolar());
    // Fractional delay read with linear interpolation keeps the tuning exact.
    const double frac = period - std::floor(period);
    // A period of 100.25 samples gives delay 100 and frac 0.25, so each output is 0.75 of the
    // sample 100 back plus 0.25 of the sample 101 back.
    const std::size_t delay = static_cast<std::size_t>(period);
    // Averaging the last two delayed samples damps the high harmonics. The factor runs from 0.498
    // at brightness 0 to about 0.49975 at brightness 1, so the loop always loses energy and a
    // brighter pluck rings longer.
    const float damping = 0.5f * (0.996f + 0.0035f * std::clamp(brightness, 0.0f, 1.0f));
    std::size_t write = 0;
    float previous = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t r0 = (write + lineLength - delay) % lineLength;
        const std::size_t r1 = (write + lineLength - delay - 1) % lineLength;
        const float delayed = static_cast<float>(line[r0] * (1.0 - frac) + line[r1] * frac);
        const float next = damping * (delayed + previous);
        previous = delayed;
        line[write] = next;
        write = (write + 1) % lineLength;
        out[i] = delayed;
    }
    // A short fade in removes the excitation's first-sample step; the end fades to silence.
    FadeIn(out, 0.002);
    FadeOut(out, std::min(0.08, length * 0.3));
    return out;
}

Buffer Bell(double frequency, float length, float ratio, float index)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    // The amplitude falls over the whole note while the modulation depth falls over only its first
    // half; after that bright.At returns 0 and leaves a pure sine.
    const Envelope amp = Envelope::Hit(0.002f, length);
    const Envelope bright = Envelope::Hit(0.001f, length * 0.5f);
    double carrier = 0.0, modulator = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const double mod = std::sin(2.0 * kPi * modulator) * index * bright.At(t, length * 0.5f);
        out[i] = static_cast<float>(std::sin(2.0 * kPi * carrier + mod)) * amp.At(t, length);
        carrier += frequency / kSampleRate;
        modulator += frequency * ratio / kSampleRate;
    }
    return out;
}

Buffer Pad(double frequency, float gate, float attack, float release, float cutoff, Random& rng)
{
    const Envelope env(attack, 0.6f, 0.8f, release);
    const float length = env.Length(gate);
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    // Random start phases keep the three saws from lining up at the onset.
    Oscillator saws[3] = {Oscillator(Wave::Saw, rng.Uniform()), Oscillator(Wave::Saw, rng.Uniform()),
                          Oscillator(Wave::Saw, rng.Uniform())};
    // The detunes of +0.35% and -0.32% make the saws beat slowly against each other.
    const double detune[3] = {1.0, 1.0035, 0.9968};
    Filter filter(cutoff, 0.7f);
    Oscillator lfo(Wave::Sine, rng.Uniform());
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The LFO advances only once per 32 samples, so it is asked for 32 times its 0.3 Hz rate;
        // it swings the cutoff by ±25%.
        if (i % 32 == 0)
            filter.Set(cutoff * (1.0f + 0.25f * lfo.Next(0.3 * 32)), 0.7f);
        float s = 0.0f;
        for (int k = 0; k < 3; ++k)
            s += saws[k].Next(frequency * detune[k]);
        out[i] = filter.Low(s / 3.0f) * env.At(t, gate);
    }
    return out;
}

Buffer Bass(double frequency, float gate, float cutoff)
{
    const Envelope env(0.004f, 0.25f, 0.7f, 0.06f);
    const std::size_t n = Samples(env.Length(gate));
    Buffer out(n, 0.0f);
    // Starting the saw at phase 0.5 makes its first sample 0.
    Oscillator saw(Wave::Saw, 0.5), sub(Wave::Sine);
    Filter filter(cutoff, 1.2f);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        if (i % 16 == 0)
            filter.Set(cutoff * (1.0f + 3.0f * std::exp(-t / 0.06f)), 1.2f);
        const float s = filter.Low(saw.Next(frequency)) * 0.7f + sub.Next(frequency) * 0.5f;
        out[i] = s * env.At(t, gate);
    }
    return out;
}

Buffer SoftBass(double frequency, float gate)
{
    const Envelope env(0.03f, 0.8f, 0.6f, 0.4f);
    const std::size_t n = Samples(env.Length(gate));
    Buffer out(n, 0.0f);
    Oscillator sine(Wave::Sine), tri(Wave::Triangle);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The triangle sounds an octave up at a low level.
        out[i] = (sine.Next(frequency) * 0.8f + tri.Next(frequency * 2.0) * 0.15f) * env.At(t, gate);
    }
    return out;
}

Buffer Lead(double frequency, float gate, float vibrato)
{
    const Envelope env(0.01f, 0.3f, 0.75f, 0.12f);
    const std::size_t n = Samples(env.Length(gate));
    Buffer out(n, 0.0f);
    Oscillator pulse(Wave::Square, 0.0, 0.3f), saw(Wave::Saw, 0.5);
    Filter filter(3200.0f, 0.9f);
    double lfoPhase = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // Vibrato is absent for the first 0.15 s and reaches full depth at 0.45 s; depth 1 swings
        // the pitch by ±0.6% at 5.5 Hz.
        const float depth = vibrato * std::clamp((t - 0.15f) / 0.3f, 0.0f, 1.0f);
        const double f = frequency * (1.0 + depth * 0.006 * std::sin(2.0 * kPi * lfoPhase));
        lfoPhase += 5.5 / kSampleRate;
        const float s = pulse.Next(f) * 0.6f + saw.Next(f * 1.003) * 0.4f;
        out[i] = filter.Low(s) * env.At(t, gate);
    }
    return out;
}

Buffer Flute(double frequency, float gate, Random& rng)
{
    const Envelope env(0.08f, 0.5f, 0.85f, 0.25f);
    const std::size_t n = Samples(env.Length(gate));
    Buffer out(n, 0.0f);
    Oscillator fundamental(Wave::Sine), second(Wave::Sine), third(Wave::Sine);
    Filter breath(static_cast<float>(frequency * 2.0), 2.0f);
    double lfoPhase = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // Vibrato starts after 0.25 s and grows over 0.4 s to ±0.4% at 4.8 Hz.
        const float depth = std::clamp((t - 0.25f) / 0.4f, 0.0f, 1.0f);
        const double f = frequency * (1.0 + depth * 0.004 * std::sin(2.0 * kPi * lfoPhase));
        lfoPhase += 4.8 / kSampleRate;
        const float tone = fundamental.Next(f) + 0.18f * second.Next(f * 2.0) + 0.06f * third.Next(f * 3.0);
        // The breath noise is band-passed around the second harmonic. Its level is 0.37 at onset
        // and settles toward 0.12 with an 80 ms time constant.
        const float air = breath.Band(rng.Bipolar()) * (0.12f + 0.25f * std::exp(-t / 0.08f));
        out[i] = (tone + air) * env.At(t, gate);
    }
    return out;
}

Buffer Brass(double frequency, float gate, float brightness)
{
    const Envelope env(0.03f, 0.4f, 0.8f, 0.15f);
    const std::size_t n = Samples(env.Length(gate));
    Buffer out(n, 0.0f);
    Oscillator a(Wave::Saw, 0.5), b(Wave::Saw, 0.25);
    Filter filter(800.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        if (i % 16 == 0)
        {
            // swell rises linearly over 80 ms, then relaxes from about 0.93 toward 0.7. With
            // brightness 1 at t = 0.08 s, the cutoff is about 7.1 times the note frequency.
            const float swell = std::min(1.0f, t / 0.08f) * (0.7f + 0.3f * std::exp(-t / 0.3f));
            filter.Set(static_cast<float>(frequency) * (1.5f + 6.0f * brightness * swell), 1.0f);
        }
        const float s = a.Next(frequency) * 0.5f + b.Next(frequency * 1.004) * 0.5f;
        out[i] = filter.Low(s) * env.At(t, gate);
    }
    return out;
}

Buffer Kick(float length, float punch)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Oscillator body(Wave::Sine), beater(Wave::Sine);
    const Envelope env = Envelope::Hit(0.001f, length);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The body glides from 150·punch Hz down to 45 Hz over 90 ms; with punch 1 it is at 82 Hz
        // after 45 ms.
        const float f = Sweep(150.0f * punch, 45.0f, 0.09f, t);
        // The 1400 Hz beater tone is 0.3·punch loud and decays with a 4 ms time constant.
        const float click = std::exp(-t / 0.004f) * 0.3f * punch;
        out[i] = (body.Next(f) + click * beater.Next(1400.0)) * env.At(t, length);
    }
    return out;
}

Buffer Snare(float length, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Oscillator tone(Wave::Triangle);
    Filter hiss(5000.0f, 0.7f);
    const Envelope noiseEnv = Envelope::Hit(0.001f, length);
    // The tonal part never lasts beyond 0.12 s, even in a long snare.
    const Envelope toneEnv = Envelope::Hit(0.001f, std::min(length, 0.12f));
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float noise = hiss.High(rng.Bipolar()) * 0.8f + rng.Bipolar() * 0.2f;
        out[i] = noise * noiseEnv.At(t, length) * 0.7f +
                 tone.Next(Sweep(260.0f, 180.0f, 0.05f, t)) * toneEnv.At(t, std::min(length, 0.12f));
    }
    return out;
}

Buffer HiHat(float length, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Filter high(7500.0f, 0.8f), ring(10500.0f, 3.0f);
    const Envelope env = Envelope::Hit(0.0005f, length);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float noise = rng.Bipolar();
        // A resonant band at 10.5 kHz adds a ring on top of the high-passed noise.
        out[i] = (high.High(noise) + 0.4f * ring.Band(noise)) * env.At(t, length);
    }
    return out;
}

Buffer Tom(double frequency, float length, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Oscillator body(Wave::Sine);
    Filter skin(static_cast<float>(frequency * 3.0), 1.0f);
    const Envelope env = Envelope::Hit(0.001f, length);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The pitch drops from 1.6 times the note to the note itself over 50 ms.
        const float f = Sweep(static_cast<float>(frequency) * 1.6f, static_cast<float>(frequency), 0.05f, t);
        // The slap is noise band-passed at three times the note frequency, fading with a 20 ms
        // time constant.
        const float slap = skin.Band(rng.Bipolar()) * std::exp(-t / 0.02f) * 0.5f;
        out[i] = (body.Next(f) + slap) * env.At(t, length);
    }
    return out;
}

Buffer Crash(float length, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Filter high(4000.0f, 0.6f), body(6500.0f, 1.5f);
    // Unlike Hit, the decay constant here is a quarter of the length; with no release, the last
    // fifth still fades linearly to 0.
    const Envelope env(0.002f, length * 0.25f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float noise = rng.Bipolar();
        out[i] = (high.High(noise) * 0.7f + body.Band(noise) * 0.5f) * env.At(t, length);
    }
    return out;
}

} // namespace content::sound::instrument
