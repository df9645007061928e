/*
 * Loads a bitmap font from a .fnt description and the page images beside it, and draws text as
 * textured quads. SetRender must provide a page loader before loading. DoLoad parses the
 * description, loads every page, and replaces the description and pages only on full success.
 * DrawText lays the text out with TextBlock, reports its size, and sends each run of consecutive
 * glyphs on one page as one batch.
 */
#include "Core/Render/BMFont.h"

#include "Core/Base/Colour.h"
#include "Core/Base/Log.h"
#include "Core/File/Archiver.h" // Container.h needs it complete
#include "Core/File/Container.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/TextBlock.h"
#include "Core/Resource/ResourceManager.h"

namespace render
{
BMFont::~BMFont() = default;

VNResultEnum BMFont::Release()
{
    // Without a resource manager there is nothing to release through, and VN_OK is returned.
    resource::ResourceManager* manager = resource::ResourceManager::Peek();
    return manager ? manager->ReleaseResource<BMFont>(this) : VN_OK;
}

void BMFont::SetRender(Render* render)
{
    if (!render)
    {
        mPageLoader = nullptr;
        return;
    }
    // The lambda holds the render pointer, so that render must outlive the font's loads.
    mPageLoader = [render](WStringView path, std::unique_ptr<Image>& out)
    { return render->CreateImage(path, nullptr, out); };
}

VNResultEnum BMFont::DoLoad()
{
    const WString path = GetName() + u".fnt";
    std::string xml = file::ReadTextFile(path);
    if (xml.empty())
    {
        VN_LOG(u"BMFont: '%s' is missing or empty\n", path);
        return VN_FAIL;
    }
    FontDescription description;
    VNResultEnum result = description.Parse(xml, path);
    if (result != VN_OK)
        return result;
    if (!mPageLoader)
    {
        VN_LOG(u"BMFont: '%s' has no page loader\n", GetName());
        return VN_FAIL;
    }

    // All pages or none: a font with a missing page would draw some glyphs from nothing.
    const WString folder = file::GetDirectory(GetName());
    std::vector<std::unique_ptr<Image>> pages(description.pageFiles.size());
    for (size_t i = 0; i < pages.size(); ++i)
    {
        if (description.pageFiles[i].empty())
        {
            VN_LOG(u"BMFont: '%s' names no file for page %u\n", path, static_cast<uint32_t>(i));
            return VN_FAIL;
        }
        result = mPageLoader(folder + description.pageFiles[i], pages[i]);
        // A loader that reports success but yields no image, or a zero-sized one, still fails;
        // DrawText divides by the page size.
        if (result == VN_OK && (!pages[i] || pages[i]->Width() == 0 || pages[i]->Height() == 0))
            result = VN_FAIL;
        if (result != VN_OK)
        {
            VN_LOG(u"BMFont: page '%s' of '%s' cannot be loaded\n", folder + description.pageFiles[i], path);
            return result;
        }
    }
    // The members change only here, so a failed load leaves the previous description and pages in
    // place.
    mDescription = std::move(description);
    mPages = std::move(pages);
    mSize = mDescription.size;
    mBase = mDescription.base;
    return VN_OK;
}

VNResultEnum BMFont::DoUnLoad()
{
    mPages.clear();
    return VN_OK;
}

VNResultEnum BMFont::DrawText(Graphics* graphics, const DrawParam* param, WStringView text,
                              const TextLayout& layout, float offsetX, float offsetY, float* outWidth,
                              float* outHeight)
{
    // Width and height are reported even when nothing is drawn, so a null graphics just measures.
    TextBlock block(mDescription.glyphs, GetSize(), GetLineAdvance(), text, layout);
    if (outWidth)
        *outWidth = block.GetWidth();
    if (outHeight)
        *outHeight = block.GetHeight();
    if (!graphics || block.GetLines().empty())
        return VN_OK;

    std::vector<PlacedGlyph> placed;
    placed.reserve(text.size());
    block.Place(placed);
    // Colour and tint are packed once and shared by every vertex.
    const uint32_t diffuse = math::PackARGB(graphics->GetColour());
    const uint32_t tint = Graphics::TintColour(graphics->GetTint());
    std::vector<SVertex2D> quads;
    quads.reserve(placed.size() * 4);

    // One batch per run of glyphs on the same page.
    size_t runStart = 0;
    while (runStart < placed.size())
    {
        const uint32_t page = placed[runStart].page;
        size_t runEnd = runStart;
        // Runs hold consecutive glyphs only: pages in the order 0, 1, 0 make three batches.
        while (runEnd < placed.size() && placed[runEnd].page == page)
            ++runEnd;
        // A glyph on a page that is not loaded fails the draw; batches already sent stay drawn.
        if (page >= mPages.size() || !mPages[page])
        {
            VN_LOG(u"BMFont: '%s' draws from page %u, which is not loaded\n", GetName(), page);
            return VN_FAIL;
        }
        const Image& image = *mPages[page];
        const float pw = static_cast<float>(image.Width());
        const float ph = static_cast<float>(image.Height());
        quads.clear();
        for (size_t i = runStart; i < runEnd; ++i)
        {
            const PlacedGlyph& g = placed[i];
            // Texels become normalised coordinates: srcX 64 and width 16 on a 256-wide page give u
            // from 0.25 to 0.3125.
            float u0 = g.srcX / pw, u1 = (g.srcX + g.width) / pw;
            float v0 = g.srcY / ph, v1 = (g.srcY + g.height) / ph;
            // For an image in an atlas, the page coordinates are scaled by DU/DV and offset by U/V
            // into the image's part of the texture.
            if (image.InAtlas())
            {
                u0 = image.U() + u0 * image.DU();
                u1 = image.U() + u1 * image.DU();
                v0 = image.V() + v0 * image.DV();
                v1 = image.V() + v1 * image.DV();
            }
            const float x0 = g.x, y0 = g.y, x1 = g.x + g.width, y1 = g.y + g.height;
            // Four corners per glyph, from top-left clockwise; the count passed below is glyphs,
            // not vertices.
            quads.push_back({x0, y0, 0.0f, 1.0f, diffuse, tint, u0, v0});
            quads.push_back({x1, y0, 0.0f, 1.0f, diffuse, tint, u1, v0});
            quads.push_back({x1, y1, 0.0f, 1.0f, diffuse, tint, u1, v1});
            quads.push_back({x0, y1, 0.0f, 1.0f, diffuse, tint, u0, v1});
        }
        VNResultEnum result =
            graphics->DrawTexturedQuads(quads.data(), static_cast<uint32_t>(runEnd - runStart),
                                        image.GetTexture(), param, offsetX, offsetY);
        if (result != VN_OK)
            return result;
        runStart = runEnd;
    }
    return VN_OK;
}
} // namespace render
