// The menu layouts read back through the engine's layout reader as the menu windows read them: every
// layer they look up is there with a sane rectangle, buttons sit apart, and the labels the game
// writes (measured with the generated bitmap fonts and the shipped strings) fit their plates.

#include "Core/Render/FontDescription.h"
#include "LocalStrings.h"
#include "Tests/Support/GeneratedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using testsupport::Rect;

// The comparisons are strict, so rectangles that share only an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// Shared edges still count as inside.
bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

// The full screen, used as the outer bound in Inside checks.
constexpr Rect kScreen{0, 0, 1024, 768};

// A generated bitmap font, measured the way the game lays text out: advances plus kerning.
class Font
{
public:
    // Reads the whole .fnt file into a string and parses it. ok is true only when Parse returns
    // VN_OK, so tests assert ok before measuring.
    explicit Font(const std::string& name)
    {
        std::ifstream in("td/data/fonts/" + name + ".fnt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ok = mFont.Parse(text.str()) == VN_OK;
    }
    bool ok = false;
    float LineHeight() const { return mFont.lineHeight; }
    // Sums each glyph's advance plus its kerning after the previous character. A character with no
    // glyph adds nothing but still becomes the previous character. The first character pairs with
    // 0.
    float Width(const WString& text) const
    {
        float w = 0;
        uint16_t previous = 0;
        for (char16_t c : text)
        {
            auto g = mFont.glyphs.find(static_cast<uint16_t>(c));
            if (g != mFont.glyphs.end())
                w += g->second.xadvance + g->second.KerningAfter(previous);
            previous = static_cast<uint16_t>(c);
        }
        return w;
    }
    // Lines of a greedy word wrap at `width`.
    int Lines(const WString& text, float width) const
    {
        // Empty text still makes one pass, with an empty word, and counts as one line.
        int lines = 1;
        WString line;
        size_t start = 0;
        // The loop runs while start <= size, so the last word, which has no trailing space, is
        // still handled. Setting start to size + 1 ends the loop.
        while (start <= text.size())
        {
            size_t end = text.find(u' ', start);
            if (end == WString::npos)
                end = text.size();
            const WString word = text.substr(start, end - start);
            const WString longer = line.empty() ? word : line + u" " + word;
            // A word is never split, so a single word wider than width stays on its line and does
            // not add an extra line. For example, "a b c" with room only for "a b" gives 2.
            if (!line.empty() && Width(longer) > width)
            {
                ++lines;
                line = word;
            }
            else
                line = longer;
            start = end + 1;
        }
        return lines;
    }

private:
    render::FontDescription mFont;
};

class MenuLayouts : public testsupport::GeneratedContentTest
{
protected:
    MenuLayouts() : GeneratedContentTest("td/main_menu/layers.xml") {}

    // Sorting makes comparisons independent of the order the layout lists its layers in.
    static std::vector<std::string> SortedNames(const file::ImageContainer& layout, const char* prefix,
                                                bool recursive)
    {
        std::vector<std::string> out = Names(layout, prefix, recursive);
        std::sort(out.begin(), out.end());
        return out;
    }

    static const WString& Text(const char* key)
    {
        // A missing key is recorded as a non-fatal failure, and Get is still called for it.
        EXPECT_TRUE(LocalStrings::Instance().Has(base::FromUtf8(key))) << key;
        return LocalStrings::Instance().Get(base::FromUtf8(key));
    }

    // A full-screen picture at the origin.
    static void ExpectBackground(const file::ImageContainer& layout)
    {
        const Rect b = RectOf(layout, "background");
        EXPECT_TRUE(b.x == 0 && b.y == 0 && b.w == 1024 && b.h == 768);
    }
};
} // namespace

TEST_F(MenuLayouts, MainMenuHasItsButtonsWithLabelsThatFit)
{
    auto menu = Open("td/main_menu");
    ASSERT_TRUE(menu);
    ExpectBackground(*menu);
    EXPECT_TRUE(Inside(RectOf(*menu, "title"), kScreen));
    // Exact equality with the sorted list fixes the set of six button groups.
    const std::vector<std::string> names = SortedGroups(*menu, "button");
    EXPECT_EQ(names, (std::vector<std::string>{"b1_cloze", "b1_options", "b1_profile", "b1_shop", "b1_url",
                                               "b2_play"}));
    const Font big("main_80"), small("main_42_3");
    ASSERT_TRUE(big.ok && small.ok);
    std::vector<Rect> buttons;
    for (const std::string& b : names)
    {
        // The style is the first two characters. "b2_play" gives "b2", so its images are
        // "button/b2_normal" and "button/b2_over".
        const std::string style = b.substr(0, 2);
        const Rect pos = RectOf(*menu, "button/" + b + "/pos");
        const Rect label = RectOf(*menu, "button/" + b + "/label");
        // Drawn centred on the place, so the style's images and the place agree in size.
        for (const char* look : {"_normal", "_over"})
        {
            const Rect image = RectOf(*menu, "button/" + style + look);
            EXPECT_TRUE(image.w == pos.w && image.h == pos.h) << b << look;
        }
        EXPECT_TRUE(Inside(label, pos)) << b << ": the label lies on its button";
        // Buttons must end at row 721 or above. The profile strip starts at 721, where the
        // greeting below is also checked.
        EXPECT_LE(pos.Bottom(), 721) << b
                                     << " reaches into the profile strip, where clicks open the profiles";
        // The b2 style is measured with main_80 and the b1 style with main_42_3.
        const Font& font = style == "b2" ? big : small;
        const WString& text = Text(b.c_str());
        EXPECT_LE(font.Width(text), label.w) << b << ": \"" << base::ToUtf8(text) << "\"";
        // The font's line height may exceed the label's height by up to 12 pixels.
        EXPECT_LE(font.LineHeight(), label.h + 12) << b;
        buttons.push_back(pos);
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(buttons[i], buttons[j])) << names[i] << " and " << names[j];

    // The greeting lies in the profile strip and takes a long name on one line.
    const Rect greet = RectOf(*menu, "text/greet");
    EXPECT_TRUE(greet.y >= 721 && greet.Bottom() <= 768);
    // A long sample name between the two greeting parts stands for the widest name the strip is
    // expected to hold.
    const WString welcome = Text("greet_1") + u" Wilhelmina Grantwood" + Text("greet_2");
    EXPECT_LE(small.Width(welcome), greet.w);
}

TEST_F(MenuLayouts, EpisodePlatesLieWithinTheirClickAreas)
{
    auto select = Open("td/episode_select");
    ASSERT_TRUE(select);
    ExpectBackground(*select);
    // The window hit-tests plate i at 243 + 297 i < x < 540 + 297 i, 147 < y < 543.
    const Rect hit[] = {{243, 147, 297, 396}, {540, 147, 297, 396}};
    const Rect e1 = RectOf(*select, "plate_thumbs/e1"), e2 = RectOf(*select, "plate_thumbs/e2");
    EXPECT_TRUE(Inside(e1, hit[0]));
    EXPECT_TRUE(Inside(e2, hit[1]));
    const Rect lock = RectOf(*select, "plate_thumbs/e2_lock");
    // The lock is drawn exactly over the second plate.
    EXPECT_TRUE(lock.x == e2.x && lock.y == e2.y && lock.w == e2.w && lock.h == e2.h);
    EXPECT_EQ(SortedNames(*select, "plate_thumbs", true),
              (std::vector<std::string>{"plate_thumbs/e1", "plate_thumbs/e2", "plate_thumbs/e2_lock"}));
    const Rect back = RectOf(*select, "button/back");
    EXPECT_EQ(SortedNames(*select, "button", true), std::vector<std::string>{"button/back"});
    const Rect gems = RectOf(*select, "text/gems");
    const Rect caption = RectOf(*select, "text/campaign");
    // The back button, the gem counter and the caption must be on screen and clear of both click
    // areas.
    for (const Rect& r : {back, gems, caption})
    {
        EXPECT_TRUE(Inside(r, kScreen));
        EXPECT_FALSE(Overlap(r, hit[0]) || Overlap(r, hit[1]));
    }
    // The window's default font is main_80; the caption stays on one line.
    const Font big("main_80");
    ASSERT_TRUE(big.ok);
    EXPECT_LE(big.Width(Text("episodes_caption")), caption.w);
    // Each episode's title is drawn in main_42_1, wrapped at spaces to the width of its plate
    // picture; the scroll under the picture holds two lines.
    const Font title("main_42_1");
    ASSERT_TRUE(title.ok);
    // Unlike Font::Lines, this returns 99 when any line, including a single word, is wider than
    // the plate, so the check of at most 2 lines fails.
    auto lines = [&title](const WString& text, int width)
    {
        int count = 1;
        WString line;
        for (size_t start = 0; start <= text.size();)
        {
            // std::min turns npos into the text's end, so the last word runs to the end of the
            // string.
            size_t end = std::min(text.find(u' ', start), text.size());
            const WString word = text.substr(start, end - start);
            const WString longer = line.empty() ? word : line + u" " + word;
            if (!line.empty() && title.Width(longer) > float(width))
                ++count, line = word;
            else
                line = longer;
            if (title.Width(line) > float(width))
                return 99; // a word wider than the plate
            start = end + 1;
        }
        return count;
    };
    EXPECT_LE(lines(Text("episode0"), e1.w), 2);
    EXPECT_LE(lines(Text("episode1"), e2.w), 2);
}

TEST_F(MenuLayouts, LevelPlatesStarsAndTabsFitTheScreen)
{
    auto select = Open("td/level_select");
    ASSERT_TRUE(select);
    ExpectBackground(*select);
    const Rect open = RectOf(*select, "plate/incomplete");
    // The open plate must be between 96 and 124 pixels on each side.
    EXPECT_TRUE(open.w >= 96 && open.w <= 124 && open.h >= 96 && open.h <= 124) << open.w << "x" << open.h;
    for (const char* plate : {"plate/super", "plate/complete", "plate/locked"})
    {
        const Rect r = RectOf(*select, plate);
        EXPECT_TRUE(r.w == open.w && r.h == open.h) << plate << " differs in size from plate/incomplete";
    }
    // Exactly four plates exist: incomplete, super, complete and locked.
    EXPECT_EQ(SortedNames(*select, "plate", true).size(), 4u);

    // The star plate carries three stars at 33-pixel steps from its left edge.
    const Rect stars = RectOf(*select, "stars_plate/plate"), star = RectOf(*select, "stars_plate/star");
    const int offset = star.x - stars.x;
    EXPECT_GE(offset, 0);
    // The third star starts at offset + 66. For example, offset 10 with a 30-pixel star needs a
    // plate at least 106 pixels wide.
    EXPECT_LE(offset + 2 * 33 + star.w, stars.w) << "the third star overhangs the plate";
    EXPECT_LE(star.h, stars.h + 8);

    // Twenty plates as the window places them, each with its star plate below, on the screen.
    const Rect back = RectOf(*select, "button/back"), upgrade = RectOf(*select, "button/upgrade");
    const Rect gems = RectOf(*select, "text/gems");
    std::vector<Rect> plates;
    for (int b = 0; b < 20; ++b)
    {
        // Seven plates per row at 130-pixel steps from (77, 188). b = 6 lands at (857, 188), b = 7
        // at (77, 318) and b = 19 at (727, 448).
        const Rect p{(b % 7) * 130 + 77, (b / 7) * 130 + 188, open.w, open.h};
        // The star plate is centred under the plate, and its bottom sits 16 pixels below the
        // plate's bottom.
        const Rect s{p.x + (p.w - stars.w) / 2, p.Bottom() + 16 - stars.h, stars.w, stars.h};
        EXPECT_TRUE(Inside(p, kScreen) && Inside(s, kScreen)) << "level " << b + 1;
        // Each plate is compared only with the plates placed before it, so each pair is checked
        // once.
        for (const Rect& other : plates)
            EXPECT_FALSE(Overlap(p, other)) << "level " << b + 1;
        for (const Rect& r : {back, upgrade, gems})
            EXPECT_FALSE(Overlap(r, p) || Overlap(r, s)) << "level " << b + 1 << " under a button or text";
        plates.push_back(p);
    }

    // Three tabs stand on the bottom edge of tabs/up_button_ac, above the first row of plates.
    const Rect ac = RectOf(*select, "tabs/up_button_ac"), in = RectOf(*select, "tabs/up_button_in");
    EXPECT_TRUE(ac.w == in.w && ac.Bottom() == in.Bottom()) << "both looks stand on one edge";
    EXPECT_LE(ac.Bottom(), 188);
    const Font tabFont("main_42_1");
    ASSERT_TRUE(tabFont.ok);
    for (int i = 0; i < 3; ++i)
    {
        // The tab centres are at 336, 526 and 716.
        const int cx = 336 + 190 * i;
        const Rect tab{cx - ac.w / 2, ac.Bottom() - ac.h, ac.w, ac.h};
        EXPECT_TRUE(Inside(tab, kScreen)) << "tab " << i;
        if (i > 0)
        {
            // The previous tab's right edge may reach at most 20 pixels past this tab's left edge.
            EXPECT_LE(336 + 190 * (i - 1) + ac.w / 2, tab.x + 20)
                << "tabs " << i - 1 << " and " << i << " overlap";
        }
        const std::string key = "level_tab_" + std::to_string(i);
        // The label's width, scaled by 1.2, must stay within 211 pixels.
        EXPECT_LE(tabFont.Width(Text(key.c_str())) * 1.2f, 211.0f) << key;
    }
    // Looked up only for presence.
    RectOf(*select, "text/episode");
    EXPECT_EQ(SortedNames(*select, "button", true),
              (std::vector<std::string>{"button/back", "button/upgrade"}));
}

TEST_F(MenuLayouts, UnlockMessageHasAnIconPerIdAndRoomForItsTexts)
{
    auto message = Open("td/data/message");
    ASSERT_TRUE(message);
    std::vector<std::string> expected;
    for (int id : {10000, 10001, 10002, 10100, 10200, 20000, 20001, 20002, 20100, 20200, 30000, 30001, 30002,
                   30100, 30200, 40000, 40001, 40002, 40100, 40200, 3000,  3001,  3002,  3003,  3004})
        expected.push_back("icons/id" + std::to_string(id));
    // The names sort as strings, so "icons/id10000" comes before "icons/id3000" and becomes
    // expected.front().
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedNames(*message, "icons", true), expected);

    const Rect panel = RectOf(*message, "panel");
    EXPECT_TRUE(Inside(panel, kScreen));
    const Rect first = RectOf(*message, expected.front());
    for (const std::string& icon : expected)
    {
        const Rect r = RectOf(*message, icon);
        // Every unlock icon occupies one shared rectangle.
        EXPECT_TRUE(r.x == first.x && r.y == first.y && r.w == first.w && r.h == first.h) << icon;
    }
    EXPECT_TRUE(Inside(first, panel));

    const Rect caption = RectOf(*message, "text/caption"), text = RectOf(*message, "text/message");
    const Rect ok = RectOf(*message, "button/ok"), label = RectOf(*message, "text/button");
    EXPECT_TRUE(Inside(label, ok));
    for (const Rect& r : {caption, text, ok})
    {
        EXPECT_TRUE(Inside(r, panel));
        EXPECT_FALSE(Overlap(r, first));
    }
    EXPECT_FALSE(Overlap(text, ok));
    const Font big("main_80"), body("main_32_2");
    ASSERT_TRUE(big.ok && body.ok);
    EXPECT_LE(big.Width(Text("unlock_caption")), caption.w);
    EXPECT_LE(big.Width(Text("unlock_button")), label.w);
    // Every unlock sentence wraps into lines that fit the message rectangle.
    for (const std::string& icon : expected)
    {
        // The id is cut from the icon name, so "icons/id10000" gives "unlock_10000".
        const std::string key = "unlock_" + icon.substr(std::string("icons/id").size());
        const WString& sentence = Text(key.c_str());
        // The wrapped line count times the line height must fit the message's height. For example,
        // 3 lines of 32 pixels need 96.
        EXPECT_LE(body.Lines(sentence, static_cast<float>(text.w)) * body.LineHeight(), text.h) << key;
    }
}
