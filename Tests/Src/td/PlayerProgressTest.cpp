#include "td/PlayerProgress.h"
#include "td/TDProgressMemory.h"
#include "td/TDProgressProfile.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Profiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <stdlib.h>

using file::Profiles;
namespace fs = std::filesystem;

namespace
{
class PlayerProgressTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "gemhold-progress-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mFile = mFolder / "profiles.xml";
        Restart();
    }
    void TearDown() override
    {
        Profiles::Destroy();
        fs::remove_all(mFolder);
    }

    // Starts the store again from what is on disk, as the next run of the game would.
    void Restart()
    {
        Profiles::Destroy();
        Profiles::Instance().SetPath(base::FromUtf8(mFile.string()));
        Profiles::Instance().Load();
    }

    // The saved file, parsed; the current "Profile" element of it.
    const tinyxml2::XMLElement* SavedProfile()
    {
        mSaved.Clear();
        EXPECT_EQ(mSaved.LoadFile(mFile.c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* root = mSaved.FirstChildElement("Profiles");
        const char* current = root ? root->Attribute("currentProfile") : nullptr;
        for (auto* p = root ? root->FirstChildElement("Profile") : nullptr; p;
             p = p->NextSiblingElement("Profile"))
            if (current && std::string(p->Attribute("name")) == current)
                return p;
        ADD_FAILURE() << "no current profile saved";
        return mSaved.NewElement("Profile");
    }

    fs::path mFolder;
    fs::path mFile;
    tinyxml2::XMLDocument mSaved;
};

LevelResult Result(int32_t kills, int32_t healthBonus, int32_t stars, int32_t gems, int32_t mode = 0)
{
    LevelResult r;
    r.kills = kills;
    r.combo = kills / 10;
    r.healthBonus = healthBonus;
    r.stars = stars;
    r.gems = gems;
    r.mode = mode;
    return r;
}

std::vector<std::string> ChildNames(const tinyxml2::XMLElement* element)
{
    std::vector<std::string> names;
    for (auto* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
        names.push_back(c->Name());
    return names;
}
} // namespace

TEST_F(PlayerProgressTest, FirstSaveHoldsTheDefaultProfileWithItsStructure)
{
    PlayerProgress progress;
    EXPECT_TRUE(progress.GetName().empty());
    EXPECT_TRUE(progress.GetOtherNames().empty());
    ASSERT_EQ(Profiles::Instance().Save(), VN_OK);

    const tinyxml2::XMLElement* profile = SavedProfile();
    EXPECT_STREQ(profile->Attribute("name"), "Player01234567890123456789");
    EXPECT_EQ(ChildNames(profile), (std::vector<std::string>{"levels", "towers", "fs"}));
    EXPECT_STREQ(profile->FirstChildElement("fs")->Attribute("v"), "1");
    EXPECT_TRUE(progress.GetFullScreen());
}

TEST_F(PlayerProgressTest, StoredWindowedChoiceSurvivesEnsureStructure)
{
    {
        PlayerProgress progress;
        progress.SetFullScreen(false);
    }
    Restart();
    PlayerProgress progress; // runs EnsureStructure on the stored profile
    progress.EnsureStructure();
    EXPECT_FALSE(progress.GetFullScreen());
    ASSERT_EQ(Profiles::Instance().Save(), VN_OK);
    EXPECT_STREQ(SavedProfile()->FirstChildElement("fs")->Attribute("v"), "false");
}

TEST_F(PlayerProgressTest, LevelResultsKeepTheBestStarsAndScorePerDifficulty)
{
    PlayerProgress progress;
    progress.SetStartGems(5);
    EXPECT_FALSE(progress.GetLevelResult(0, 3).has_value());
    progress.StartLevel(0, 3);
    ASSERT_TRUE(progress.GetLevelResult(0, 3).has_value());
    EXPECT_EQ(progress.GetLevelResult(0, 3)->stars, 0);

    progress.SaveLevelResult(0, 3, Result(120, 80, 3, 4));
    progress.SaveLevelResult(0, 3, Result(90, 20, 1, 2)); // worse: stars and high stay
    std::optional<LevelResult> stored = progress.GetLevelResult(0, 3);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->stars, 3);
    EXPECT_EQ(stored->high, 120 + 10 * 12 + 80);
    EXPECT_EQ(stored->kills, 90); // the last result's counts are kept
    EXPECT_EQ(stored->combo, 9);
    EXPECT_EQ(stored->healthBonus, 20);
    EXPECT_EQ(stored->gems, 2);
    progress.SaveLevelResult(0, 3, Result(200, 50, 2, 0));
    EXPECT_EQ(progress.GetLevelResult(0, 3)->high, 200 + 10 * 20 + 50);
    EXPECT_EQ(progress.GetLevelResult(0, 3)->stars, 3);

    // Another difficulty has its own record.
    progress.SetMode(2);
    EXPECT_FALSE(progress.GetLevelResult(0, 3).has_value());
    progress.SaveLevelResult(0, 3, Result(10, 5, 1, 1, 2));
    EXPECT_EQ(progress.GetLevelResult(0, 3)->high, 10 + 10 * 1 + 5);
    progress.SetMode(0);
    EXPECT_EQ(progress.GetLevelResult(0, 3)->high, 200 + 10 * 20 + 50);

    // Every result's gems went into the purse (made by the first result, as the purse was never read
    // before), and all of it is on disk.
    Restart();
    PlayerProgress reloaded;
    EXPECT_EQ(reloaded.GetGems(), 4 + 2 + 0 + 1);
    EXPECT_EQ(reloaded.GetLevelResult(0, 3)->stars, 3);
    int levels = 0;
    for (auto* l = SavedProfile()->FirstChildElement("levels")->FirstChildElement(); l;
         l = l->NextSiblingElement())
        ++levels;
    EXPECT_EQ(levels, 2);
}

// The level selection reads the profile through the session's progress interface.
TEST_F(PlayerProgressTest, OpenLevelFollowsWonLevelsOfTheEpisodeAndDifficulty)
{
    TDProgressProfile session;
    PlayerProgress& progress = session.Progress();
    EXPECT_EQ(session.OpenLevel(0), 0);
    progress.StartLevel(0, 0); // started, not won
    EXPECT_EQ(session.OpenLevel(0), 0);
    progress.SaveLevelResult(0, 0, Result(10, 10, 1, 0));
    EXPECT_EQ(session.OpenLevel(0), 1);
    progress.StartLevel(0, 1);
    EXPECT_EQ(session.OpenLevel(0), 1);

    EXPECT_EQ(session.OpenLevel(1), 0); // other episode
    EXPECT_TRUE(session.EpisodeLocked(1));
    session.SetDifficulty(1);
    EXPECT_EQ(session.OpenLevel(0), 0); // other difficulty
    session.SetDifficulty(0);

    for (int32_t n = 1; n < 19; ++n)
        progress.SaveLevelResult(0, n, Result(1, 1, 2, 0));
    EXPECT_EQ(session.OpenLevel(0), 19); // level 18 won, 19 not started
    EXPECT_TRUE(session.EpisodeLocked(1));
    progress.StartLevel(0, 19);
    EXPECT_EQ(session.OpenLevel(0), 19);    // never beyond the last level
    EXPECT_FALSE(session.EpisodeLocked(1)); // the last level of the first episode was reached
    EXPECT_EQ(progress.GetMaxLevel(), 19);
    EXPECT_EQ(progress.GetMaxEpisode(), 0);
}

// Episode and level are both small ints, so a store that takes them in another order compiles and
// quietly files episode 2, level 4 under episode 4, level 2. Both stores take (episode, level).
TEST_F(PlayerProgressTest, StoresKeepALevelUnderItsEpisodeAndLevel)
{
    const std::pair<const char*, std::function<std::unique_ptr<TDProgress>()>> stores[] = {
        {"memory", [] { return std::make_unique<TDProgressMemory>(); }},
        {"profile", [] { return std::make_unique<TDProgressProfile>(); }},
    };
    for (const auto& [name, make] : stores)
    {
        SCOPED_TRACE(name);
        std::unique_ptr<TDProgress> progress = make();
        progress->StartLevel(1, 3);
        EXPECT_TRUE(progress->LevelRecord(1, 3));
        EXPECT_FALSE(progress->LevelRecord(3, 1));
        EXPECT_EQ(progress->FurthestLevel(), std::make_pair(1, 3));

        TDLevelResult result;
        result.kills = 40;
        result.combo = 3;
        result.healthBonus = 500;
        result.stars = 2;
        progress->SaveLevelResult(1, 3, result);
        ASSERT_TRUE(progress->LevelRecord(1, 3));
        EXPECT_EQ(progress->LevelRecord(1, 3)->stars, 2);
        EXPECT_EQ(progress->LevelRecord(1, 3)->high, 40 + 30 + 500); // the score the tally shows
        EXPECT_FALSE(progress->LevelRecord(3, 1));
        EXPECT_EQ(progress->HighestEpisode(), 1);
        EXPECT_EQ(progress->HighestLevel(), 3);
    }
    // The profile file names them apart.
    const tinyxml2::XMLElement* levels = SavedProfile()->FirstChildElement("levels");
    ASSERT_TRUE(levels);
    const tinyxml2::XMLElement* level = levels->FirstChildElement("level");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->IntAttribute("episode", -1), 1);
    EXPECT_EQ(level->IntAttribute("n", -1), 3);
    EXPECT_EQ(level->IntAttribute("stars", -1), 2);
    EXPECT_FALSE(level->NextSiblingElement("level"));
}

TEST_F(PlayerProgressTest, UpgradeListIsCreatedOnceWithEveryKnownIdNotBought)
{
    PlayerProgress progress;
    progress.SetUpgradeIds({10, 11, 12});
    EXPECT_EQ(progress.GetUpgradeLevel(11), -1);
    const tinyxml2::XMLElement* upgrades = SavedProfile()->FirstChildElement("upgrades");
    ASSERT_NE(upgrades, nullptr); // saved at once
    EXPECT_EQ(ChildNames(upgrades).size(), 3u);
    EXPECT_EQ(upgrades->FirstChildElement("upgrade")->IntAttribute("level"), -1);

    EXPECT_EQ(progress.GetUpgradeLevel(99), -2); // an id the list lacks
    progress.SetUpgradeLevel(11, 0);
    progress.SetUpgradeLevel(99, 3);
    EXPECT_EQ(progress.GetUpgradeLevel(11), 0);
    EXPECT_EQ(progress.GetUpgradeLevel(99), 3);
    EXPECT_EQ(progress.GetUpgradeLevel(10), -1);
}

TEST_F(PlayerProgressTest, TutorialStepsAndParamsAreAddedWithZeroAndKeepTheTutorialOn)
{
    PlayerProgress progress;
    EXPECT_TRUE(progress.IsTutorialAvailable());
    // The level session reads the parameter before the tutorial ever asks for a step.
    EXPECT_EQ(progress.GetTutorialParam(u"dropChanceOverride"), 0);
    EXPECT_TRUE(progress.IsTutorialAvailable());
    const tinyxml2::XMLElement* param =
        SavedProfile()->FirstChildElement("tutorial")->FirstChildElement("param");
    ASSERT_NE(param, nullptr);
    EXPECT_STREQ(param->Attribute("name"), "dropChanceOverride");
    EXPECT_EQ(param->IntAttribute("v", -1), 0);

    progress.SetTutorialParam(u"dropChanceOverride", 1);
    EXPECT_EQ(progress.GetTutorialParam(u"dropChanceOverride"), 1);
    EXPECT_EQ(progress.GetTutorialParam(u"DropChanceOverride"), 0); // exact names only

    EXPECT_EQ(progress.GetTutorialStep(4), 0);
    progress.SetTutorialStep(4, 2);
    progress.SetTutorialStep(7, 1);
    EXPECT_EQ(progress.GetTutorialStep(4), 2);
    EXPECT_EQ(progress.GetTutorialStep(7), 1);

    progress.SetTutorialAvailable(false);
    Restart();
    PlayerProgress reloaded;
    EXPECT_FALSE(reloaded.IsTutorialAvailable());
    EXPECT_EQ(reloaded.GetTutorialStep(4), 2);
}

TEST_F(PlayerProgressTest, PurseVolumesAndSpotsHaveTheirDefaultsAndPersist)
{
    PlayerProgress progress;
    progress.SetStartGems(7);
    EXPECT_EQ(progress.GetGems(), 7);
    progress.AddGems(3);
    EXPECT_EQ(progress.GetGems(), 10);
    EXPECT_FLOAT_EQ(progress.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(progress.GetMusicVolume(), 1.0f);
    progress.SetMusicVolume(0.7f);
    progress.AddOwnedSpot(u"#3", 0, 2);

    Restart();
    PlayerProgress reloaded;
    EXPECT_EQ(reloaded.GetGems(), 10);
    EXPECT_FLOAT_EQ(reloaded.GetMusicVolume(), 0.7f);
    EXPECT_STREQ(SavedProfile()->FirstChildElement("music")->Attribute("v"), "0.7");
    EXPECT_TRUE(reloaded.IsSpotOwned(u"#3", 0, 2));
    EXPECT_FALSE(reloaded.IsSpotOwned(u"#3", 1, 2));
    EXPECT_FALSE(reloaded.IsSpotOwned(u"#30", 0, 2));
}

// A hand-edited profile cannot put the purse in debt or invent a difficulty, and a full purse or a
// huge score stays at its top instead of wrapping to a negative number.
TEST_F(PlayerProgressTest, EditedValuesAreClampedAndFullCountersStayFull)
{
    {
        PlayerProgress progress;
        progress.SetGems(3);
        progress.SetMode(1);
    }
    Profiles::Destroy(); // it saves on the way out
    ASSERT_EQ(mSaved.LoadFile(mFile.c_str()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* profile = mSaved.FirstChildElement("Profiles")->FirstChildElement("Profile");
    profile->FirstChildElement("gems")->SetAttribute("amount", -50);
    profile->FirstChildElement("mode")->SetAttribute("v", 99);
    ASSERT_EQ(mSaved.SaveFile(mFile.c_str()), tinyxml2::XML_SUCCESS);
    Restart();

    PlayerProgress progress;
    EXPECT_EQ(progress.GetGems(), 0);
    EXPECT_EQ(progress.GetMode(), 2);
    progress.StartLevel(0, 0);
    EXPECT_STREQ(SavedProfile()->FirstChildElement("levels")->FirstChildElement("level")->Attribute("mode"),
                 "2");
    progress.AddGems(4);
    EXPECT_EQ(progress.GetGems(), 4); // added to nothing, not to the debt

    const int32_t top = std::numeric_limits<int32_t>::max();
    progress.SetGems(top);
    progress.SaveLevelResult(0, 0, Result(top, 2500, 3, 5, 2));
    EXPECT_EQ(progress.GetGems(), top);
    EXPECT_EQ(progress.GetLevelResult(0, 0)->high, top);
}

TEST_F(PlayerProgressTest, ProfilesAreSwitchedRenamedAndDeletedWithTheDisplayFollowing)
{
    bool fullScreen = false;
    int switches = 0;
    PlayerProgress progress;
    progress.SetDisplay([&] { return fullScreen; },
                        [&]
                        {
                            fullScreen = !fullScreen;
                            ++switches;
                            progress.SetFullScreen(fullScreen);
                        });

    progress.SwitchTo(u"Anna"); // a new profile has no choice yet: full screen
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(progress.GetName(), u"Anna");
    EXPECT_EQ(progress.GetOtherNames(), std::vector<WString>{u"Anna"}); // the first profile is not listed
    progress.SetFullScreen(false);
    fullScreen = false;

    progress.SwitchTo(u"Bob");
    EXPECT_EQ(switches, 2);
    progress.SwitchTo(u"Anna"); // back to a windowed profile
    EXPECT_EQ(switches, 3);
    EXPECT_FALSE(fullScreen);

    progress.SwitchTo(u"Bob");
    progress.SetGems(7);
    for (WStringView taken : {WStringView(u"Anna"), WStringView(), Profiles::DEFAULT_NAME})
        EXPECT_FALSE(progress.RenameCurrent(taken)) << base::ToUtf8(WString(taken));
    EXPECT_EQ(Profiles::Instance().List(),
              (std::vector<WString>{WString(Profiles::DEFAULT_NAME), u"Anna", u"Bob"}));
    EXPECT_EQ(progress.GetGems(), 7); // still Bob's own profile
    EXPECT_TRUE(progress.RenameCurrent(u"Bobby"));
    EXPECT_EQ(progress.GetName(), u"Bobby");
    EXPECT_EQ(progress.GetOtherNames(), (std::vector<WString>{u"Anna", u"Bobby"}));

    progress.DeleteCurrent(); // the second profile in the file takes over
    EXPECT_EQ(progress.GetName(), u"Anna");
    EXPECT_EQ(progress.GetOtherNames(), std::vector<WString>{u"Anna"});
    progress.DeleteCurrent(); // only the first profile is left: no shown name
    EXPECT_TRUE(progress.GetName().empty());
    EXPECT_TRUE(progress.GetOtherNames().empty());
    EXPECT_EQ(Profiles::Instance().GetCurrentName(), Profiles::DEFAULT_NAME);
}

// The unnamed default profile, once it is given a name, is a player like any other: listed and
// greeted although it is the only profile in the file; with every named one gone it is unnamed again.
TEST_F(PlayerProgressTest, TheNamedDefaultProfileIsAPlayerOfItsOwn)
{
    PlayerProgress progress;
    EXPECT_TRUE(progress.GetName().empty());
    EXPECT_TRUE(progress.RenameCurrent(u"Ann"));
    EXPECT_EQ(progress.GetName(), u"Ann");
    EXPECT_EQ(progress.GetOtherNames(), std::vector<WString>{u"Ann"});
    EXPECT_EQ(Profiles::Instance().List(), std::vector<WString>{u"Ann"});
    progress.SwitchTo(u"Bob");
    EXPECT_EQ(progress.GetOtherNames(), (std::vector<WString>{u"Ann", u"Bob"}));
    progress.DeleteCurrent(); // Ann takes over
    EXPECT_EQ(progress.GetName(), u"Ann");
    progress.DeleteCurrent(); // nobody is left: a new unnamed default
    EXPECT_TRUE(progress.GetName().empty());
    EXPECT_TRUE(progress.GetOtherNames().empty());
    EXPECT_EQ(Profiles::Instance().List(), std::vector<WString>{WString(Profiles::DEFAULT_NAME)});
}

// What play reads every frame is kept between changes, and every change shows at once, whoever
// made it: another PlayerProgress, a switch of profile or of difficulty, a reload of the store.
TEST_F(PlayerProgressTest, CachedReadsFollowEveryChangeOfTheStore)
{
    PlayerProgress reader;
    reader.SetUpgradeIds({1, 2});
    EXPECT_EQ(reader.GetUpgradeLevel(1), -1); // creates the list
    EXPECT_EQ(reader.GetMaxEpisode(), 0);

    PlayerProgress writer;
    writer.SetUpgradeIds({1, 2});
    writer.SetUpgradeLevel(1, 2);
    writer.SaveLevelResult(1, 7, LevelResult{});
    EXPECT_EQ(reader.GetUpgradeLevel(1), 2);
    EXPECT_EQ(reader.GetUpgradeLevel(9), -2);
    EXPECT_EQ(reader.GetMaxEpisode(), 1);
    EXPECT_EQ(reader.GetMaxLevel(), 7);

    writer.SetMode(2); // results are per difficulty
    EXPECT_EQ(reader.GetMaxEpisode(), 0);
    writer.SetMode(0);

    writer.SwitchTo(u"Other"); // a fresh profile: nothing bought, nothing played
    EXPECT_EQ(reader.GetMaxLevel(), 0);
    EXPECT_EQ(reader.GetUpgradeLevel(1), -1);

    Restart(); // the store read again from disk
    writer.SwitchTo(Profiles::DEFAULT_NAME);
    EXPECT_EQ(reader.GetUpgradeLevel(1), 2);
    EXPECT_EQ(reader.GetMaxLevel(), 7);
}

TEST_F(PlayerProgressTest, FurthestLevelIsOnePairInCampaignOrder)
{
    PlayerProgress progress;
    EXPECT_EQ(progress.GetFurthestLevel(), std::make_pair(0, 0));
    progress.StartLevel(0, 19);
    progress.StartLevel(1, 2);
    progress.StartLevel(0, 5); // replaying an earlier level moves nothing
    EXPECT_EQ(progress.GetFurthestLevel(), std::make_pair(1, 2));
    EXPECT_EQ(progress.GetMaxLevel(), 19); // the highest level of any episode, a different question
    progress.SetMode(2);
    EXPECT_EQ(progress.GetFurthestLevel(), std::make_pair(0, 0)); // per difficulty
}
