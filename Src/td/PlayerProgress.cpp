/*
 * Gives typed access to the current profile element held by file::Profiles. Each accessor fetches
 * that element again through Profile(), so a reload or switch of the store is followed. Getters
 * create missing elements with their defaults but mostly leave saving to the Set/Add calls.
 * Tutorial steps and parameters, and upgrade levels the first time a profile has none, are saved
 * as soon as they are created. Level records are keyed by episode, level and the current
 * difficulty. Cached() keeps the per-frame figures (furthest level, upgrade steps) until the
 * profile element or the store's generation changes.
 */
#include "td/PlayerProgress.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Profiles.h"
#include "td/TDSaturating.h"

#include <algorithm>
#include <charconv>

namespace
{
// The stored name is converted from UTF-8 before comparing; a missing name compares as empty.
bool NameIs(const tinyxml2::XMLElement* element, WStringView name)
{
    const char* stored = element->Attribute("name");
    return base::FromUtf8(stored ? stored : "") == name;
}

// Writes a float the short way ("0.7", not "0.69999999").
void SetFloat(tinyxml2::XMLElement* element, const char* attribute, float value)
{
    // to_chars may write at most 31 characters, which leaves the last byte for the terminator.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof(text) - 1, value);
    *end = '\0';
    element->SetAttribute(attribute, text);
}
} // namespace

PlayerProgress::PlayerProgress()
{
    // Binding the profile first loads the store when needed, so the names and structure below see
    // a loaded profile.
    Profile();
    RefreshNames();
    EnsureStructure();
}

void PlayerProgress::SetDisplay(std::function<bool()> isFullScreen, std::function<void()> switchScreenMode)
{
    mIsFullScreen = std::move(isFullScreen);
    mSwitchScreenMode = std::move(switchScreenMode);
}

tinyxml2::XMLElement* PlayerProgress::Profile()
{
    // Always the store's current profile, so a reload of the store never leaves this pointing nowhere.
    file::Profiles& profiles = file::Profiles::Instance();
    if (!profiles.GetCurrent())
        profiles.Load();
    mProfile = profiles.GetCurrent();
    return mProfile;
}

void PlayerProgress::Save()
{
    file::Profiles::Instance().Save();
}

// Only the first child of that name is used. A missing one is appended, and nothing is saved here.
tinyxml2::XMLElement* PlayerProgress::Ensure(const char* name)
{
    tinyxml2::XMLElement* profile = Profile();
    tinyxml2::XMLElement* element = profile->FirstChildElement(name);
    if (!element)
        element = profile->InsertNewChildElement(name);
    return element;
}

void PlayerProgress::EnsureStructure()
{
    tinyxml2::XMLElement* profile = Profile();
    Ensure("levels");
    Ensure("towers");
    // The check comes before Ensure because Ensure on an existing "fs" would hand it back and the
    // write would overwrite the player's choice.
    if (!profile->FirstChildElement("fs"))
        Ensure("fs")->SetAttribute("v", 1);
}

void PlayerProgress::RefreshNames()
{
    file::Profiles& profiles = file::Profiles::Instance();
    // The default profile is the player who has not given a name yet: never listed or greeted.
    mOtherNames = profiles.List();
    // std::erase removes every entry equal to the default name, not just the first.
    std::erase(mOtherNames, file::Profiles::DEFAULT_NAME);
    mName = profiles.GetCurrentName();
    if (mName == file::Profiles::DEFAULT_NAME)
        mName.clear();
}

// Select happens first, and Profile() then rebinds to the selected element, so the Save writes the
// newly selected profile. RefreshNames runs last and replaces the raw name set here, clearing it
// when the name is the default one.
void PlayerProgress::SwitchTo(WStringView name)
{
    mName = WString(name);
    file::Profiles::Instance().Select(name);
    tinyxml2::XMLElement* profile = Profile();
    Save();
    if (mIsFullScreen && mSwitchScreenMode)
    {
        const tinyxml2::XMLElement* fs = profile->FirstChildElement("fs");
        const bool wantsFullScreen = !fs || fs->BoolAttribute("v", false);
        // The callback toggles the display, so it is called only when the current mode differs
        // from the wanted one. A profile without "fs" wants full screen.
        if (wantsFullScreen != mIsFullScreen())
            mSwitchScreenMode();
    }
    RefreshNames();
}

bool PlayerProgress::RenameCurrent(WStringView newName)
{
    file::Profiles& profiles = file::Profiles::Instance();
    // Renaming to the current name succeeds without touching the store.
    if (newName == profiles.GetCurrentName())
        return true;
    // Two profiles of one name could no longer be told apart: the first would shadow the other.
    const std::vector<WString> names = profiles.List();
    if (newName.empty() || std::find(names.begin(), names.end(), newName) != names.end())
    {
        VN_LOG(u"Profiles: cannot rename '%s' to '%s': the name is empty or already used\n",
               profiles.GetCurrentName(), WString(newName));
        return false;
    }
    // After the rename the profile is selected again by its new name and rebound before saving, so
    // the store's current entry and mProfile follow the new name.
    profiles.Rename(newName);
    profiles.Select(newName);
    Profile();
    Save();
    RefreshNames();
    return true;
}

// The profile named mName is deleted. The switch then goes to the first named profile left or,
// when none is left, to whatever the store now reports as current. The second RefreshNames
// reflects the final switch.
void PlayerProgress::DeleteCurrent()
{
    file::Profiles& profiles = file::Profiles::Instance();
    profiles.Delete(mName);
    RefreshNames();
    if (mOtherNames.empty())
    {
        SwitchTo(profiles.GetCurrentName()); // the unnamed default, made anew when none is left
        mName.clear();
    }
    else
        SwitchTo(mOtherNames.front());
    RefreshNames();
}

// A missing "mode" is created with 0 but not saved. Stored values are clamped, so 7 reads 2 and -1
// reads 0.
int32_t PlayerProgress::GetMode()
{
    tinyxml2::XMLElement* mode = Profile()->FirstChildElement("mode");
    if (!mode)
    {
        Ensure("mode")->SetAttribute("v", 0);
        mMode = 0;
        return 0;
    }
    mMode = std::clamp(mode->IntAttribute("v", 0), 0, 2);
    return mMode;
}

void PlayerProgress::SetMode(int32_t mode)
{
    Ensure("mode")->SetAttribute("v", mode);
    mMode = mode;
    Save();
}

// Unlike GetMode this never writes, so lookups and the cache can read the difficulty without
// changing the profile.
int32_t PlayerProgress::CurrentMode()
{
    const tinyxml2::XMLElement* mode = Profile()->FirstChildElement("mode");
    // An edited profile may hold any number; only the three difficulties exist.
    mMode = mode ? std::clamp(mode->IntAttribute("v", 0), 0, 2) : 0;
    return mMode;
}

// The start gems come from SetStartGems, and are 0 when it was never called. The new purse is not
// saved here.
int32_t PlayerProgress::GetGems()
{
    tinyxml2::XMLElement* gems = Profile()->FirstChildElement("gems");
    if (!gems)
    {
        Ensure("gems")->SetAttribute("amount", mStartGems);
        return mStartGems;
    }
    return std::max(0, gems->IntAttribute("amount", 0)); // an edited purse is never in debt
}

void PlayerProgress::SetGems(int32_t gems)
{
    Ensure("gems")->SetAttribute("amount", std::max(0, gems));
    Save();
}

// A stored negative amount counts as 0 before adding, and the sum saturates and is floored at 0. A
// stored 3 plus -10 gives 0, and a stored -5 plus 10 gives 10. A missing purse is created with the
// added gems alone (never below 0), not with the start gems.
void PlayerProgress::AddGems(int32_t gems)
{
    tinyxml2::XMLElement* purse = Profile()->FirstChildElement("gems");
    if (purse)
        purse->SetAttribute(
            "amount", std::max(0, TDSaturatingAdd(std::max(0, purse->IntAttribute("amount", 0)), gems)));
    else
        Ensure("gems")->SetAttribute("amount", std::max(0, gems));
    Save();
}

float PlayerProgress::GetVolume(const char* element)
{
    tinyxml2::XMLElement* volume = Profile()->FirstChildElement(element);
    if (!volume)
    {
        Ensure(element)->SetAttribute("v", 1);
        return 1.0f;
    }
    // An existing element without "v" reads 0 (silent), unlike a missing element, which reads 1.
    return volume->FloatAttribute("v", 0.0f);
}

void PlayerProgress::SetVolume(const char* element, float volume)
{
    SetFloat(Ensure(element), "v", volume);
    Save();
}

float PlayerProgress::GetSoundVolume()
{
    return GetVolume("sound");
}

float PlayerProgress::GetMusicVolume()
{
    return GetVolume("music");
}

void PlayerProgress::SetSoundVolume(float volume)
{
    SetVolume("sound", volume);
}

void PlayerProgress::SetMusicVolume(float volume)
{
    SetVolume("music", volume);
}

bool PlayerProgress::GetFullScreen()
{
    const tinyxml2::XMLElement* fs = Profile()->FirstChildElement("fs");
    // Absence of "fs" means full screen; an "fs" without "v" means windowed.
    return !fs || fs->BoolAttribute("v", false);
}

void PlayerProgress::SetFullScreen(bool fullScreen)
{
    Ensure("fs")->SetAttribute("v", fullScreen);
    Save();
}

tinyxml2::XMLElement* PlayerProgress::EnsureTutorial()
{
    // A new tutorial element is always switched on, whichever call makes it: reading a tutorial
    // parameter first must not turn the tutorial off for a new player.
    tinyxml2::XMLElement* tutorial = Profile()->FirstChildElement("tutorial");
    if (!tutorial)
    {
        tutorial = Ensure("tutorial");
        tutorial->SetAttribute("avail", 1);
    }
    return tutorial;
}

// Read-only: this does not create the tutorial element, whereas the other tutorial accessors do
// through EnsureTutorial.
bool PlayerProgress::IsTutorialAvailable()
{
    const tinyxml2::XMLElement* tutorial = Profile()->FirstChildElement("tutorial");
    return !tutorial || tutorial->BoolAttribute("avail", false);
}

void PlayerProgress::SetTutorialAvailable(bool available)
{
    EnsureTutorial()->SetAttribute("avail", available);
    Save();
}

// The first step with this id wins. A profile without a tutorial element gets one (switched on),
// unsaved.
tinyxml2::XMLElement* PlayerProgress::FindTutorialStep(int32_t id)
{
    tinyxml2::XMLElement* tutorial = EnsureTutorial();
    for (auto* step = tutorial->FirstChildElement("step"); step; step = step->NextSiblingElement("step"))
        if (step->IntAttribute("id", 0) == id)
            return step;
    return nullptr;
}

// A step not yet stored is appended with state 0 and saved at once.
int32_t PlayerProgress::GetTutorialStep(int32_t id)
{
    if (const tinyxml2::XMLElement* step = FindTutorialStep(id))
        return step->IntAttribute("state", 0);
    tinyxml2::XMLElement* step = EnsureTutorial()->InsertNewChildElement("step");
    step->SetAttribute("id", id);
    step->SetAttribute("state", 0);
    Save();
    return 0;
}

void PlayerProgress::SetTutorialStep(int32_t id, int32_t state)
{
    // Calling the getter first guarantees the step exists, so FindTutorialStep below cannot return
    // null. When the step is new the file is saved twice.
    GetTutorialStep(id);
    FindTutorialStep(id)->SetAttribute("state", state);
    Save();
}

tinyxml2::XMLElement* PlayerProgress::FindTutorialParam(WStringView name)
{
    tinyxml2::XMLElement* tutorial = EnsureTutorial();
    for (auto* param = tutorial->FirstChildElement("param"); param;
         param = param->NextSiblingElement("param"))
        if (NameIs(param, name))
            return param;
    return nullptr;
}

int32_t PlayerProgress::GetTutorialParam(WStringView name)
{
    if (const tinyxml2::XMLElement* param = FindTutorialParam(name))
        return param->IntAttribute("v", 0);
    tinyxml2::XMLElement* param = EnsureTutorial()->InsertNewChildElement("param");
    param->SetAttribute("name", base::ToUtf8(name).c_str());
    param->SetAttribute("v", 0);
    Save();
    return 0;
}

void PlayerProgress::SetTutorialParam(WStringView name, int32_t value)
{
    // Same order as SetTutorialStep: the getter creates a missing parameter so the lookup below
    // finds it.
    GetTutorialParam(name);
    FindTutorialParam(name)->SetAttribute("v", value);
    Save();
}

void PlayerProgress::AddOwnedSpot(WStringView name, int32_t episode, int32_t level)
{
    // Every call appends a new spot element. IsSpotOwned only needs one matching entry.
    tinyxml2::XMLElement* spot = Ensure("owned")->InsertNewChildElement("spot");
    spot->SetAttribute("name", base::ToUtf8(name).c_str());
    spot->SetAttribute("episode", episode);
    spot->SetAttribute("level", level);
    Save();
}

bool PlayerProgress::IsSpotOwned(WStringView name, int32_t episode, int32_t level)
{
    // Read-only: a profile without "owned" owns nothing and gains no element.
    const tinyxml2::XMLElement* owned = Profile()->FirstChildElement("owned");
    if (!owned)
        return false;
    for (auto* spot = owned->FirstChildElement("spot"); spot; spot = spot->NextSiblingElement("spot"))
        if (NameIs(spot, name) && spot->IntAttribute("episode", 0) == episode &&
            spot->IntAttribute("level", 0) == level)
            return true;
    return false;
}

// A new list holds one entry per id from SetUpgradeIds, each at -1. An id given later is appended
// only by SetUpgradeLevel. Not saved here.
tinyxml2::XMLElement* PlayerProgress::EnsureUpgrades(bool& created)
{
    tinyxml2::XMLElement* upgrades = Profile()->FirstChildElement("upgrades");
    created = !upgrades;
    if (!upgrades)
    {
        upgrades = Ensure("upgrades");
        for (int32_t id : mUpgradeIds)
        {
            tinyxml2::XMLElement* upgrade = upgrades->InsertNewChildElement("upgrade");
            upgrade->SetAttribute("id", id);
            upgrade->SetAttribute("level", -1);
        }
    }
    return upgrades;
}

// The cache is rebuilt only when the profile element or the store's generation differs from the
// cached pair. Writes that keep both the same are not seen until one of them changes.
const PlayerProgress::Cache& PlayerProgress::Cached()
{
    tinyxml2::XMLElement* profile = Profile();
    const uint64_t generation = file::Profiles::Instance().GetGeneration();
    if (mCacheValid && mCache.profile == profile && mCache.generation == generation)
        return mCache;
    Cache cache;
    cache.profile = profile;
    cache.generation = generation;
    cache.mode = CurrentMode();
    if (const tinyxml2::XMLElement* levels = profile->FirstChildElement("levels"))
        for (auto* level = levels->FirstChildElement("level"); level;
             level = level->NextSiblingElement("level"))
            if (level->IntAttribute("mode", 0) == cache.mode)
            {
                cache.maxEpisode = std::max(cache.maxEpisode, level->IntAttribute("episode", 0));
                cache.maxLevel = std::max(cache.maxLevel, level->IntAttribute("n", 0));
                // Pairs compare episode first and level second. Records (1,5) and (2,1) give
                // furthest (2,1), maxEpisode 2 and maxLevel 5.
                cache.furthest = std::max(cache.furthest, std::pair{level->IntAttribute("episode", 0),
                                                                    level->IntAttribute("n", 0)});
            }
    if (const tinyxml2::XMLElement* upgrades = profile->FirstChildElement("upgrades"))
    {
        cache.hasUpgrades = true;
        // emplace does not overwrite, so the first upgrade element of a repeated id is the one
        // kept.
        for (auto* upgrade = upgrades->FirstChildElement(); upgrade; upgrade = upgrade->NextSiblingElement())
            cache.upgrades.emplace(upgrade->IntAttribute("id", 0), upgrade->IntAttribute("level", 0));
    }
    mCache = std::move(cache);
    mCacheValid = true;
    return mCache;
}

int32_t PlayerProgress::GetUpgradeLevel(int32_t id)
{
    // A profile without a list gets one created and saved, and the call returns -1 without
    // consulting the cache again.
    if (!Cached().hasUpgrades)
    {
        bool created = false;
        EnsureUpgrades(created);
        Save();
        return -1;
    }
    auto found = mCache.upgrades.find(id);
    return found == mCache.upgrades.end() ? -2 : found->second;
}

void PlayerProgress::SetUpgradeLevel(int32_t id, int32_t level)
{
    bool created = false;
    tinyxml2::XMLElement* upgrades = EnsureUpgrades(created);
    tinyxml2::XMLElement* match = nullptr;
    // The first element with the id is changed, matching the one Cached keeps. A missing id is
    // appended.
    for (auto* upgrade = upgrades->FirstChildElement(); upgrade && !match;
         upgrade = upgrade->NextSiblingElement())
        if (upgrade->IntAttribute("id", 0) == id)
            match = upgrade;
    if (!match)
    {
        match = upgrades->InsertNewChildElement("upgrade");
        match->SetAttribute("id", id);
    }
    match->SetAttribute("level", level);
    Save();
}

tinyxml2::XMLElement* PlayerProgress::FindLevel(int32_t episode, int32_t n, int32_t mode)
{
    tinyxml2::XMLElement* levels = Profile()->FirstChildElement("levels");
    if (!levels)
        return nullptr;
    // The first record matching episode, level and mode is returned; records of other difficulties
    // are ignored.
    for (auto* level = levels->FirstChildElement("level"); level; level = level->NextSiblingElement("level"))
        if (level->IntAttribute("n", 0) == n && level->IntAttribute("episode", 0) == episode &&
            level->IntAttribute("mode", 0) == mode)
            return level;
    return nullptr;
}

void PlayerProgress::StartLevel(int32_t episode, int32_t n)
{
    const int32_t mode = CurrentMode();
    // An existing record for the current difficulty is left untouched, so earlier results survive
    // a restart of the level.
    if (FindLevel(episode, n, mode))
        return;
    tinyxml2::XMLElement* level = Ensure("levels")->InsertNewChildElement("level");
    level->SetAttribute("n", n);
    level->SetAttribute("episode", episode);
    for (const char* zero : {"combo", "kills", "healthBonus", "stars", "gems", "high"})
        level->SetAttribute(zero, 0);
    level->SetAttribute("mode", mode);
    Save();
}

std::optional<LevelResult> PlayerProgress::GetLevelResult(int32_t episode, int32_t n)
{
    const tinyxml2::XMLElement* level = FindLevel(episode, n, CurrentMode());
    if (!level)
        return std::nullopt;
    LevelResult result;
    result.kills = level->IntAttribute("kills", 0);
    result.combo = level->IntAttribute("combo", 0);
    result.healthBonus = level->IntAttribute("healthBonus", 0);
    result.stars = level->IntAttribute("stars", 0);
    result.gems = level->IntAttribute("gems", 0);
    result.high = level->IntAttribute("high", 0);
    result.mode = level->IntAttribute("mode", 0);
    return result;
}

void PlayerProgress::SaveLevelResult(int32_t episode, int32_t n, const LevelResult& result)
{
    // Example: kills 300, combo 10 and health bonus 50 score 300 + 100 + 50 = 450. A stored high
    // of 500 stays, while kills, combo, health bonus and gems take the new values.
    const int32_t score = LevelScore(result.kills, result.combo, result.healthBonus);
    tinyxml2::XMLElement* level = FindLevel(episode, n, CurrentMode());
    if (level)
    {
        level->SetAttribute("combo", result.combo);
        level->SetAttribute("kills", result.kills);
        level->SetAttribute("healthBonus", result.healthBonus);
        level->SetAttribute("gems", result.gems);
        level->SetAttribute("mode", result.mode);
        if (score > level->IntAttribute("high", 0))
            level->SetAttribute("high", score);
        if (result.stars > level->IntAttribute("stars", 0))
            level->SetAttribute("stars", result.stars);
    }
    else
    {
        level = Ensure("levels")->InsertNewChildElement("level");
        level->SetAttribute("n", n);
        level->SetAttribute("episode", episode);
        level->SetAttribute("combo", result.combo);
        level->SetAttribute("kills", result.kills);
        level->SetAttribute("healthBonus", result.healthBonus);
        level->SetAttribute("stars", result.stars);
        level->SetAttribute("gems", result.gems);
        level->SetAttribute("high", score);
        level->SetAttribute("mode", result.mode);
    }
    // AddGems saves the file, which also writes the record changes made above.
    AddGems(result.gems);
}

int32_t PlayerProgress::GetMaxEpisode()
{
    // These three getters read the cache, so each frame does not rescan the level records.
    return Cached().maxEpisode;
}

int32_t PlayerProgress::GetMaxLevel()
{
    return Cached().maxLevel;
}

std::pair<int32_t, int32_t> PlayerProgress::GetFurthestLevel()
{
    return Cached().furthest;
}
