#pragma once
// The images of the layout "td/ui" and the font "td/data/fonts/main_32_2" that the level screen's
// context menu and popups draw with. The images come from the level view's picture library, so
// each is loaded once for the whole level screen; a missing image or font is logged once and then
// answered with null, so drawing code simply skips it.

#include "Core/Render/BMFont.h"
#include "Core/Resource/SharedPtr.h"

#include <string>

namespace render
{
class Image;
class Render;
} // namespace render

class TDArtLibrary;

class TDGameSessionImages
{
public:
    TDGameSessionImages();
    ~TDGameSessionImages();

    // Forgets the font; `render` (not owned, may be null for no drawing at all) loads from now on.
    void SetRender(render::Render* render);
    // Where the images come from (not owned; null: no images).
    void SetLibrary(TDArtLibrary* library) { mLibrary = library; }
    // A layer of "td/ui" such as "ui/radius"; null when missing.
    const render::Image* Get(const std::string& name);
    // Null when the font is missing.
    render::Font* Font();
    SharedPtr<render::Font> FontHandle();

private:
    render::Render* mRender = nullptr;
    TDArtLibrary* mLibrary = nullptr;
    SharedPtr<render::BMFont> mFont;
    bool mFontTried = false;
};
