#include "Core/Widget/BaseBoard.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{
BaseBoard::BaseBoard()
{
    SetListener(this);
    SetWidget(this);
    GetLayer()->SetListener(this);
}

BaseBoard::~BaseBoard()
{
    // Leave the manager while this object can still hear OnHide.
    if (GetManager())
        GetManager()->RemoveFrame(this, false, false);
}

const WidgetKind* BaseBoard::Kind()
{
    static const WidgetKind kind{"BaseBoard", Frame::Kind()};
    return &kind;
}

const WidgetKind* BaseBoard::GetKind() const
{
    return Kind();
}
} // namespace widget
