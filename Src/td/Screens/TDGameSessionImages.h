#pragma once
// The images of the layout "td/ui" and the font "td/data/fonts/main_32_2" that the level screen's
// context menu and popups draw with. Everything is loaded on first use; a missing layout, image or
// font is logged once and then answered with null, so drawing code simply skips it.

#include "Core/Render/BMFont.h"
#include "Core/Resource/SharedPtr.h"

#include <map>
#include <memory>
#include <string>

namespace file
{
class ImageContainer;
}

namespace render
{
class Image;
class Render;
} // namespace render

class TDGameSessionImages
{
public:
    TDGameSessionImages();
    ~TDGameSessionImages();

    // Forgets what was loaded; `render` (not owned, may be null for no drawing at all) loads from now on.
    void SetRender(render::Render* render);
    // A layer of "td/ui" such as "ui/radius"; null when missing.
    const render::Image* Get(const std::string& name);
    // Null when the font is missing.
    render::Font* Font();
    SharedPtr<render::Font> FontHandle();

private:
    render::Render* mRender = nullptr;
    std::unique_ptr<file::ImageContainer> mLayout;
    bool mLayoutTried = false;
    std::map<std::string, std::unique_ptr<render::Image>> mImages; // null entries: known to be missing
    SharedPtr<render::BMFont> mFont;
    bool mFontTried = false;
};
