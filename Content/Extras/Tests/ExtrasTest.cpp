// The generated configuration, splash list and images, read back the way the game reads them.

#include "Core/Base/Stream.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Container.h"
#include "Core/Layer/Layer.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffects.h"
#include "Core/Widget/DialogEffectsManager.h"
#include "Core/Widget/FrameManager.h"
#include "DialogAnims.h"
#include "IconArt.h"
#include "LogoArt.h"
#include "ShotArt.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace
{
class GeneratedExtras : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skips instead of failing when the generated configuration is not in the bin folder, so
        // builds without generated content still pass.
        if (!std::filesystem::exists(std::string(GEMHOLD_BIN_DIR) + "/" + extras::kGameConfig))
            GTEST_SKIP() << "content not generated (GEMHOLD_CONTENT off)";
        // All later paths are relative, such as "logo/logo.ini" and "td/data/shot1.png", so the
        // working directory must be the game folder; the assertion ends the test if it cannot be
        // entered.
        ASSERT_EQ(chdir(GEMHOLD_BIN_DIR), 0);
    }
    // Runs after every test, including the one that loaded the dialog effects configuration into
    // `Instance()`.
    void TearDown() override { widget::DialogEffectsManager::Destroy(); }

    // ARGB pixels of a PNG decoded by the engine's image loader; empty when it does not decode.
    static std::vector<uint32_t> Decode(const std::string& path, int& width, int& height)
    {
        // A missing file gives an empty result and leaves `width` and `height` as the caller set
        // them.
        base::FileStream stream;
        if (stream.Open(path, base::FileStream::READ, base::FileStream::OPEN_EXISTING) != VN_OK)
            return {};
        auto data = render::ImageLoader::Instance().CreateImageData(stream, u".png", nullptr);
        if (!data)
            return {};
        width = data->mWidth;
        height = data->mHeight;
        // The size is computed in size_t so the product of width and height is not taken in int.
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        // One mask bit per pixel, rounded up to whole bytes: a 12 x 12 shot has 144 pixels and
        // needs (144 + 7) / 8 = 18 bytes.
        std::vector<uint8_t> mask((pixels.size() + 7) / 8);
        // The row pitch of width * 4 bytes packs the rows tightly, one uint32_t per pixel, so the
        // callers can index a pixel as y * width + x.
        if (data->Fill(static_cast<uint32_t>(width) * 4, reinterpret_cast<uint8_t*>(pixels.data()), mask) !=
            VN_OK)
            return {};
        return pixels;
    }
    static int Alpha(uint32_t argb) { return static_cast<int>(argb >> 24); }
    // Unweighted sum of the three channels, 0 to 765; a limit of 3 * 60 means the channels average
    // below 60.
    static int Luma(uint32_t argb) { return ((argb >> 16) & 0xff) + ((argb >> 8) & 0xff) + (argb & 0xff); }
};

// The splash list as the splash screens read it: lines by line feed, blank ones skipped, spaces
// removed, the second ";" field split at commas, a trailing carriage return dropped from each name.
std::vector<std::string> SplashImages(const std::string& text)
{
    std::vector<std::string> images;
    size_t start = 0;
    // `<=` lets a last line without a line feed be read. When the text ends in "\n", one more
    // empty line is read and then skipped as blank: for "a\n", the second pass gets start 2, end 2
    // and the line "".
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Only spaces and tabs count as blank, so a line holding just "\r" is not skipped.
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        // Removes spaces only; tabs inside a line stay.
        std::erase(line, ' ');
        const size_t semi = line.find(';');
        // A line without ";" still gives one empty name, so "alone" adds "logo/".
        std::string names = semi == std::string::npos ? "" : line.substr(semi + 1);
        // Keeps only the second field; anything after a further ";" is dropped.
        names = names.substr(0, names.find(';'));
        size_t from = 0;
        while (true)
        {
            const size_t comma = names.find(',', from);
            std::string name =
                names.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            // A carriage return from CRLF endings can only end the last name of the field, as
            // "b\r" does in "studio; a.png, b\r".
            if (!name.empty() && name.back() == '\r')
                name.pop_back();
            images.push_back("logo/" + name);
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
    }
    return images;
}
} // namespace

TEST(SplashList, ParsesLikeTheSplashScreens)
{
    // Traced: "studio; a.png, b\r" gives a.png and b, the empty line and the "  \t" line are
    // skipped, "alone" has no field and "card;" has an empty one, so each of these two adds
    // "logo/".
    EXPECT_EQ(SplashImages("studio; a.png, b\r\n\n  \t\nalone\ncard;\n"),
              (std::vector<std::string>{"logo/a.png", "logo/b", "logo/", "logo/"}));
}

TEST_F(GeneratedExtras, OptionsDialogDropsInAndShrinksOutAboutTheScreenCentre)
{
    tinyxml2::XMLDocument doc;
    const std::string text = file::ReadTextFile(base::FromUtf8(extras::kGameConfig));
    ASSERT_EQ(doc.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* game = doc.FirstChildElement("Game");
    ASSERT_NE(game, nullptr);
    const tinyxml2::XMLElement* effects = game->FirstChildElement("DialogEffects");
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(widget::DialogEffectsManager::Instance().LoadConfig(*effects), VN_OK);

    widget::FrameManager manager;
    widget::Dialog other("SomeOtherDialog");
    // A dialog named in no effect rule gets no effect.
    manager.AddFrame(&other, false, false, false);
    EXPECT_EQ(other.GetEffect(), nullptr);

    widget::Dialog dialog("Options");
    ASSERT_EQ(manager.AddFrame(&dialog, true, true, false), VN_OK);
    auto* effect = dynamic_cast<widget::DialogAnimEffects*>(dialog.GetEffect());
    ASSERT_NE(effect, nullptr) << "\"Options\" has no working show and hide effect";
    layer::Layer& root = *dialog.GetLayer();
    // (512, 384) is the middle of a 1024 x 768 screen in the root layer's local space. Mapping it
    // to world space each step shows where the animation's moves and scaling put it.
    const math::Vec3 centre(512, 384, 0);
    const auto screenCentre = [&] { return layer::Layer::LocalToWorld(&root, centre); };

    // Show: starts invisible and above its place, overshoots below it, settles exactly.
    EXPECT_EQ(effect->GetPhase(), widget::PHASE_SHOWING);
    EXPECT_FLOAT_EQ(root.GetOpacity(), 0.0f);
    // More than 50 above the rest position (smaller y).
    EXPECT_LT(screenCentre().y, 384.0f - 50.0f);
    manager.Update(0.0f);
    float lowest = -1e9f;
    float elapsed = 0.0f;
    // Steps of 0.02 s, capped at 2 s, so a show phase that never ends fails the test instead of
    // hanging.
    while (effect->GetPhase() == widget::PHASE_SHOWING && elapsed < 2.0f)
    {
        manager.Update(0.02f);
        elapsed += 0.02f;
        // The world transform is refreshed before `LocalToWorld` reads it.
        root.UpdateWorld();
        EXPECT_NEAR(screenCentre().x, 512.0f, 0.01f);
        // The largest y seen is the deepest overshoot below the rest position.
        lowest = std::max(lowest, screenCentre().y);
    }
    // A tolerance of 0.021 allows one 0.02 s step plus the float error that builds up in
    // `elapsed`.
    EXPECT_NEAR(elapsed, extras::kDialogShowTime, 0.021f);
    EXPECT_GT(lowest, 384.0f + 3.0f);
    EXPECT_LT(lowest, 384.0f + 15.0f);
    EXPECT_EQ(effect->GetPhase(), widget::PHASE_SHOWN);
    EXPECT_EQ(root.GetPosition(), math::Vec3(0, 0, 0));
    EXPECT_EQ(root.GetScale(), math::Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(root.GetOpacity(), 1.0f);

    // Hide: shrinks and fades about the fixed centre, then the dialog is closed.
    ASSERT_EQ(dialog.Hide(false), VN_OK);
    EXPECT_EQ(effect->GetPhase(), widget::PHASE_HIDING);
    // At half the hide time: scale below 1 and opacity strictly between 0.2 and 0.8. The centre
    // must not move, so the dialog shrinks about the screen centre and not about the layer origin.
    manager.Update(extras::kDialogHideTime / 2);
    root.UpdateWorld();
    EXPECT_LT(root.GetScale().x, 1.0f);
    EXPECT_GT(root.GetOpacity(), 0.2f);
    EXPECT_LT(root.GetOpacity(), 0.8f);
    EXPECT_NEAR(screenCentre().x, 512.0f, 0.01f);
    EXPECT_NEAR(screenCentre().y, 384.0f, 0.01f);
    // The extra 0.001 s makes the total time pass kDialogHideTime despite rounding of the two
    // halves.
    manager.Update(extras::kDialogHideTime / 2 + 0.001f);
    EXPECT_FLOAT_EQ(root.GetOpacity(), 0.0f);
    EXPECT_FALSE(manager.HasFrame(&dialog));
    other.Hide(false); // no effect: closes at the next update
    // This zero-length update carries out the close of `other` that `Hide` requested.
    manager.Update(0.0f);
    EXPECT_TRUE(manager.GetFrames().empty());
}

TEST_F(GeneratedExtras, SplashListNamesFullScreenLogos)
{
    const std::vector<std::string> images =
        SplashImages(file::ReadTextFile(base::FromUtf8(extras::kLogoList)));
    ASSERT_FALSE(images.empty());
    for (const std::string& image : images)
    {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = Decode(image, w, h);
        ASSERT_FALSE(pixels.empty()) << image << " is missing or does not decode";
        EXPECT_EQ(w, extras::kLogoWidth);
        EXPECT_EQ(h, extras::kLogoHeight);
        // A card on a dark background: opaque everywhere, dark at the corners.
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return Alpha(p) == 255; }));
        // `front()` is the top-left pixel and `back()` the bottom-right one.
        for (uint32_t corner : {pixels.front(), pixels.back()})
            EXPECT_LT(Luma(corner), 3 * 60);
    }
}

TEST_F(GeneratedExtras, DefaultShotIsASmallOutlinedBall)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Decode("td/data/shot1.png", w, h);
    ASSERT_EQ(w, extras::kShotSize);
    ASSERT_EQ(h, extras::kShotSize);
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
    // With kShotSize 12 the ball has radius 5 about (6, 6), so both corners lie outside it and the
    // centre inside it.
    EXPECT_EQ(Alpha(at(0, 0)), 0);
    EXPECT_EQ(Alpha(at(w - 1, h - 1)), 0);
    EXPECT_EQ(Alpha(at(w / 2, h / 2)), 255);
    // The rim is darker than the body it outlines.
    EXPECT_LT(Luma(at(1, h / 2)), Luma(at(w / 2, h / 2)));
}

TEST(ApplicationIcon, EverySizeIsAVioletGemOnARoundedTile)
{
    for (int size : extras::kIconSizes)
    {
        const art::Canvas icon = extras::DrawIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        const auto at = [&](double x, double y)
        {
            // Positions are given on a 512-unit grid and scaled down by truncation. For size 16,
            // (210, 190) becomes pixel (6, 5), and 511 always maps to size - 1.
            const int px = static_cast<int>(x * size / 512.0), py = static_cast<int>(y * size / 512.0);
            // `Stride` is bytes per row; each pixel is read as one 32-bit ARGB word.
            return reinterpret_cast<const uint32_t*>(icon.Pixels() +
                                                     static_cast<size_t>(py) * icon.Stride())[px];
        };
        const auto alpha = [](uint32_t argb) { return static_cast<int>(argb >> 24); };
        // Rounded corners stay transparent for the desktop's background; the tile itself is opaque.
        for (uint32_t corner : {at(0, 0), at(511, 0), at(0, 511), at(511, 511)})
            EXPECT_EQ(alpha(corner), 0) << size;
        for (uint32_t inside : {at(256, 256), at(60, 256), at(256, 460)})
            EXPECT_EQ(alpha(inside), 255) << size;
        // A crown facet of the gem: violet, so blue clearly over green.
        const uint32_t gem = at(210, 190);
        // Blue is the low byte, green the next one; blue must exceed green by more than 30.
        EXPECT_GT(static_cast<int>(gem & 0xff), static_cast<int>((gem >> 8) & 0xff) + 30) << size;
    }
}
