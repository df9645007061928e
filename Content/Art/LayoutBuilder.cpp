/*
 * Collects layers in insertion order and writes them out as atlas pages plus a layer list.
 * AddFrame hashes each image's pixels and, after an exact SamePixels check, marks a frame that
 * repeats an earlier one so that only the first copy is packed. AddMark adds a position-only layer
 * with an empty canvas. Write removes old atlas files, packs the unique frames, copies them onto
 * pages and saves each page as a PNG. It then writes layers.xml, where every layer keeps its
 * insertion index and duplicates reuse the region of the frame they match.
 */
#include "LayoutBuilder.h"

#include "Core/File/AtlasPacker.h"
#include "Core/File/LayerListWriter.h"
#include "PngWriter.h"

#include <filesystem>
#include <iostream>

namespace art
{
namespace
{
// This value is passed to AtlasPacker, together with the page size, on every pack.
constexpr int kPadding = 2;
}

void LayoutBuilder::AddFrame(std::string layer, Canvas image, int x, int y)
{
    Layer l{std::move(layer), x, y, std::move(image), -1, 0};
    // FNV-1a over the pixels: repeated frames (a held pose) share one atlas region.
    uint64_t h = 1469598103934665603ull;
    // Rows step by Stride, and only Width * 4 bytes of each row are hashed, so row padding never
    // changes the hash.
    for (int row = 0; row < l.image.Height(); ++row)
    {
        const unsigned char* p = l.image.Pixels() + row * l.image.Stride();
        for (int i = 0; i < l.image.Width() * 4; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    l.hash = h;
    // The hash only narrows the candidates and SamePixels decides, so a collision never merges
    // different frames. Only first occurrences enter a bucket, so sameAs always names a frame that
    // is packed itself.
    auto& same = mByHash[h];
    for (size_t i : same)
        if (mLayers[i].image.SamePixels(l.image))
        {
            l.sameAs = static_cast<int>(i);
            break;
        }
    if (l.sameAs < 0)
        same.push_back(mLayers.size());
    mLayers.push_back(std::move(l));
}

void LayoutBuilder::AddMark(std::string layer, int x, int y)
{
    mLayers.push_back({std::move(layer), x, y, Canvas(), -1, 0});
}

bool LayoutBuilder::Write(const std::string& tdDir, int maxAtlasSize) const
{
    const std::filesystem::path dir = std::filesystem::path(tdDir) / mName;
    std::error_code ec;
    // The error_code overloads keep filesystem failures here from throwing.
    std::filesystem::create_directories(dir, ec);
    // Old pages of an earlier run would linger as stray files.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind("atlas_", 0) == 0)
            std::filesystem::remove(entry.path(), ec);

    // drawn and sizes run in parallel: sizes[k], and later placed[k], describe layer drawn[k].
    // Marks and duplicates are left out.
    std::vector<size_t> drawn;
    std::vector<std::pair<int, int>> sizes;
    for (size_t i = 0; i < mLayers.size(); ++i)
        if (mLayers[i].image.Width() > 0 && mLayers[i].sameAs < 0)
        {
            drawn.push_back(i);
            sizes.emplace_back(mLayers[i].image.Width(), mLayers[i].image.Height());
        }
    file::AtlasPacker packer(maxAtlasSize, maxAtlasSize, kPadding);
    const auto placed = packer.Pack(sizes);

    std::vector<Canvas> pages;
    std::vector<cairo_t*> painters;
    for (const auto& page : packer.Pages())
    {
        pages.emplace_back(page.width, page.height);
        painters.push_back(cairo_create(pages.back().Surface()));
        // The SOURCE operator replaces page pixels with the frame's, alpha included, instead of
        // blending them.
        cairo_set_operator(painters.back(), CAIRO_OPERATOR_SOURCE);
    }
    std::vector<int> slot(mLayers.size(), -1);
    for (size_t k = 0; k < drawn.size(); ++k)
    {
        // A negative page means the packer could not fit the frame on any page.
        if (placed[k].page < 0)
        {
            std::cerr << "art: frame " << mLayers[drawn[k]].name << " is larger than an atlas page\n";
            return false;
        }
        // slot maps a layer index back to its position k in placed.
        slot[drawn[k]] = static_cast<int>(k);
        cairo_t* cr = painters[static_cast<size_t>(placed[k].page)];
        cairo_set_source_surface(cr, mLayers[drawn[k]].image.Surface(), placed[k].x, placed[k].y);
        // The rectangle limits the copy to the frame's own region of the page.
        cairo_rectangle(cr, placed[k].x, placed[k].y, sizes[k].first, sizes[k].second);
        cairo_fill(cr);
    }
    for (cairo_t* cr : painters)
        cairo_destroy(cr);
    for (size_t p = 0; p < pages.size(); ++p)
    {
        const std::string file = (dir / ("atlas_" + std::to_string(p) + ".png")).string();
        if (!WritePng(pages[p], file))
        {
            std::cerr << "art: cannot write " << file << "\n";
            return false;
        }
    }

    file::LayerListWriter writer;
    for (size_t i = 0; i < mLayers.size(); ++i)
    {
        const Layer& l = mLayers[i];
        file::LayerRecord r;
        r.name = l.name;
        r.x = l.x;
        r.y = l.y;
        r.index = static_cast<int>(i);
        // Marks get only a name, position and index, with no size or region.
        if (l.image.Width() > 0)
        {
            r.width = l.image.Width();
            r.height = l.image.Height();
            // A duplicate reads the slot of the frame it matches. That slot is filled, because the
            // matched frame was packed.
            const int k = slot[l.sameAs >= 0 ? static_cast<size_t>(l.sameAs) : i];
            const auto& at = placed[static_cast<size_t>(k)];
            const auto& page = packer.Pages()[static_cast<size_t>(at.page)];
            r.SetAtlasRegion("atlas_" + std::to_string(at.page) + ".png", at.x, at.y, r.width, r.height,
                             page.width, page.height);
        }
        writer.Add(std::move(r));
    }
    const std::string list = (dir / "layers.xml").string();
    if (!writer.Save(list))
    {
        std::cerr << "art: cannot write " << list << "\n";
        return false;
    }
    return true;
}
} // namespace art
