#pragma once
// widget::WidgetContainer: the ordered child widgets of a widget.

#include <vector>

namespace widget
{
class Widget;

class WidgetContainer
{
public:
    virtual ~WidgetContainer() = default;
    const std::vector<Widget*>& GetChildren() const { return mChildren; }

protected:
    std::vector<Widget*> mChildren;
};
} // namespace widget
