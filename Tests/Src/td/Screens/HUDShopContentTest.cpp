// The shop over the shipped content of the build tree: every upgrade has its icon and texts, and the
// texts fit their places on the plate in the game's fonts.

#include "Core/Base/ImageInfo.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/RenderHeadless.h"
#include "LocalStrings.h"
#include "td/Screens/HUDShopWindow.h"
#include "td/TDDataFiles.h"
#include "td/TDProgressMemory.h"
#include "td/TDUnlocks.h"
#include "td/TDUpgrades.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// Runs only inside the build tree. SetUp skips when the shop layout or a game font is missing;
// otherwise it moves the working directory there, and TearDown restores it.
class HUDShopContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp before mPrevious is set, so TearDown sees an empty path
        // and leaves the working directory and the strings alone.
        if (!fs::exists(std::string(GEMHOLD_BIN_DIR) + "/td/shop/layers.xml") ||
            !fs::exists(std::string(GEMHOLD_BIN_DIR) + "/td/data/fonts/main_32_1.fnt"))
            GTEST_SKIP() << "content not built";
        // Saved before the change, because TearDown restores the directory only when this path is
        // non-empty.
        mPrevious = fs::current_path();
        fs::current_path(GEMHOLD_BIN_DIR);
        TDDataFiles::SetRoot("");
        // Drops any strings instance an earlier test left behind, so later lookups through
        // Instance() do not reuse it.
        LocalStrings::Destroy();
        render::RenderInitParam p;
        p.width = 1024;
        p.height = 768;
        // The fonts are loaded through this headless renderer, so the test stops here if it cannot
        // start.
        ASSERT_EQ(render.InitRender(nullptr, p), VN_OK);
        upgrades.Load();
        unlocks.Load();
        // A player at the end of the campaign: every upgrade is on offer.
        progress.StartLevel(1, 19);
        layout = file::OpenImageContainer(file::FileManager::Instance(), HUDShopWindow::LAYOUT);
        ASSERT_TRUE(layout);
    }
    void TearDown() override
    {
        if (!mPrevious.empty())
        {
            LocalStrings::Destroy();
            fs::current_path(mPrevious);
        }
    }
    // Looks a layer up by name. A missing layer fails the test through EXPECT, not ASSERT, so the
    // test goes on with an empty rect and still reports the rest.
    TDFrameRect Rect(const char16_t* name) const
    {
        const base::ImageInfo* info = layout->GetImageInfo(name);
        EXPECT_TRUE(info) << base::ToUtf8(name);
        return info ? TDFrameRect{info->x, info->y, info->width, info->height} : TDFrameRect{};
    }
    // The size of `text` in `font` at `scale`, wrapped to `wrap` screen pixels (0: one line).
    static std::pair<float, float> Measure(render::Font& font, const WString& text, float scale, float wrap)
    {
        render::TextLayout l;
        // The wrap limit is in font units, so the screen width is divided by the scale: 333 pixels
        // at scale 0.5 wrap at 666 units. A wrap of 0 keeps the text on one line.
        l.maxWidth = wrap / scale;
        float w = 0, h = 0;
        // With points the call's outputs at w and h before Execute measures.
        render::MeasureText(font, text, l)
            .With(
                [&](render::DrawTextParam& p)
                {
                    p.outWidth = &w;
                    p.outHeight = &h;
                })
            .Execute();
        // Scaled back to screen pixels, the same units as the wrap width passed in.
        return {w * scale, h * scale};
    }

    fs::path mPrevious;
    render::RenderHeadless render;
    TDUpgrades upgrades;
    TDUnlocks unlocks;
    TDProgressMemory progress;
    std::unique_ptr<file::ImageContainer> layout;
};
} // namespace

TEST_F(HUDShopContentTest, EveryUpgradeHasItsIconAndTextsThatFitThePlate)
{
    SharedPtr<render::Font> nameFont = HUDWindow::LoadFont(&render, HUDShopWindow::NAME_FONT);
    SharedPtr<render::Font> textFont = HUDWindow::LoadFont(&render, HUDShopWindow::TEXT_FONT);
    ASSERT_TRUE(nameFont && textFont);
    const TDFrameRect name = Rect(u"item_plate/name"), description = Rect(u"item_plate/description"),
                      price = Rect(u"item_plate/price");
    LocalStrings& strings = LocalStrings::Instance();
    // The shipped data must hold exactly twelve upgrades, so a change there must change this
    // count.
    ASSERT_EQ(upgrades.Upgrades().size(), 12u);
    for (const TDUpgrade& upgrade : upgrades.Upgrades())
    {
        SCOPED_TRACE(upgrade.mId);
        // Icons sit in the same layout, under "icons/" followed by the upgrade's icon name.
        EXPECT_TRUE(layout->GetImageInfo(u"icons/" + base::FromUtf8(upgrade.mIcon))) << upgrade.mIcon;
        // Upgrade 7 gives the prefix "upgrade_7_", which is followed by "name", "complete" or
        // "stepN".
        const WString key = u"upgrade_" + base::FromUtf8(std::to_string(upgrade.mId)) + u"_";
        const WString& title = strings.Get(key + u"name");
        EXPECT_NE(title, u"???");
        // Names are measured on one line (wrap 0) and must fit the width of the name layer.
        EXPECT_LE(Measure(*nameFont, title, HUDShopWindow::NAME_SCALE, 0).first, float(name.width))
            << base::ToUtf8(title);
        // The complete text comes first, then one text per step, and all of them are checked alike
        // below.
        std::vector<WString> texts = {strings.Get(key + u"complete")};
        for (size_t step = 0; step < upgrade.mSteps.size(); ++step)
        {
            texts.push_back(strings.Get(key + u"step" + base::FromUtf8(std::to_string(step))));
            const WString cost = base::FromUtf8(std::to_string(upgrade.mSteps[step].mCostR));
            // Prices are measured in the name font at scale 1 against the width of the price
            // layer.
            EXPECT_LE(Measure(*nameFont, cost, 1.0f, 0).first, float(price.width));
        }
        for (const WString& text : texts)
        {
            EXPECT_NE(text, u"???");
            const auto [w, h] =
                Measure(*textFont, text, HUDShopWindow::DESCRIPTION_SCALE, float(description.width));
            // Allows half a pixel of slack on the width.
            EXPECT_LE(w, float(description.width) + 0.5f) << base::ToUtf8(text);
            // The lines show down to the last one's baseline: the room under it is the font's, not
            // the text's (as the shop measures when it fits a row).
            const float shown =
                h - (textFont->GetSize() - textFont->GetBase()) * HUDShopWindow::DESCRIPTION_SCALE;
            // If the font's size were 42 and its base 33, at scale 0.5 this would take 4.5 pixels
            // off the measured height before comparing it with the description layer.
            EXPECT_LE(shown, float(description.height)) << base::ToUtf8(text) << " wraps to too many lines";
        }
    }
}

TEST_F(HUDShopContentTest, TabLabelsFitTheirTabsAndEveryTabOffersSomething)
{
    // Labels are checked in the font a selected tab uses, and 8 pixels of the tab's width must
    // stay free.
    SharedPtr<render::Font> selected = HUDWindow::LoadFont(&render, HUDTabStrip::SELECTED_FONT);
    ASSERT_TRUE(selected);
    const TDFrameRect tab = Rect(u"tabs/up_button_in");
    for (const char16_t* key : {u"shop_tab_0", u"shop_tab_1", u"shop_tab_2"})
    {
        const WString& label = LocalStrings::Instance().Get(key);
        EXPECT_LE(Measure(*selected, label, HUDTabStrip::SELECTED_LABEL_SCALE, 0).first,
                  float(tab.width) - 8.0f)
            << base::ToUtf8(label);
    }
    // Built with origin 1 on the fixture's renderer. With the campaign progress set in SetUp,
    // every tab must be enabled.
    HUDShopWindow shop(&render, 1, upgrades, unlocks, progress);
    for (size_t i = 0; i < shop.Tabs().Count(); ++i)
        EXPECT_TRUE(shop.Tabs().Tab(i).mEnabled) << i;
    EXPECT_TRUE(shop.ScrollShown()) << "five tower upgrades need the scroll bar";
}
