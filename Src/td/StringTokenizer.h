#pragma once
// Splits a text at one separator character; every piece comes back trimmed of spaces and tabs.

#include <string>
#include <string_view>

class StringTokenizer
{
public:
    StringTokenizer(std::string_view text, char separator, bool skipEmpty)
        : mText(text), mSeparator(separator), mSkipEmpty(skipEmpty)
    {
    }
    // The next piece; false when the text is used up.
    bool Next(std::string& token);

    static std::string_view Trim(std::string_view text);

private:
    std::string_view mText;
    char mSeparator;
    size_t mPos = 0;
    bool mSkipEmpty;
    bool mDone = false;
};

// Longest leading numeric prefix rules shared by every sheet: an empty or non-numeric text gives 0.
int ParseLeadingInt(std::string_view text);
// Both saturate at their type's limits instead of overflowing; a float is never infinite or NaN.
float ParseLeadingFloat(std::string_view text);
