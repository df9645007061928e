#pragma once
// widget::ButtonListener: hears a button's clicks.

#include "Core/Base/Types.h"

namespace widget
{
class Button;

class ButtonListener
{
public:
    virtual ~ButtonListener() = default;
    virtual VNResultEnum OnClick(Button*) { return VN_OK; }
};
} // namespace widget
