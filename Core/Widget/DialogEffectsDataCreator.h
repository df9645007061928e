/*
 * Makes empty definitions of the effect kind T, for registering a kind with DialogEffectsManager.
 */
#pragma once

#include "Core/Widget/DialogEffectsDataCreatorBase.h"

namespace widget
{
template <class T> class DialogEffectsDataCreator : public DialogEffectsDataCreatorBase
{
public:
    std::unique_ptr<DialogEffectsData> CreateData() const override { return std::make_unique<T>(); }
};
} // namespace widget
