/*
 * Rebuilds the file manager's pack archives each time the screen is activated.
 */
#include "Core/Widget/PackScreen.h"

#include "Core/Base/Log.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"

namespace gui
{
PackScreen::PackScreen(WString packName) : mPackName(std::move(packName)) {}

VNResultEnum PackScreen::OnActivate()
{
    mResult = VN_OK;
    mBuilt = 0;
    // mBuilt counts archives built; with no aliases the result stays VN_OK and the count 0, and
    // after a failure mResult keeps that failure's code.
    for (const auto& [prefix, archive] : file::FileManager::Instance().Aliases())
    {
        mResult = file::BuildPack(prefix, archive);
        VN_LOG(u"Packing '%s' into '%s': %s\n", prefix, archive, mResult == VN_OK ? u"done" : u"failed");
        if (mResult != VN_OK)
            break;
        ++mBuilt;
    }
    return mResult;
}
} // namespace gui
