/*
 * Splits text lazily at one character and parses leading integer and float prefixes with
 * saturation. The tokenizer keeps a string_view, so the text must outlive it; each token is copied
 * out on Next.
 */
#include "StringTokenizer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

std::string_view StringTokenizer::Trim(std::string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    // Only spaces and tabs are trimmed; a carriage return stays, which is why sheet readers strip
    // '\r' themselves.
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.substr(b, e - b);
}

bool StringTokenizer::Next(std::string& token)
{
    while (!mDone)
    {
        // An empty text yields one empty piece unless empties are skipped, and "a;" yields "a" and
        // then "".
        size_t end = mText.find(mSeparator, mPos);
        std::string_view piece;
        if (end == std::string_view::npos)
        {
            piece = mText.substr(mPos);
            mDone = true;
        }
        else
        {
            piece = mText.substr(mPos, end - mPos);
            mPos = end + 1;
        }
        piece = Trim(piece);
        if (mSkipEmpty && piece.empty())
            continue;
        token.assign(piece);
        return true;
    }
    return false;
}

int ParseLeadingInt(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        // The magnitude is capped at 2^31 so negating gives INT32_MIN exactly; "-99999999999"
        // gives -2147483648, and "99999999999" is cut back below to 2147483647.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            value = int64_t(std::numeric_limits<int32_t>::max()) + 1; // saturate, never overflow
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    return static_cast<int>(value);
}

float ParseLeadingFloat(std::string_view text)
{
    // Scan the prefix ourselves: strtof would also accept "inf", "nan" and hexadecimal forms.
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point count, so ".5" and "5." are numbers but "." gives 0.
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0f;
    // An exponent is taken only when a digit follows it, so "2e" and "2e+" read as 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9')
        {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                ++j;
            i = j;
        }
    }
    std::string prefix(text.substr(0, i));
    // Saturate like the integers do: an overflow must not turn into infinity in the rules.
    float value = std::strtof(prefix.c_str(), nullptr);
    // "1e50" overflows to infinity and comes back as the largest float.
    if (std::isinf(value))
        return value < 0.0f ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return value;
}
