/*
 * Picks the record used for one level of a row: the row itself, its child with that levelid, or
 * its last child.
 */
#include "SheetRecord.h"

const SheetRecord& SheetRecord::LevelRecord(int levelIndex) const
{
    if (levelIndex == 0 || children.empty())
        return *this;
    for (const auto& child : children)
        if (child.levelid == levelIndex)
            return child;
    return children.back();
}
