/*
 * Checks that layer records written as XML read back unchanged through the folder reader, and that
 * the atlas packer keeps rectangles inside pages with padding between them. The round-trip test
 * fills a writer, parses its XML into a folder and compares every field layer by layer. It then
 * rebuilds a second writer from the first one's records and compares the bytes. The packer test
 * packs ten sizes into 128 x 128 pages and checks each placement against the page bounds and
 * against every later placement on the same page.
 */
#include "Core/File/LayerListWriter.h"
#include "Core/Base/StringConv.h"
#include "Core/File/AtlasPacker.h"
#include "Core/File/PsdFolder.h"

#include <gtest/gtest.h>

namespace
{
// Builds a record field by field, taking the arguments in the order name, position, size, opacity,
// list index.
file::LayerRecord Layer(std::string name, int x, int y, int w, int h, int opacity, int index)
{
    file::LayerRecord r;
    r.name = std::move(name);
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.opacity = opacity;
    r.index = index;
    return r;
}
} // namespace

// What the writer produces, the reader gives back: names (with markup and non-ASCII letters),
// rectangles, opacity, order and atlas regions with their bottom-up v.
TEST(LayerListWriter, RoundTripsThroughTheFolderReader)
{
    file::LayerListWriter writer;
    writer.Add(Layer("bg", 0, 0, 1024, 768, 255, 0));
    file::LayerRecord frame = Layer("unit01/walk/03", -4, 7, 60, 50, 128, 1);
    // Puts the frame at pixels (70, 30), 60 x 50, on a 256 x 128 atlas page; the checks below
    // divide back, so u must equal 70 / 256.
    frame.SetAtlasRegion("atlas_1.png", 70, 30, 60, 50, 256, 128);
    writer.Add(frame);
    writer.Add(Layer("unit01/pivot/0", 30, 42, 0, 0, 255, 2));
    // The name mixes non-ASCII UTF-8 bytes with &, quotes and angle brackets, so the round trip
    // covers both markup escaping and UTF-8 text.
    writer.Add(Layer("t\xC3\xA9te & \"<quote>\"", 1, 2, 3, 4, 0, 3));

    // The XML is parsed straight from the writer's string, so no container is passed.
    file::PsdFolder folder(u"lay", nullptr);
    ASSERT_TRUE(folder.ParseLayerList(writer.ToXml()));
    ASSERT_EQ(folder.GetLayerCount(), 4);
    for (int32_t i = 0; i < folder.GetLayerCount(); ++i)
    {
        const file::LayerRecord& w = writer.Records()[static_cast<size_t>(i)];
        const base::ImageInfo* r = folder.GetLayer(i);
        EXPECT_EQ(base::ToUtf8(r->name), w.name);
        EXPECT_EQ(r->x, w.x);
        EXPECT_EQ(r->y, w.y);
        EXPECT_EQ(r->width, w.width);
        EXPECT_EQ(r->height, w.height);
        EXPECT_EQ(r->opacity, w.opacity);
        EXPECT_EQ(r->index, w.index);
        EXPECT_EQ(r->inAtlas, !w.atlas.empty());
    }
    const base::ImageInfo* f = folder.GetImageInfo(u"unit01/walk/03");
    ASSERT_TRUE(f);
    // The folder name lay is joined in front of the atlas file name.
    EXPECT_EQ(f->atlasPath, u"lay/atlas_1.png");
    // The region in top-left texture coordinates is exactly the pixel rectangle.
    EXPECT_FLOAT_EQ(f->u * 256, 70);
    EXPECT_FLOAT_EQ(f->v * 128, 30);
    EXPECT_FLOAT_EQ(f->du * 256, 60);
    EXPECT_FLOAT_EQ(f->dv * 128, 50);

    // Writing is deterministic: the same records give the same bytes.
    file::LayerListWriter again;
    for (const auto& r : writer.Records())
        again.Add(r);
    EXPECT_EQ(again.ToXml(), writer.ToXml());
}

TEST(AtlasPacker, PlacesWithoutOverlapAndOpensPagesWhenFull)
{
    std::vector<std::pair<int, int>> sizes = {{30, 20}, {50, 40}, {10, 10}, {60, 60},  {40, 20},
                                              {64, 64}, {20, 50}, {100, 5}, {200, 10}, {1, 1}};
    // The test treats the third argument as padding: each placement must start at least 2 from the
    // top and left edges and stay 2 apart from any other rectangle on its page.
    file::AtlasPacker packer(128, 128, 2);
    auto placed = packer.Pack(sizes);
    ASSERT_EQ(placed.size(), sizes.size());
    // Index 8 is 200 wide against a 128-wide page, so it has no page and the loop below skips it.
    EXPECT_EQ(placed[8].page, -1); // wider than a page
    EXPECT_GE(packer.Pages().size(), 2u);
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        if (placed[i].page < 0)
            continue;
        const auto& page = packer.Pages()[static_cast<size_t>(placed[i].page)];
        EXPECT_GE(placed[i].x, 2);
        EXPECT_GE(placed[i].y, 2);
        EXPECT_LE(placed[i].x + sizes[i].first, page.width);
        EXPECT_LE(placed[i].y + sizes[i].second, page.height);
        for (size_t j = i + 1; j < sizes.size(); ++j)
        {
            if (placed[j].page != placed[i].page)
                continue;
            // Rectangles grown by the padding must not overlap.
            bool apart = placed[i].x + sizes[i].first + 2 <= placed[j].x ||
                         placed[j].x + sizes[j].first + 2 <= placed[i].x ||
                         placed[i].y + sizes[i].second + 2 <= placed[j].y ||
                         placed[j].y + sizes[j].second + 2 <= placed[i].y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}
