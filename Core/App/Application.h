#pragma once
// The one application object: root of the task tree and home of the start-up steps that the game
// fills in through virtual operations.

#include "Core/App/SDL/ApplicationSDL.h"
#include "Core/Base/Singletone.h"

namespace app
{
class Application : public base::Singletone<Application>, public ApplicationSDL
{
public:
    Application();
    // Platform initialisation; when it fails the program ends at once with 0.
    virtual VNResultEnum InitApplication() { return InitPlatform(); }
};
} // namespace app
