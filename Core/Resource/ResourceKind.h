#pragma once

#include "Core/Resource/ResourceManager.h"

namespace resource
{
// Base of a concrete resource kind T: its Release hands it back to the manager's table of T.
// class BMFont : public resource::ResourceKind<BMFont> { ... DoLoad, DoUnLoad ... };
template <class T> class ResourceKind : public Resource
{
public:
    VNResultEnum Release() override
    {
        // At exit the manager may already be gone; what is still held then is left as it is.
        ResourceManager* manager = ResourceManager::Peek();
        return manager ? manager->ReleaseResource<T>(static_cast<T*>(this)) : VN_OK;
    }
};
} // namespace resource
