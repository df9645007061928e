/*
 * Table-driven tests of base::Format, a printf-like formatter over UTF-16 format strings.
 * Arguments are supplied one by one with chained Add calls, and the result is read with Text.
 * Check builds a new Format for each Case, applies the case's lambda and compares the texts in
 * UTF-8, so failures print readably. The expected texts pin this formatter's own rules: the
 * argument's type decides how it prints, not the directive letter; exponents have three digits; a
 * directive it cannot parse drops its leading characters and prints the rest verbatim; missing
 * arguments print nothing.
 */
#include "Core/Base/Format.h"
#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using base::Format;

// Each case holds a format, a lambda that adds its arguments, and the exact expected text.
struct Case
{
    const char16_t* format;
    std::function<void(Format&)> args;
    const char16_t* expected;
};

void Check(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        Format f(c.format);
        c.args(f);
        // Both sides are converted to UTF-8 so that gtest can print a mismatch along with the
        // format that caused it.
        EXPECT_EQ(base::ToUtf8(f.Text()), base::ToUtf8(c.expected)) << "format: " << base::ToUtf8(c.format);
    }
}

// Worked examples: %=5d centres 42 with one space on the left and two on the right. %#08X keeps a
// lower-case 0x while the digits are upper case. Negative values in hex or binary show 32 bits, so
// int16_t -2 becomes fffffffe.
TEST(Format, Integers)
{
    Check({
        {u"Layers count: %d\n", [](Format& f) { f.Add(12); }, u"Layers count: 12\n"},
        {u"%5d|%-5d|%=5d", [](Format& f) { f.Add(42).Add(42).Add(42); }, u"   42|42   | 42  "},
        {u"%05d", [](Format& f) { f.Add(-42); }, u"-0042"},
        {u"%+05d", [](Format& f) { f.Add(42); }, u"+0042"},
        {u"% d", [](Format& f) { f.Add(7); }, u" 7"},
        {u"%-05d|", [](Format& f) { f.Add(7); }, u"00007|"}, // zero padding ignores alignment
        {u"%#x", [](Format& f) { f.Add(255); }, u"0xff"},
        {u"%#X", [](Format& f) { f.Add(255); }, u"0XFF"},
        {u"%#08X", [](Format& f) { f.Add(255); }, u"0x0000FF"},
        {u"%x", [](Format& f) { f.Add(-1); }, u"ffffffff"},
        {u"%x", [](Format& f) { f.Add(int16_t(-2)); }, u"fffffffe"},
        {u"%o|%#o", [](Format& f) { f.Add(8).Add(8); }, u"10|010"},
        {u"%b", [](Format& f) { f.Add(5); }, u"101"},
        {u"%b", [](Format& f) { f.Add(-1); }, u"11111111111111111111111111111111"},
        {u"%d", [](Format& f) { f.Add(std::numeric_limits<int32_t>::min()); }, u"-2147483648"},
        {u"%u", [](Format& f) { f.Add(4000000000u); }, u"4000000000"},
        {u"%hd %ld", [](Format& f) { f.Add(int16_t(-3)).Add(4); }, u"-3 4"},
        // The argument's type decides, not the letter.
        {u"[%s][%c]", [](Format& f) { f.Add(3).Add(65); }, u"[3][65]"},
        {u"enemy%dhit", [](Format& f) { f.Add(3); }, u"enemy3hit"},
        {u"level_%02d", [](Format& f) { f.Add(7); }, u"level_07"},
        {u"%d", [](Format& f) { f.Add(true); }, u"1"},
    });
}

// Exponents always print three digits, so 1234.5 becomes 1.234500e+003. %g drops trailing zeros,
// and NaN and the infinities have their own spellings.
TEST(Format, Reals)
{
    Check({
        {u"new td point (%g, %g)#%d!", [](Format& f) { f.Add(100.5).Add(0.0).Add(3); },
         u"new td point (100.5, 0)#3!"},
        {u"%.2f", [](Format& f) { f.Add(3.14159); }, u"3.14"},
        {u"%e", [](Format& f) { f.Add(1234.5); }, u"1.234500e+003"},
        {u"%E", [](Format& f) { f.Add(1234.5); }, u"1.234500E+003"},
        {u"%e", [](Format& f) { f.Add(0.0); }, u"0.000000e+000"},
        {u"%e", [](Format& f) { f.Add(-0.00125); }, u"-1.250000e-003"},
        {u"%g", [](Format& f) { f.Add(0.5); }, u"0.5"},
        {u"%g", [](Format& f) { f.Add(100.0); }, u"100"},
        {u"%g", [](Format& f) { f.Add(0.00012345); }, u"0.00012345"},
        {u"%g", [](Format& f) { f.Add(0.000012345); }, u"1.2345e-005"},
        {u"%g", [](Format& f) { f.Add(1234567.0); }, u"1.23457e+006"},
        {u"%G", [](Format& f) { f.Add(1234567.0); }, u"1.23457E+006"},
        {u"%g", [](Format& f) { f.Add(-2.5f); }, u"-2.5"},
        {u"%+g|%+g", [](Format& f) { f.Add(2.0).Add(0.0); }, u"+2|0"},
        {u"%.3g", [](Format& f) { f.Add(3.14159); }, u"3.14"},
        {u"%g", [](Format& f) { f.Add(9.9999996); }, u"10"}, // rounding carries into a new digit
        {u"%.10f", [](Format& f) { f.Add(1.0 / 3.0); }, u"0.3333333"},
        {u"%.0f", [](Format& f) { f.Add(2.5); }, u"2.500000"},
        {u"%f", [](Format& f) { f.Add(-1.0); }, u"-1.000000"},
        {u"%8.2f|%-8.2f|%08.2f", [](Format& f) { f.Add(1.5).Add(1.5).Add(1.5); },
         u"    1.50|1.50    |    1.50"}, // zero padding does not apply to reals
        {u"%g %g %g",
         [](Format& f) { f.Add(std::numeric_limits<double>::quiet_NaN()).Add(HUGE_VAL).Add(-HUGE_VAL); },
         u"NaN +INF -INF"},
    });
}

// A directive that cannot be parsed loses only its percent sign and the characters read so far.
// For example, in a%*db the star is not accepted, so *db is copied as text and the argument is
// never used.
TEST(Format, StringsAndMalformedDirectives)
{
    Check({
        {u"%s(0): Html log file\n", [](Format& f) { f.Add(u"/home/u/log.html"); },
         u"/home/u/log.html(0): Html log file\n"},
        {u"[%6s][%-6s][%=6s]", [](Format& f) { f.Add(u"ab").Add(u"ab").Add(u"ab"); },
         u"[    ab][ab    ][  ab  ]"},
        {u"%.1s", [](Format& f) { f.Add(u"long"); }, u"long"}, // precision does not cut
        {u"%s", [](Format& f) { f.Add("\xC3\xA9t\xC3\xA9"); }, u"\u00E9t\u00E9"},
        {u"100%", [](Format&) {}, u"100%"},
        {u"%%", [](Format&) {}, u"%"},
        {u"a%*db", [](Format& f) { f.Add(5); }, u"a*db"},
        {u"x=%d y=%d", [](Format& f) { f.Add(1); }, u"x=1 y="},
        {u"%d", [](Format& f) { f.Add(1).Add(2); }, u"1"}, // surplus arguments are ignored
        {u"%5-d", [](Format& f) { f.Add(1); }, u"-d"},     // a class going backwards ends the directive
        {u"%..2f", [](Format& f) { f.Add(1); }, u".2f"},   // a second point is not accepted
        {u"%5", [](Format&) {}, u"5"},                     // the format ends inside a directive
        {u"%q%d", [](Format& f) { f.Add(4); }, u"q4"},
        {u"%\u00e9d", [](Format& f) { f.Add(4); }, u"\u00e9d"},
        {u"%5q%d", [](Format& f) { f.Add(4); }, u"q4"}, // a lost directive's width does not leak
    });
}

TEST(Format, FormatTextAndHugeWidth)
{
    // FormatText takes the format and all its arguments in one call and returns the formatted
    // string.
    EXPECT_EQ(base::FormatText(u"profile%d", 2), u"profile2");
    EXPECT_EQ(base::FormatText(u"%s-%d-%g", WString(u"a"), int64_t(-5), 0.25f), u"a--5-0.25");
    // An absurd width is clamped rather than wrapped.
    EXPECT_EQ(base::FormatText(u"%99999999999d", 1).size(), 100000u);
}
} // namespace
