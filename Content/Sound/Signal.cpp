/*
 * Provides the whole-buffer operations used to assemble and finish effects: mixing at an offset,
 * scaling, peak and gated loudness, decibel conversion, fades, tail trimming and limiting.
 * Normalise ties them together by scaling to a gated RMS and then passing the result through
 * Limit, so loudness matching cannot leave peaks above the ceiling. No function keeps state
 * between calls.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace content::sound
{

// dst only ever grows; an offset past its end leaves a gap of zeros before src.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain)
{
    if (dst.size() < offset + src.size())
        dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void Scale(Buffer& buffer, float gain)
{
    for (float& s : buffer)
        s *= gain;
}

// An empty range gives 0.
float Peak(const float* data, std::size_t count)
{
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(data[i]));
    return peak;
}

float Peak(const Buffer& buffer)
{
    return Peak(buffer.data(), buffer.size());
}

float GatedRms(const float* data, std::size_t count)
{
    // 441 samples per block at 44100 Hz; a short last block is averaged over its own length.
    const std::size_t block = kSampleRate / 100;
    std::vector<double> energies;
    for (std::size_t start = 0; start < count; start += block)
    {
        const std::size_t end = std::min(count, start + block);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i)
            sum += static_cast<double>(data[i]) * data[i];
        energies.push_back(sum / static_cast<double>(end - start));
    }
    if (energies.empty())
        return 0.0f;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    // Energies are mean squares, so a power factor of 1e-3 is 30 dB.
    const double gate = loudest * 1e-3; // 30 dB below the loudest block
    double sum = 0.0;
    std::size_t counted = 0;
    // The e > 0 test drops silent blocks, so an all-zero buffer yields 0.
    for (double e : energies)
        if (e >= gate && e > 0.0)
        {
            sum += e;
            ++counted;
        }
    return counted ? static_cast<float>(std::sqrt(sum / static_cast<double>(counted))) : 0.0f;
}

float GatedRms(const Buffer& buffer)
{
    return GatedRms(buffer.data(), buffer.size());
}

float ToDb(float amplitude)
{
    // The 1e-9 floor makes silence -180 dB instead of minus infinity.
    return 20.0f * std::log10(std::max(amplitude, 1e-9f));
}

float FromDb(float decibels)
{
    return std::pow(10.0f, decibels / 20.0f);
}

void Normalise(Buffer& buffer, float targetDb, float ceiling)
{
    const float rms = GatedRms(buffer);
    // A silent buffer is left untouched rather than divided by zero.
    if (rms <= 0.0f)
        return;
    // Example: -20 dB is 0.1, so a gated RMS of 0.05 gets a gain of 2.
    Scale(buffer, FromDb(targetDb) / rms);
    Limit(buffer, ceiling);
}

void Limit(Buffer& buffer, float ceiling)
{
    const std::size_t n = buffer.size();
    if (n == 0 || Peak(buffer) <= ceiling)
        return;
    // 2 ms is 88 samples at 44100 Hz.
    const std::size_t ahead = Samples(0.002);
    // The gain each sample needs on its own, then the minimum over the look-ahead window (a sliding
    // minimum kept in a monotonic queue), so the gain has already fallen when the peak arrives.
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float a = std::fabs(buffer[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0f;
    }
    std::vector<float> windowMin(n);
    std::deque<std::size_t> queue;
    // The loop runs ahead samples past the end so the last outputs are still produced; each index
    // enters and leaves the queue at most once.
    for (std::size_t i = 0; i < n + ahead; ++i)
    {
        if (i < n)
        {
            while (!queue.empty() && need[queue.back()] >= need[i])
                queue.pop_back();
            queue.push_back(i);
        }
        if (i >= ahead)
        {
            const std::size_t out = i - ahead;
            // Indices below out - ahead are dropped, so windowMin[out] is the least need from out
            // - ahead to out + ahead, covering samples after each peak as well as before it.
            while (!queue.empty() && queue.front() + ahead < out)
                queue.pop_front();
            windowMin[out] = queue.empty() ? 1.0f : need[queue.front()];
        }
    }
    // Attack: a linear ramp over the look-ahead toward each lower target; release: exponential.
    const float release = std::exp(-1.0f / static_cast<float>(Samples(0.06)));
    float gain = 1.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float target = windowMin[i];
        // Attack drops by (1 - target) / ahead per sample, so target 0.5 is reached from 1 within
        // 88 samples; release approaches the target by the factor exp(-1/2646) per sample.
        if (target < gain)
            gain = std::max(target, gain - (1.0f - target) / static_cast<float>(ahead));
        else
            gain = target + (gain - target) * release;
        // The clamp only catches rounding: the gain alone already holds the peak.
        buffer[i] = std::clamp(buffer[i] * std::min(gain, need[i]), -ceiling, ceiling);
    }
}

void FadeIn(Buffer& buffer, double seconds)
{
    // Ramps from 0 up to (n - 1) / n; a buffer shorter than the fade is ramped over its whole
    // length.
    const std::size_t n = std::min(buffer.size(), Samples(seconds));
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void FadeOut(Buffer& buffer, double seconds)
{
    const std::size_t n = std::min(buffer.size(), Samples(seconds));
    const std::size_t start = buffer.size() - n;
    // Factors run from (n - 1) / n down to exactly 0 on the last sample.
    for (std::size_t i = 0; i < n; ++i)
        buffer[start + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
}

void TrimTail(Buffer& buffer, float floorDb)
{
    // -60 dB is 0.001 of the peak; an all-zero buffer gives a limit of 0, so nothing is cut.
    const float limit = Peak(buffer) * FromDb(floorDb);
    std::size_t end = buffer.size();
    while (end > 0 && std::fabs(buffer[end - 1]) < limit)
        --end;
    // Keeps 10 ms (441 samples) past the last sample at or above the limit, never more than the
    // old size, then fades out over that margin.
    buffer.resize(std::min(buffer.size(), end + Samples(0.01)));
    FadeOut(buffer, 0.01);
}

} // namespace content::sound
