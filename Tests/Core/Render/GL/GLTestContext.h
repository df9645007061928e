#pragma once
// A hidden SDL window with an OpenGL 3.3 core context, shared by the tests of one run.

#include "Core/Render/GL/RenderGL.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace render::test
{
class GLTestContext
{
public:
    static GLTestContext& Get()
    {
        static GLTestContext context;
        return context;
    }
    bool Ok() const { return mContext != nullptr; }
    SDL_Window* Window() const { return mWindow; }
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

private:
    GLTestContext()
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
            return;
        }
        // The game's own window format, with alpha, so that tests can read it back.
        render::RenderGL::RequestWindowFormat();
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        mWindow =
            SDL_CreateWindow("gemhold-test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!mWindow)
        {
            ADD_FAILURE() << "SDL_CreateWindow: " << SDL_GetError();
            return;
        }
        mContext = SDL_GL_CreateContext(mWindow);
        if (!mContext)
            ADD_FAILURE() << "SDL_GL_CreateContext: " << SDL_GetError();
    }
    ~GLTestContext()
    {
        if (mContext)
            SDL_GL_DeleteContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        // No SDL_Quit: it unloads the GL driver, and the driver's leftovers at exit could then no
        // longer be named for the leak checker's suppressions (scripts/lsan.supp).
    }

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};
} // namespace render::test
