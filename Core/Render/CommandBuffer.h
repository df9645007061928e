#pragma once
// The frame's recorded commands: a memory stream that only grows and is rewound after playback,
// so every frame overwrites the previous one without reallocating.

#include "Core/Base/Stream.h"

#include <cstdint>

namespace render
{
enum CommandCode : uint32_t
{
    CMD_CLEAR = 0,
    CMD_BEGIN_SCENE = 1,
    CMD_END_SCENE = 2,
    CMD_PRESENT = 3,
    CMD_SET_RENDER_TARGET = 4,
    CMD_SET_BACK_BUFFER = 5,
    CMD_SET_SHADER = 6,
    CMD_SHADER_VARIABLES = 7,
    CMD_SET_VERTEX_FORMAT = 8,
    CMD_SET_VERTEX_BUFFER = 9,
    CMD_SET_INDEX_BUFFER = 10,
    CMD_SET_BLEND_MODE = 11,
    CMD_ENABLE_SCISSOR = 12,
    CMD_SET_SCISSOR_RECT = 13,
    CMD_SET_DEPTH = 14,
    CMD_DRAW_PRIMITIVE = 16,
    CMD_DRAW_INDEXED_PRIMITIVE = 17,
    CMD_END_OF_STREAM = 18,
    CMD_SET_TEXEL_EXACT = 19,
};

class CommandBuffer : public base::MemoryStream
{
public:
    // Grows to 1.5 x the current size when that holds the write, else to the needed size + 1024.
    uint32_t Write(const void* buffer, uint32_t length) override;

    // Typed helpers; each returns false when the value could not be written (or read whole).
    bool WriteU32(uint32_t v) { return Write(&v, 4) == 4; }
    bool WriteI32(int32_t v) { return Write(&v, 4) == 4; }
    bool WriteU8(uint8_t v) { return Write(&v, 1) == 1; }
    bool WriteFloat(float v) { return Write(&v, 4) == 4; }
    // Pointers are stored as the object's address, valid only within the frame.
    bool WritePointer(const void* p)
    {
        auto v = reinterpret_cast<uintptr_t>(p);
        return Write(&v, sizeof v) == sizeof v;
    }

    bool ReadU32(uint32_t& v) { return Read(&v, 4) == 4; }
    bool ReadI32(int32_t& v) { return Read(&v, 4) == 4; }
    bool ReadU8(uint8_t& v) { return Read(&v, 1) == 1; }
    bool ReadFloat(float& v) { return Read(&v, 4) == 4; }
    template <class T> bool ReadPointer(T*& p)
    {
        uintptr_t v = 0;
        if (Read(&v, sizeof v) != sizeof v)
            return false;
        p = reinterpret_cast<T*>(v);
        return true;
    }
};
} // namespace render
