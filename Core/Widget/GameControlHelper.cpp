/*
 * Builds layers from a layout's images and records every layer it places, so they are deleted with
 * the helper. Init sets the render, layout, owner, hit-test listener and root that later calls
 * use, and image creation fails until a render and layout are set. Each added layer passes through
 * Prepare, which applies its mode and records it, before it is attached under the given parent or
 * the root.
 */
#include "Core/Widget/GameControlHelper.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/TrapHitTestListener.h"

namespace gui
{
GameControlHelper::GameControlHelper() = default;

GameControlHelper::~GameControlHelper()
{
    // Deletes in reverse recording order, detaching each layer from its parent first so no parent
    // still lists a deleted child.
    for (auto it = mLayers.rbegin(); it != mLayers.rend(); ++it)
    {
        if ((*it)->GetParent())
            (*it)->GetParent()->RemoveChild(*it);
        delete *it;
    }
    if (mOwnsLayout)
        delete mLayout;
}

VNResultEnum GameControlHelper::Init(render::Render* render, WStringView layoutName, widget::Widget* owner,
                                     layer::HitTestListener* listener, layer::Layer* root)
{
    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), layoutName);
    if (!layout)
    {
        VN_LOG(u"GameControlHelper: layout '%s' does not exist\n", WString(layoutName));
        return VN_FAIL;
    }
    // The opened layout passes to the helper, which deletes it on destruction or when a later Init
    // brings another layout.
    return Init(render, layout.release(), true, owner, listener, root);
}

VNResultEnum GameControlHelper::Init(render::Render* render, file::ImageContainer* layout, bool ownsLayout,
                                     widget::Widget* owner, layer::HitTestListener* listener,
                                     layer::Layer* root)
{
    // Passing the layout already held keeps it alive; any other layout replaces an owned one and
    // deletes it.
    if (mOwnsLayout && mLayout != layout)
        delete mLayout;
    mRender = render;
    mLayout = layout;
    // A null layout is never owned, and the fields are replaced even though VN_FAIL is returned.
    mOwnsLayout = layout && ownsLayout;
    mOwner = owner;
    mListener = listener;
    mRoot = root ? root : (owner ? owner->GetLayer() : nullptr);
    return layout ? VN_OK : VN_FAIL;
}

VNResultEnum GameControlHelper::CreateImageLayer(WStringView name, int32_t mode, layer::Layer* parent,
                                                 layer::ImageLayer** out)
{
    if (out)
        *out = nullptr;
    if (!mRender || !mLayout)
        return VN_FAIL;
    std::unique_ptr<render::Image> image;
    base::ImageInfo info;
    if (VNResultEnum r = mRender->CreateImage(name, mLayout, image, &info); r != VN_OK)
    {
        VN_LOG(u"GameControlHelper: no image '%s' in '%s'\n", WString(name), mLayout->GetName());
        return r;
    }
    auto* l = new layer::ImageLayer(image.release(), true);
    math::Vec3 origin = mRoot ? mRoot->GetPosition() : math::Vec3();
    // Layout coordinates become root-relative: an image at (120, 80) with the root at (100, 50)
    // lands at (20, 30), even when `parent` is another layer.
    l->SetPosition({static_cast<float>(info.x) - origin.x, static_cast<float>(info.y) - origin.y, 0});
    // Set before AddLayer so that LAYER_TRAP can replace it with the trap listener.
    l->SetListener(mListener);
    AddLayer(l, mode, parent);
    if (out)
        *out = l;
    return VN_OK;
}

void GameControlHelper::Prepare(layer::Layer* l, int32_t mode)
{
    if (mode == LAYER_NOT_HITTABLE)
        l->SetHittable(false);
    else if (mode == LAYER_TRAP)
    {
        // One trap listener is made on first use and shared by all trap layers.
        if (!mTrap)
        {
            widget::Frame* frame = mOwner ? mOwner->GetFrame() : nullptr;
            if (!frame)
                frame = dynamic_cast<widget::Frame*>(mOwner);
            mTrap = std::make_unique<widget::TrapHitTestListener>(frame);
        }
        l->SetListener(mTrap.get());
    }
    // Recorded in every mode, so the helper deletes it even when neither a parent nor a root takes
    // it.
    mLayers.push_back(l);
}

void GameControlHelper::AddLayer(layer::Layer* l, int32_t mode, layer::Layer* parent)
{
    if (!l)
        return;
    Prepare(l, mode);
    if (layer::Layer* under = parent ? parent : mRoot)
        under->AddChild(l);
}

void GameControlHelper::InsertLayer(layer::Layer* l, int32_t mode, layer::Layer* parent)
{
    if (!l)
        return;
    Prepare(l, mode);
    if (layer::Layer* under = parent ? parent : mRoot)
        under->InsertChild(l, 0);
}
} // namespace gui
