#pragma once
// base::Format: the engine's printf-like formatter (log lines, "enemy%dhit", "profile%d", ...).
// One object per formatted text: construct with the format, Add() the arguments in order, Text().
// The argument's own type, not the conversion letter, decides how it is written.

#include "Core/Base/Types.h"

#include <concepts>
#include <string>
#include <string_view>

namespace base
{
class Format
{
public:
    explicit Format(WStringView format);

    Format& Add(int32_t value);
    Format& Add(uint32_t value);
    Format& Add(int16_t value);
    Format& Add(float value); // widened to double
    Format& Add(double value);
    Format& Add(WStringView value);
    Format& Add(const WString& value) { return Add(WStringView(value)); }
    Format& Add(const WChar* value) { return Add(WStringView(value)); }
    // UTF-8 text, converted to UTF-16 first.
    Format& Add(std::string_view utf8);
    Format& Add(const std::string& utf8) { return Add(std::string_view(utf8)); }
    Format& Add(const char* utf8) { return Add(std::string_view(utf8)); }
    // Other integer widths are narrowed to the 32-bit kinds by signedness.
    template <std::integral T>
    requires(!std::same_as<T, int32_t> && !std::same_as<T, uint32_t> && !std::same_as<T, int16_t> &&
             !std::same_as<T, bool> && !std::same_as<T, char>) Format& Add(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return Add(static_cast<int32_t>(value));
        else
            return Add(static_cast<uint32_t>(value));
    }
    Format& Add(bool value) { return Add(static_cast<int32_t>(value)); }

    // Appends the rest of the format literally and returns the result.
    WString Text();

private:
    enum Style : uint8_t
    {
        General,
        Scientific,
        Fixed
    };
    enum Alignment : uint8_t
    {
        Right,
        Left,
        Centre
    };
    enum Base : uint8_t
    {
        Decimal,
        Hex,
        Octal,
        Binary
    };

    void Scan();
    void ClearDirective();
    // `magnitude` is written in decimal, `bits32` (the value's 32 bits) in the other bases.
    void WriteInteger(uint32_t magnitude, bool negative, uint32_t bits32);
    void WriteReal(double value);
    void PadBlanks(WString text);

    WString mFormat;
    size_t mPos = 0;
    WString mResult;

    uint32_t mWidth = 0;
    uint32_t mPrecision = 0;
    bool mZeroPad = false;
    bool mPlusSign = false;
    bool mSpaceSign = false;
    bool mUpperCase = false;
    bool mAlternate = false;
    Style mStyle = General;
    Alignment mAlignment = Right;
    Base mBase = Decimal;
    bool mDone = false;
};

// Formats in one call: FormatText(u"enemy%dhit", 3) == u"enemy3hit".
template <class... Args> WString FormatText(WStringView format, const Args&... args)
{
    Format f(format);
    (f.Add(args), ...);
    return f.Text();
}
} // namespace base
