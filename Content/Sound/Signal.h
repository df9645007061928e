#pragma once
// Mono sample buffers at the pipeline's one sample rate and the level tools that act on whole buffers.

#include <cmath>
#include <cstddef>
#include <vector>

namespace content::sound
{

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline std::size_t Samples(double seconds)
{
    return static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}
/// Adds src * gain into dst starting at offset, growing dst as needed.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset = 0, float gain = 1.0f);
void Scale(Buffer& buffer, float gain);
float Peak(const Buffer& buffer);
float Peak(const float* data, std::size_t count);
/// Loudness of the audible part: RMS over 10 ms blocks, counting only blocks within 30 dB of the
/// loudest block, so short effects with long quiet tails compare fairly with dense ones.
float GatedRms(const float* data, std::size_t count);
float GatedRms(const Buffer& buffer);
float ToDb(float amplitude);
float FromDb(float decibels);
/// Brings the gated loudness to targetDb and then holds every peak at or below ceiling with a
/// look-ahead limiter (gain only ever falls smoothly, so no clipping and no clicks).
void Normalise(Buffer& buffer, float targetDb, float ceiling);
/// Look-ahead peak limiter: 2 ms look-ahead, 60 ms release.
void Limit(Buffer& buffer, float ceiling);
void FadeIn(Buffer& buffer, double seconds);
void FadeOut(Buffer& buffer, double seconds);
/// Cuts the tail once it stays below floorDb relative to the peak, with a short fade at the new end.
void TrimTail(Buffer& buffer, float floorDb = -60.0f);

inline double MidiToHz(double midi)
{
    // 440 Hz at note 69, equal temperament.
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

} // namespace content::sound
