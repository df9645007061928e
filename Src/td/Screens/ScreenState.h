#pragma once
// Which screen the level screen's controller shows on top. The values are the ones the screens and
// the tutorial have always used; 9 and 10 are unused.

enum class ScreenState
{
    Playing = 0,       // the level, HUD only
    Won = 1,           // level result after a victory
    Lost = 2,          // level result after a defeat
    Loading = 3,       // a level is being started
    IngameMenu = 4,    // the in-game menu over the paused level
    EpisodeSelect = 5, // full screen
    LevelSelect = 6,   // full screen
    MainMenu = 7,      // full screen
    Shop = 8,
    UnlockMessage = 11, // over the running level, which stands still meanwhile
    Splash = 12,        // full screen
    Profiles = 13,
    NameInput = 14,
    RenameInput = 15,
    Message = 16,
};

// Screens drawn over the whole view: the level under them is not drawn at all. The profile list and
// its name input lie over the main menu.
constexpr bool CoversLevel(ScreenState state)
{
    return state == ScreenState::EpisodeSelect || state == ScreenState::LevelSelect ||
           state == ScreenState::MainMenu || state == ScreenState::Splash || state == ScreenState::Profiles ||
           state == ScreenState::NameInput || state == ScreenState::RenameInput;
}

// The screen's name for the log.
constexpr const char16_t* ScreenName(ScreenState state)
{
    switch (state)
    {
    case ScreenState::Playing:
        return u"level";
    case ScreenState::Won:
        return u"victory";
    case ScreenState::Lost:
        return u"defeat";
    case ScreenState::Loading:
        return u"loading";
    case ScreenState::IngameMenu:
        return u"in-game menu";
    case ScreenState::EpisodeSelect:
        return u"episode selection";
    case ScreenState::LevelSelect:
        return u"level selection";
    case ScreenState::MainMenu:
        return u"main menu";
    case ScreenState::Shop:
        return u"shop";
    case ScreenState::UnlockMessage:
        return u"unlock message";
    case ScreenState::Splash:
        return u"splash screens";
    case ScreenState::Profiles:
        return u"profiles";
    case ScreenState::NameInput:
        return u"name input";
    case ScreenState::RenameInput:
        return u"rename input";
    case ScreenState::Message:
        return u"message";
    }
    return u"?";
}
