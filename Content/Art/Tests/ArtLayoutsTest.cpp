// The generated tower and enemy layouts, read back as the game reads them: every group the rules
// need is there with enough frames and its marks, and every psd name of the built sheets resolves.

#include "Core/Base/StringConv.h"
#include "Core/File/ImageContainer.h"
#include "Tests/Support/GeneratedContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
const char* const kUnitLayouts[] = {"td/units/t1units", "td/units/t2units", "td/units/t3units"};
const char* const kTowerLayouts[] = {"td/towers/artillery", "td/towers/dart", "td/towers/cannon",
                                     "td/towers/support"};

class ArtLayouts : public testsupport::GeneratedContentTest
{
protected:
    ArtLayouts() : GeneratedContentTest("td/units/t1units/layers.xml") {}

    // Returns how many names ListLayers gives back for the prefix.
    static int Count(const file::ImageContainer& layout, const WString& prefix)
    {
        std::vector<WString> names;
        layout.ListLayers(prefix, false, names, false);
        return static_cast<int>(names.size());
    }

    // Lists the groups from the empty root, the layout's top-level groups.
    static std::vector<WString> Groups(const file::ImageContainer& layout)
    {
        std::vector<WString> groups;
        layout.ListGroups(u"", groups, false);
        return groups;
    }
};

// Every drawable frame lies inside an atlas page that exists, with a region inside the page.
void ExpectFramesInAtlases(const file::ImageContainer& layout)
{
    // A set, so that each atlas page shared by many frames is checked only once.
    std::set<WString> atlases;
    for (int32_t i = 0; i < layout.GetLayerCount(); ++i)
    {
        const base::ImageInfo* l = layout.GetLayer(i);
        if (l->width == 0)
            continue; // a mark
        ASSERT_TRUE(l->inAtlas) << base::ToUtf8(l->name);
        EXPECT_GE(l->u, 0.0f);
        EXPECT_GE(l->v, 0.0f);
        // The slack of 0.0001 lets a region that ends exactly on the page edge pass despite float
        // rounding of u+du.
        EXPECT_LE(l->u + l->du, 1.0001f);
        EXPECT_LE(l->v + l->dv, 1.0001f);
        atlases.insert(l->atlasPath);
    }
    for (const WString& a : atlases)
        EXPECT_TRUE(std::filesystem::exists(base::ToUtf8(a))) << base::ToUtf8(a);
}
} // namespace

TEST_F(ArtLayouts, EnemyGroupsHaveWalkDeathSpecialAndPivot)
{
    // Matched against the first six characters of a group name, so every variant of unit05 and
    // unit06 is covered.
    const std::set<std::string> special = {"unit05", "unit06"}; // healers and summoners
    int groups = 0;
    for (const char* name : kUnitLayouts)
    {
        auto layout = Open(name);
        ASSERT_TRUE(layout) << name;
        ExpectFramesInAtlases(*layout);
        for (const WString& g : Groups(*layout))
        {
            ++groups;
            const std::string group = base::ToUtf8(g);
            EXPECT_GE(Count(*layout, g + u"/walk"), 8) << group;
            EXPECT_GE(Count(*layout, g + u"/death"), 6) << group;
            EXPECT_EQ(Count(*layout, g + u"/pivot"), 1) << group;
            // For example, "unit05" followed by any suffix must have special frames, and "unit01"
            // must have none.
            const bool wantsSpecial = special.count(group.substr(0, 6)) > 0;
            EXPECT_EQ(Count(*layout, g + u"/special") > 0, wantsSpecial) << group;
            // All frames of a kind share one size so the pivot means the same in each.
            const base::ImageInfo* first = layout->GetImageInfo(g + u"/walk/00");
            const base::ImageInfo* pivot = layout->GetImageInfo(g + u"/pivot/0");
            ASSERT_TRUE(first && pivot) << group;
            // The pivot must lie strictly inside the first walk frame's rectangle, not on its
            // border.
            EXPECT_GT(pivot->x, first->x);
            EXPECT_LT(pivot->x, first->x + first->width);
            EXPECT_GT(pivot->y, first->y);
            EXPECT_LT(pivot->y, first->y + first->height);
        }
    }
    // Only the total over the three unit layouts is checked: 41 groups.
    EXPECT_EQ(groups, 15 + 13 + 13);
}

TEST_F(ArtLayouts, TowerLevelsHaveTurretsOrIdleAndBlastAndBothMarks)
{
    struct Family
    {
        const char* layout;
        const char* prefix;
        bool rotating;
    };
    const Family families[] = {{"td/towers/artillery", "tower3_", false},
                               {"td/towers/dart", "tower1_", true},
                               {"td/towers/cannon", "tower2_", true},
                               {"td/towers/support", "tower4_", false}};
    for (const Family& f : families)
    {
        auto layout = Open(f.layout);
        ASSERT_TRUE(layout) << f.layout;
        ExpectFramesInAtlases(*layout);
        std::vector<WString> groups = Groups(*layout);
        // Five groups are required, but only the four levels below are checked by name.
        ASSERT_EQ(groups.size(), 5u) << f.layout;
        // Starting at 0 lets the first level pass with any positive width; each later level must
        // be strictly wider than the one before.
        int previousWidth = 0;
        for (const char* level : {"1", "2", "3", "4a"})
        {
            const WString g = base::FromUtf8(std::string(f.prefix) + level);
            ASSERT_TRUE(layout->HasGroup(g)) << base::ToUtf8(g);
            EXPECT_EQ(Count(*layout, g + u"/base_point"), 1);
            if (f.rotating)
            {
                // Rotating towers keep 128 layers directly under the group, 32 s_point marks and
                // no idle animation.
                EXPECT_EQ(Count(*layout, g + u"/"), 32 * 4);
                EXPECT_EQ(Count(*layout, g + u"/s_point"), 32);
                EXPECT_EQ(Count(*layout, g + u"/idle"), 0);
            }
            else
            {
                // Fixed towers need at least one idle and one blast frame, exactly one s_point,
                // and no layers directly under the group.
                EXPECT_GE(Count(*layout, g + u"/idle"), 1);
                EXPECT_GE(Count(*layout, g + u"/blast"), 1);
                EXPECT_EQ(Count(*layout, g + u"/s_point"), 1);
                EXPECT_EQ(Count(*layout, g + u"/"), 0);
            }
            // Each upgrade grows the tower; the base mark stays centred so the beam formula holds.
            std::vector<WString> frames;
            // The width is taken from the first frame of whichever set the tower uses: the direct
            // layers or idle.
            layout->ListLayers(f.rotating ? g + u"/" : g + u"/idle", false, frames, false);
            ASSERT_FALSE(frames.empty());
            const base::ImageInfo* frame = layout->GetImageInfo(frames[0]);
            const base::ImageInfo* base = layout->GetImageInfo(g + u"/base_point/0");
            ASSERT_TRUE(frame && base);
            EXPECT_GT(frame->width, previousWidth);
            previousWidth = frame->width;
            // For example, a frame 96 wide needs its base mark at x=48.
            EXPECT_EQ(base->x * 2, frame->width);
        }
    }
}

// Art and rules agree: every psd name in the built unit and tower sheets is a group of the
// preloaded layouts (the sheets come from the design data step; without it there is nothing to check).
TEST_F(ArtLayouts, EverySheetPsdNameOfTowersAndUnitsHasAGroup)
{
    // Groups from all unit and tower layouts go into one set, so a psd name may match any of them.
    std::set<std::string> groups;
    for (const char* name : kUnitLayouts)
        for (const WString& g : Groups(*Open(name)))
            groups.insert(base::ToUtf8(g));
    for (const char* name : kTowerLayouts)
        for (const WString& g : Groups(*Open(name)))
            groups.insert(base::ToUtf8(g));
    int checked = 0;
    for (const char* sheet : {"td/units_sheet.csv", "td/towers_sheet.csv"})
    {
        // A relative path; if the sheet is absent the stream fails and the loop reads nothing.
        std::ifstream in(sheet);
        std::string line;
        while (std::getline(in, line))
        {
            std::vector<std::string> cells;
            std::stringstream ss(line);
            // Cells are split on ';' and leading spaces and tabs are stripped; a cell of only
            // whitespace becomes empty.
            for (std::string c; std::getline(ss, c, ';');)
                cells.push_back(c.substr(
                    c.find_first_not_of(" \t") == std::string::npos ? c.size() : c.find_first_not_of(" \t")));
            // Rows with fewer than four cells, or with "#" as the first cell, are skipped.
            if (cells.size() < 4 || cells[0] == "#")
                continue;
            std::string psd = cells[3];
            // Trailing spaces, tabs and a '\r' from CRLF lines are trimmed before the name is
            // looked up.
            psd.erase(psd.find_last_not_of(" \t\r") + 1);
            if (psd.empty())
                continue;
            EXPECT_TRUE(groups.count(psd)) << sheet << ": " << psd;
            ++checked;
        }
    }
    // With no name checked the test is reported as skipped, not as passed.
    if (checked == 0)
        GTEST_SKIP() << "no sheets built yet";
}
