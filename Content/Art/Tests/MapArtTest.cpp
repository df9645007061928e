// The generated map art read back as the game reads it: each level's "li" names a layout that
// opens, holds a full-size ground and some decorations and "fx" points, and no decoration stands
// on the road or a build spot of that level. The geometry is read here from the level file itself,
// independently of the generator.

#include "Core/Base/StringConv.h"
#include "Core/File/ImageContainer.h"
#include "Tests/Support/GeneratedContent.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace
{
struct P
{
    double x, y;
};

// One level's data as this test needs it: the art folder named by "li", each road link as a
// quadratic curve, and the build spots.
struct Level
{
    std::string art;
    std::vector<std::array<P, 3>> links; // from, anchor, to
    std::vector<P> spots;
};

// A file that fails to load is recorded as a non-fatal failure. A level with no map element comes
// back empty, which the caller's assertion on art then stops at.
Level ReadLevel(const std::string& path)
{
    Level out;
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    const auto* map = doc.FirstChildElement("map");
    if (!map)
        return out;
    const auto* li = map->FirstChildElement("li");
    const std::string text = li && li->GetText() ? li->GetText() : "";
    // The last "/td/data/" in the li text is found, and everything between it and the last slash
    // is kept. For example, ".../td/data/maps/l1/layers.xml" gives "td/data/maps/l1"; 9 is the
    // length of "/td/data/".
    const size_t at = text.rfind("/td/data/");
    if (at != std::string::npos)
        out.art = "td/data/" + text.substr(at + 9, text.rfind('/') - at - 9);
    // Links name their ends by point id (sid, eid), so the points are indexed by id first.
    std::map<int, P> points;
    for (const auto* e = map->FirstChildElement("points")->FirstChildElement(); e;
         e = e->NextSiblingElement())
        points[e->IntAttribute("id")] = {e->DoubleAttribute("x"), e->DoubleAttribute("y")};
    for (const auto* e = map->FirstChildElement("links")->FirstChildElement(); e; e = e->NextSiblingElement())
        out.links.push_back({points[e->IntAttribute("sid")],
                             P{e->DoubleAttribute("anchor_x"), e->DoubleAttribute("anchor_y")},
                             points[e->IntAttribute("eid")]});
    for (const auto* e = map->FirstChildElement("spots")->FirstChildElement(); e; e = e->NextSiblingElement())
        out.spots.push_back({e->DoubleAttribute("x"), e->DoubleAttribute("y")});
    return out;
}

// Distance to the densely sampled curve of every link.
double RoadDistance(const Level& level, P p)
{
    // With no links the distance stays at 1e9, far enough to pass any check.
    double best = 1e9;
    for (const auto& l : level.links)
        for (int i = 0; i <= 400; ++i)
        {
            // Quadratic Bézier: B(t) = u²·from + 2tu·anchor + t²·to, with the anchor as the
            // control point. There are 401 samples per link, including both ends.
            const double t = i / 400.0, u = 1 - t;
            const double x = u * u * l[0].x + 2 * t * u * l[1].x + t * t * l[2].x;
            const double y = u * u * l[0].y + 2 * t * u * l[1].y + t * t * l[2].y;
            best = std::min(best, std::hypot(p.x - x, p.y - y));
        }
    return best;
}

class MapArt : public testsupport::GeneratedContentTest
{
protected:
    MapArt() : GeneratedContentTest("td/spots/layers.xml") {}
};

TEST_F(MapArt, EachLevelLayoutOpensWithGroundDecorationsAndFxAwayFromRoadAndSpots)
{
    // Covers two episodes of 20 levels: n = 0 reads level_01_01, n = 19 reads level_01_20 and n =
    // 20 reads level_02_01.
    for (int n = 0; n < 40; ++n)
    {
        char file[32];
        std::snprintf(file, sizeof file, "td/level_%02d_%02d.xml", n / 20 + 1, n % 20 + 1);
        // The file name is attached to every failure inside this iteration.
        SCOPED_TRACE(file);
        const Level level = ReadLevel(file);
        ASSERT_FALSE(level.art.empty());
        ASSERT_FALSE(level.links.empty());
        auto layout = Open(level.art);
        ASSERT_TRUE(layout) << level.art;
        const base::ImageInfo* ground = layout->GetImageInfo(u"ground");
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground->width, 1024);
        EXPECT_EQ(ground->height, 768);
        // The ground must come from an atlas whose file exists on disk.
        ASSERT_TRUE(ground->inAtlas);
        EXPECT_TRUE(std::filesystem::exists(base::ToUtf8(ground->atlasPath)));

        std::vector<WString> decos, fx;
        layout->ListLayers(u"deco", false, decos, false);
        layout->ListLayers(u"fx", false, fx, false);
        // Each layout needs at least 20 decorations and one fx point.
        EXPECT_GE(decos.size(), 20u);
        EXPECT_GE(fx.size(), 1u);
        for (const WString& name : decos)
        {
            const base::ImageInfo* d = layout->GetImageInfo(name);
            ASSERT_TRUE(d && d->width > 0 && d->height > 0) << base::ToUtf8(name);
            // A decoration stands on the middle of its picture's lower edge (within its shadow).
            const P foot{d->x + d->width / 2.0, d->y + d->height - 10.0};
            EXPECT_GT(RoadDistance(level, foot), 30.0) << base::ToUtf8(name);
            for (const P& s : level.spots)
            {
                // The foot must be more than 50 pixels from every spot.
                EXPECT_GT(std::hypot(foot.x - s.x, foot.y - s.y), 50.0) << base::ToUtf8(name);
                // Nothing is drawn over where a tower would stand.
                const bool covers = d->x < s.x + 40 && d->x + d->width > s.x - 40 && d->y < s.y + 25 &&
                                    d->y + d->height > s.y - 90;
                EXPECT_FALSE(covers) << base::ToUtf8(name);
            }
        }
        for (const WString& name : fx)
        {
            const base::ImageInfo* f = layout->GetImageInfo(name);
            ASSERT_TRUE(f);
            // An fx layer's own x and y are used as its point, and it must lie more than 40 pixels
            // from the road.
            EXPECT_GT(RoadDistance(level, {double(f->x), double(f->y)}), 40.0);
        }
    }
}

TEST_F(MapArt, SpotShadowAndScreenImagesExist)
{
    auto spots = Open("td/spots");
    ASSERT_TRUE(spots);
    // Each of the three spot images must be wider than 40 pixels and have an existing atlas file.
    for (const char16_t* name : {u"spots/s", u"spots/g", u"spots/p"})
    {
        const base::ImageInfo* s = spots->GetImageInfo(name);
        ASSERT_TRUE(s) << base::ToUtf8(name);
        EXPECT_GT(s->width, 40);
        EXPECT_TRUE(std::filesystem::exists(base::ToUtf8(s->atlasPath)));
    }
    auto shadows = Open("td/shadows");
    ASSERT_TRUE(shadows);
    EXPECT_TRUE(shadows->GetImageInfo(u"shadows/money_shadow"));
    // These images are checked as plain files, by path relative to the working directory.
    for (const char* f : {"td/data/loading.png", "td/data/sides/l.png", "td/data/sides/r.png",
                          "td/data/wywern_shadow.png", "td/data/dragon_shadow.png"})
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
}
} // namespace
