/*
 * Load and UnLoad guard the subclass hooks with the loaded flag, which changes only after the hook
 * returns VN_OK.
 */
#include "Core/Resource/Resource.h"

#include "Core/Base/Log.h"

namespace resource
{
VNResultEnum Resource::Load()
{
    // Returns VN_OK without calling DoLoad, so callers cannot tell a repeated call from a real
    // load.
    if (mLoaded)
    {
        VN_LOG_BLOCK(u"Trying to Load already loaded resource '%s'.\n", mName);
        return VN_OK;
    }
    VNResultEnum result = DoLoad();
    if (result != VN_OK)
        return result;
    mLoaded = true;
    return VN_OK;
}

VNResultEnum Resource::UnLoad()
{
    if (!mLoaded)
    {
        VN_LOG_BLOCK(u"Trying to UnLoad already unloaded resource '%s'.\n", mName);
        return VN_OK;
    }
    VNResultEnum result = DoUnLoad();
    if (result != VN_OK)
        return result;
    mLoaded = false;
    return VN_OK;
}
} // namespace resource
