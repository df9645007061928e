#include "UrlShortcut.h"

#include <gtest/gtest.h>

// Only web addresses leave the game; anything else a changed file names is refused.
TEST(UrlShortcut, OnlyPlainWebAddressesAreOpened)
{
    struct Case
    {
        const char* text;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"[InternetShortcut]\nURL=https://gemhold.example/\n", "https://gemhold.example/"},
        {"[InternetShortcut]\r\nurl = http://example.org/a?b=c\r\n", "http://example.org/a?b=c"},
        {"[InternetShortcut]\nURL=\n", std::nullopt},
        {"[InternetShortcut]\n", std::nullopt},
        {"URL=file:///etc/passwd\n", std::nullopt},
        {"URL=javascript:alert(1)\n", std::nullopt},
        {"URL=https://\n", std::nullopt},
        {"URL=https://a.example/ --help\n", std::nullopt},
        {"URL=https://a.example/\x01\n", std::nullopt},
        {"URL=-https://a.example/\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(url::AddressOf(c.text), c.address) << c.text;
}
