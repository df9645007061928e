// The program's entry point: answers the command line's own questions, then hands it to the one
// application object and runs it.
#include "CommandLine.h"
#include "Game.h"

#include "Core/Base/StringConv.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<WString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(base::FromUtf8(argv[i]));
    const CommandLine command = CommandLine::Parse(arguments);
    switch (command.action)
    {
    case CommandLine::Action::Help:
        std::fputs(CommandLine::HelpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(CommandLine::VersionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Invalid:
        std::fprintf(stderr, "gemhold: %s\nTry 'gemhold --help' for more information.\n",
                     command.error.c_str());
        return 2;
    default:
        break;
    }

    // The application is a singleton: the registry deletes it with the others at exit.
    Game* game = new Game();
    game->SetArguments(argc, argv);
    if (game->InitApplication() != VN_OK)
        return 0;
    game->Run();
    return game->GetExitCode();
}
