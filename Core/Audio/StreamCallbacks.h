#pragma once
// How a music stream reads its file: the caller's own reader behind four callbacks, so music can
// come from loose files and from the pack archive alike. The callbacks run on the mixer's thread
// while the stream plays; nothing else may use the reader meanwhile.

#include <cstdint>

namespace audio
{
struct StreamCallbacks
{
    void (*close)(void* user);                                   // the stream is done with the reader
    uint64_t (*length)(void* user);                              // total length in bytes
    uint32_t (*read)(void* buffer, uint32_t length, void* user); // bytes read (0 at the end)
    bool (*seek)(uint64_t offset, void* user);                   // to `offset` from the start
};
} // namespace audio
