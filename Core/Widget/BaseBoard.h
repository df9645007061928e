#pragma once
// widget::BaseBoard: a screen: a frame that is its own widget listener and the hit-test listener of
// its layer.

#include "Core/Widget/Frame.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

namespace widget
{
class BaseBoard : public Frame, public WidgetListener, public WidgetHitTestListener
{
public:
    BaseBoard();
    ~BaseBoard() override;
    const WidgetKind* GetKind() const override;
    static const WidgetKind* Kind();
};
} // namespace widget
