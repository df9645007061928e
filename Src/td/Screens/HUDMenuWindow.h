#pragma once
// A menu-style window: top-level images, one HUDButtonOver per group of the "button" folder (labelled
// with the localised string of the group's full name) and the text rectangles of the "text" folder.

#include "HUDButtonOver.h"
#include "HUDWindow.h"

#include <functional>
#include <memory>
#include <vector>

class HUDMenuWindow : public HUDWindow
{
public:
    explicit HUDMenuWindow(render::Render* render);

    // Builds the window from the layout; images named `hiddenImage` start hidden. `labelFont` gives
    // the label font name of a button by its full name. A missing layout is logged; VN_FAIL.
    VNResultEnum BuildMenu(WStringView layoutName, WStringView hiddenImage,
                           const std::function<WStringView(WStringView fullName)>& labelFont);

    VNResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseDown(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    // The first visible menu button containing the point plays "simple" and gives its command.
    WString CommandAt(float x, float y) override;

    HUDButtonOver* FindMenuButton(WStringView command) const;
    // Whether a button's label is the string of its full name; a window that sets a label itself
    // says no, so the string table is not asked for (and does not record) a key it lacks.
    virtual bool LabelFromStrings(WStringView fullName) const { return true; }

    std::vector<std::unique_ptr<HUDButtonOver>> mMenuButtons;
};
