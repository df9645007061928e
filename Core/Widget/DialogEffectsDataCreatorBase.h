#pragma once
// widget::DialogEffectsDataCreatorBase: makes empty definitions of one effect kind.

#include <memory>

namespace widget
{
class DialogEffectsData;

class DialogEffectsDataCreatorBase
{
public:
    virtual ~DialogEffectsDataCreatorBase() = default;
    virtual std::unique_ptr<DialogEffectsData> CreateData() const = 0;
};
} // namespace widget
