#pragma once
// gui::GameControlHelper: builds a layer tree from a layout. Layers it creates or is given are
// recorded and deleted with the helper; the layout is deleted with it when owned.

#include "Core/Base/Types.h"

#include <memory>
#include <vector>

namespace file
{
class ImageContainer;
}

namespace layer
{
class Layer;
class ImageLayer;
class HitTestListener;
} // namespace layer

namespace render
{
class Render;
}

namespace widget
{
class Widget;
class TrapHitTestListener;
} // namespace widget

namespace gui
{
enum AddLayerMode : int32_t
{
    LAYER_PLAIN = 0,
    LAYER_NOT_HITTABLE = 1, // decoration: never takes a hit
    LAYER_TRAP = 2,         // background: gets the owner frame's trap listener
};

class GameControlHelper
{
public:
    GameControlHelper();
    virtual ~GameControlHelper();
    GameControlHelper(const GameControlHelper&) = delete;
    GameControlHelper& operator=(const GameControlHelper&) = delete;

    // Opens the layout `layoutName` through the file manager; failure 1 when it does not exist.
    // `root` defaults to the owner's layer.
    VNResultEnum Init(render::Render* render, WStringView layoutName, widget::Widget* owner,
                      layer::HitTestListener* listener, layer::Layer* root = nullptr);
    // The same over a layout already open.
    VNResultEnum Init(render::Render* render, file::ImageContainer* layout, bool ownsLayout,
                      widget::Widget* owner, layer::HitTestListener* listener, layer::Layer* root = nullptr);

    // An image layer for the layout layer `name`, at its layout position relative to the root.
    virtual VNResultEnum CreateImageLayer(WStringView name, int32_t mode, layer::Layer* parent,
                                          layer::ImageLayer** out);
    // Records `layer` for deletion and appends it to `parent` (or the root).
    void AddLayer(layer::Layer* layer, int32_t mode, layer::Layer* parent);
    // The same, as the parent's first child.
    void InsertLayer(layer::Layer* layer, int32_t mode, layer::Layer* parent);

    file::ImageContainer* GetLayout() const { return mLayout; }
    layer::Layer* GetRoot() const { return mRoot; }

private:
    void Prepare(layer::Layer* layer, int32_t mode);

    render::Render* mRender = nullptr;
    file::ImageContainer* mLayout = nullptr;
    bool mOwnsLayout = false;
    widget::Widget* mOwner = nullptr;
    layer::HitTestListener* mListener = nullptr;
    layer::Layer* mRoot = nullptr;
    std::unique_ptr<widget::TrapHitTestListener> mTrap;
    std::vector<layer::Layer*> mLayers;
};
} // namespace gui
