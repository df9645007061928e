#pragma once
// Ogg Vorbis encoding with libvorbisenc and decoding with libvorbisfile, in memory.
// The encoder has no randomness of its own; with a fixed stream serial number the same samples
// always give the same bytes.

#include "Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content::sound
{

/// Encodes one (mono) or two (stereo, left then right) channels of equal length at kSampleRate.
/// quality is libvorbis' VBR quality (-0.1 .. 1). Throws std::runtime_error when the encoder refuses.
std::string EncodeVorbis(const std::vector<const Buffer*>& channels, float quality, std::uint32_t serial);

/// Decodes a whole file; false when the bytes are not a Vorbis stream.
bool DecodeVorbis(const std::string& bytes, std::vector<Buffer>& channels);

} // namespace content::sound
