#pragma once
// widget::Button: a widget that captures the mouse on press and reports clicks to its button
// listener (itself unless told otherwise). Its look is driven by a ButtonMediator.

#include "Core/Base/Delegate2.h"
#include "Core/Resource/SharedPtr.h"
#include "Core/Widget/ButtonListener.h"
#include "Core/Widget/Widget.h"
#include "Core/Widget/WidgetMediator.h"

#include <memory>

namespace widget
{
enum ButtonVisualState : int32_t
{
    BUTTON_NORMAL = 0,
    BUTTON_HOVER = 1,
    BUTTON_PRESSED = 2,
};

class Button : public Widget, public ButtonListener
{
public:
    using ClickDelegate = base::Delegate2<Button*, int32_t>;

    explicit Button(layer::Layer* layer = nullptr, bool ownsLayer = true);

    const WidgetKind* GetKind() const override;
    static const WidgetKind* Kind();

    // The default listener calls the click delegate, when set, with (button, 0).
    VNResultEnum OnClick(Button* button) override;

    void SetButtonListener(ButtonListener* listener) { mButtonListener = listener ? listener : this; }
    ButtonListener* GetButtonListener() const { return mButtonListener; }
    void SetClickDelegate(SharedPtr<ClickDelegate> d) { mClick = std::move(d); }
    // An object the button keeps alive for its mediator (the skinned look).
    void SetExtra(std::unique_ptr<WidgetMediator> extra);
    int32_t GetVisualState() const { return mVisualState; }
    void StoreVisualState(int32_t state) { mVisualState = state; }

private:
    ButtonListener* mButtonListener;
    SharedPtr<ClickDelegate> mClick;
    std::unique_ptr<WidgetMediator> mExtra;
    int32_t mVisualState = BUTTON_NORMAL;
};
} // namespace widget
