#pragma once
// Conversions between the engine's UTF-16 strings and narrow strings.

#include "Core/Base/Types.h"

#include <string>
#include <string_view>

namespace base
{
enum ConversionMode : int32_t
{
    CONV_TRUNCATE = 0, // each UTF-16 unit to its low byte, each byte widened back
    CONV_UTF8 = 1,
    CONV_ANSI = 2, // the system code page: UTF-8 on this platform
    CONV_OEM = 3,  // likewise
};

std::string ToNarrow(WStringView text, int32_t mode = CONV_UTF8);
WString ToWide(std::string_view text, int32_t mode = CONV_UTF8);

// Shorthands for the common UTF-8 case. Invalid sequences become U+FFFD instead of failing.
inline std::string ToUtf8(WStringView text)
{
    return ToNarrow(text, CONV_UTF8);
}
inline WString FromUtf8(std::string_view text)
{
    return ToWide(text, CONV_UTF8);
}
} // namespace base
