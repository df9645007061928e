/*
 * Growth policy for the command stream: with size 1000 and position 990, writing 20 needs 1010 and
 * grows the stream to 1500. A write needing more than 0xFFFFFFFF - 1024 bytes writes nothing.
 */
#include "Core/Render/CommandBuffer.h"

namespace render
{
uint32_t CommandBuffer::Write(const void* buffer, uint32_t length)
{
    uint64_t needed = static_cast<uint64_t>(GetPosition()) + length;
    if (needed > GetSize())
    {
        if (needed > 0xFFFFFFFFull - 1024)
            return 0;
        uint64_t grown = static_cast<uint64_t>(GetSize()) * 3 / 2;
        uint64_t size = grown >= needed ? grown : needed + 1024;
        Resize(static_cast<uint32_t>(size), true);
    }
    return MemoryStream::Write(buffer, length);
}
} // namespace render
