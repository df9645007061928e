/*
 * Tests the layout readers that map layer names to rectangles, opacity, atlas regions and pixel
 * streams. A map-backed container stands in for the disk, so OpenImageContainer can be shown to
 * return a folder reader when a layers.xml list exists under the name, and a document reader when
 * only the .psd file is there. The document tests compare the reader with layers written and
 * reported by an external psd-tools script, and with small documents assembled byte by byte. The
 * last tests check that names or atlas files reaching outside the layout folder are dropped and
 * that out-of-range numbers are corrected.
 */
#include "Core/Base/StringConv.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace
{
// A container over files held in memory, so layouts can be tested without touching the disk.
class MemoryContainer : public file::Container
{
public:
    // Keys are full paths with '/' separators; because the map is sorted, FolderExists can find a
    // folder's files by prefix.
    std::map<WString, std::vector<uint8_t>> files;

    void Put(const WString& path, std::string_view text) { files[path].assign(text.begin(), text.end()); }

    // Reports the stored path with the matched extension appended, for example ui/bg with .png
    // when that is the first listed extension that exists.
    std::unique_ptr<file::FileInfo> GetFileInfo(WStringView path, const WString* ext, int32_t count,
                                                int32_t* found) override
    {
        if (!FileExists(path, ext, count, found))
            return nullptr;
        auto info = std::make_unique<file::FileInfo>();
        info->mPath = WString(path) + (count > 0 ? ext[*found] : WString());
        info->mContainer = this;
        return info;
    }
    std::unique_ptr<base::Stream> OpenFile(WStringView path) override
    {
        auto it = files.find(WString(path));
        // A missing path gives null.
        return it == files.end() ? nullptr : std::make_unique<base::MemoryStream>(it->second);
    }
    // The layout joins this root in front of atlas names, which is why the atlas path expected
    // below starts with mem/.
    WString GetRootPath() const override { return u"mem/"; }
    VNResultEnum ListFiles(WStringView, std::vector<WString>&, bool, bool) override { return VN_FAIL; }
    VNResultEnum ListFolders(WStringView, std::vector<WString>&, bool) override { return VN_FAIL; }
    bool FileExists(WStringView path, const WString* ext, int32_t count, int32_t* found) override
    {
        // found may be null, so a local slot takes the index instead.
        int32_t local = 0;
        found = found ? found : &local;
        // With no extensions the path must match a key exactly. Otherwise the first extension, in
        // the caller's order, whose path plus extension is stored wins, and its index is written
        // to found.
        if (count == 0)
            return files.count(WString(path)) > 0;
        for (int32_t i = 0; i < count; ++i)
            if (files.count(WString(path) + ext[i]))
                return *found = i, true;
        return false;
    }
    bool FolderExists(WStringView path) override
    {
        // A folder exists when some key starts with path + '/'. The first key not below that
        // prefix is the only candidate, because every key with the prefix sorts after the prefix
        // and before any larger key without it. For td/menu the prefix td/menu/ finds
        // td/menu/layers.xml.
        WString prefix = WString(path) + u"/";
        auto it = files.lower_bound(prefix);
        return it != files.end() && it->first.compare(0, prefix.size(), prefix) == 0;
    }
    VNResultEnum ListFilesIn(WStringView, std::vector<WString>&, bool, bool) override { return VN_FAIL; }
    VNResultEnum ListFoldersIn(WStringView, std::vector<WString>&, bool) override { return VN_FAIL; }
    // The In variants answer exactly as the plain lookups do.
    bool FileExistsIn(WStringView p, const WString* e, int32_t c, int32_t* f) override
    {
        return FileExists(p, e, c, f);
    }
    bool FolderExistsIn(WStringView p) override { return FolderExists(p); }
};

// The list covers defaults and errors. quit has a non-numeric y and no opacity, and title|box is a
// marker. The fifth name uses a character reference. The unnamed layer ends reading, so after the
// end is never read.
const char* kLayers = R"(<?xml version="1.0" encoding="UTF-8"?>
<Layers>
  <Layer name="bg" x="0" y="0" width="1024" height="768" opacity="255" ind="0"/>
  <Layer name="menu/play" x="100" y="200" width="80" height="30" opacity="200" ind="1" atlas="atlas0.png"
         tu1="0.25" tv1="0.5" tu2="0.75" tv2="1.0"/>
  <Layer name="menu/sub/quit" x="12" y="oops" width="8" height="9" ind="2"/>
  <Layer name="menu/title|box" x="5" y="6" width="7" height="8" opacity="255" ind="3"/>
  <Layer name="Caf&#xE9;" ind="4"/>
  <Layer x="1"/>
  <Layer name="after the end"/>
</Layers>)";

// EXPECT_EQ cannot take a braced list directly; passing it through here gives it the vector type.
std::vector<WString> Names(const std::vector<WString>& v)
{
    return v;
}
} // namespace

TEST(PsdFolder, ReadsLayerListWithAtlasRegionsAndDefaults)
{
    MemoryContainer mem;
    mem.Put(u"td/menu/layers.xml", kLayers);
    // The layers.xml under td/menu makes this open as a folder layout.
    auto layout = file::OpenImageContainer(mem, u"td/menu");
    ASSERT_TRUE(layout);
    EXPECT_NE(dynamic_cast<file::PsdFolder*>(layout.get()), nullptr);
    ASSERT_EQ(layout->GetLayerCount(), 5); // the list ends at the first unnamed layer

    const base::ImageInfo* play = layout->GetImageInfo(u"menu/play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->opacity, 200);
    EXPECT_TRUE(play->inAtlas);
    // The container root mem/, then the folder td/menu, then the listed atlas file name.
    EXPECT_EQ(play->atlasPath, u"mem/td/menu/atlas0.png");
    EXPECT_FLOAT_EQ(play->u, 0.25f);
    // With tu1 0.25, tv1 0.5, tu2 0.75 and tv2 1.0, the test expects u = 0.25, du = 0.75 - 0.25 =
    // 0.5 and dv = 1.0 - 0.5 = 0.5. It expects v = 1 - tv2 = 0, because v counts from the top
    // while tv counts from the bottom.
    EXPECT_FLOAT_EQ(play->v, 0.0f); // tv2 = 1 is the top edge
    EXPECT_FLOAT_EQ(play->du, 0.5f);
    EXPECT_FLOAT_EQ(play->dv, 0.5f);

    const base::ImageInfo* quit = layout->GetImageInfo(u"menu/sub/quit");
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->y, 0); // a malformed number leaves the field as it was
    // A layer with no opacity attribute gets 255.
    EXPECT_EQ(quit->opacity, 255);
    EXPECT_EQ(quit->index, 2);
    EXPECT_TRUE(layout->GetImageInfo(u"Caf\u00E9"));
    EXPECT_TRUE(layout->GetImageInfo(u"bg")->isImage);
    EXPECT_FALSE(layout->GetImageInfo(u"menu/title|box")->isImage); // markers have no pixels
    EXPECT_FALSE(layout->GetImageInfo(u"BG"));                      // lookups are case-sensitive
}

TEST(PsdFolder, ListsLayersAndGroups)
{
    MemoryContainer mem;
    mem.Put(u"ui/layers.xml", kLayers);
    // The checks below rely on the constructor having read ui/layers.xml from the container.
    file::PsdFolder layout(u"ui", &mem);

    // Each case gives a prefix, whether to descend into subgroups, whether to strip the prefix
    // from the returned names, and the expected names in list order.
    struct Case
    {
        WString prefix;
        bool recursive, strip;
        std::vector<WString> expected;
    } cases[] = {
        {u"menu", false, false, {u"menu/play", u"menu/title|box"}},
        {u"MENU\\\\", false, true, {u"play", u"title|box"}},
        {u"menu/", true, true, {u"play", u"sub/quit", u"title|box"}},
        {u"", false, false, {u"bg", u"Caf\u00E9"}},
    };
    // Non-recursive listing leaves out menu/sub/quit. An upper-case prefix ending in two
    // backslashes still matches menu. The empty prefix gives the top-level layers in list order,
    // with bg first even though upper-case C sorts before b.
    for (const Case& c : cases)
    {
        std::vector<WString> names;
        layout.ListLayers(c.prefix, c.recursive, names, c.strip);
        EXPECT_EQ(names, c.expected) << base::ToUtf8(c.prefix);
    }

    std::vector<WString> groups;
    // Groups come from the '/'-separated names: the root's only group is menu, and menu's only
    // group is menu/sub, or sub once stripped.
    layout.ListGroups(u"", groups, false);
    EXPECT_EQ(groups, Names({u"menu"}));
    groups.clear();
    layout.ListGroups(u"menu", groups, false);
    EXPECT_EQ(groups, Names({u"menu/sub"}));
    groups.clear();
    layout.ListGroups(u"menu", groups, true);
    EXPECT_EQ(groups, Names({u"sub"}));

    // menu/sub/quit names a layer, not a group; unlike GetImageInfo above, HasLayer is expected to
    // ignore case.
    EXPECT_TRUE(layout.HasGroup(u"menu"));
    EXPECT_FALSE(layout.HasGroup(u"menu/sub/quit"));
    EXPECT_TRUE(layout.HasLayer(u"MENU/PLAY"));
}

TEST(PsdFolder, FindImagePicksTheFirstExistingExtension)
{
    MemoryContainer mem;
    mem.Put(u"ui/layers.xml", kLayers);
    mem.Put(u"ui/bg.png", "png");
    mem.Put(u"ui/bg.tga", "tga");
    file::PsdFolder layout(u"ui", &mem);

    // Extensions are tried in this order. The empty one would need ui/bg itself, which is not
    // stored, and .dds is not stored either, so .png at index 2 is the first hit even though
    // bg.tga also exists.
    const WString exts[] = {u"", u".dds", u".png", u".tga"};
    int32_t index = -1;
    auto bg = layout.FindImage(u"bg", exts, 4, &index);
    ASSERT_TRUE(bg);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(bg->mPath, u"ui/bg.png");
    // The width is the listed 1024, although the stored file holds only three bytes of text.
    EXPECT_EQ(bg->width, 1024);

    EXPECT_FALSE(layout.FindImage(u"menu/sub/quit", exts, 4, &index)); // no file for it
    auto play = layout.FindImage(u"menu/play", exts, 4, &index);       // atlas layers carry the bare name
    ASSERT_TRUE(play);
    EXPECT_EQ(play->mPath, u"menu/play");
    EXPECT_FALSE(layout.FindImage(u"missing", exts, 4, &index));
}

TEST(PsdFolder, MalformedOrMissingListGivesAnEmptyLayout)
{
    MemoryContainer mem;
    // bad is cut short inside its closing tag, noroot has the wrong root element, and nolist has a
    // folder but no list.
    mem.Put(u"bad/layers.xml", "<Layers><Layer name=\"a\"></Layers");
    mem.Put(u"noroot/layers.xml", "<Other/>");
    mem.Put(u"nolist/readme.txt", "x");
    for (const WString name : {u"bad", u"noroot", u"nolist"})
    {
        auto layout = file::OpenImageContainer(mem, name);
        ASSERT_TRUE(layout) << base::ToUtf8(name); // opening still succeeds
        EXPECT_EQ(layout->GetLayerCount(), 0);
    }
    // No key starts with absent/, so there is nothing to open.
    EXPECT_FALSE(file::OpenImageContainer(mem, u"absent"));
}

namespace
{
// One row of the script's text dump: name, rectangle, opacity and pixel bytes.
struct ToolLayer
{
    std::string name;
    int left, top, width, height, opacity;
    std::vector<uint8_t> rgba;
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the fixture document with psd-tools and returns the layers as psd-tools reads them back.
std::vector<ToolLayer> MakePsdFixture(const std::filesystem::path& psd)
{
    auto txt = psd;
    txt.replace_extension(".txt");
    // The script writes the document and a tab-separated dump; both paths are single-quoted so the
    // shell passes each as one argument.
    std::string cmd = std::string("/usr/bin/python3 ") + GEMHOLD_TEST_DATA + "/psd/make_psd.py '" +
                      psd.string() + "' '" + txt.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0)
        << "psd-tools fixture writer failed (scripts/setup.sh installs it)";
    std::vector<ToolLayer> layers;
    std::ifstream in(txt);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream row(line);
        ToolLayer l;
        std::string hex;
        // A row is the name up to a tab, then five integers and a hex string. Every two hex digits
        // become one byte, and the i + 1 bound drops a lone trailing digit.
        std::getline(row, l.name, '\t');
        row >> l.left >> l.top >> l.width >> l.height >> l.opacity >> hex;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            l.rgba.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        layers.push_back(std::move(l));
    }
    return layers;
}

class PsdFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders; each test in the fixture regenerates the document.
        dir = std::filesystem::temp_directory_path() / ("gemhold_psd_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        tool = MakePsdFixture(dir / "doc.psd");
        bytes = ReadBytes(dir / "doc.psd");
        ASSERT_FALSE(bytes.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::vector<ToolLayer> tool;
    std::vector<uint8_t> bytes;
};
} // namespace

TEST_F(PsdFileTest, MatchesWhatAnIndependentReaderReports)
{
    file::PsdFile psd(u"doc", nullptr);
    ASSERT_TRUE(psd.LoadFromMemory(bytes.data(), bytes.size()));
    // The dump has six rows, including the background that the reader leaves out.
    ASSERT_EQ(tool.size(), 6u);
    ASSERT_EQ(psd.GetLayerCount(), 5); // the bottom-most record (the background) is not a layer
    EXPECT_EQ(psd.GetImageInfo(u"background"), nullptr);
    for (const ToolLayer& t : tool)
    {
        SCOPED_TRACE(t.name);
        if (t.name == "background")
            continue;
        const base::ImageInfo* info = psd.GetImageInfo(base::FromUtf8(t.name));
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->rawPixels);
        EXPECT_EQ(info->opacity, t.opacity);
        if (t.name.find("|center") != std::string::npos)
        {
            EXPECT_FALSE(info->isImage);
            // A |center marker collapses to the middle of its rectangle using integer division, so
            // left 10 and width 21 give x = 10 + 10 = 20, with zero width.
            EXPECT_EQ(info->x, t.left + t.width / 2);
            EXPECT_EQ(info->y, t.top + t.height / 2);
            EXPECT_EQ(info->width, 0);
            continue;
        }
        EXPECT_EQ(info->x, t.left);
        EXPECT_EQ(info->y, t.top);
        EXPECT_EQ(info->width, t.width);
        EXPECT_EQ(info->height, t.height);
        // |box markers keep their rectangle but have no pixels, so only the other layers are
        // streamed and compared byte for byte with the dump.
        EXPECT_EQ(info->isImage, t.name.find("|box") == std::string::npos);
        if (!info->isImage)
            continue;
        auto stream = psd.OpenStream(info->name);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->ReadAll(), t.rgba);
    }
    // Layout order runs from the topmost record down.
    EXPECT_EQ(psd.GetLayer(0)->name, u"anchor|center");
    EXPECT_EQ(psd.GetLayer(4)->name, u"ui/button");
}

TEST_F(PsdFileTest, FolderAndDocumentGiveTheSameAnswers)
{
    MemoryContainer mem;
    // Both the document lay.psd and, below, a list under lay/ are stored, so which reader opens
    // depends only on whether the list exists.
    mem.files[u"lay.psd"] = bytes;
    std::string xml = "<Layers>";
    for (const ToolLayer& t : tool)
    {
        if (t.name.find("|center") != std::string::npos || t.name == "background")
            continue; // a folder stores the collapsed point; compared below from the document
        xml += "<Layer name=\"" + t.name + "\" x=\"" + std::to_string(t.left) + "\" y=\"" +
               std::to_string(t.top) + "\" width=\"" + std::to_string(t.width) + "\" height=\"" +
               std::to_string(t.height) + "\" opacity=\"" + std::to_string(t.opacity) + "\"/>";
    }
    mem.Put(u"lay/layers.xml", xml + "</Layers>");

    // The folder has to be opened while the list is still stored; after the erase the same name
    // opens the document instead.
    auto folder = file::OpenImageContainer(mem, u"lay");
    mem.files.erase(u"lay/layers.xml");
    auto document = file::OpenImageContainer(mem, u"lay");
    ASSERT_TRUE(folder && document);
    EXPECT_TRUE(dynamic_cast<file::PsdFolder*>(folder.get()));
    EXPECT_TRUE(dynamic_cast<file::PsdFile*>(document.get()));
    for (const WString prefix : {u"", u"ui", u"ui/inner"})
    {
        std::vector<WString> fromFolder, fromDocument;
        folder->ListGroups(prefix, fromFolder, false);
        document->ListGroups(prefix, fromDocument, false);
        EXPECT_EQ(fromFolder, fromDocument) << base::ToUtf8(prefix);
        fromFolder.clear();
        fromDocument.clear();
        folder->ListLayers(prefix, false, fromFolder, true);
        document->ListLayers(prefix, false, fromDocument, true);
        // Only membership is compared, so both lists are sorted, and the document's center marker
        // is removed because the folder list leaves it out.
        std::sort(fromFolder.begin(), fromFolder.end());
        std::sort(fromDocument.begin(), fromDocument.end());
        fromDocument.erase(std::remove(fromDocument.begin(), fromDocument.end(), u"anchor|center"),
                           fromDocument.end());
        EXPECT_EQ(fromFolder, fromDocument) << base::ToUtf8(prefix);
    }
    // Each folder layer must exist in the document under the same name, with the same rectangle,
    // opacity and image flag.
    for (int32_t i = 0; i < folder->GetLayerCount(); ++i)
    {
        const base::ImageInfo* a = folder->GetLayer(i);
        const base::ImageInfo* b = document->GetImageInfo(a->name);
        ASSERT_TRUE(b) << base::ToUtf8(a->name);
        EXPECT_EQ(std::tie(a->x, a->y, a->width, a->height, a->opacity, a->isImage),
                  std::tie(b->x, b->y, b->width, b->height, b->opacity, b->isImage));
    }
}

TEST_F(PsdFileTest, TruncatedOrAlteredDocumentsAreRefusedSafely)
{
    // Every prefix of the document: no crash and no read past the data (the sanitizer build checks).
    for (size_t n = 0; n < bytes.size(); n += (n < 400 ? 1 : 97))
    {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        file::PsdFile psd(u"cut", nullptr);
        psd.LoadFromMemory(cut.data(), cut.size());
    }
    // Overwrites one big-endian 16-bit header field in a copy and reports whether the copy loads;
    // for example, value 16 at offset 22 becomes the bytes 0x00 0x10.
    auto withHeaderField = [&](size_t offset, uint16_t value)
    {
        std::vector<uint8_t> copy = bytes;
        copy[offset] = static_cast<uint8_t>(value >> 8);
        copy[offset + 1] = static_cast<uint8_t>(value);
        file::PsdFile psd(u"x", nullptr);
        return psd.LoadFromMemory(copy.data(), copy.size());
    };
    EXPECT_FALSE(withHeaderField(22, 16)); // 16-bit depth
    EXPECT_FALSE(withHeaderField(24, 4));  // CMYK
    EXPECT_FALSE(withHeaderField(4, 2));   // large-document format
    // Writing 8 must still load, which ties the refusals above to the values written rather than
    // to the rewrite itself.
    EXPECT_TRUE(withHeaderField(22, 8));
}

namespace
{
// A hand-made PSD document: a 1 x 1 bottom-most "background" record and one record above it with
// the given rectangle, channel lengths and extra blocks; the channel data is `channelData` bytes
// of a raw plane for each channel.
struct TinyRecord
{
    int32_t width = 1, height = 1;
    // The default 3 is the 2-byte compression field plus one byte for a 1 x 1 raw plane.
    uint32_t channelLength = 3; // compression field + pixels
    std::string extraBlocks;    // "8BIM" key length data, ...
};

// Serializes a big-endian PSD: the header, empty color-mode and resource sections, then a layer
// section with two records followed by their channel data. The section lengths are known only
// after the records are written, so zeros go in first and are patched at the end.
std::vector<uint8_t> TinyPsd(const TinyRecord& top)
{
    std::string out;
    // Big-endian writers that append to out; u16 and u32 write the high half before the low half.
    auto u8 = [&](uint32_t v) { out += static_cast<char>(v & 0xff); };
    auto u16 = [&](uint32_t v) { u8(v >> 8), u8(v); };
    auto u32 = [&](uint32_t v) { u16(v >> 16), u16(v); };
    auto record = [&](const char* name, int32_t w, int32_t h, uint32_t length, const std::string& extra)
    {
        // Each record holds the rectangle, then 3 channels with ids 0 to 2, each declaring length
        // bytes. Next come the blend signature and mode, opacity 255, clipping, flags and filler,
        // and finally the extra-data length and its contents.
        u32(0), u32(0), u32(static_cast<uint32_t>(h)), u32(static_cast<uint32_t>(w)); // top left bottom right
        u16(3);
        for (int c = 0; c < 3; ++c)
            u16(static_cast<uint32_t>(c)), u32(length);
        out += "8BIMnorm";
        u8(255), u8(0), u8(0), u8(0);
        // The Pascal name is a length byte plus the text, padded to a multiple of 4: top takes 1 +
        // 3 = 4 bytes, and background takes 1 + 10 = 11, padded to 12.
        std::string pascal(1, static_cast<char>(std::strlen(name)));
        pascal += name;
        while (pascal.size() % 4)
            pascal += '\0';
        // The extra-data length counts the two empty mask and blending-range lengths (8 bytes),
        // the padded name and the extra blocks.
        u32(static_cast<uint32_t>(8 + pascal.size() + extra.size()));
        u32(0), u32(0);
        out += pascal + extra;
    };
    std::string header = "8BPS";
    out = header;
    // Version 1, six reserved bytes, 3 channels, 1 x 1 pixels, 8-bit depth and color mode 3 (RGB),
    // followed by the two empty section lengths.
    u16(1), out.append(6, '\0'), u16(3), u32(1), u32(1), u16(8), u16(3);
    u32(0), u32(0);
    const size_t sectionAt = out.size();
    u32(0), u32(0); // layer and mask length, layer info length: patched below
    const size_t infoStart = out.size();
    // Two records; the background is written first, so it is the bottom-most.
    u16(2);
    record("background", 1, 1, 3, "");
    record("top", top.width, top.height, top.channelLength, top.extraBlocks);
    for (int c = 0; c < 3; ++c) // the background's raw planes
        u16(0), u8(0x40);
    for (int c = 0; c < 3; ++c)
    {
        u16(0);
        // Each top channel is a zero compression field followed by channelLength - 2 filler bytes;
        // lengths under 2 add no bytes.
        out.append(top.channelLength >= 2 ? top.channelLength - 2 : 0, '\x7f');
    }
    // info counts from the record count to the end; the outer length adds 4 for the layer-info
    // length field itself.
    const uint32_t info = static_cast<uint32_t>(out.size() - infoStart);
    std::string patch;
    // The lambdas always append to out, so swapping in an empty buffer lets them write the two
    // lengths into patch; after swapping back, those 8 bytes replace the placeholders.
    std::swap(out, patch);
    u32(info + 4), u32(info);
    std::swap(out, patch);
    out.replace(sectionAt, 8, patch);
    return std::vector<uint8_t>(out.begin(), out.end());
}
} // namespace

// Regression cases found by fuzzing and by hand: sizes are checked against the file's data before
// anything is allocated, and a short Unicode-name block is not read as a huge count.
TEST(PsdFile, HostileSizesAreRefusedBeforeAllocation)
{
    // The block's data is shorter than the count it would hold; this case expects loading to
    // succeed and the record to keep the name top.
    std::string shortName = "8BIMluni";
    shortName += std::string("\0\0\0\2\xff\xff", 6); // a 2-byte block: too short for its count
    shortName += std::string("\xff\xff\xff\xff\0\0", 6);
    const struct
    {
        const char* name;
        TinyRecord record;
        bool loads;
    } cases[] = {
        {"plain", {}, true},
        {"huge layer, little data", {300000, 300000, 12, ""}, false},
        {"wide layer, little data", {300000, 1, 6, ""}, false},
        {"short unicode-name block", {1, 1, 3, shortName}, true},
    };
    // Huge layer: 12 bytes per channel leave 10 pixel bytes for 300000 x 300000 = 90,000,000,000
    // pixels. Wide layer: 4 bytes for 300000 pixels. Both must be refused.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = TinyPsd(c.record);
        file::PsdFile psd(u"tiny", nullptr);
        EXPECT_EQ(psd.LoadFromMemory(bytes.data(), bytes.size()), c.loads);
        if (!c.loads)
            continue;
        // The bottom-most record is the document's background, not a layer of the layout.
        ASSERT_EQ(psd.GetLayerCount(), 1);
        EXPECT_EQ(psd.GetLayer(0)->name, u"top");
        EXPECT_EQ(psd.GetImageInfo(u"background"), nullptr);
    }
}

TEST(PsdFolder, NamesOutsideTheLayoutFolderAndNonFiniteRegionsAreRefused)
{
    MemoryContainer mem;
    mem.Put(u"secret.png", "x");
    // Of these five layers only group/kept should survive. Three names leave the folder, and ok
    // points its atlas at the parent folder, so each of those four is dropped whole.
    mem.Put(u"ui/layers.xml",
            "<Layers>"
            "<Layer name=\"../secret\" x=\"1\"/>"
            "<Layer name=\"a/../../secret\"/>"
            "<Layer name=\"/etc/passwd\"/>"
            "<Layer name=\"ok\" atlas=\"../secret.png\" tu1=\"0\" tv1=\"0\" tu2=\"1\" tv2=\"1\"/>"
            "<Layer name=\"group/kept\" atlas=\"atlas.png\" tu1=\"nan\" tv1=\"0\" tu2=\"inf\" tv2=\"1\" "
            "width=\"-5\" opacity=\"900\"/>"
            "</Layers>");
    auto layout = file::OpenImageContainer(mem, u"ui");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->GetLayerCount(), 1);
    const base::ImageInfo* kept = layout->GetLayer(0);
    EXPECT_EQ(kept->name, u"group/kept");
    // group/kept stays despite a nan and an inf coordinate, a negative width and opacity 900: its
    // coordinates must come out finite, its width 0 and its opacity 255.
    EXPECT_TRUE(std::isfinite(kept->u) && std::isfinite(kept->du));
    EXPECT_EQ(kept->width, 0);
    EXPECT_EQ(kept->opacity, 255);
    EXPECT_FALSE(layout->OpenStream(u"../secret.png"));
    EXPECT_FALSE(layout->FileExists(u"../secret.png"));
    // Refused: parent steps written with '/' or backslash, absolute paths, a bare .., and a
    // drive-style prefix.
    for (const WStringView name : {u"../x", u"a/../../x", u"/x", u"..", u"a\\..\\x", u"c:x"})
        EXPECT_FALSE(file::IsNameInsideFolder(name)) << base::ToUtf8(name);
    // Accepted: only a whole .. component counts as a parent step, so ..x and .b are ordinary
    // names.
    for (const WStringView name : {u"x", u"a/b", u"..x", u"a/.b/c"})
        EXPECT_TRUE(file::IsNameInsideFolder(name)) << base::ToUtf8(name);
}
