/*
 * Checks that PopupList::Update moves a popup upwards, fades it, and removes it once it expires,
 * leaving the others in place.
 */
#include "td/Screens/PopupList.h"

#include <gtest/gtest.h>

TEST(PopupTest, RisesFadesAndDies)
{
    PopupList list;
    Popup& popup = list.AddPopup(100.0f, 200.0f, Popup::Money);
    popup.mText = u"+ 12";
    struct Step
    {
        float dt;
        float y;
        float opacity;
    };
    // Ages 0.4, 0.6, 0.7: 15 px a second upwards, fading over the last quarter second.
    const Step steps[] = {{0.4f, 194.0f, 1.0f}, {0.2f, 191.0f, 0.6f}, {0.1f, 189.5f, 0.2f}};
    for (const Step& s : steps)
    {
        list.Update(s.dt);
        ASSERT_EQ(list.Popups().size(), 1u);
        EXPECT_NEAR(list.Popups()[0]->mY, s.y, 1e-3f);
        EXPECT_NEAR(list.Popups()[0]->Opacity(), s.opacity, 1e-3f);
        EXPECT_EQ(list.Popups()[0]->mX, 100.0f);
    }
    list.AddPopup(0.0f, 0.0f, Popup::Plain);
    // Only the expired Money popup is removed; the Plain one, 0.05 s old, stays.
    list.Update(0.05f); // the first reaches its 0.75 s
    ASSERT_EQ(list.Popups().size(), 1u);
    EXPECT_EQ(list.Popups()[0]->mKind, Popup::Plain);
}
