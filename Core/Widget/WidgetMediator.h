#pragma once
// widget::WidgetMediator: base of the objects that drive a widget's visuals.

namespace widget
{
class WidgetMediator
{
public:
    virtual ~WidgetMediator() = default;
};
} // namespace widget
