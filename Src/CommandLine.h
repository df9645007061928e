#pragma once
// The program's command line, read in one place before anything starts, so that "--help", "--version"
// and a mistyped argument are answered without a window, a log or a user folder.

#include "Core/Base/Types.h"
#include "GameBench.h"

#include <string>
#include <vector>

struct CommandLine
{
    enum class Action
    {
        Play,    // open the game (at `episode`/`level` when `startLevel`)
        Pack,    // "--pack NAME": build the pack archive (the engine handles it)
        Bench,   // "--bench ...": play a level scripted and print its frame times (`bench`)
        Help,    // print HelpText() and exit
        Version, // print VersionText() and exit
        Invalid, // print `error` and exit with a failure
    };

    Action action = Action::Play;
    bool startLevel = false;
    int episode = 0; // "--level EPISODE LEVEL", counted from 0 here
    int level = 0;
    WString packName;
    GameBenchOptions bench;
    std::string error; // one line for the player when the action is Invalid

    // `arguments` are those after the program's own name. "--help" or "--version" anywhere wins over
    // everything else; otherwise the first argument decides and must be complete.
    // A decimal number of at most three digits; anything else is not an episode or level number.
    static bool SmallNumber(const WString& text, int& out);
    static CommandLine Parse(const std::vector<WString>& arguments);

    static std::string HelpText();
    static std::string VersionText();
};
