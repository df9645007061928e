// The generated interface layouts read back as the windows read them: every layer the HUD, the
// level-result panel and the in-game menu look up is there with a real rectangle, the spell slots
// and buttons sit apart on the screen, and each spell has two icons of one size.

#include "Tests/Support/GeneratedContent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using testsupport::Rect;

// The comparisons are strict, so rectangles that only touch along an edge (a.x + a.w == b.x) do
// not count as overlapping.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The screen is fixed at 1024x768. A rectangle whose right or bottom edge falls exactly on the
// screen border still counts as on screen.
bool OnScreen(const Rect& r)
{
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= 1024 && r.y + r.h <= 768;
}

class HudLayouts : public testsupport::GeneratedContentTest
{
protected:
    HudLayouts() : GeneratedContentTest("td/ui/layers.xml") {}
};

// Width and height from a PNG file's header; (0, 0) when it is not a PNG.
std::pair<int, int> PngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    // A missing file, or one shorter than the 24 bytes read, fails the read and also gives (0, 0).
    // Only bytes 1 to 3 of the signature are checked.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
        return {0, 0};
    // The IHDR chunk stores width and height as big-endian 32-bit values at byte offsets 16 and
    // 20. For example, the bytes 00 00 01 00 give 256.
    auto be = [&](int at)
    { return static_cast<int>((uint32_t(h[at]) << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]); };
    return {be(16), be(20)};
}
} // namespace

TEST_F(HudLayouts, HudHasItsButtonsSlotsCountersAndIcons)
{
    // The assertion ends the test if the layout does not open, because every later lookup
    // dereferences it.
    auto ui = Open("td/ui");
    ASSERT_TRUE(ui);
    // Each speed button and its highlighted look share one place; the four places are apart.
    std::vector<Rect> places;
    for (const char* b : {"play_btn", "speed_btn", "pause_btn", "options_btn"})
    {
        const Rect normal = RectOf(*ui, std::string("button/") + b);
        const Rect lit = RectOf(*ui, std::string("button/") + b + "_ac");
        // Rect is compared field by field here.
        EXPECT_TRUE(normal.x == lit.x && normal.y == lit.y && normal.w == lit.w && normal.h == lit.h) << b;
        places.push_back(normal);
    }
    // Eight is the four buttons plus their four "_ac" looks, so no other button layer may exist.
    EXPECT_EQ(Names(*ui, "button", true).size(), 8u);
    std::vector<Rect> slots;
    // The slots are named s0 to s4, and each must be at least 56 pixels on both sides.
    for (int i = 0; i < 5; ++i)
    {
        const Rect s = RectOf(*ui, "spell/s" + std::to_string(i));
        EXPECT_GE(s.w, 56);
        EXPECT_GE(s.h, 56);
        slots.push_back(s);
    }
    EXPECT_EQ(Names(*ui, "spell", false).size(), 5u) << "the HUD gives one spell button per slot";
    std::vector<Rect> texts;
    for (const char* t : {"text/mana", "text/coins", "text/crystals", "text/waves"})
        texts.push_back(RectOf(*ui, t));

    // Buttons, slots and counters all lie on the screen and none covers another.
    std::vector<Rect> all = places;
    all.insert(all.end(), slots.begin(), slots.end());
    all.insert(all.end(), texts.begin(), texts.end());
    for (size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_TRUE(OnScreen(all[i])) << "piece " << i;
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(Overlap(all[i], all[j])) << "pieces " << i << " and " << j;
    }

    // The icon folder, with the sizes the level screen draws them at.
    struct Icon
    {
        std::string name;
        int minSize, maxSize;
    };
    // Each icon passes only if both its width and its height lie within [minSize, maxSize].
    std::vector<Icon> icons = {{"ui/context_money", 16, 32}, {"ui/context_gem", 16, 32},
                               {"ui/lvl2", 48, 72},          {"ui/lvl3", 48, 72},
                               {"ui/sell", 48, 72},          {"ui/immune", 16, 40},
                               {"ui/money", 16, 40},         {"ui/wave_hint", 32, 72},
                               {"ui/radius_boost", 20, 36},  {"ui/power_boost", 20, 36}};
    // The zero pad gives two digits, so t = 7 gives "ui/tower_07" and t = 12 gives "ui/tower_12".
    for (int t = 1; t <= 12; ++t)
        icons.push_back({std::string("ui/tower_") + (t < 10 ? "0" : "") + std::to_string(t), 48, 72});
    for (const char* a : {"acid_01", "beam_01", "aoe_01", "burn_01", "dazed_01", "hammer_01", "money_01",
                          "portal_01", "wing_01", "might_01", "might_02"})
        icons.push_back({std::string("ui/") + a, 14, 30});
    for (const Icon& icon : icons)
    {
        const Rect r = RectOf(*ui, icon.name);
        EXPECT_TRUE(r.w >= icon.minSize && r.w <= icon.maxSize && r.h >= icon.minSize && r.h <= icon.maxSize)
            << icon.name << " is " << r.w << "x" << r.h;
    }
    // The range circle is scaled from a 336-pixel diameter.
    const Rect radius = RectOf(*ui, "ui/radius");
    // The range circle's size is checked exactly, not within a range.
    EXPECT_EQ(radius.w, 336);
    EXPECT_EQ(radius.h, 336);
}

TEST_F(HudLayouts, LevelResultPanelHasImagesButtonsAndTexts)
{
    auto result = Open("td/ui_levelresult");
    ASSERT_TRUE(result);
    // These names are looked up exactly as spelled in the layout, including "diffictly".
    for (const char* image : {"back_win", "back_lose", "diffictly", "diffictly_lose", "victory_label",
                              "defeat_label", "star0", "star1", "star2"})
        EXPECT_TRUE(OnScreen(RectOf(*result, image))) << image;
    // The empty prefix with the non-recursive listing gives the top-level entries, so a star
    // nested in a group would not be found.
    const std::vector<std::string> top = Names(*result, "", false);
    for (const char* star : {"star0", "star1", "star2"})
        EXPECT_NE(std::find(top.begin(), top.end(), star), top.end()) << star << " must be a top-level image";
    const Rect done = RectOf(*result, "button/done"), restart = RectOf(*result, "button/restart"),
               menu = RectOf(*result, "button/menu");
    EXPECT_FALSE(Overlap(done, restart));
    EXPECT_FALSE(Overlap(done, menu));
    EXPECT_FALSE(Overlap(restart, menu));
    // The tallied lines stack without covering one another.
    std::vector<Rect> lines;
    for (const char* t :
         {"text/levelResult", "text/gameName", "text/levelName", "text/killScore", "text/goldBonus",
          "text/lifeBonus", "text/totalScore", "text/gems", "text/bestScore"})
        lines.push_back(RectOf(*result, t));
    // The rectangle is discarded; the layer is looked up only for the checks the lookup itself
    // makes.
    RectOf(*result, "text/caption");
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_TRUE(OnScreen(lines[i]));
        for (size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_FALSE(Overlap(lines[i], lines[j])) << "text lines " << i << " and " << j;
        // Each text line must also stay clear of all three buttons.
        for (const Rect& b : {done, restart, menu})
            EXPECT_FALSE(Overlap(lines[i], b)) << "text line " << i << " under a button";
    }
}

TEST_F(HudLayouts, IngameMenuHasFiveStyledButtonsWithLabels)
{
    auto menu = Open("td/data/ingame");
    ASSERT_TRUE(menu);
    // These three lookups only need the layers to be present; their rectangles are not compared.
    RectOf(*menu, "button/b3_normal");
    RectOf(*menu, "button/b3_over");
    RectOf(*menu, "text/caption");
    const std::vector<std::string> names = SortedGroups(*menu, "button");
    // Exact equality with this sorted list rules out any extra or missing button group.
    EXPECT_EQ(names,
              (std::vector<std::string>{"b3_levels", "b3_mmenu", "b3_options", "b3_restart", "b3_resume"}));
    std::vector<Rect> buttons;
    for (const std::string& b : names)
    {
        const Rect pos = RectOf(*menu, "button/" + b + "/pos");
        const Rect label = RectOf(*menu, "button/" + b + "/label");
        EXPECT_TRUE(OnScreen(pos)) << b;
        // The label may share edges with its button but must not extend past them.
        EXPECT_TRUE(label.x >= pos.x && label.y >= pos.y && label.x + label.w <= pos.x + pos.w &&
                    label.y + label.h <= pos.y + pos.h)
            << b << ": the label lies on its button";
        buttons.push_back(pos);
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(buttons[i], buttons[j])) << names[i] << " and " << names[j];
    const std::vector<std::string> top = Names(*menu, "", false);
    // The menu icon must appear at least once among the top-level entries.
    EXPECT_GE(std::count(top.begin(), top.end(), "main_menu_ico"), 1);
}

// PngSize gives (0, 0) for a missing file. A missing pair would still compare equal, but it fails
// the 48-pixel width check.
TEST_F(HudLayouts, SpellIconsComeInPairsOfOneSize)
{
    for (const char* spell : {"meteor", "firestorm", "roots", "plague", "drums"})
    {
        const std::string base = std::string("td/data/spells/") + spell;
        const auto normal = PngSize(base + ".png");
        const auto off = PngSize(base + "_off.png");
        EXPECT_GE(normal.first, 48) << spell;
        EXPECT_EQ(normal, off) << spell;
    }
    // A width above zero means the income icon exists and has a PNG header.
    EXPECT_GT(PngSize("td/data/context/small_icons/income.png").first, 0);
}

TEST_F(HudLayouts, ShopHasItsPlatePiecesTabsScrollBarAndAnIconPerUpgrade)
{
    auto shop = Open("td/shop");
    ASSERT_TRUE(shop);
    // The shop hides the button at its origin's index: "return_ac" must come first, "back_ac" second.
    const std::vector<std::string> buttons = Names(*shop, "button", true);
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], "button/return_ac");
    EXPECT_EQ(buttons[1], "button/back_ac");
    for (const char* b : {"button/up_in", "button/down_in"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), b), buttons.end()) << b;

    // The panel's ends cover exactly what lies outside the list's rows 170 to 580.
    const Rect header = RectOf(*shop, "back_header"), footer = RectOf(*shop, "back_footer");
    // The header's bottom is exactly the list's top row (170), and the footer starts exactly at
    // its last row (580).
    EXPECT_EQ(header.y + header.h, 170);
    EXPECT_EQ(footer.y, 580);
    // The tabs stand on the list's top edge.
    const Rect tab = RectOf(*shop, "tabs/up_button_ac");
    EXPECT_EQ(tab.y + tab.h, 170);
    RectOf(*shop, "tabs/up_button_in");

    // Every plate piece lies on the plate; four plates 99 pixels apart fit the list.
    const Rect plate = RectOf(*shop, "item_plate/Layer_1");
    EXPECT_GE(plate.y, 170);
    // The four plates start at plate.y, +99, +198 and +297, so the last one ends at plate.y + 297
    // + plate.h. For example, y 175 and h 100 end at 572, which is within 580.
    EXPECT_LE(plate.y + 3 * 99 + plate.h, 580);
    auto onPlate = [&](const Rect& r)
    {
        // Pieces may share edges with the plate.
        return r.x >= plate.x && r.y >= plate.y && r.x + r.w <= plate.x + plate.w &&
               r.y + r.h <= plate.y + plate.h;
    };
    std::vector<std::string> pieces = {
        "item_plate/name",   "item_plate/description", "item_plate/price",           "item_plate/buy_in",
        "item_plate/buy_ac", "item_plate/grem",        "item_plate/stars/clear_star"};
    // Adds star_01 to star_05.
    for (int k = 1; k <= 5; ++k)
        pieces.push_back("item_plate/stars/star_0" + std::to_string(k));
    for (const std::string& piece : pieces)
        EXPECT_TRUE(onPlate(RectOf(*shop, piece))) << piece;
    EXPECT_EQ(RectOf(*shop, "item_plate/name").w, 333);
    EXPECT_EQ(RectOf(*shop, "item_plate/description").w, 333);
    EXPECT_EQ(RectOf(*shop, "item_plate/price").w, 70);
    EXPECT_FALSE(Overlap(RectOf(*shop, "item_plate/description"), RectOf(*shop, "item_plate/buy_in")));

    // The slider's centre travels rows 228 to 470 on the bar.
    const Rect bar = RectOf(*shop, "scroll/bar");
    // The bar reaches at least 10 pixels beyond the slider centre's range at each end: its top is
    // at most 218 and its bottom at least 480.
    EXPECT_LE(bar.y, 228 - 10);
    EXPECT_GE(bar.y + bar.h, 470 + 10);
    RectOf(*shop, "scroll/slider_in");
    EXPECT_EQ(RectOf(*shop, "text/caption").w, 429);
    EXPECT_TRUE(OnScreen(RectOf(*shop, "text/gems")));

    // The upgrade table is scanned as raw text for icon attributes rather than parsed as XML.
    std::ifstream table(std::string(GEMHOLD_BIN_DIR) + "/td/upgrades.xml");
    std::string xml((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
    size_t icons = 0;
    // The increment both searches again from at + 1 and counts the icon just checked, so icons
    // ends equal to the number of occurrences.
    for (size_t at = xml.find("icon=\""); at != std::string::npos; at = xml.find("icon=\"", at + 1), ++icons)
    {
        // 6 is the length of icon=", so the name runs from the opening quote to the next quote.
        // For example, icon="x" gives "x".
        const std::string icon = xml.substr(at + 6, xml.find('"', at + 6) - at - 6);
        EXPECT_TRUE(onPlate(RectOf(*shop, "icons/" + icon))) << icon;
    }
    // Exactly 12 icon attributes are expected in the table.
    EXPECT_EQ(icons, 12u);
}
