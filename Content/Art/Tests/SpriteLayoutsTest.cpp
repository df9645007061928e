// The generated sprite layouts, found the way the game finds them: every ammo and spell row of the
// built ammo sheet gets an animation set with frames, the named marks exist with their frame
// counts, and the frames of one animation share one size with the pivot mark inside it.

#include "Core/Base/StringConv.h"
#include "Core/File/ImageContainer.h"
#include "Tests/Support/GeneratedContent.h"
#include "td/SheetDatabase.h"
#include "td/TDResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
class SpriteLayouts : public testsupport::GeneratedContentTest
{
protected:
    SpriteLayouts() : GeneratedContentTest("td/crystall/layers.xml") {}
    void SetUp() override
    {
        GeneratedContentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TDResources::Instance().Clear();
    }
    void TearDown() override { TDResources::Instance().Clear(); }

    // Frames of one animation: all the same size, each in an existing atlas page; the layout's pivot
    // mark lies inside the frame.
    static void ExpectUniformFrames(const std::string& psd, const std::string& animation)
    {
        auto layout = Open("td/" + psd);
        ASSERT_TRUE(layout) << psd;
        std::vector<WString> names;
        layout->ListLayers(base::FromUtf8(animation), false, names, false);
        ASSERT_FALSE(names.empty()) << psd << " " << animation;
        const base::ImageInfo* first = layout->GetImageInfo(names[0]);
        ASSERT_TRUE(first);
        for (const WString& n : names)
        {
            const base::ImageInfo* frame = layout->GetImageInfo(n);
            ASSERT_TRUE(frame && frame->inAtlas) << psd << " " << base::ToUtf8(n);
            EXPECT_EQ(frame->width, first->width) << psd << " " << base::ToUtf8(n);
            EXPECT_EQ(frame->height, first->height) << psd << " " << base::ToUtf8(n);
            EXPECT_TRUE(std::filesystem::exists(base::ToUtf8(frame->atlasPath)))
                << base::ToUtf8(frame->atlasPath);
        }
        const base::ImageInfo* pivot = layout->GetImageInfo(u"pivot/0");
        ASSERT_TRUE(pivot) << psd;
        EXPECT_GE(pivot->x, first->x);
        EXPECT_LE(pivot->x, first->x + first->width);
        EXPECT_GE(pivot->y, first->y);
        EXPECT_LE(pivot->y, first->y + first->height);
    }
};
} // namespace

// Bullets loop their "shot" animation; spells play the frames lying directly in their layout.
TEST_F(SpriteLayouts, EveryAmmoAndSpellRowOfTheSheetHasFrames)
{
    std::ifstream in("td/ammo_sheet.csv");
    ASSERT_TRUE(in) << "ammo sheet not built";
    std::stringstream text;
    text << in.rdbuf();
    int bullets = 0, spells = 0;
    for (const SheetRecord& r : SheetDatabase::ParseSheet(text.str()))
    {
        ASSERT_FALSE(r.psd.empty()) << r.id;
        const bool spell = r.type == 3;
        const std::string animation = spell ? "" : "shot";
        // The sheet parser reads no art: the row's set comes from the layouts, as the art loader asks it.
        const TDAnimationSet* set = TDResources::Instance().GetAnimationSet(r.id, r.psd, r.img);
        ASSERT_TRUE(set) << r.psd;
        EXPECT_GE(set->FrameCount(animation), spell ? 8 : 1) << r.psd;
        ExpectUniformFrames(r.psd, spell ? "" : "shot/");
        ++(spell ? spells : bullets);
    }
    EXPECT_EQ(spells, 5);
    EXPECT_GE(bullets, 11);
}

TEST_F(SpriteLayouts, NamedMarksExistWithTheirFrames)
{
    struct Mark
    {
        const char* psd;
        const char* animation;
        int frames;
    };
    const Mark marks[] = {{"crystall", "", 8},     {"mob_dot", "", 8},     {"mob_heal", "", 12},
                          {"disabletower", "", 8}, {"enemy_spot", "", 16}, {"spell_cast", "", 16},
                          {"tower3_1b", "fire", 8}};
    for (const Mark& m : marks)
    {
        const TDAnimationSet* set = TDResources::Instance().GetAnimationSet(-1, m.psd, "");
        ASSERT_TRUE(set) << m.psd;
        EXPECT_EQ(set->FrameCount(m.animation), m.frames) << m.psd;
        EXPECT_EQ(set->FrameCount("pivot"), 1) << m.psd;
        ExpectUniformFrames(m.psd, *m.animation ? std::string(m.animation) + "/" : "");
    }
}

// The game preloads "td/data/ui_parts": its groups answer for the marks exactly as their own layouts.
TEST_F(SpriteLayouts, PreloadedPartsGiveTheMarksTheirFrames)
{
    TDResources::Instance().PreloadLayout("td/data/ui_parts");
    const size_t preloaded = TDResources::Instance().SetCount();
    EXPECT_EQ(preloaded, 6u);
    for (const char* psd : {"crystall", "mob_dot", "mob_heal", "disabletower", "enemy_spot", "spell_cast"})
    {
        const TDAnimationSet* set = TDResources::Instance().GetAnimationSet(-1, psd, "");
        ASSERT_TRUE(set) << psd;
        EXPECT_EQ(set->mLayoutName, std::string("td/") + psd) << psd;
        auto layout = Open(std::string("td/") + psd);
        ASSERT_TRUE(layout) << psd;
        std::vector<WString> frames;
        layout->ListLayers(u"", false, frames, false);
        size_t drawable = 0;
        for (const WString& n : frames)
            if (const base::ImageInfo* info = layout->GetImageInfo(n); info && info->width > 0)
                ++drawable;
        EXPECT_EQ(static_cast<size_t>(set->FrameCount("")), drawable) << psd;
        EXPECT_EQ(set->FrameCount("pivot"), 1) << psd;
    }
    // Served from the preloaded groups, not from the marks' own layouts.
    EXPECT_EQ(TDResources::Instance().SetCount(), preloaded);
}
