// Image decoding on files made at test time by ImageMagick, hit masks, and the texture resource.
#include "RenderTestUtil.h"

#include "Core/Base/Stream.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/ResourceTexture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace render;
using namespace render::test;
namespace fs = std::filesystem;

namespace
{
// 4 x 4 RGBA test picture: each row a different colour, with alphas chosen around the thresholds.
struct Px
{
    // Make writes the vector's bytes directly as rgba: input, four per pixel, so the member order
    // r, g, b, a is also the byte order in the file.
    uint8_t r, g, b, a;
};

// Returns 16 pixels row by row, so the index is y*4+x. Row 0 is red with alphas 255, 9, 10 and 11,
// and rows 1 to 3 are opaque green, blue and white.
std::vector<Px> Picture()
{
    std::vector<Px> p;
    const Px rows[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    const uint8_t alphas[4] = {255, 9, 10, 11};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            Px c = rows[y];
            c.a = y == 0 ? alphas[x] : 255; // thresholds are tried on the top row only
            p.push_back(c);
        }
    return p;
}

uint32_t Argb(const Px& p)
{
    // Packs as 0xAARRGGBB, the form ReadPixels gives. For example, pixel 1 (red, alpha 9) becomes
    // 0x09FF0000.
    return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

class ImageFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name keep separate processes and separate tests out of each
        // other's files.
        dir = fs::temp_directory_path() / ("gemhold_images_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The headless renderer is made after the folder exists. Load and CreateImage both use it.
        r = MakeHeadless();
    }
    void TearDown() override
    {
        // The renderer is released before the files go. The error_code form of remove_all keeps a
        // failed removal from throwing out of TearDown.
        r.reset();
        std::error_code e;
        fs::remove_all(dir, e);
    }

    // Writes raw RGBA and converts it with ImageMagick into `name` with the given options.
    fs::path Make(const std::string& name, const std::vector<Px>& pixels, int w, int h,
                  const std::string& options = "", const std::string& coder = "")
    {
        // Every call rewrites the same in.rgba, so each output comes only from this call's pixels.
        fs::path raw = dir / "in.rgba";
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()),
                   static_cast<std::streamsize>(pixels.size() * 4));
        fs::path out = dir / name;
        // -size and -depth 8 tell convert how to read the headerless raw bytes, and options apply
        // to the picture. A coder prefix such as "BMP3:" forces the output format; otherwise the
        // name's extension chooses it. A nonzero exit status is recorded as a failure, but the
        // path is still returned, so the following Load fails too.
        std::string cmd = "convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                          " -depth 8 rgba:" + raw.string() + " " + options + " " + coder + out.string() +
                          " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out;
    }

    // Decodes a file into a headless texture (pixels and hit mask).
    std::unique_ptr<TextureHeadless> Load(const fs::path& file, const std::u16string& ext)
    {
        base::FileStream s;
        if (s.Open(file.string(), base::FileStream::READ, base::FileStream::OPEN_EXISTING) != VN_OK)
            return nullptr;
        auto data = ImageLoader::Instance().CreateImageData(s, ext, nullptr);
        if (!data)
            return nullptr;
        // The texture is built from the decoded data on the fixture's renderer. Each failure step
        // returns nullptr for the caller's ASSERT_TRUE.
        auto t = std::make_unique<TextureHeadless>(*r);
        if (t->CreateFromImage(*data) != VN_OK)
            return nullptr;
        return t;
    }

    fs::path dir;
    std::unique_ptr<RenderHeadless> r;
};

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    // Each of the four bytes is compared on its own by shifting 0, 8, 16 and 24. For example,
    // 0xFFCA6230 against 0xFFC86432 differs by 2 in each colour and passes at tolerance 4.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " vs " << expected;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(ImageFiles, LosslessFormatsDecodeUprightWithMaskAtAlphaTen)
{
    const auto pic = Picture();
    struct Case
    {
        std::string file, options;
        std::u16string ext;
    } cases[] = {{"a.png", "", u".png"},
                 // ImageMagick stores TGA rows in memory order under a bottom-left flag, so the picture
                 // is flipped first: the file then holds the bottom row first, as a bottom-up TGA does.
                 {"a.tga", "-flip", u".tga"}};
    for (const Case& c : cases)
    {
        fs::path f = Make(c.file, pic, 4, 4, c.options);
        if (c.ext == u".tga")
        {
            // The encoder stores TGA bottom-up (descriptor bit 5 clear); the decoder must turn it round.
            std::ifstream in(f, std::ios::binary);
            // Byte 17 of the 18-byte TGA header is the image descriptor.
            char header[18];
            in.read(header, 18);
            ASSERT_EQ(header[17] & 0x20, 0);
        }
        auto t = Load(f, c.ext);
        ASSERT_TRUE(t) << c.file;
        std::vector<uint32_t> px;
        t->ReadPixels(px);
        // All 16 pixels must match exactly: both formats are lossless and must come out top row
        // first.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(px[i], Argb(pic[i])) << c.file << " pixel " << i;
        EXPECT_TRUE(t->HitTest(0, 0));
        EXPECT_FALSE(t->HitTest(1, 0)) << c.file; // alpha 9
        EXPECT_TRUE(t->HitTest(2, 0)) << c.file;  // alpha 10
        EXPECT_TRUE(t->HitTest(3, 3));            // mask row 3 is the bottom row
        // Coordinates past 0..3 on either axis report no hit.
        EXPECT_FALSE(t->HitTest(4, 0));
        EXPECT_FALSE(t->HitTest(-1, 0));
        EXPECT_FALSE(t->HitTest(0, 4));
    }
}

TEST_F(ImageFiles, OpaqueBmpGifAndJpegDecode)
{
    std::vector<Px> pic = Picture();
    // BMP is written with -alpha off and JPEG holds no alpha, so the picture is made opaque before
    // comparing.
    for (auto& p : pic)
        p.a = 255;
    // The classic Windows bitmap (40-byte header); DevIL does not take the newer V5 header.
    auto bmp = Load(Make("a.bmp", pic, 4, 4, "-alpha off", "BMP3:"), u".bmp");
    ASSERT_TRUE(bmp);
    std::vector<uint32_t> px;
    bmp->ReadPixels(px);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(px[i], Argb(pic[i])) << i;

    std::vector<Px> gifPic = pic;
    // Index 5 is (1,1), so that point misses while its neighbour (2,1) hits.
    gifPic[5] = {0, 0, 0, 0}; // GIF keeps one fully transparent colour
    auto gif = Load(Make("a.gif", gifPic, 4, 4), u".gif");
    ASSERT_TRUE(gif);
    gif->ReadPixels(px);
    EXPECT_EQ(px[0], Argb(pic[0]));
    EXPECT_EQ(px[12], Argb(pic[12]));
    EXPECT_FALSE(gif->HitTest(1, 1));
    EXPECT_TRUE(gif->HitTest(2, 1));

    // A single flat colour keeps JPEG's lossy coding close. px[27] is (3,3), well inside the
    // picture.
    std::vector<Px> flat(64, Px{200, 100, 50, 255});
    auto jpg = Load(Make("a.jpg", flat, 8, 8, "-quality 95"), u".jpg");
    ASSERT_TRUE(jpg);
    jpg->ReadPixels(px);
    ASSERT_EQ(px.size(), 64u);
    // 0xFFC86432 is 200, 100, 50 and opaque: the flat colour, within 4 per channel.
    EXPECT_TRUE(Near(px[27], 0xFFC86432, 4));
}

TEST_F(ImageFiles, DdsUncompressedAndDxtDecodeWithMaskAboveTen)
{
    auto pic = Picture();
    // mipmaps=0 leaves one level, so ReadPixels sees only the 4 × 4 picture.
    auto none = Load(Make("n.dds", pic, 4, 4, "-define dds:compression=none -define dds:mipmaps=0"), u".dds");
    ASSERT_TRUE(none);
    std::vector<uint32_t> px;
    none->ReadPixels(px);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(px[i], Argb(pic[i])) << i;
    EXPECT_FALSE(none->HitTest(2, 0)); // alpha 10 is not enough in a DDS image
    EXPECT_TRUE(none->HitTest(3, 0));  // 11 is

    // 8 x 8: four solid 4 x 4 blocks of colours that 5:6:5 holds exactly.
    const Px colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    struct Case
    {
        const char* compression;
        uint8_t alphaOfLastBlock;
        bool hit;
    } cases[] = {{"dxt1", 255, true}, {"dxt3", 136, true}, {"dxt5", 0, false}};
    for (const Case& c : cases)
    {
        std::vector<Px> blocks(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // The block comes from the quadrant. (7,0) gives 0*2+1 = 1, green, which is px[7].
                // (0,7) gives 2, blue, which is px[56]. (7,7) gives 3, the block whose alpha
                // varies.
                int b = (y / 4) * 2 + x / 4;
                blocks[y * 8 + x] = colours[b];
                if (b == 3)
                    blocks[y * 8 + x].a = c.alphaOfLastBlock;
            }
        std::string file = std::string("b_") + c.compression + ".dds";
        auto t =
            Load(Make(file, blocks, 8, 8,
                      std::string("-define dds:compression=") + c.compression + " -define dds:mipmaps=0"),
                 u".dds");
        ASSERT_TRUE(t) << c.compression;
        t->ReadPixels(px);
        // Tolerance 0, since each colour is exact in 5:6:5.
        EXPECT_TRUE(Near(px[0], 0xFFFF0000, 0)) << c.compression;
        EXPECT_TRUE(Near(px[7], 0xFF00FF00, 0)) << c.compression;
        EXPECT_TRUE(Near(px[56], 0xFF0000FF, 0)) << c.compression;
        // With alpha 0 only the alpha byte is checked; the colour of a fully transparent texel is
        // not asserted.
        if (c.alphaOfLastBlock)
            EXPECT_TRUE(Near(px[63], uint32_t(c.alphaOfLastBlock) << 24 | 0xFFFFFF, 0)) << c.compression;
        else
            EXPECT_EQ(px[63] >> 24, 0u) << c.compression;
        EXPECT_TRUE(t->HitTest(0, 0));
        EXPECT_EQ(t->HitTest(7, 7), c.hit) << c.compression;
    }
}

namespace
{
// A DDS file with one DXT1 block.
std::vector<uint8_t> Dxt1File(uint16_t c0, uint16_t c1, uint32_t indices, const char* fourcc = "DXT1")
{
    // 4 magic bytes plus a 124-byte header make 128. One 8-byte block follows: two 16-bit colours
    // and 32 bits of 2-bit indices. Header fields are written at 4 + their offset in the header.
    std::vector<uint8_t> f(128 + 8, 0);
    std::memcpy(f.data(), "DDS ", 4);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
    put(4, 124);
    put(4 + 8, 4);  // height
    put(4 + 12, 4); // width
    // A flag word in the pixel format. The next line stores the four-character code, which a test
    // changes to make an unsupported file.
    put(4 + 72 + 4, 0x4);
    std::memcpy(f.data() + 4 + 72 + 8, fourcc, 4);
    std::memcpy(f.data() + 128, &c0, 2);
    std::memcpy(f.data() + 130, &c1, 2);
    std::memcpy(f.data() + 132, &indices, 4);
    return f;
}
} // namespace

TEST_F(ImageFiles, Dxt1ThreeColourModeMakesIndexThreeTransparent)
{
    // Decodes from memory the same way Load decodes from a file.
    auto decode = [&](std::vector<uint8_t> bytes) -> std::unique_ptr<TextureHeadless>
    {
        base::MemoryStream s(std::move(bytes));
        auto data = ImageLoader::Instance().CreateImageData(s, u".dds", nullptr);
        if (!data)
            return nullptr;
        auto t = std::make_unique<TextureHeadless>(*r);
        return t->CreateFromImage(*data) == VN_OK ? std::move(t) : nullptr;
    };
    // Every texel uses index 3.
    auto threeColour = decode(Dxt1File(0x001F, 0xF800, 0xFFFFFFFF));
    ASSERT_TRUE(threeColour);
    EXPECT_FALSE(threeColour->HitTest(1, 1));
    // Swapping the colours makes c0 the larger, selecting four-colour mode, where index 3 is an
    // opaque colour that hits.
    auto fourColour = decode(Dxt1File(0xF800, 0x001F, 0xFFFFFFFF));
    ASSERT_TRUE(fourColour);
    EXPECT_TRUE(fourColour->HitTest(1, 1));

    EXPECT_FALSE(decode(Dxt1File(1, 2, 0, "DXT2"))); // unsupported compression
    auto cut = Dxt1File(1, 2, 0);
    // 130 bytes keep the header and only 2 of the block's 8 bytes.
    cut.resize(130); // block data cut short
    EXPECT_FALSE(decode(cut));
    auto shortHeader = Dxt1File(1, 2, 0);
    // 60 bytes end inside the 128-byte header.
    shortHeader.resize(60);
    EXPECT_FALSE(decode(shortHeader));
    auto badMagic = Dxt1File(1, 2, 0);
    // Alters the fourth byte of the "DDS " magic.
    badMagic[3] = 'X';
    EXPECT_FALSE(decode(badMagic));
}

TEST_F(ImageFiles, LoaderChoosesByLowerCaseExtensionAndRawInfo)
{
    fs::path png = Make("a.png", Picture(), 4, 4);
    base::FileStream s;
    ASSERT_EQ(s.Open(png.string(), base::FileStream::READ, base::FileStream::OPEN_EXISTING), VN_OK);
    // The same open PNG stream is refused for an upper-case extension, the .jpeg spelling, .psd,
    // and an empty extension with no description.
    for (const char16_t* ext : {u".jpeg", u".PNG", u".psd", u""})
        EXPECT_EQ(ImageLoader::Instance().CreateImageData(s, ext, nullptr), nullptr);

    // Layout layers with raw RGBA pixels: the size comes from the description.
    std::vector<uint8_t> rgba = {10, 20, 30, 9, 40, 50, 60, 10};
    base::MemoryStream m(rgba);
    base::ImageInfo info;
    info.width = 2;
    info.height = 1;
    info.rawPixels = true;
    // With no extension, the description marks the bytes as raw RGBA of width × height.
    auto data = ImageLoader::Instance().CreateImageData(m, u"", &info);
    ASSERT_TRUE(data);
    TextureHeadless t(*r);
    ASSERT_EQ(t.CreateFromImage(*data), VN_OK);
    std::vector<uint32_t> px;
    t.ReadPixels(px);
    // Bytes 10, 20, 30, 9 become A 0x09, R 0x0A, G 0x14, B 0x1E, which is 0x090A141E.
    EXPECT_EQ(px, (std::vector<uint32_t>{0x090A141E, 0x0A28323C}));
    // Alpha 9 misses and 10 hits, the same threshold as PNG.
    EXPECT_FALSE(t.HitTest(0, 0));
    EXPECT_TRUE(t.HitTest(1, 0));

    // 4 bytes, though 2 × 1 RGBA needs 8. CreateImageData still returns data, and texture creation
    // is the step that fails.
    base::MemoryStream shortRaw(std::vector<uint8_t>(4));
    auto cut = ImageLoader::Instance().CreateImageData(shortRaw, u"", &info);
    ASSERT_TRUE(cut);
    TextureHeadless t2(*r);
    EXPECT_EQ(t2.CreateFromImage(*cut), VN_FAIL);
}

TEST_F(ImageFiles, CreateImageSharesTheTextureResourceAndPrefersDds)
{
    auto pic = Picture();
    Make("img.png", pic, 4, 4);
    std::vector<Px> wide(32, Px{0, 0, 255, 255});
    // The DDS is 8 wide and the PNG 4 wide, so the width shows which file was chosen.
    Make("img.dds", wide, 8, 4, "-define dds:compression=none -define dds:mipmaps=0");
    // The name has no extension, so CreateImage chooses the file.
    WString name = base::FromUtf8((dir / "img").string());
    std::unique_ptr<Image> a, b;
    base::ImageInfo info;
    ASSERT_EQ(r->CreateImage(name, nullptr, a, &info), VN_OK);
    EXPECT_EQ(a->Width(), 8u); // img.dds before img.png
    EXPECT_EQ(info.width, 8);
    // A second request for the same name, without info, shares the resource, which raises its use
    // count to 2.
    ASSERT_EQ(r->CreateImage(name, nullptr, b), VN_OK);
    EXPECT_EQ(a->mResource.Get(), b->mResource.Get());
    EXPECT_EQ(a->mResource.UseCount(), 2);
    EXPECT_FLOAT_EQ(a->mScaleX, 1.0f);
    auto& manager = resource::ResourceManager::Instance();
    // The texture resource stays registered while b holds it and goes once the last image is
    // released.
    a.reset();
    EXPECT_TRUE(manager.Contains<resource::ResourceTexture>(name));
    b.reset();
    EXPECT_FALSE(manager.Contains<resource::ResourceTexture>(name));

    std::unique_ptr<Image> missing;
    // Neither file exists, so the call fails and leaves the output empty.
    EXPECT_EQ(r->CreateImage(base::FromUtf8((dir / "nothing").string()), nullptr, missing), VN_FAIL);
    EXPECT_FALSE(missing);
}

TEST_F(ImageFiles, LayoutImagesInAnAtlasShareItsTexture)
{
    // A 16 × 8 atlas, transparent except a red square at x 8..11 and y 0..3.
    std::vector<Px> atlasPixels(16 * 8, Px{0, 0, 0, 0});
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < 12; ++x)
            atlasPixels[y * 16 + x] = {255, 0, 0, 255};
    fs::create_directories(dir / "lay");
    Make("lay/atlas.png", atlasPixels, 16, 8);
    // For a, tu 0.5 to 0.75 of 16 texels is 4 columns, matching width 4, so the scale is 1. For b,
    // tu 0 to 0.5 is 8 columns and tv 0 to 1 is 8 rows, matching 8 × 8.
    std::ofstream(dir / "lay" / "layers.xml")
        << "<Layers>"
           "<Layer name=\"a\" x=\"1\" y=\"2\" width=\"4\" height=\"4\" atlas=\"atlas.png\" tu1=\"0.5\" "
           "tv1=\"0.5\" "
           "tu2=\"0.75\" tv2=\"1\"/>"
           "<Layer name=\"b\" width=\"8\" height=\"8\" atlas=\"atlas.png\" tu1=\"0\" tv1=\"0\" tu2=\"0.5\" "
           "tv2=\"1\"/>"
           "</Layers>";
    auto folder =
        file::OpenImageContainer(file::FileManager::Instance(), base::FromUtf8((dir / "lay").string()));
    ASSERT_TRUE(folder);
    std::unique_ptr<Image> a, b;
    ASSERT_EQ(r->CreateImage(u"a", folder.get(), a), VN_OK);
    ASSERT_EQ(r->CreateImage(u"b", folder.get(), b), VN_OK);
    EXPECT_EQ(a->GetTexture(), b->GetTexture());
    // Layout images hold no texture of their own; both draw from the atlas texture.
    EXPECT_EQ(a->mResource->OwnTexture(), nullptr);
    // Texel x 8 = 0.5 × 16, the red square's left edge. The test expects texel y 0 for a's v
    // range, where the red rows lie.
    EXPECT_EQ(a->mTexelX, 8);
    EXPECT_EQ(a->mTexelY, 0);
    EXPECT_FLOAT_EQ(a->mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(b->mScaleY, 1.0f);
    EXPECT_TRUE(a->HitTest(0, 0)); // the red region of the atlas
    EXPECT_TRUE(a->HitTest(3, 3));
    // b starts over the transparent columns 0..7.
    EXPECT_FALSE(b->HitTest(0, 0));
    // The resource key is the folder path followed by the atlas name.
    WString atlasKey = folder->GetPath() + u"atlas.png";
    auto& manager = resource::ResourceManager::Instance();
    EXPECT_TRUE(manager.Contains<resource::ResourceTexture>(atlasKey));
    a.reset();
    EXPECT_TRUE(manager.Contains<resource::ResourceTexture>(atlasKey));
    b.reset();
    EXPECT_FALSE(manager.Contains<resource::ResourceTexture>(atlasKey));
}
