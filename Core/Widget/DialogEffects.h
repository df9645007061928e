#pragma once
// widget::DialogEffects: a running show/hide effect of one dialog, run as a task of the frame manager
// (auto-deleted when it ends).

#include "Core/Base/Task.h"

namespace widget
{
class Dialog;

class DialogEffects : public base::Task
{
public:
    DialogEffects() : base::Task(true, false, true, false) {}

    virtual void SetDialog(Dialog* dialog) = 0;
    virtual VNResultEnum Show() = 0;
    virtual VNResultEnum Hide() = 0;
    // Ends the task and forgets the dialog.
    virtual void Stop() = 0;
};
} // namespace widget
