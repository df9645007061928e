#pragma once
// resource::Resource: a named object shared through the resource manager. Finding a resource and
// loading it are separate steps: the manager only creates it, whoever gets it calls Load() when
// IsLoaded() is false.

#include "Core/Base/Types.h"

namespace resource
{
class ResourceManager;

class Resource : base::NoCopy
{
public:
    virtual ~Resource() = default;
    // Called by the last handle; a kind hands itself back to the manager here (see ResourceKind).
    virtual VNResultEnum Release() = 0;
    // Run once by the manager right after the name is set; a failure means the resource is not made.
    virtual VNResultEnum Init() { return VN_OK; }

    // Loading an already loaded resource (and unloading an unloaded one) only logs a warning.
    // A failing DoLoad/DoUnLoad leaves the state as it was, so the call can be tried again.
    VNResultEnum Load();
    VNResultEnum UnLoad();

    bool IsLoaded() const { return mLoaded; }
    // The name is the resource's key in the manager's table of its kind.
    const WString& GetName() const { return mName; }

protected:
    virtual VNResultEnum DoLoad() = 0;
    virtual VNResultEnum DoUnLoad() = 0;

private:
    friend class ResourceManager;

    WString mName;
    bool mLoaded = false;
};
} // namespace resource
