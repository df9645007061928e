/*
 * Converts between UTF-16 text and narrow strings, either unit for byte (truncate) or as UTF-8
 * through the utf8cpp library. Every mode other than truncate takes the UTF-8 path.
 */
#include "Core/Base/StringConv.h"

#include <utf8cpp/utf8.h>

namespace base
{
std::string ToNarrow(WStringView text, int32_t mode)
{
    std::string out;
    if (mode == CONV_TRUNCATE)
    {
        out.reserve(text.size());
        for (WChar c : text)
            out.push_back(static_cast<char>(c & 0xFF));
        return out;
    }
    // Lone surrogates are replaced rather than aborting the whole conversion.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // e.g. D83D followed by DE00 combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        utf8::unchecked::append(cp, std::back_inserter(out));
    }
    return out;
}

WString ToWide(std::string_view text, int32_t mode)
{
    WString out;
    if (mode == CONV_TRUNCATE)
    {
        out.reserve(text.size());
        for (char c : text)
            out.push_back(static_cast<WChar>(static_cast<unsigned char>(c)));
        return out;
    }
    std::string valid;
    // Invalid bytes become U+FFFD first, so the UTF-16 conversion that follows only sees valid
    // UTF-8.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    out.reserve(valid.size());
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}
} // namespace base
