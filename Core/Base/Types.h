#pragma once
// Types every engine and game file shares.

#include <cstdint>
#include <string>
#include <string_view>

// The engine's wide string: UTF-16, so that lengths, glyph codes, archive names and typed
// characters are counted in UTF-16 code units everywhere.
using WChar = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;

// The engine's result code. Callers pass a non-zero code upward unchanged.
enum VNResultEnum : int32_t
{
    VN_OK = 0,
    VN_FAIL = 1,
    VN_BAD_NUMBER = 2, // a malformed number in an XML attribute
};

namespace base
{
// Makes a class non-copyable.
class NoCopy
{
protected:
    NoCopy() = default;
    ~NoCopy() = default;

public:
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;
};
} // namespace base
