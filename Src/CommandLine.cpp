/*
 * Reads the arguments that follow the program name into one CommandLine. Parse looks for help and
 * then version anywhere in the list; only after that does the first argument choose pack, level or
 * bench. Anything else becomes an Invalid command carrying a one-line error. The episode and level
 * limits come from TDGameSession, in both the checks and the help text.
 */
#include "CommandLine.h"

#include "BuildInfo.h"
#include "Core/Base/StringConv.h"
#include "td/Screens/TDGameSession.h"

// Accepts one to three ASCII digits only. "007" gives 7, while "12a", "-1", "" and "1000" give
// false, and out stays unchanged on failure.
bool CommandLine::SmallNumber(const WString& text, int& out)
{
    if (text.empty() || text.size() > 3)
        return false;
    int value = 0;
    for (WChar c : text)
    {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    out = value;
    return true;
}

namespace
{
CommandLine Invalid(std::string error)
{
    CommandLine command;
    command.action = CommandLine::Action::Invalid;
    command.error = std::move(error);
    return command;
}
} // namespace

// Help is looked for in its own pass before version, so "--version -h" gives Help.
CommandLine CommandLine::Parse(const std::vector<WString>& arguments)
{
    CommandLine command;
    for (const WString& argument : arguments)
        if (argument == u"--help" || argument == u"-h")
        {
            command.action = Action::Help;
            return command;
        }
    for (const WString& argument : arguments)
        if (argument == u"--version")
        {
            command.action = Action::Version;
            return command;
        }
    // With no arguments the action is Play and startLevel stays false.
    if (arguments.empty())
        return command;

    const WString& first = arguments[0];
    if (first == u"--pack")
    {
        // Exactly one non-empty name must follow "--pack"; anything else is refused.
        if (arguments.size() != 2 || arguments[1].empty())
            return Invalid("--pack takes exactly one argument, the archive's name");
        command.action = Action::Pack;
        command.packName = arguments[1];
        return command;
    }
    if (first == u"--level")
    {
        const std::string range = "episode 1 to " + std::to_string(TDGameSession::kEpisodes) +
                                  ", level 1 to " + std::to_string(TDGameSession::kLevelsPerEpisode);
        if (arguments.size() != 3)
            return Invalid("--level takes two numbers, EPISODE and LEVEL (" + range + ")");
        int e = 0, l = 0;
        // Both numbers must parse and lie in range, counted from 1.
        if (!SmallNumber(arguments[1], e) || !SmallNumber(arguments[2], l) || e < 1 ||
            e > TDGameSession::kEpisodes || l < 1 || l > TDGameSession::kLevelsPerEpisode)
            return Invalid("--level " + base::ToUtf8(arguments[1]) + " " + base::ToUtf8(arguments[2]) +
                           ": no such level (" + range + ")");
        command.startLevel = true;
        // Stored from 0, so "--level 2 3" gives episode 1 and level 2.
        command.episode = e - 1;
        command.level = l - 1;
        return command;
    }
    if (first == u"--bench")
    {
        std::string error;
        // GameBench::Parse reports trouble only through error. Any non-empty error turns the whole
        // command Invalid.
        GameBench::Parse(arguments, command.bench, error);
        if (!error.empty())
            return Invalid(error);
        command.action = Action::Bench;
        return command;
    }
    // Any other first argument fails, quoted in the message.
    return Invalid("unknown argument '" + base::ToUtf8(first) + "'");
}

std::string CommandLine::HelpText()
{
    return "Usage: gemhold [OPTION]\n"
           "Gemhold, a tower-defence game. Without an option it opens the game.\n"
           "\n"
           "  --level EPISODE LEVEL  start with that level (episode 1-" +
           std::to_string(TDGameSession::kEpisodes) + ", level 1-" +
           std::to_string(TDGameSession::kLevelsPerEpisode) +
           ")\n"
           "  --pack NAME            build the pack archive data.dat from the game's td/ folder\n"
           "  --bench EPISODE LEVEL [SECONDS] [window|fullscreen]\n"
           "                         play the level scripted, as fast as it goes, and print its\n"
           "                         frame times as JSON\n"
           "  -h, --help             show this help and exit\n"
           "  --version              show the version and exit\n"
           "\n"
           "Profiles and the log are kept in $XDG_DATA_HOME/Game/QM/ (by default\n"
           "~/.local/share/Game/QM/).\n";
}

std::string CommandLine::VersionText()
{
    // GEMHOLD_VERSION is joined by literal concatenation, so it must expand to a string literal.
    return "gemhold " GEMHOLD_VERSION "\n";
}
