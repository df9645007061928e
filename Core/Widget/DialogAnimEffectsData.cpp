/*
 * Reads an "Anim" effect definition, optionally loads both animations up front through the
 * resource manager, and makes a DialogAnimEffects for each dialog from it.
 */
#include "Core/Widget/DialogAnimEffectsData.h"

#include "Core/Animation/AnimData.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/DialogAnimEffects.h"
#include "Core/Widget/DialogEffectsManager.h"

#include <tinyxml2.h>

namespace widget
{
DialogAnimEffectsData::DialogAnimEffectsData() = default;
DialogAnimEffectsData::~DialogAnimEffectsData() = default;

SharedPtr<animation::AnimData> DialogAnimEffectsData::GetLoaded(const WString& name)
{
    SharedPtr<animation::AnimData> data =
        resource::ResourceManager::Instance().GetResource<animation::AnimData>(name);
    if (!data)
        return data;
    // The renderer is set before Load, which only runs for data not yet loaded; a missing resource
    // returns null without a log.
    data->SetRender(DialogEffectsManager::Instance().GetRender());
    if (!data->IsLoaded() && data->Load() != VN_OK)
    {
        VN_LOG(u"DialogEffects: animation '%s' did not load\n", name);
        return nullptr;
    }
    return data;
}

VNResultEnum DialogAnimEffectsData::Load(const tinyxml2::XMLElement& element)
{
    const char* show = element.Attribute("show_anim_data");
    const char* hide = element.Attribute("hide_anim_data");
    if (!show || !hide)
    {
        VN_LOG(u"DialogEffects: an Anim definition needs \"show_anim_data\" and \"hide_anim_data\"\n");
        return VN_FAIL;
    }
    mShowAnim = base::FromUtf8(show);
    mHideAnim = base::FromUtf8(hide);
    // Only the attribute's presence is tested, so any value turns preloading on; preload failures
    // are logged but do not fail the definition.
    mPreload = element.Attribute("preload") != nullptr;
    if (mPreload)
    {
        mShowData = GetLoaded(mShowAnim);
        mHideData = GetLoaded(mHideAnim);
    }
    return VN_OK;
}

VNResultEnum DialogAnimEffectsData::CreateEffects(Dialog* dialog, DialogEffects*& out)
{
    out = nullptr;
    auto effects = std::make_unique<DialogAnimEffects>();
    // On failure the unique_ptr deletes the unfinished effect and out stays null.
    if (VNResultEnum r = effects->Init(dialog, *this); r != VN_OK)
        return r;
    out = effects.release();
    return VN_OK;
}
} // namespace widget
