/*
 * Synthesises each sound-effect layer as a mono Buffer, either sample by sample from oscillators,
 * filtered noise and envelopes, or by placing shorter layers at sample offsets with MixInto.
 * Whoosh, Thump, Knock and Rumble fill a buffer of Samples(length); Explosion, Crackle, Shimmer,
 * Coins, Wings, Impact, Collapse, Bubbles and Creak are built from those and from
 * instrument::Bell. Every random choice draws from the caller's Random, so the same generator
 * state reproduces the same sound. Crackle, Shimmer, Wings, Bubbles and Creak resize their result
 * back to the requested length, because a late grain can extend the buffer past it.
 */
#include "SfxBlocks.h"

#include "Envelope.h"
#include "Filter.h"
#include "Instruments.h"
#include "Oscillator.h"

#include <algorithm>
#include <cmath>

namespace content::sound::blocks
{
namespace
{
// Centre frequencies in Hz of the first three formants of one vowel.
struct Formants
{
    float f[3];
};

// Any character without a case, 'a' included, gets the default formants, so every char is
// accepted.
Formants VowelFormants(char vowel)
{
    switch (vowel)
    {
    case 'e':
        return {{400.0f, 1700.0f, 2600.0f}};
    case 'i':
        return {{300.0f, 2200.0f, 3000.0f}};
    case 'o':
        return {{450.0f, 800.0f, 2600.0f}};
    case 'u':
        return {{330.0f, 700.0f, 2400.0f}};
    default:
        return {{750.0f, 1200.0f, 2700.0f}};
    }
}

float Hump(float t, float length, float peakAt)
{
    // Rises to 1 at peakAt * length, then falls to 0 at length.
    const float p = std::max(peakAt * length, 1e-4f);
    if (t < p)
        return t / p;
    return std::max(0.0f, (length - t) / (length - p));
}
} // namespace

// Filter centres and the jitter value change only every 32 samples, about 1378 times a second,
// while pitch, source, tremolo and envelope are computed for every sample.
Buffer Voice(const VoiceShape& shape, Random& rng)
{
    const std::size_t n = Samples(shape.length);
    Buffer out(n, 0.0f);
    Oscillator saw(Wave::Saw, 0.5), pulse(Wave::Square, 0.0, 0.2f);
    const Formants from = VowelFormants(shape.vowelFrom), to = VowelFormants(shape.vowelTo);
    Filter formant[3];
    // Higher formants are quieter and wider; each width in Hz becomes the filter's second argument
    // as f / width.
    const float gains[3] = {1.0f, 0.7f, 0.35f};
    const float widths[3] = {90.0f, 120.0f, 170.0f};
    const Envelope env(0.025f, 0.2f, 0.85f, shape.length * 0.35f);
    // The gate plus the envelope's last argument (0.35 of the length) add up to exactly
    // shape.length.
    const float gate = shape.length * 0.65f;
    double growlPhase = 0.0, vibPhase = 0.0;
    float jitter = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float u = t / shape.length;
        if (i % 32 == 0)
        {
            for (int k = 0; k < 3; ++k)
            {
                // Centres move linearly with u from the start vowel to the end vowel, then all
                // scale together: halfway from 'a' to 'o' the first formant is 600 Hz before
                // formantScale.
                const float f = (from.f[k] + (to.f[k] - from.f[k]) * u) * shape.formantScale;
                // For the first formant of 'a' this is 750 / 90, about 8.3.
                formant[k].Set(f, f / widths[k]);
            }
            // Smoothed random walk: each update keeps 80% of the old value, so jitter drifts
            // rather than jumps and, starting at 0, stays within the range Bipolar returns.
            jitter = jitter * 0.8f + rng.Bipolar() * 0.2f;
        }
        // The first quarter of the length glides from pitchStart to pitchPeak; the rest glides
        // from pitchPeak to pitchEnd with time restarted at the quarter mark.
        float pitch = u < 0.25f ? Sweep(shape.pitchStart, shape.pitchPeak, shape.length * 0.25f, t)
                                : Sweep(shape.pitchPeak, shape.pitchEnd, shape.length * 0.75f,
                                        t - shape.length * 0.25f);
        // Vibrato and growl jitter are offsets in semitones: vibrato 0.5 at the sine's crest
        // multiplies the pitch by 2^(0.5/12), about 1.029.
        pitch *= std::exp2((shape.vibrato * static_cast<float>(std::sin(2.0 * kPi * vibPhase)) +
                            shape.growl * jitter * 0.6f) /
                           12.0f);
        // Vibrato runs at a fixed 6 Hz.
        vibPhase += 6.0 / kSampleRate;
        // rasp crossfades tone to noise with extra noise weight: rasp 0.2 leaves the tone at 0.8
        // and adds noise at 0.3.
        const float source = (saw.Next(pitch) * 0.7f + pulse.Next(pitch) * 0.3f) * (1.0f - shape.rasp) +
                             rng.Bipolar() * shape.rasp * 1.5f;
        float voiced = 0.0f;
        for (int k = 0; k < 3; ++k)
            voiced += formant[k].Band(source) * gains[k];
        // Tremolo gain swings between 1 and 1 - growl, so growl 0.8 dips to 0.2 and growl 0 leaves
        // the signal untouched.
        const float rough =
            1.0f - shape.growl * 0.5f * (1.0f + static_cast<float>(std::sin(2.0 * kPi * growlPhase)));
        // Tremolo rate is 28 Hz, moved by up to 10 Hz with jitter.
        growlPhase += (28.0 + 10.0 * jitter) / kSampleRate;
        out[i] = voiced * rough * env.At(t, gate);
    }
    return out;
}

// The band is retuned every 16 samples; the Hump envelope peaks at 35% of the length and reaches
// zero at the end.
Buffer Whoosh(float length, float f0, float f1, float q, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Filter band(f0, q);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        if (i % 16 == 0)
            band.Set(Sweep(f0, f1, length, t), q);
        out[i] = band.Band(rng.Bipolar()) * Hump(t, length, 0.35f);
    }
    return out;
}

// dropTime sets the duration of the pitch glide and length the envelope, independently of each
// other.
Buffer Thump(float length, float f0, float f1, float dropTime)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Oscillator body(Wave::Sine);
    const Envelope env = Envelope::Hit(0.002f, length);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        out[i] = body.Next(Sweep(f0, f1, dropTime, t)) * env.At(t, length);
    }
    return out;
}

Buffer Knock(float centre, float q, float length, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Filter band(centre, q);
    const Envelope env = Envelope::Hit(0.0005f, length);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        out[i] = band.Band(rng.Bipolar()) * env.At(t, length);
    }
    return out;
}

// The cutoff glide spans only 70% of the length and is retuned every 16 samples.
Buffer Rumble(float length, float f0, float f1, float attack, Random& rng)
{
    const std::size_t n = Samples(length);
    Buffer out(n, 0.0f);
    Filter low(f0, 0.8f);
    const Envelope env(attack, length * 0.25f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        if (i % 16 == 0)
            low.Set(Sweep(f0, f1, length * 0.7f, t), 0.8f);
        out[i] = low.Low(rng.Bipolar()) * env.At(t, length);
    }
    return out;
}

Buffer Explosion(float size, Random& rng)
{
    // size 1 gives 0.95 s overall: a 0.665 s thump from 150 Hz to 40 Hz with a 0.12 s drop under a
    // 0.95 s rumble; smaller sizes raise both thump pitches through the 40/size and 8/size terms.
    const float length = 0.45f + 0.5f * size;
    Buffer out = Thump(length * 0.7f, 110.0f + 40.0f / size, 32.0f + 8.0f / size, 0.12f * size);
    Scale(out, 0.9f);
    // The rumble is longer than the thump, so MixInto grows out to the rumble's length.
    MixInto(out, Rumble(length, 3500.0f, 180.0f, 0.003f, rng), 0, 1.5f);
    MixInto(out, Knock(1800.0f, 0.7f, 0.05f, rng), 0, 0.7f);
    // Debris starts 40 ms (1764 samples) after the blast.
    MixInto(out, Crackle(length * 0.8f, 28.0f, 1800.0f, rng), Samples(0.04), 0.5f);
    return out;
}

Buffer Crackle(float length, float density, float centre, Random& rng)
{
    Buffer out(Samples(length), 0.0f);
    // At least one grain even when length * density rounds down to zero; 0.8 s at 28 per second
    // gives 22.
    const int count = std::max(1, static_cast<int>(length * density));
    for (int k = 0; k < count; ++k)
    {
        const float at = rng.Range(0.0f, length * 0.9f);
        // Later grains are quieter, down to 0.1 at the latest possible start of 90% of the length.
        const float fade = 1.0f - at / length;
        Buffer grain = Knock(centre * rng.Range(0.6f, 1.7f), 2.5f, rng.Range(0.004f, 0.02f), rng);
        MixInto(out, grain, Samples(at), rng.Range(0.4f, 1.0f) * fade * 2.0f);
    }
    // Grains near the end may run past length; cutting back before the 10 ms fade puts the fade on
    // the true end.
    out.resize(Samples(length), 0.0f);
    FadeOut(out, 0.01);
    return out;
}

Buffer Shimmer(float length, int count, float lowHz, float highHz, float ratio, Random& rng)
{
    Buffer out(Samples(length), 0.0f);
    for (int k = 0; k < count; ++k)
    {
        // Onsets stay in the first 60% of the span, and each ring time is capped by the time left
        // after its onset.
        const float at = rng.Range(0.0f, length * 0.6f);
        const float ring = std::min(length - at, rng.Range(0.15f, 0.4f));
        // Frequencies spread evenly in octaves rather than in Hz: with Uniform at 0.5, 2500 to
        // 5000 gives about 3536 Hz.
        const float f = lowHz * std::pow(highHz / lowHz, static_cast<float>(rng.Uniform()));
        MixInto(out, instrument::Bell(f, ring, ratio, 1.5f), Samples(at), rng.Range(0.3f, 0.7f));
    }
    out.resize(Samples(length), 0.0f);
    return out;
}

Buffer Coins(int count, Random& rng)
{
    // out grows with each MixInto; count 0 returns an empty buffer, and nothing trims the last
    // coin's ring.
    Buffer out;
    float at = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        const float f = rng.Range(2300.0f, 3400.0f);
        Buffer coin = instrument::Bell(f, 0.28f, 1.41f, 2.2f);
        // Each coin is two bells, the second at 1.5 times f and 0.4 gain.
        MixInto(coin, instrument::Bell(f * 1.5f, 0.2f, 2.76f, 1.0f), 0, 0.4f);
        MixInto(out, coin, Samples(at), rng.Range(0.6f, 1.0f));
        // Coins follow each other 35 to 80 ms apart.
        at += rng.Range(0.035f, 0.08f);
    }
    return out;
}

Buffer Wings(float length, float rate, float size, Random& rng)
{
    Buffer out(Samples(length), 0.0f);
    // A beat starts every 1/rate seconds while more than 50 ms remain: length 1 at rate 4 gives
    // beats at 0, 0.25, 0.5 and 0.75 s.
    for (float at = 0.0f; at < length - 0.05f; at += 1.0f / rate)
    {
        // A larger size lengthens each beat and lowers its band: size 2 gives 0.18 s gliding from
        // 250 Hz to 90 Hz.
        Buffer beat = Whoosh(0.09f * size, 500.0f / size, 180.0f / size, 0.8f, rng);
        MixInto(out, beat, Samples(at), 1.0f);
    }
    out.resize(Samples(length), 0.0f);
    return out;
}

Buffer Impact(Material material, float size, Random& rng)
{
    Buffer out;
    // Flesh, Scale and Chitin divide their frequencies by size; Stone, Metal and Spirit ignore
    // size.
    switch (material)
    {
    case Material::Flesh:
        out = Thump(0.12f, 190.0f / size, 80.0f / size, 0.05f);
        MixInto(out, Knock(700.0f / size, 1.2f, 0.07f, rng), 0, 0.8f);
        break;
    case Material::Scale:
        out = Thump(0.15f, 150.0f / size, 60.0f / size, 0.06f);
        MixInto(out, Knock(1100.0f / size, 1.5f, 0.09f, rng), 0, 1.0f);
        break;
    case Material::Stone:
        out = Thump(0.12f, 140.0f, 60.0f, 0.04f);
        Scale(out, 0.6f);
        MixInto(out, Crackle(0.16f, 120.0f, 1600.0f, rng), 0, 1.2f);
        MixInto(out, Knock(900.0f, 3.0f, 0.05f, rng), 0, 0.8f);
        break;
    case Material::Chitin:
        out = Knock(3200.0f / size, 4.0f, 0.03f, rng);
        // The second, lower click lands 12 ms after the first.
        MixInto(out, Knock(1800.0f / size, 4.0f, 0.04f, rng), Samples(0.012), 0.8f);
        MixInto(out, Crackle(0.1f, 90.0f, 2500.0f / size, rng), 0, 0.6f);
        break;
    case Material::Metal:
        out = instrument::Bell(420.0f, 0.3f, 1.414f, 3.0f);
        MixInto(out, instrument::Bell(1130.0f, 0.2f, 2.76f, 2.0f), 0, 0.5f);
        MixInto(out, Knock(3000.0f, 1.5f, 0.02f, rng), 0, 0.8f);
        break;
    case Material::Spirit:
        out = Whoosh(0.22f, 2400.0f, 700.0f, 2.0f, rng);
        MixInto(out, Shimmer(0.3f, 3, 2500.0f, 5000.0f, 3.5f, rng), 0, 0.25f);
        break;
    }
    return out;
}

Buffer Collapse(Material material, float size, Random& rng)
{
    // Flesh, Scale and any value without a case reach the generic body drop after the switch.
    switch (material)
    {
    case Material::Stone:
    {
        Buffer out = Crackle(0.9f * size, 70.0f, 1100.0f, rng);
        MixInto(out, Rumble(0.8f * size, 500.0f, 90.0f, 0.01f, rng), 0, 0.8f);
        return out;
    }
    case Material::Chitin:
    {
        Buffer out = Crackle(0.35f, 80.0f, 2200.0f, rng);
        MixInto(out, Rumble(0.3f, 900.0f, 200.0f, 0.005f, rng), 0, 0.5f); // squelch
        return out;
    }
    case Material::Metal:
    {
        Buffer out;
        // Four clangs roughly 90 ms apart, each delayed by up to 40 ms more, with gains 0.8, 0.65,
        // 0.5 and 0.35, then a thump at 350 ms; size is not used in this case.
        for (int k = 0; k < 4; ++k)
            MixInto(out, Impact(Material::Metal, 1.0f, rng), Samples(0.09f * k + rng.Range(0.0f, 0.04f)),
                    0.8f - 0.15f * k);
        MixInto(out, Thump(0.25f, 120.0f, 55.0f, 0.08f), Samples(0.35), 0.8f);
        return out;
    }
    case Material::Spirit:
        return Shimmer(0.8f, 8, 1500.0f, 4500.0f, 3.5f, rng);
    case Material::Flesh:
    case Material::Scale:
        break;
    }
    // size stretches and lowers the body: size 2 gives 0.5 s from 55 Hz to 22.5 Hz.
    Buffer out = Thump(0.25f * size, 110.0f / size, 45.0f / size, 0.08f);
    MixInto(out, Rumble(0.25f * size, 700.0f, 150.0f, 0.004f, rng), 0, 0.5f);
    return out;
}

Buffer Bubbles(float length, int count, float lowHz, float highHz, Random& rng)
{
    Buffer out(Samples(length), 0.0f);
    for (int k = 0; k < count; ++k)
    {
        // Bubbles start within the first 85% of the length and each lasts 30 to 70 ms.
        const float at = rng.Range(0.0f, length * 0.85f);
        const float f = rng.Range(lowHz, highHz);
        const float life = rng.Range(0.03f, 0.07f);
        Buffer bubble(Samples(life), 0.0f);
        // A new oscillator per bubble, so no phase carries over from the previous bubble.
        Oscillator sine(Wave::Sine);
        const Envelope env = Envelope::Hit(0.002f, life);
        for (std::size_t i = 0; i < bubble.size(); ++i)
        {
            const float t = static_cast<float>(i) / kSampleRate;
            // Each bubble's pitch sweeps upward from f toward 2.2 f over its life.
            bubble[i] = sine.Next(Sweep(f, f * 2.2f, life, t)) * env.At(t, life);
        }
        MixInto(out, bubble, Samples(at), rng.Range(0.4f, 1.0f));
    }
    out.resize(Samples(length), 0.0f);
    return out;
}

Buffer Creak(float length, float centre, Random& rng)
{
    Buffer out(Samples(length), 0.0f);
    float at = 0.0f;
    // The click rate random-walks by up to 6 per second at each click, clamped to 15..70, so gaps
    // are uneven but stay between about 14 and 67 ms.
    float rate = rng.Range(25.0f, 45.0f);
    // Clicks stop 20 ms before the end; the resize afterwards cuts any knock that runs over.
    while (at < length - 0.02f)
    {
        // Clicks swell to full strength at 40% of the length and fade toward the end.
        const float strength = Hump(at, length, 0.4f);
        MixInto(out, Knock(centre * rng.Range(0.9f, 1.1f), 6.0f, 0.012f, rng), Samples(at), strength);
        rate = std::clamp(rate + rng.Range(-6.0f, 6.0f), 15.0f, 70.0f);
        at += 1.0f / rate;
    }
    out.resize(Samples(length), 0.0f);
    return out;
}

} // namespace content::sound::blocks
