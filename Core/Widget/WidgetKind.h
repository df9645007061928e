#pragma once
// widget::WidgetKind: the static descriptor of a widget class, linked to its parent class's, for kind
// checks without RTTI on the hot paths.

namespace widget
{
struct WidgetKind
{
    const char* name;
    const WidgetKind* parent;

    bool IsA(const WidgetKind* kind) const
    {
        for (const WidgetKind* k = this; k; k = k->parent)
            if (k == kind)
                return true;
        return false;
    }
};
} // namespace widget
