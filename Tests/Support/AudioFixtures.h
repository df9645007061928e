#pragma once
// Helpers for sound tests: tiny WAV files made on the spot, a log catcher and waits measured in the
// mixer's own time.

#include "Core/Audio/Mixer.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace testaudio
{
// A mono 16-bit PCM WAV of a sine tone.
inline std::vector<uint8_t> MakeWav(float seconds, float amplitude = 0.8f, float frequency = 440.0f,
                                    uint32_t rate = 44100)
{
    const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto put = [&](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&](const char* t)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const double s = std::sin(2.0 * 3.14159265358979 * frequency * i / rate) * amplitude * 32767.0;
        put(static_cast<uint32_t>(static_cast<int32_t>(s)) & 0xFFFF, 2);
    }
    return out;
}

// Polls until `done` holds or the mixer has mixed `seconds` more of audio; the result is whether it
// held. Time here is the mixer's, so a busy machine makes a test slower, never different; the wall
// clock only stops the wait (as a failure) when the mixer has stopped mixing altogether.
template <class Pred> bool WaitFor(Pred done, double seconds = 5.0)
{
    const audio::Mixer& mixer = audio::Mixer::Instance();
    const uint64_t end = mixer.MixedFrames() + static_cast<uint64_t>(seconds * audio::Mixer::kFrequency);
    const auto stalled = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done())
    {
        if (mixer.MixedFrames() >= end)
            return false;
        if (std::chrono::steady_clock::now() > stalled)
        {
            ADD_FAILURE() << "the mixer stopped mixing";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The mixed time, in frames, at which a stream's fade-out ended: noted on the mixer's thread by a
// SlideEnd sync (0 until then).
struct FadeEnd
{
    std::atomic<uint64_t> frames{0};
    static void OnSlideEnd(audio::SyncHandle, audio::StreamHandle, void* user)
    {
        static_cast<FadeEnd*>(user)->frames = audio::Mixer::Peek()->MixedFrames();
    }
};

// A fade asked for between mixed frames `before` and `after` ends `seconds` of mixed audio later, to a
// little more than a device buffer (SDL_mixer fades in whole buffers).
inline void ExpectFadeLasted(uint64_t before, uint64_t after, uint64_t ended, double seconds)
{
    const auto fade = static_cast<uint64_t>(seconds * audio::Mixer::kFrequency);
    const uint64_t slack = 2048; // two device buffers
    EXPECT_GE(ended + slack, before + fade) << "the fade ended early";
    EXPECT_LE(ended, after + fade + slack) << "the fade ended late";
}

using testsupport::CaptureOutput;

inline size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Picks SDL's audio driver for the mixer created next ("dummy" mixes in real time with no sound card).
inline void UseAudioDriver(const char* driver)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
}
} // namespace testaudio
