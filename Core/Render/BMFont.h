#pragma once
// render::BMFont: a bitmap font read from the XML variant of an AngelCode BMFont description
// (name + ".fnt") and its page images, which lie beside the description.

#include "Core/Render/Font.h"
#include "Core/Render/FontDescription.h"
#include "Core/Render/Image.h"

#include <functional>
#include <memory>
#include <vector>

namespace render
{
class Render;

class BMFont : public Font
{
public:
    // Makes the image of one page from its file path (the font's folder + the page's file name).
    using PageLoader = std::function<VNResultEnum(WStringView path, std::unique_ptr<Image>& out)>;

    ~BMFont() override;
    VNResultEnum Release() override;

    // The renderer that makes the page images (through CreateImage); the owner sets it before Load.
    void SetRender(Render* render);
    // Another maker of page images (tests, tools).
    void SetPageLoader(PageLoader loader) { mPageLoader = std::move(loader); }

    VNResultEnum DrawText(Graphics* graphics, const DrawParam* param, WStringView text,
                          const TextLayout& layout, float offsetX, float offsetY, float* outWidth,
                          float* outHeight) override;
    bool HasGlyph(WChar c) const override { return mDescription.glyphs.count(c) != 0; }

    const FontDescription& GetDescription() const { return mDescription; }
    size_t GetPageCount() const { return mPages.size(); }

protected:
    VNResultEnum DoLoad() override;   // reads the description and creates every page image
    VNResultEnum DoUnLoad() override; // drops the page images; the glyphs stay until the next load

private:
    FontDescription mDescription;
    std::vector<std::unique_ptr<Image>> mPages;
    PageLoader mPageLoader;
};
} // namespace render
