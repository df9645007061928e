#pragma once
// Base of the game's flat windows: one layered layout whose top-level layers are images, whose
// "button" folder holds clickable image buttons and whose "text" folder holds rectangles into which
// texts are drawn centred. Windows live on the HUD's stack; a window that closes itself clears mAlive
// and the HUD deletes it.
//
// The renderer may be null: the window then has its rectangles and buttons but no images or fonts,
// which is all hit testing and the screen logic need.

#include "Core/Base/Types.h"
#include "Core/Render/Font.h"
#include "Core/Resource/SharedPtr.h"
#include "TDButtonFrame.h"
#include "TDFrameEntry.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace base
{
class ImageInfo;
}
namespace file
{
class ImageContainer;
}
namespace render
{
class Graphics;
class Image;
class Render;
} // namespace render

class HUDWindow
{
public:
    static constexpr WStringView DEFAULT_FONT = u"td/data/fonts/main_42_3";
    static constexpr WStringView BIG_FONT = u"td/data/fonts/main_80";

    // An empty window with the default font (for windows that build themselves).
    explicit HUDWindow(render::Render* render);
    // An empty window, then LoadLayout(layoutName).
    HUDWindow(render::Render* render, WStringView layoutName);
    HUDWindow(const HUDWindow&) = delete;
    HUDWindow& operator=(const HUDWindow&) = delete;
    virtual ~HUDWindow();

    // Adds the layout's top-level images, the layers of its "button" folder (nested ones included,
    // named by leaf name) and the rectangles of its "text" folder (keyed by leaf name). A missing
    // layout is logged and fails with VN_FAIL, leaving the window as it was.
    VNResultEnum LoadLayout(WStringView layoutName);
    // The same from a layout already open (for windows that read more of it).
    void LoadLayout(file::ImageContainer& layout);
    // The layout by name, or null (logged) when it does not exist.
    static std::unique_ptr<file::ImageContainer> OpenLayout(WStringView layoutName);

    // Replaces the text of `name` in place, or appends the pair.
    void SetText(WStringView name, WStringView text);
    // The text set for `name`, or null.
    const WString* GetText(WStringView name) const;
    // Shows or hides every image named `name`.
    void SetFrameVisible(WStringView name, bool visible);
    void SetFont(SharedPtr<render::Font> font) { mFont = std::move(font); }
    // Draws `text` centred in the text rectangle `name` (nothing without such a rectangle).
    VNResultEnum DrawText(render::Graphics& graphics, WStringView name, WStringView text);
    // How a one-line text sits in its rectangle: shrunk (never grown) so that it is no wider than the
    // rectangle, centred on it. Counters use it: a wrapped number would spill out of its plate.
    struct FittedText
    {
        float scale = 1.0f;
        float width = 0.0f; // after scaling
        float height = 0.0f;
    };
    // The fit of `text` in the rectangle `name` with the default font; nullopt without either.
    std::optional<FittedText> FitText(WStringView name, WStringView text) const;
    VNResultEnum DrawTextFitted(render::Graphics& graphics, WStringView name, WStringView text);

    virtual VNResultEnum Draw(render::Graphics& graphics);
    virtual void Update(float dt);
    // Windows that show stored data re-read it.
    virtual void Refresh() {}
    // Called by the HUD before it deletes a window that cleared mAlive.
    virtual void OnClosed() {}
    virtual void OnMouseMove(float x, float y);
    virtual void OnMouseUp(float x, float y) {}
    virtual void OnMouseDown(float x, float y) {}
    virtual void OnWheel(int delta) {}
    virtual void OnChar(WChar code) {}
    virtual void OnKeyDown(int key) {}
    // Index in mButtons of the first button containing the point (edges included, hidden ones
    // counted), else -1.
    virtual int IndexAt(float x, float y);
    // The name of the first visible button containing the point, after playing the sound "simple";
    // empty when there is none.
    virtual WString CommandAt(float x, float y);
    // The command a key stands for in this window (Enter and Escape answer the dialogs), after the
    // window has acted on it as on a click; empty for keys that mean nothing here.
    virtual WString KeyCommand(int key) { return WString(); }

    TDFrameEntry* FindImage(WStringView name);
    TDButtonFrame* FindLayoutButton(WStringView name);
    const TDFrameEntry* FindTextRect(WStringView name) const;
    HUDPlacement Placement() const { return {mOffsetX, mOffsetY, mScale}; }
    render::Render* GetRender() const { return mRender; }

    // A loaded font by name, or an empty handle (logged once per name) when it cannot be loaded or
    // there is no renderer.
    static SharedPtr<render::Font> LoadFont(render::Render* render, WStringView name);
    // The image of a layout layer, or null (logged once per name).
    static std::unique_ptr<render::Image> LoadImage(render::Render* render, WStringView name,
                                                    file::ImageContainer* layout);
    // Leaf name of a layer: after the last '/' or '\', before the last '.'.
    static WString LeafName(WStringView layerName);

    int mDrawLayer = 0; // 0: drawn right after the HUD; 1: after the map's effects
    std::vector<std::unique_ptr<TDButtonFrame>> mButtons;
    std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>> mTextRects;
    std::vector<std::unique_ptr<TDFrameEntry>> mImages; // sorted by mOrder
    std::vector<std::pair<WString, WString>> mTexts;
    SharedPtr<render::Font> mFont;
    float mTime = 0.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    float mScale = 1.0f;   // about the screen centre (512, 384)
    float mOpacity = 1.0f; // of everything the base drawing draws
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    bool mAlive = true;
    int mFadeState = 0; // the HUD's dimming: 0 none, 1 rising, 2 dimmed

protected:
    // Building blocks for windows that read their layout their own way.
    // The records of the layers ListLayers names, in layout order, each with its own rectangle even
    // when two layers share a name (a lookup by name would give both the first one's).
    static std::vector<const base::ImageInfo*> LayersUnder(const file::ImageContainer& layout,
                                                           WStringView prefix, bool recursive);
    void AddImages(file::ImageContainer& layout);
    void AddButtons(file::ImageContainer& layout, bool recursive);
    void AddTextRects(file::ImageContainer& layout, bool fullNames);
    void SortImages();
    // The layers directly inside `folder`, with their pictures, keyed by leaf name (not drawn by the
    // base drawing: the window places them itself).
    std::map<WString, std::unique_ptr<TDFrameEntry>, std::less<>> LoadFolder(file::ImageContainer& layout,
                                                                             WStringView folder);
    // A frame record of the layer with its rectangle and order (and image when `withImage`).
    void FillEntry(TDFrameEntry& entry, const base::ImageInfo& info, file::ImageContainer& layout,
                   bool withImage);
    VNResultEnum DrawImages(render::Graphics& graphics);
    VNResultEnum DrawButtons(render::Graphics& graphics);
    VNResultEnum DrawTexts(render::Graphics& graphics);

    render::Render* mRender;          // not owned; may be null
    SharedPtr<render::Font> mBigFont; // "caption", "levelResult" and "campaign"
};
