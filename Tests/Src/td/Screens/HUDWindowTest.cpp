/*
 * Checks how HUDWindow reads a layout folder into images, buttons and text rectangles, how its
 * buttons answer clicks and hovers, how TDButtonFrame grows on hover, and how many triangles a
 * draw makes. Before each test the fixture writes one layout, "td/win", into a temporary game
 * folder; the drawing test also adds a font there.
 */
#include "td/Screens/HUDWindow.h"
#include "HUDTestSupport.h"
#include "td/Screens/HUDIngameMenu.h"

#include <gtest/gtest.h>

using namespace hudtest;

namespace
{
class HUDWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The image layers carry indexes 3, 1 and 2, so the expected order (glow, glow, bg)
        // follows the index. "glow" appears twice with different rectangles. "text/sub/deep" lies
        // one folder below "text" and so gives no text rectangle.
        folder.WriteLayout("td/win",
                           {Layer("bg", 0, 0, 100, 100, 3), Layer("glow", 10, 10, 4, 4, 1),
                            Layer("glow", 50, 50, 4, 4, 2), Layer("button/ok", 100, 200, 50, 20),
                            Layer("button/sub/close.png", 300, 10, 20, 20),
                            Layer("button/hidden", 400, 400, 10, 10), Layer("text/caption", 0, 0, 200, 50),
                            Layer("text/score", 0, 60, 200, 50), Layer("text/sub/deep", 0, 0, 10, 10)});
    }

    GameFolder folder;
};
} // namespace

TEST_F(HUDWindowFixture, LayoutGivesSortedImagesLeafNamedButtonsAndDirectTextRects)
{
    auto r = MakeRender();
    HUDWindow window(r.get(), u"td/win");
    ASSERT_EQ(window.mImages.size(), 3u);
    EXPECT_EQ(window.mImages[0]->mName, u"glow");
    EXPECT_EQ(window.mImages[0]->mRect.x, 10); // each duplicate keeps its own layer's rectangle
    EXPECT_EQ(window.mImages[1]->mRect.x, 50);
    EXPECT_EQ(window.mImages[2]->mName, u"bg");
    for (const auto& image : window.mImages)
        EXPECT_NE(image->mImage, nullptr);

    ASSERT_EQ(window.mButtons.size(), 3u);
    EXPECT_EQ(window.mButtons[0]->mName, u"ok");
    EXPECT_EQ(window.mButtons[1]->mName, u"close"); // nested folder, extension dropped
    EXPECT_EQ(window.mButtons[2]->mName, u"hidden");
    EXPECT_NE(window.mButtons[1]->mImage, nullptr);

    ASSERT_EQ(window.mTextRects.size(), 2u);
    EXPECT_NE(window.FindTextRect(u"caption"), nullptr);
    EXPECT_NE(window.FindTextRect(u"score"), nullptr);

    // A window with no renderer and a folder that does not exist fails to load and leaves all
    // three lists empty.
    HUDWindow missing(nullptr);
    EXPECT_EQ(missing.LoadLayout(u"td/nothing"), VN_FAIL);
    EXPECT_TRUE(missing.mImages.empty() && missing.mButtons.empty() && missing.mTextRects.empty());
}

TEST_F(HUDWindowFixture, EdgesClickButDoNotHoverAndHiddenButtonsStillCountForIndexes)
{
    HUDWindow window(nullptr, u"td/win");
    // The bottom-right corner of "ok" (100, 200, 50 x 20).
    EXPECT_EQ(window.CommandAt(150, 220), u"ok");
    EXPECT_EQ(window.IndexAt(150, 220), 0);
    // Half a pixel past the right edge already misses, so a click on the edge pixel itself counts.
    EXPECT_EQ(window.CommandAt(150.5f, 220), u"");
    // Hover needs a point strictly inside the button. The corner and the left edge at x 100 both
    // leave mHover false, while (125, 210) sets it.
    window.OnMouseMove(150, 220);
    EXPECT_FALSE(window.mButtons[0]->mHover);
    window.OnMouseMove(100, 210);
    EXPECT_FALSE(window.mButtons[0]->mHover);
    window.OnMouseMove(125, 210);
    EXPECT_TRUE(window.mButtons[0]->mHover);
    EXPECT_EQ(window.mMouseX, 125.0f);

    // Hiding a button takes it out of CommandAt, but IndexAt still returns its position 2 in the
    // button list. A point on no button gives -1.
    window.mButtons[2]->mVisible = false;
    EXPECT_EQ(window.CommandAt(405, 405), u"");
    EXPECT_EQ(window.IndexAt(405, 405), 2);
    EXPECT_EQ(window.IndexAt(0, 0), -1);
}

TEST(TDButtonFrameTest, HoverGrowsAtHalfSpeedToTheCapAndShrinksAtFullSpeed)
{
    TDButtonFrame button;
    button.mRect = {0, 0, 10, 10};
    button.OnMouseMove(5, 5);
    // It grows at 0.5 a second: 0.1 s gives 1.05, and a whole second more stops at the 1.1 cap. It
    // shrinks at 1.0 a second: 0.05 s takes 1.1 back to 1.05, then it stops at 1.0.
    button.Update(0.1f);
    EXPECT_FLOAT_EQ(button.mScale, 1.05f);
    button.Update(1.0f);
    EXPECT_FLOAT_EQ(button.mScale, 1.1f);
    button.OnMouseMove(50, 50);
    button.Update(0.05f);
    EXPECT_FLOAT_EQ(button.mScale, 1.05f);
    button.Update(1.0f);
    EXPECT_FLOAT_EQ(button.mScale, 1.0f);
}

TEST_F(HUDWindowFixture, SetTextReplacesInPlaceAndSetFrameVisibleReachesEveryImageOfTheName)
{
    HUDWindow window(nullptr, u"td/win");
    window.SetText(u"a", u"1");
    window.SetText(u"b", u"2");
    // Setting "a" again overwrites its text instead of appending, so "a" stays ahead of "b".
    window.SetText(u"a", u"3");
    ASSERT_EQ(window.mTexts.size(), 2u);
    EXPECT_EQ(window.mTexts[0], std::make_pair(WString(u"a"), WString(u"3")));
    EXPECT_EQ(window.mTexts[1], std::make_pair(WString(u"b"), WString(u"2")));

    // Images 0 and 1 are the two "glow" layers; image 2 is "bg".
    window.SetFrameVisible(u"glow", false);
    EXPECT_FALSE(window.mImages[0]->mVisible);
    EXPECT_FALSE(window.mImages[1]->mVisible);
    EXPECT_TRUE(window.mImages[2]->mVisible);
}

TEST_F(HUDWindowFixture, DrawsVisibleImagesButtonsAndTextsInRectanglesThatExist)
{
    folder.WriteFont("td/data/fonts/main_42_3");
    auto r = MakeRender();
    {
        HUDWindow window(r.get(), u"td/win");
        ASSERT_TRUE(window.mFont);
        // 3 images + 3 buttons, two triangles each.
        EXPECT_EQ(DrawnTriangles(*r, [&](render::Graphics& g) { return window.Draw(g); }), 12u);
        window.SetFrameVisible(u"glow", false);
        window.mButtons[0]->mVisible = false;
        // With both glows and the "ok" button hidden, one image and two buttons remain: three
        // quads, six triangles.
        EXPECT_EQ(DrawnTriangles(*r, [&](render::Graphics& g) { return window.Draw(g); }), 6u);
        // "12/20" in the default font: five glyphs. A text without a rectangle draws nothing, and the
        // caption takes the big font, which this folder lacks.
        window.SetText(u"score", u"12/20");
        window.SetText(u"nowhere", u"99");
        window.SetText(u"caption", u"99");
        // The 6 triangles from before plus five glyphs at two triangles each give 16.
        EXPECT_EQ(DrawnTriangles(*r, [&](render::Graphics& g) { return window.Draw(g); }), 16u);
    }
}
