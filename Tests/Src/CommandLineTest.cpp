/*
 * Tests CommandLine::Parse, which turns an argument list into one Action with its values and an
 * error message, along with the help and version texts. A table of cases checks the chosen action
 * and, for Invalid, that the error contains an expected fragment; every other action must leave
 * the error empty. Further tests check that 1-based episode and level arguments become 0-based
 * fields, and that bench values, pack names and the texts come through.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using Action = CommandLine::Action;

TEST(CommandLine, EachArgumentListGetsOneActionAndBadOnesSayWhatIsWrong)
{
    struct Case
    {
        std::vector<WString> arguments;
        Action action;
        // An empty fragment is found in any message, so such a case checks only the action.
        const char* error = ""; // a part of the message for Invalid
    };
    // Help outranks version, and both outrank errors. Episodes outside 1-2, levels outside 1-20,
    // non-numeric text, wrong counts and unknown words give Invalid.
    const Case cases[] = {
        {{}, Action::Play},
        {{u"--help"}, Action::Help},
        {{u"-h"}, Action::Help},
        {{u"--version"}, Action::Version},
        // Help and version answer even after something they would otherwise refuse.
        {{u"--level", u"9", u"9", u"--help"}, Action::Help},
        {{u"--bogus", u"--version"}, Action::Version},
        {{u"--version", u"--help"}, Action::Help},
        {{u"--pack", u"data.dat"}, Action::Pack},
        {{u"--bench", u"1", u"5"}, Action::Bench},
        {{u"--bench", u"2", u"20", u"12.5", u"fullscreen"}, Action::Bench},
        {{u"--bench", u"1"}, Action::Invalid, "usage: gemhold --bench EPISODE LEVEL"},
        {{u"--bench", u"1", u"5", u"sideways"}, Action::Invalid, "usage: gemhold --bench"},
        {{u"--pack"}, Action::Invalid, "--pack takes exactly one argument"},
        {{u"--pack", u""}, Action::Invalid, "--pack takes exactly one argument"},
        {{u"--pack", u"a", u"b"}, Action::Invalid, "--pack takes exactly one argument"},
        {{u"--level", u"1"}, Action::Invalid, "--level takes two numbers"},
        {{u"--level", u"1", u"2", u"3"}, Action::Invalid, "--level takes two numbers"},
        {{u"--level", u"3", u"1"},
         Action::Invalid,
         "--level 3 1: no such level (episode 1 to 2, level 1 to 20)"},
        {{u"--level", u"1", u"0"}, Action::Invalid, "no such level"},
        {{u"--level", u"1x", u"1"}, Action::Invalid, "--level 1x 1: no such level"},
        {{u"--level", u"1", u"99999"}, Action::Invalid, "no such level"},
        {{u"--fullscreen"}, Action::Invalid, "unknown argument '--fullscreen'"},
        {{u"d\u00e9j\u00e0"}, Action::Invalid, "unknown argument 'd\xc3\xa9j\xc3\xa0'"},
        {{u"1", u"--level"}, Action::Invalid, "unknown argument '1'"},
    };
    for (const Case& c : cases)
    {
        const CommandLine command = CommandLine::Parse(c.arguments);
        // Failure output is labelled "(none)" for the empty list, otherwise with the expected
        // fragment.
        const std::string name = c.arguments.empty() ? "(none)" : c.error;
        EXPECT_EQ(command.action, c.action) << name << " / " << command.error;
        if (c.action == Action::Invalid)
            EXPECT_NE(command.error.find(c.error), std::string::npos) << command.error;
        else
            EXPECT_TRUE(command.error.empty()) << command.error;
    }
}

TEST(CommandLine, LevelAndPackCarryTheirValues)
{
    // The arguments "2 20" become episode 1 and level 19: the arguments are 1-based and the fields
    // 0-based.
    CommandLine command = CommandLine::Parse({u"--level", u"2", u"20"});
    ASSERT_EQ(command.action, Action::Play);
    EXPECT_TRUE(command.startLevel);
    EXPECT_EQ(command.episode, 1);
    EXPECT_EQ(command.level, 19);

    command = CommandLine::Parse({});
    EXPECT_FALSE(command.startLevel);

    command = CommandLine::Parse({u"--pack", u"data.dat"});
    EXPECT_EQ(command.packName, u"data.dat");

    // The bench episode and level are 0-based like --level, the seconds are parsed as a number,
    // and "window" gives display 0.
    command = CommandLine::Parse({u"--bench", u"2", u"3", u"10", u"window"});
    EXPECT_EQ(command.bench.episode, 1);
    EXPECT_EQ(command.bench.level, 2);
    EXPECT_DOUBLE_EQ(command.bench.seconds, 10.0);
    EXPECT_EQ(command.bench.display, 0);
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheProgram)
{
    const std::string help = CommandLine::HelpText();
    // The help must name every option and the episode range.
    for (const char* option : {"--level EPISODE LEVEL", "--pack NAME", "--bench EPISODE LEVEL", "--help",
                               "--version", "episode 1-2"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    const std::string version = CommandLine::VersionText();
    // rfind at position 0 checks the "gemhold " prefix. The text must also end in a newline and
    // carry more than the prefix.
    EXPECT_EQ(version.rfind("gemhold ", 0), 0u) << version;
    EXPECT_EQ(version.back(), '\n');
    EXPECT_GT(version.size(), std::string("gemhold \n").size());
}
