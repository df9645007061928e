/*
 * Gives each list-kept button the default font when it is constructed.
 */
#include "HUDButton.h"

#include "Core/Render/Font.h"
#include "HUDWindow.h"

HUDButton::HUDButton(render::Render* render) : mRender(render)
{
    mFont = HUDWindow::LoadFont(render, DEFAULT_FONT);
}

HUDButton::~HUDButton() = default;
