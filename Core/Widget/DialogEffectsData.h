#pragma once
// widget::DialogEffectsData: one named effect definition from the "DialogEffects" configuration.

#include "Core/Base/Types.h"

namespace tinyxml2
{
class XMLElement;
}

namespace widget
{
class Dialog;
class DialogEffects;

class DialogEffectsData
{
public:
    virtual ~DialogEffectsData() = default;
    virtual VNResultEnum Load(const tinyxml2::XMLElement& element) = 0;
    // A new running effect for `dialog` (owned by the caller until registered as a task).
    virtual VNResultEnum CreateEffects(Dialog* dialog, DialogEffects*& out) = 0;
};
} // namespace widget
