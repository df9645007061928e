#pragma once
// The tutorial's steps as "td/tutorial.xml" gives them: which event activates and completes each
// step, where it reacts, what it shows and which commands it runs. Only data: the game's tutorial
// and the content checker both read the file through this loader.

#include <string>
#include <vector>

struct TDTutorialCommand
{
    std::string mName; // "pause", "blockUI", ...; a name the game does not know does nothing
    int mValue = 0;
    int mLine = 0;
};

struct TDTutorialText
{
    std::string mPlace; // the layer of the step's folder that shows it
    std::string mKey;   // the string key of the text
    int mLine = 0;
};

struct TDTutorialStep
{
    int mId = 0;
    std::string mActivate; // the event that activates the step
    std::string mComplete; // the event that completes it once active
    // The condition: a step with shop -1 reacts only in the level mEpisode, mLevel (0-based);
    // any other value reacts everywhere, the shop included.
    int mShop = 0;
    int mEpisode = 0;
    int mLevel = 0;
    std::string mFolder;                        // a folder of the layout "td/data/tutorial"
    std::vector<TDTutorialText> mTexts;         // in file order
    std::vector<TDTutorialCommand> mCommands;   // run when the step activates
    std::vector<TDTutorialCommand> mOnComplete; // run when it completes
    int mLine = 0;
    int mConditionLine = 0;

    // Whether the step reacts while the session shows level `level` of episode `episode`.
    bool ConditionHolds(int episode, int level) const
    {
        return mShop != -1 || (episode == mEpisode && level == mLevel);
    }
    // The string key shown in the text layer `place`, or null.
    const std::string* TextKey(const std::string& place) const;
};

struct TDTutorialProblem
{
    int mLine = 0;
    std::string mMessage;
};

class TDTutorialScript
{
public:
    static constexpr const char* kFile = "td/tutorial.xml";

    // Reads the file's text. A step without an id, events, condition or show is left out and
    // reported; so is a second step with the same id. False only when nothing usable was read
    // (the text is not XML or has no "tutorial" element).
    bool Parse(const std::string& text);
    // Parse of the file through the file manager; a missing file is a problem too.
    bool Load(const std::string& path = kFile);

    // The commands the game carries out.
    static bool IsKnownCommand(const std::string& name);
    // The events the game sends, "level_<e>_<l>_start" and "wave_vanish_<n>" with any numbers
    // (checking those numbers against the levels is the caller's business).
    static bool IsGameEvent(const std::string& name);

    std::vector<TDTutorialStep> mSteps; // in file order
    std::vector<TDTutorialProblem> mProblems;
};
