/*
 * Checks how the level map reads its XML: points, links, build spots and the budget, lookups,
 * positions along curved links, route finding, and the rule that paths named by data files stay
 * inside the data folder. Each test builds markup with the helpers below, loads it through LoadMap
 * into a fresh TDLevelMap and reads the result back through the map's accessors. The last test
 * also feeds the spell table, the sheet parser and the sound tag singleton. It destroys the
 * singleton at the end, so later tests do not see the tags it parsed.
 */
#include "td/TDLevelMap.h"
#include "TDTestFolder.h"
#include "td/SheetDatabase.h"
#include "td/SoundTags.h"
#include "td/TDSpellTable.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace
{
// Loads the "map" element of a level text.
void LoadMap(TDLevelMap& map, const std::string& xml)
{
    tinyxml2::XMLDocument doc;
    // A failed ASSERT here returns only from this helper. Load is then skipped, and the calling
    // test goes on with an empty map and fails on its own checks.
    ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    map.Load(doc.FirstChildElement("map"));
}

// std::to_string prints floats with six decimals, so Point(2, 10, 0) yields x="10.000000"; the map
// must read such values as plain numbers.
std::string Point(int id, float x, float y, const std::string& params = "")
{
    return "<p id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\">" + params + "</p>";
}

std::string Link(int a, int b, float ax, float ay)
{
    return "<l sid=\"" + std::to_string(a) + "\" eid=\"" + std::to_string(b) + "\" anchor_x=\"" +
           std::to_string(ax) + "\" anchor_y=\"" + std::to_string(ay) + "\"/>";
}
const std::string kSpawn = "<x name=\"spawn\" value=\"1\"/>";
const std::string kGoal = "<x name=\"goal\" value=\"1\"/>";
} // namespace

TEST(TDLevelMap, PointsSpotsAndLookups)
{
    TDTestFolder folder;
    TDLevelMap map;
    // The markup holds deliberate oddities: a budget with a leading space and a trailing letter, a
    // point that is both spawn and goal, a second point with id 3, links in both directions, a
    // link from point 2 to itself, and a second spot entry not named spot.
    LoadMap(map,
            "<map><budget> 120x</budget><points>" + Point(1, 0, 0, kSpawn + kGoal) +
                Point(2, 10, 0, "<x name=\"goal\" value=\"2\"/>") + Point(3, 20, 0, kGoal) + Point(3, 99, 9) +
                "</points><links>" + Link(1, 2, 5, 5) + Link(2, 1, 0, 0) + Link(2, 2, 0, 0) +
                "</links><spots><spot x=\"100\" y=\"50\"/><other x=\"1\" y=\"2\">"
                "<p name=\"cost_gold\" value=\"50.7\"/><p name=\"type\" value=\"2\"/></other></spots></map>");
    EXPECT_EQ(map.Budget(), 120);
    EXPECT_EQ(map.FirstSpawn()->id, 1);
    EXPECT_EQ(map.FirstGoal()->id, 1);     // spawn and goal at once
    EXPECT_EQ(map.FindPoint(3)->x, 20.0f); // duplicates: the first
    // FindLink ignores direction: the pair (2, 1) finds the link stored as 1 to 2, the first in
    // Links().
    EXPECT_EQ(map.FindLink(2, 1), map.Links()[0]);
    // Point 2 has three links (1 to 2, 2 to 1 and 2 to 2), yet the two links to point 1 give only
    // one neighbour.
    auto n = map.Neighbours(*map.FindPoint(2));
    ASSERT_EQ(n.size(), 2u); // 1 once, then itself
    EXPECT_EQ(n[0]->id, 1);
    EXPECT_EQ(n[1]->id, 2);
    ASSERT_EQ(map.Spots().size(), 2u);
    // An entry named spot loads open; one under another name loads closed.
    EXPECT_TRUE(map.Spots()[0]->open);
    EXPECT_FALSE(map.Spots()[1]->open);
    // The cost_gold value 50.7 is truncated to 50.
    EXPECT_EQ(map.Spots()[1]->costGold, 50);
    EXPECT_EQ(map.Spots()[1]->kind, 2);
    EXPECT_EQ(map.Spots()[0]->centre.x, 100.0f);
    // A parameter the spot does not list reads as 0.
    EXPECT_EQ(map.Spots()[0]->params.Get("radius_mult"), 0.0f);
}

TEST(TDLevelMap, SpotsNeedSpotFirstAndCurveAndChord)
{
    TDTestFolder folder;
    TDLevelMap map;
    LoadMap(map, "<map><points>" + Point(1, 0, 0) + Point(2, 100, 0) + "</points><links>" +
                     Link(1, 2, 50, 100) +
                     "</links><spots><other x=\"1\" y=\"2\"/><spot x=\"1\" y=\"2\"/></spots></map>");
    // The spot list is read only when it begins with a spot element, so here neither entry loads.
    EXPECT_TRUE(map.Spots().empty());
    // Points 1 and 2 lie 100 apart on the x axis. The anchor at (50, 100) bends the link, but the
    // distance stays the straight 100.
    EXPECT_FLOAT_EQ(map.LinkDistance(1, 2), 100.0f); // the chord, not the curve
    // No link joins 1 and 3, and the lookup answers -1.
    EXPECT_FLOAT_EQ(map.LinkDistance(1, 3), -1.0f);
    // Measured from point 2, t = 0.5 gives 0.25·100 + 0.5·50 + 0.25·0 = 50 for x and 0.5·100 = 50
    // for y, the midpoint of a quadratic curve through the anchor; t = 0 gives point 2 itself.
    TDVec2 mid = map.Position(*map.Links()[0], 2, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 50.0f);
    EXPECT_FLOAT_EQ(mid.y, 50.0f);
    TDVec2 nearB = map.Position(*map.Links()[0], 2, 0.0f);
    EXPECT_FLOAT_EQ(nearB.x, 100.0f);
}

TEST(TDLevelMap, RouteChoices)
{
    TDTestFolder folder;
    struct Case
    {
        const char* name;
        std::string points, links;
        int from, to;
        std::vector<int> route;
    };
    // These are the four corners of a 100 by 100 square. Both detours from 1 to 4 measure 200, so
    // the tie rule decides.
    const std::string square = Point(1, 0, 0) + Point(2, 100, 0) + Point(3, 0, 100) + Point(4, 100, 100);
    // In the strictly-shorter case the path via point 3 is 50 + 50 = 100, equal to the direct
    // link, so the direct route stays. In the curved case the detour via (50, 10) is about 2 ·
    // 50.99 = 101.98, longer than the 100 chord the curved link is weighed by. Unreachable
    // targets, a start equal to the goal and unknown ids all give an empty route.
    std::vector<Case> cases = {
        {"direct", Point(1, 0, 0) + Point(2, 10, 0), Link(1, 2, 0, 0), 1, 2, {1, 2}},
        {"equal detours: first in point order",
         square,
         Link(1, 2, 0, 0) + Link(1, 3, 0, 0) + Link(2, 4, 0, 0) + Link(3, 4, 0, 0),
         1,
         4,
         {1, 2, 4}},
        {"equal detours, other link order",
         square,
         Link(1, 3, 0, 0) + Link(1, 2, 0, 0) + Link(3, 4, 0, 0) + Link(2, 4, 0, 0),
         1,
         4,
         {1, 2, 4}},
        {"detour taken only when strictly shorter",
         Point(1, 0, 0) + Point(2, 100, 0) + Point(3, 50, 0),
         Link(1, 2, 0, 0) + Link(1, 3, 0, 0) + Link(3, 2, 0, 0),
         1,
         2,
         {1, 2}},
        {"curved link weighs its chord",
         Point(1, 0, 0) + Point(2, 100, 0) + Point(3, 50, 10),
         Link(1, 2, 50, 900) + Link(1, 3, 0, 0) + Link(3, 2, 0, 0),
         1,
         2,
         {1, 2}},
        {"duplicate link",
         Point(1, 0, 0) + Point(2, 10, 0),
         Link(1, 2, 0, 0) + Link(1, 2, 0, 0),
         1,
         2,
         {1, 2}},
        {"unreachable", Point(1, 0, 0) + Point(2, 10, 0) + Point(3, 5, 5), Link(1, 3, 0, 0), 1, 2, {}},
        {"start is goal", Point(1, 0, 0), "", 1, 1, {}},
        {"missing point", Point(1, 0, 0), "", 1, 7, {}},
    };
    for (const auto& c : cases)
    {
        TDLevelMap map;
        LoadMap(map, "<map><points>" + c.points + "</points><links>" + c.links + "</links></map>");
        EXPECT_EQ(map.FindRoute(c.from, c.to), c.route) << c.name;
    }
}

// Paths named by data files stay inside the data folder: one that climbs out or starts at the root is
// dropped (with a log line) rather than opened.
TEST(TDDataPaths, PathsLeadingOutOfTheDataFolderAreDropped)
{
    TDLevelMap map;
    // The layout folder is taken from the td part of the path onward, with the file name dropped.
    LoadMap(map, "<map><li>D:/art/td/data/maps/m1/m1.psd</li></map>");
    EXPECT_EQ(TDLevelMap::LayoutFromLi(map.Li()), "td/data/maps/m1");
    // Climbing out with .. empties Li instead of keeping the path.
    LoadMap(map, "<map><li>D:/art/td/data/../../../home/u/m1.psd</li></map>");
    EXPECT_EQ(map.Li(), "");

    TDSpellTable spells;
    // Rows are split by semicolons after a header row. Fire's cooling icon starts at the root and
    // ice's icon climbs out, so each row loses only that field while the rest of it loads.
    spells.Parse("#;id;icon;cooling;cooldown\nfire;3000;td/data/icons/fire;/etc/cool;10\n"
                 "ice;3001;td/data/../../../x;td/data/icons/ice_c;5\n");
    ASSERT_EQ(spells.Entries().size(), 2u);
    EXPECT_EQ(spells.Entries()[0].icon, "td/data/icons/fire");
    EXPECT_EQ(spells.Entries()[0].iconCooling, "");
    EXPECT_EQ(spells.Entries()[1].icon, "");
    EXPECT_EQ(spells.Entries()[1].iconCooling, "td/data/icons/ice_c");

    auto rows =
        SheetDatabase::ParseSheet(SheetRow({{col::id, "1"}, {col::psd, "../../home"}, {col::img, "/etc/x"}}) +
                                  "\n" + SheetRow({{col::id, "2"}, {col::psd, "units/walker"}}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].psd, "");
    EXPECT_EQ(rows[0].img, "");
    EXPECT_EQ(rows[1].psd, "units/walker");

    auto& sounds = tz::SoundTags::Instance();
    // A backslash climb is dropped like a slash one. Play reports false for both dropped tags and
    // true for the kept one.
    sounds.ParseSheet("up;..\\..\\x.wav;1;0\nroot;/tmp/x.wav;1;0\nok;td/sound/ok.wav;1;0\n");
    EXPECT_FALSE(sounds.Play(u"up"));
    EXPECT_FALSE(sounds.Play(u"root"));
    EXPECT_TRUE(sounds.Play(u"ok"));
    tz::SoundTags::Destroy();
}
