#pragma once
// One entry of the level screen's ring menu: what pressing it does (`mValue`, by the menu's kind),
// where it sits and what it shows.

#include "AttributedString.h"
#include "Core/Base/Types.h"

struct SheetRecord;

class ContextMenuItem
{
public:
    int mValue = 0;      // build: tower type id; buy spot: 0; tower: 0 sell, else a level id
    float mAngle = 0.0f; // degrees, placed again at every draw
    float mX = 0.0f;     // centre of the icon on the screen
    float mY = 0.0f;
    const SheetRecord* mTowerType = nullptr; // the tower type it builds or upgrades to; null for sell and buy
    float mPrice = 0.0f;                     // gold shown above a tower-type item
    WString mLabelText;                      // rich text: "$" the coin, "#" the gem
    AttributedString mLabel;                 // laid out on the first draw, once the images are known
    bool mLabelReady = false;
};
