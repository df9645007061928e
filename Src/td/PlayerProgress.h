#pragma once
// PlayerProgress: typed access to the current profile of file::Profiles, for the level session, the
// menus, the shop, the tutorial and the options. Every operation named Set..., Add... or Save... writes
// the profiles file before it returns; getters that create a missing element with its default do not,
// except where noted. Missing attributes read as 0 (or false).

#include "Core/Base/Types.h"
#include "td/LevelResult.h"

#include <tinyxml2.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class PlayerProgress : base::NoCopy
{
public:
    // Binds to the current profile (loading the store when needed), then RefreshNames and
    // EnsureStructure.
    PlayerProgress();

    // What the session knows: the setup sheet's start gems and every upgrade id of the upgrade table.
    void SetStartGems(int32_t gems) { mStartGems = gems; }
    void SetUpgradeIds(std::vector<int32_t> ids) { mUpgradeIds = std::move(ids); }
    // The running window's display mode. Without it (headless) SwitchTo leaves the display alone.
    void SetDisplay(std::function<bool()> isFullScreen, std::function<void()> switchScreenMode);

    // Creates a missing "levels", "towers" and "fs" (full screen on). An existing "fs" keeps the
    // player's choice. Does not save.
    void EnsureStructure();
    // mOtherNames: every profile but the unnamed default one, in file order; mName: the current
    // profile's shown name, empty for the unnamed default.
    void RefreshNames();
    const WString& GetName() const { return mName; }
    const std::vector<WString>& GetOtherNames() const { return mOtherNames; }

    // Makes the named profile current (creating it), saves, and switches the display to the
    // profile's full-screen choice (full screen when it has none).
    void SwitchTo(WStringView name);
    // Refuses (false, logged) an empty name or one another profile has.
    bool RenameCurrent(WStringView newName);
    // Deletes the current profile and switches to the second remaining one, or to the one left.
    void DeleteCurrent();

    int32_t GetMode(); // difficulty 0..2; a missing "mode" is created with 0
    void SetMode(int32_t mode);

    int32_t GetGems(); // a missing purse is created holding the start gems
    void SetGems(int32_t gems);
    void AddGems(int32_t gems);

    float GetSoundVolume(); // a missing volume is created at 1 (full)
    float GetMusicVolume();
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);

    // Full screen unless the profile stores "fs" false.
    bool GetFullScreen();
    void SetFullScreen(bool fullScreen);

    bool IsTutorialAvailable(); // true while the profile has no "tutorial"
    void SetTutorialAvailable(bool available);
    // A step or parameter not yet stored is added with 0 and the file saved.
    int32_t GetTutorialStep(int32_t id);
    void SetTutorialStep(int32_t id, int32_t state);
    int32_t GetTutorialParam(WStringView name);
    void SetTutorialParam(WStringView name, int32_t value);

    void AddOwnedSpot(WStringView name, int32_t episode, int32_t level); // duplicates are not checked
    bool IsSpotOwned(WStringView name, int32_t episode, int32_t level);

    // The bought step: -1 not bought, -2 an id the profile's upgrade list lacks. The first call on a
    // profile without a list creates it (every known id at -1) and saves.
    int32_t GetUpgradeLevel(int32_t id);
    void SetUpgradeLevel(int32_t id, int32_t level);

    // Level records are kept per level, episode and the current difficulty.
    void StartLevel(int32_t episode, int32_t n); // records the level once, with zeros
    std::optional<LevelResult> GetLevelResult(int32_t episode, int32_t n);
    // Overwrites the last result, keeps the best stars and "high", then adds the result's gems.
    void SaveLevelResult(int32_t episode, int32_t n, const LevelResult& result);
    int32_t GetMaxEpisode(); // highest episode with a record, 0 when none
    int32_t GetMaxLevel();   // highest level with a record in any episode, 0 when none
    // The latest (episode, level) in campaign order with a record; (0, 0) when none.
    std::pair<int32_t, int32_t> GetFurthestLevel();

private:
    tinyxml2::XMLElement* Profile();
    tinyxml2::XMLElement* Ensure(const char* name);
    tinyxml2::XMLElement* EnsureTutorial();
    tinyxml2::XMLElement* EnsureUpgrades(bool& created);
    tinyxml2::XMLElement* FindLevel(int32_t episode, int32_t n, int32_t mode);
    tinyxml2::XMLElement* FindTutorialParam(WStringView name);
    tinyxml2::XMLElement* FindTutorialStep(int32_t id);
    float GetVolume(const char* element);
    void SetVolume(const char* element, float volume);
    int32_t CurrentMode();
    static void Save();
    // What play reads every frame (shop steps per tower, unlocks), computed once per change of the
    // store: scanning the level records each time made long careers slow.
    struct Cache
    {
        tinyxml2::XMLElement* profile = nullptr;
        uint64_t generation = 0;
        int32_t mode = 0;
        int32_t maxEpisode = 0;
        int32_t maxLevel = 0;
        std::pair<int32_t, int32_t> furthest{0, 0};
        std::map<int32_t, int32_t> upgrades; // first "upgrade" of each id
        bool hasUpgrades = false;
    };
    const Cache& Cached();

    tinyxml2::XMLElement* mProfile = nullptr; // the current "Profile"
    int32_t mMode = 0;
    std::vector<WString> mOtherNames;
    WString mName;

    int32_t mStartGems = 0;
    std::vector<int32_t> mUpgradeIds;
    std::function<bool()> mIsFullScreen;
    std::function<void()> mSwitchScreenMode;
    Cache mCache;
    bool mCacheValid = false;
};
