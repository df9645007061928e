/*
 * Hands the level screen its "td/ui" layout images and its one bitmap font. Images are looked up
 * in the art library on every call, while the font is fetched and loaded on the first FontHandle
 * call after SetRender. That result, found or not, is then kept until SetRender is called again.
 */
#include "TDGameSessionImages.h"

#include "TDArtLibrary.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"

namespace
{
constexpr std::string_view kLayout = "td/ui";
constexpr WStringView kFont = u"td/data/fonts/main_32_2";
} // namespace

TDGameSessionImages::TDGameSessionImages() = default;
TDGameSessionImages::~TDGameSessionImages() = default;

void TDGameSessionImages::SetRender(render::Render* render)
{
    mRender = render;
    // Dropping the font and clearing the tried flag makes the next FontHandle load it again
    // against the new render.
    mFont = SharedPtr<render::BMFont>();
    mFontTried = false;
}

const render::Image* TDGameSessionImages::Get(const std::string& name)
{
    return mLibrary ? mLibrary->LayoutImage(std::string(kLayout), name) : nullptr;
}

SharedPtr<render::Font> TDGameSessionImages::FontHandle()
{
    if (!mRender)
        return SharedPtr<render::Font>();
    // A missing font is logged and stored as null just once, so later calls answer null without
    // retrying.
    if (!mFontTried)
    {
        mFontTried = true;
        SharedPtr<render::BMFont> font =
            resource::ResourceManager::Instance().GetResource<render::BMFont>(kFont);
        if (font)
        {
            font->SetRender(mRender);
            // A font the resource manager already holds loaded is used as it is; a failed Load
            // counts as missing.
            if (!font->IsLoaded() && font->Load() != VN_OK)
                font = SharedPtr<render::BMFont>();
        }
        if (!font)
            VN_LOG(u"Level screen: font '%s' is missing; texts are left out\n", WString(kFont));
        mFont = font;
    }
    return SharedPtr<render::Font>(mFont);
}

render::Font* TDGameSessionImages::Font()
{
    return FontHandle().Get();
}
