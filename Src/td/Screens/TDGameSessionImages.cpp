#include "TDGameSessionImages.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"

namespace
{
constexpr WStringView kLayout = u"td/ui";
constexpr WStringView kFont = u"td/data/fonts/main_32_2";
} // namespace

TDGameSessionImages::TDGameSessionImages() = default;
TDGameSessionImages::~TDGameSessionImages() = default;

void TDGameSessionImages::SetRender(render::Render* render)
{
    mRender = render;
    mImages.clear();
    mLayout.reset();
    mLayoutTried = false;
    mFont = SharedPtr<render::BMFont>();
    mFontTried = false;
}

const render::Image* TDGameSessionImages::Get(const std::string& name)
{
    if (!mRender)
        return nullptr;
    auto found = mImages.find(name);
    if (found != mImages.end())
        return found->second.get();
    if (!mLayoutTried)
    {
        mLayoutTried = true;
        mLayout = file::OpenImageContainer(file::FileManager::Instance(), kLayout);
        if (!mLayout)
            VN_LOG(u"Level screen: layout '%s' is missing; its images are left out\n", WString(kLayout));
    }
    std::unique_ptr<render::Image> image;
    if (mLayout && mRender->CreateImage(base::FromUtf8(name), mLayout.get(), image) != VN_OK)
    {
        VN_LOG(u"Level screen: no image '%s' in '%s'\n", base::FromUtf8(name), WString(kLayout));
        image.reset();
    }
    return (mImages[name] = std::move(image)).get();
}

SharedPtr<render::Font> TDGameSessionImages::FontHandle()
{
    if (!mRender)
        return SharedPtr<render::Font>();
    if (!mFontTried)
    {
        mFontTried = true;
        SharedPtr<render::BMFont> font =
            resource::ResourceManager::Instance().GetResource<render::BMFont>(kFont);
        if (font)
        {
            font->SetRender(mRender);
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
