#pragma once
// base::DeferredDeletable: anything that may be handed to a DeferredDeleteManager (widgets, frames, screens).

namespace base
{
class DeferredDeletable
{
public:
    virtual ~DeferredDeletable() = default;
};
} // namespace base
