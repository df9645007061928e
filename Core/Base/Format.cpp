/*
 * Formats text printf-style, one argument at a time. The constructor runs Scan, which copies
 * literal characters into mResult and stops just after the next directive's conversion letter,
 * leaving that directive's width, precision, flags, style and base in the members. Each Add writes
 * its argument through WriteInteger, WriteReal or PadBlanks using those settings, then calls Scan
 * again for the next directive. Once Scan reaches the end of the format, mDone is set and later
 * Adds do nothing. Text copies whatever the scan has not reached. The real-number helpers round a
 * long double once by adding half a unit of the last kept digit, then cut the printed digits.
 */
#include "Core/Base/Format.h"

#include "Core/Base/StringConv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace base
{
namespace
{
// Directive character classes; they must not decrease along one directive.
enum CharClass : int
{
    NotAccepted = 0,
    Flag = 1,
    Digit = 2,
    Length = 4,
    Conversion = 5,
};

// Widths beyond this are clamped: a runaway width must not wrap around or allocate gigabytes.
constexpr uint32_t kMaxWidth = 100000;

// Widens each byte to one UTF-16 unit, which is right only for ASCII; every text the helpers below
// pass in is ASCII.
void AppendAscii(WString& out, std::string_view text)
{
    for (char c : text)
        out += static_cast<WChar>(c);
}

// The decimal digits of `value` (non-negative, finite, non-zero), truncated to `count` digits, and the
// exponent of the first digit. Printing with many more digits than a long double holds makes the cut a
// plain truncation of the value's expansion.
int LeadingDigits(long double value, size_t count, std::string& digits)
{
    // The printed form is one digit, a point, forty more digits, then 'e', a sign and the
    // exponent, which fits in 64 bytes.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.40Le", value);
    std::string text(buffer);
    size_t e = text.find('e');
    digits.clear();
    // Skips the point and stops at the 'e'. Example: 123.456 with count 3 gives "123" and returns
    // 2.
    for (size_t i = 0; i < e && digits.size() < count; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            digits += text[i];
    while (digits.size() < count)
        digits += '0';
    // The exponent is the number after the 'e'.
    return std::atoi(text.c_str() + e + 1);
}

// Example: 0.00123 gives -3 and 123.456 gives 2.
int DecimalExponent(long double value)
{
    std::string unused;
    return LeadingDigits(value, 1, unused);
}

// Writes at least three exponent digits: 5 gives "e+005" and -12 gives "e-012".
std::string ExponentText(int exponent, bool upper)
{
    std::string text(1, upper ? 'E' : 'e');
    text += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return text + digits;
}

// Writes p significant digits with trailing zeros dropped, in exponent form when the exponent is p
// or more or below -4. Example: 123.456 with p 6 has n 2. Half of 10^(2-6+1) is added, giving
// 123.4565, whose digits are "123456", printed as "123.456".
std::string GeneralText(long double a, uint32_t p, bool upper)
{
    if (a == 0)
        return "0";
    int n = DecimalExponent(a);
    long double rounded = a + 0.5L * std::pow(10.0L, static_cast<long double>(n - static_cast<int>(p) + 1));
    std::string d;
    // Rounding may carry into a new leading digit (9.9999996 -> 10); the exponent after rounding is used
    // so that the digits and their position agree.
    n = LeadingDigits(rounded, p, d);
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();
    std::string text;
    // Example: 1234567 with p 6 has n 6, is rounded to 1234572 and printed as "1.23457e+006".
    if (n >= static_cast<int>(p) || n < -4)
    {
        text = d.substr(0, 1);
        if (d.size() > 1)
            text += "." + d.substr(1);
        return text + ExponentText(n, upper);
    }
    if (n >= 0)
    {
        // Digits dropped as trailing zeros are put back before the point: 1000 with p 6 keeps only
        // "1", which is padded to "1000".
        const size_t whole = static_cast<size_t>(n) + 1;
        text = d.substr(0, whole);
        while (text.size() < whole)
            text += '0';
        if (d.size() > whole)
            text += "." + d.substr(whole);
        return text;
    }
    // Exponents from -1 to -4 get -n-1 zeros after the point, so 0.000123 (n is -4) becomes
    // "0.000123".
    return "0." + std::string(static_cast<size_t>(-n - 1), '0') + d;
}

// Writes one digit, a point and p more digits, rounding at 10^(n-p), the last kept digit. Example:
// 1234.5 with p 2 has 5 added, giving 1239.5, then takes "123" with n 3 and prints "1.23e+003".
std::string ScientificText(long double a, uint32_t p, bool upper)
{
    // Zero has no leading digit to find, so it is written directly: p 6 gives "0.000000e+000".
    if (a == 0)
        return "0." + std::string(p, '0') + ExponentText(0, upper);
    int n = DecimalExponent(a);
    long double rounded = a + 0.5L * std::pow(10.0L, static_cast<long double>(n - static_cast<int>(p)));
    std::string d;
    n = LeadingDigits(rounded, p + 1, d);
    return d.substr(0, 1) + "." + d.substr(1) + ExponentText(n, upper);
}

std::string FixedText(long double a, uint32_t p)
{
    // Example: 2.345 with p 2 has 0.005 added, prints about 2.35000… and is cut to "2.35".
    long double rounded = a + 0.5L * std::pow(10.0L, -static_cast<long double>(p));
    // Far more decimals than needed, then cut: truncation, the rounding was done above. A double has at
    // most 309 integer digits, so the buffer always holds the text.
    char buffer[512];
    const int written = std::snprintf(buffer, sizeof(buffer), "%.*Lf", static_cast<int>(p) + 30, rounded);
    // snprintf returns the length it needed, not what it stored, so the count is capped at what
    // the buffer holds.
    std::string text(buffer,
                     written > 0 ? std::min<size_t>(static_cast<size_t>(written), sizeof(buffer) - 1) : 0);
    size_t point = text.find('.');
    // The precision given to snprintf is never zero, so a point is always present; p decimals
    // after it are kept.
    return text.substr(0, point + 1 + p);
}
} // namespace

Format::Format(WStringView format) : mFormat(format)
{
    Scan();
}

// Restores what a bare directive such as "%d" uses: no width, precision 0 (read as 6 by
// WriteReal), right alignment, decimal base and general style.
void Format::ClearDirective()
{
    mWidth = 0;
    mPrecision = 0;
    mZeroPad = false;
    mPlusSign = false;
    mSpaceSign = false;
    mUpperCase = false;
    mAlternate = false;
    mStyle = General;
    mAlignment = Right;
    mBase = Decimal;
}

// Resumes at mPos. Each directive character is classed and may not fall back to an earlier class,
// so "%-05.2f" is accepted and "%5-d" is not. Returns right after a conversion letter with mDone
// still false, or at the end of the format with mDone true.
void Format::Scan()
{
    ClearDirective();
    const size_t size = mFormat.size();
    while (mPos < size)
    {
        WChar c = mFormat[mPos++];
        if (c != u'%')
        {
            mResult += c;
            continue;
        }
        // A directive: a lost one must not leave its settings to the next.
        ClearDirective();
        // Starting at Flag lets the first character be of any accepted class.
        int lastClass = Flag;
        bool afterDigitOrPoint = false;
        bool pointRead = false;
        WChar last = c;
        for (;;)
        {
            if (mPos >= size)
            {
                mResult += last;
                mDone = true;
                return;
            }
            WChar d = mFormat[mPos++];
            last = d;
            int cls = NotAccepted;
            switch (d)
            {
            case u'-':
            case u'=':
            case u'+':
            case u' ':
            case u'#':
                cls = Flag;
                break;
            case u'0':
                // A leading zero is the zero-pad flag. After a digit or the point it belongs to
                // the number, as in "%10d" or "%.05f".
                cls = afterDigitOrPoint ? Digit : Flag;
                break;
            case u'.':
                // A second point ends the directive.
                cls = pointRead ? NotAccepted : Digit;
                break;
            case u'h':
            case u'l':
            case u'L':
                // Length letters are accepted in their place but change no setting.
                cls = Length;
                break;
            case u'c':
            case u'd':
            case u'i':
            case u's':
            case u'u':
            case u'p':
            case u'n':
            case u'e':
            case u'E':
            case u'f':
            case u'g':
            case u'G':
            case u'x':
            case u'X':
            case u'o':
            case u'b':
                cls = Conversion;
                break;
            default:
                if (d >= u'1' && d <= u'9')
                    cls = Digit;
                break;
            }
            // A rejected character, such as the second '%' of "%%", is written literally and plain
            // text resumes after it, so "%%" gives "%".
            if (cls == NotAccepted || cls < lastClass)
            {
                mResult += d;
                ClearDirective();
                break;
            }
            lastClass = cls;
            if (cls == Flag)
            {
                switch (d)
                {
                case u'-':
                    mAlignment = Left;
                    break;
                case u'=':
                    mAlignment = Centre;
                    break;
                case u'+':
                    mPlusSign = true;
                    break;
                case u' ':
                    mSpaceSign = true;
                    break;
                case u'#':
                    mAlternate = true;
                    break;
                default:
                    mZeroPad = true;
                    break;
                }
            }
            else if (cls == Digit)
            {
                afterDigitOrPoint = true;
                if (d == u'.')
                {
                    pointRead = true;
                    continue;
                }
                uint32_t& target = pointRead ? mPrecision : mWidth;
                // The clamp keeps the value at or below 100000 before each step, so the step
                // yields at most 1000009 and cannot overflow.
                target = target * 10 + static_cast<uint32_t>(d - u'0');
                if (target > kMaxWidth)
                    target = kMaxWidth;
            }
            else if (cls == Conversion)
            {
                // Letters not handled here (c, d, i, s, u, p, n) keep the defaults, and the
                // argument's type alone decides the output.
                switch (d)
                {
                case u'E':
                    mUpperCase = true;
                    [[fallthrough]];
                case u'e':
                    mStyle = Scientific;
                    break;
                case u'f':
                    mStyle = Fixed;
                    break;
                case u'G':
                    mUpperCase = true;
                    [[fallthrough]];
                case u'g':
                    mStyle = General;
                    break;
                case u'X':
                    mUpperCase = true;
                    [[fallthrough]];
                case u'x':
                    mBase = Hex;
                    break;
                case u'o':
                    mBase = Octal;
                    break;
                case u'b':
                    mBase = Binary;
                    break;
                default:
                    break;
                }
                return; // the directive waits for its argument
            }
        }
    }
    mDone = true;
}

// Builds the sign or prefix and the digits, inserts zeros for the 0 flag, then pads with blanks
// through PadBlanks. After zero padding the text already fills the width, so no blanks are added.
void Format::WriteInteger(uint32_t magnitude, bool negative, uint32_t bits32)
{
    WString text;
    // The do-while makes 0 still yield "0"; digits are prepended, least significant first.
    auto digits = [](uint32_t value, uint32_t radix, bool upper)
    {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string out;
        do
        {
            out.insert(out.begin(), set[value % radix]);
            value /= radix;
        } while (value != 0);
        return out;
    };
    switch (mBase)
    {
    case Decimal:
        if (negative)
            text += u'-';
        else if (mPlusSign)
            text += u'+';
        else if (mSpaceSign)
            text += u' ';
        AppendAscii(text, digits(magnitude, 10, false));
        break;
    case Hex:
        if (mAlternate)
            text += mUpperCase ? u"0X" : u"0x";
        // Hex and octal use the raw 32 bits, so -1 prints as ffffffff.
        AppendAscii(text, digits(bits32, 16, mUpperCase));
        break;
    case Octal:
        if (mAlternate)
            text += u'0';
        AppendAscii(text, digits(bits32, 8, false));
        break;
    case Binary:
        // A negative value is written as its 32 bits.
        AppendAscii(text, digits(bits32, 2, false));
        break;
    }

    // Zeros go after a sign or a 0x prefix. Example: "%+05d" with 42 builds "+42", then inserts
    // two zeros at position 1, giving "+0042".
    if (text.size() < mWidth && mZeroPad)
    {
        size_t at = 0;
        if (!text.empty() && (text[0] == u'-' || text[0] == u'+' || text[0] == u' '))
            at = 1;
        else if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        {
            text[1] = u'x';
            at = 2;
        }
        text.insert(at, mWidth - text.size(), u'0');
    }
    PadBlanks(std::move(text));
}

void Format::WriteReal(double value)
{
    // A precision of 0 counts as unset and becomes 6, and anything above 7 is capped, so "%.10f"
    // prints 7 decimals.
    uint32_t p = mPrecision == 0 ? 6 : (mPrecision > 7 ? 7 : mPrecision);
    std::string text;
    if (std::isnan(value))
        text = "NaN";
    else if (std::isinf(value))
        text = value > 0 ? "+INF" : "-INF";
    else
    {
        // Only a value above zero gets '+' or ' ', so zero, including -0.0, is written with no
        // sign.
        if (value < 0)
            text = "-";
        else if (value > 0 && mPlusSign)
            text = "+";
        else if (value > 0 && mSpaceSign)
            text = " ";
        // The helpers work on the magnitude because the sign is already in text.
        long double a = std::fabs(static_cast<long double>(value));
        switch (mStyle)
        {
        case General:
            text += GeneralText(a, p, mUpperCase);
            break;
        case Scientific:
            text += ScientificText(a, p, mUpperCase);
            break;
        case Fixed:
            text += FixedText(a, p);
            break;
        }
    }
    WString wide;
    AppendAscii(wide, text);
    PadBlanks(std::move(wide));
}

// Centre puts the odd blank on the right: 5 spare blanks give 2 before and 3 after. Text that
// already reaches the width is appended unchanged.
void Format::PadBlanks(WString text)
{
    if (text.size() < mWidth)
    {
        const size_t spare = mWidth - text.size();
        switch (mAlignment)
        {
        case Right:
            mResult.append(spare, u' ');
            mResult += text;
            return;
        case Left:
            mResult += text;
            mResult.append(spare, u' ');
            return;
        case Centre:
            mResult.append(spare / 2, u' ');
            mResult += text;
            mResult.append(spare - spare / 2, u' ');
            return;
        }
    }
    mResult += text;
}

Format& Format::Add(int32_t value)
{
    if (!mDone)
    {
        // Negating in 64 bits lets INT32_MIN give the magnitude 2147483648, which fits uint32_t;
        // the plain cast gives the bits used by the other bases.
        const int64_t wide = value;
        WriteInteger(static_cast<uint32_t>(wide < 0 ? -wide : wide), value < 0, static_cast<uint32_t>(value));
        Scan();
    }
    return *this;
}

Format& Format::Add(uint32_t value)
{
    if (!mDone)
    {
        WriteInteger(value, false, value);
        Scan();
    }
    return *this;
}

Format& Format::Add(int16_t value)
{
    return Add(static_cast<int32_t>(value));
}

Format& Format::Add(float value)
{
    return Add(static_cast<double>(value));
}

Format& Format::Add(double value)
{
    if (!mDone)
    {
        WriteReal(value);
        Scan();
    }
    return *this;
}

Format& Format::Add(WStringView value)
{
    if (!mDone)
    {
        PadBlanks(WString(value));
        Scan();
    }
    return *this;
}

Format& Format::Add(std::string_view utf8)
{
    // Checked before converting, so a finished format does no conversion work.
    if (mDone)
        return *this;
    return Add(WStringView(FromUtf8(utf8)));
}

WString Format::Text()
{
    // Text is left over only when a directive is still waiting for its argument. It is copied
    // literally, so "a%db%d" with no Add gives "ab%d". mPos moves to the end so a second call does
    // not copy it again.
    if (mPos < mFormat.size())
    {
        mResult.append(mFormat, mPos, WString::npos);
        mPos = mFormat.size();
    }
    return mResult;
}
} // namespace base
