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
        {"[InternetShortcut]\nURL=https://gemhold.net/\n", "https://gemhold.net/"},
        {"[InternetShortcut]\r\nurl = http://games.example.org.uk/a?b=c\r\n",
         "http://games.example.org.uk/a?b=c"},
        {"URL=https://mytest.com\n", "https://mytest.com"},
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

// Names kept for examples and tests never lead to a page: a button for them would do nothing.
TEST(UrlShortcut, ReservedExampleAndTestHostsAreNoAddress)
{
    for (const char* text :
         {"URL=https://gemhold.example/\n", "URL=http://example.org/a\n", "URL=https://EXAMPLE.COM\n",
          "URL=https://www.example.net/\n", "URL=https://user@site.invalid/\n",
          "URL=https://localhost:8080/\n", "URL=https://shop.test./\n", "URL=http://:80/\n"})
        EXPECT_EQ(url::AddressOf(text), std::nullopt) << text;
}
