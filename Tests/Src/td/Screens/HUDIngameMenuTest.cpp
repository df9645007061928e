/*
 * Checks that HUDIngameMenu builds its buttons, texts and images from a written "td/data/ingame"
 * layout and string table. It also checks how its buttons are hit and grow, and what the menu
 * draws. The fixture's layout holds two style images for style b3, two button groups of which only
 * resume has a label layer, an icon and a caption. Each test except the drawing one builds the
 * menu without a render.
 */
#include "td/Screens/HUDIngameMenu.h"
#include "HUDTestSupport.h"

#include <gtest/gtest.h>

using namespace hudtest;

namespace
{
class HUDIngameMenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "button/b3_normal" (200 x 60) and "button/b3_over" (220 x 66) are the style's images.
        // The "button/b3_<command>/pos" and "/label" layers make the buttons.
        folder.WriteLayout("td/data/ingame",
                           {Layer("bg", 0, 0, 1024, 768, 0), Layer("main_menu_ico", 500, 100, 30, 30, 5),
                            Layer("button/b3_normal", 0, 0, 200, 60), Layer("button/b3_over", 0, 0, 220, 66),
                            Layer("button/b3_resume/pos", 412, 300, 200, 60),
                            Layer("button/b3_resume/label", 430, 310, 160, 40),
                            Layer("button/b3_restart/pos", 412, 380, 200, 60),
                            Layer("text/caption", 312, 150, 400, 80)});
        // These strings give the texts of the resume button's key and of the caption's key, which
        // the first test expects to see.
        folder.WriteStrings("b3_resume;Resume\ningame_caption;Paused\n");
    }

    GameFolder folder;
};
} // namespace

TEST_F(HUDIngameMenuFixture, BuildsLabelledMenuButtonsFromTheButtonGroups)
{
    HUDIngameMenu menu(nullptr);
    ASSERT_EQ(menu.mMenuButtons.size(), 2u); // the style images are no groups
    HUDButtonOver* resume = menu.FindMenuButton(u"resume");
    HUDButtonOver* restart = menu.FindMenuButton(u"restart");
    ASSERT_NE(resume, nullptr);
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(resume->mStyle, u"b3");
    EXPECT_EQ(resume->mLabel, u"Resume");
    EXPECT_TRUE(resume->mHasLabel);
    EXPECT_EQ(resume->mLabelRect.x, 430);
    // restart has no label layer.
    EXPECT_FALSE(restart->mHasLabel);
    ASSERT_NE(menu.GetText(u"caption"), nullptr);
    EXPECT_EQ(*menu.GetText(u"caption"), u"Paused");
    ASSERT_NE(menu.FindImage(u"main_menu_ico"), nullptr);
    EXPECT_FALSE(menu.FindImage(u"main_menu_ico")->mVisible); // drawn over the buttons instead
}

TEST_F(HUDIngameMenuFixture, ButtonsHitTheImageOfTheirStateCentredOnTheirPosition)
{
    HUDIngameMenu menu(nullptr);
    HUDButtonOver* resume = menu.FindMenuButton(u"resume");
    ASSERT_NE(resume, nullptr);
    // The normal image (200 x 60) centred on (512, 330): edges included.
    EXPECT_EQ(menu.CommandAt(612, 360), u"resume");
    EXPECT_EQ(menu.CommandAt(613, 360), u"");
    EXPECT_EQ(menu.CommandAt(512, 410), u"restart");
    EXPECT_FALSE(resume->HitTest(512, 330));

    // Pressed, the larger image (220 x 66) answers; released, the normal one again.
    menu.OnMouseDown(512, 330);
    // While pressed (state 1), the over image centred on (512, 330) spans x 402 to 622 and y 297
    // to 363.
    EXPECT_EQ(resume->mState, 1);
    EXPECT_TRUE(resume->Contains(622, 363));
    menu.OnMouseUp(622, 363);
    EXPECT_EQ(resume->mState, 0);
    EXPECT_FALSE(resume->Contains(622, 363));
    // A press that misses every button leaves resume's state at 0.
    menu.OnMouseDown(0, 0);
    EXPECT_EQ(resume->mState, 0);

    // The offset moves the centre to x 612, so the normal image covers x 512 to 712, and 411 lies
    // outside it.
    resume->mOffsetX = 100;
    EXPECT_TRUE(resume->Contains(712, 330));
    EXPECT_FALSE(resume->Contains(411, 330));
    resume->mVisible = false;
    EXPECT_FALSE(resume->Contains(712, 330));
    resume->mVisible = true;

    menu.OnMouseMove(700, 330);
    EXPECT_TRUE(resume->mHover);
    menu.Update(0.1f);
    // After 0.1 s of hover the scale has reached 1.05.
    EXPECT_FLOAT_EQ(resume->mScale, 1.05f);
}

TEST_F(HUDIngameMenuFixture, DrawsTheIconOverTheButtons)
{
    auto r = MakeRender();
    // Four quads of two triangles each make the 8 triangles expected below.
    HUDIngameMenu menu(r.get());
    // Background, two button images, then the icon; no fonts in this folder, so no labels.
    EXPECT_EQ(DrawnTriangles(*r, [&](render::Graphics& g) { return menu.Draw(g); }), 8u);
}
