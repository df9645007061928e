#pragma once
// The level screen's floating notices, in the order they were added.

#include "Popup.h"

#include <memory>
#include <vector>

class PopupList
{
public:
    // A new notice at (x, y) with an empty text; kind 2 shows the immune icon, kind 4 the coin.
    Popup& AddPopup(float x, float y, int kind);
    // Ages every notice and removes those whose life is over.
    void Update(float dt);
    void Draw(render::Graphics& graphics, TDGameSessionImages& images) const;
    void Clear() { mPopups.clear(); }

    const std::vector<std::unique_ptr<Popup>>& Popups() const { return mPopups; }

private:
    std::vector<std::unique_ptr<Popup>> mPopups;
};
