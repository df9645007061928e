// The program's entry point: hands the command line to the one application object and runs it.
#include "Game.h"

int main(int argc, char** argv)
{
    // The application is a singleton: the registry deletes it with the others at exit.
    Game* game = new Game();
    game->SetArguments(argc, argv);
    if (game->InitApplication() != VN_OK)
        return 0;
    game->Run();
    return game->GetExitCode();
}
