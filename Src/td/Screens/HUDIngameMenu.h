#pragma once
// The in-game menu (resume, restart, levels, main menu, options) over the paused level.

#include "HUDMenuWindow.h"

class HUDIngameMenu : public HUDMenuWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/data/ingame";
    static constexpr WStringView ICON = u"main_menu_ico";

    explicit HUDIngameMenu(render::Render* render);

    // The base drawing, the menu buttons, then the icon images on top of the buttons.
    VNResultEnum Draw(render::Graphics& graphics) override;
};
