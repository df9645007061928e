/*
 * Tests GameControlHelper and GameControl building image layers from a layout folder that holds
 * layers.xml and TGA images, drawn with a headless renderer. The fixture writes two 4x4 images and
 * a layout placing "bg" at (100,50) and "ok" at (110,60), then starts a 64x48 headless renderer.
 * The first test checks placement relative to the board, the listener each layer flag gives, and
 * that the helper takes its layers away when destroyed. The second checks that a missing layout
 * fails and that a control's image rectangle grows over its images.
 */
#include "Core/Widget/GameControl.h"
#include "Core/Base/StringConv.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderHeadless.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/TrapHitTestListener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// A 4x4 opaque top-down 32-bit TGA.
void WriteTga(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32, 0x28};
    out.write(reinterpret_cast<const char*>(header), 18);
    for (int i = 0; i < 16; ++i)
        out.write("\x10\x20\x30\xFF", 4);
}

class GameControlLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes out of each other's folders.
        dir = fs::temp_directory_path() / ("gemhold_gc_" + std::to_string(::getpid()));
        fs::create_directories(dir / "screen");
        WriteTga(dir / "screen" / "bg.tga");
        WriteTga(dir / "screen" / "ok.tga");
        std::ofstream(dir / "screen" / "layers.xml")
            << "<Layers><Layer name=\"bg\" x=\"100\" y=\"50\" width=\"4\" height=\"4\"/>"
               "<Layer name=\"ok\" x=\"110\" y=\"60\" width=\"4\" height=\"4\"/></Layers>";
        render::RenderInitParam p;
        p.width = 64;
        p.height = 48;
        ASSERT_EQ(r.InitRender(nullptr, p), VN_OK);
    }
    void TearDown() override { fs::remove_all(dir); }

    WString Layout() const { return base::FromUtf8((dir / "screen").generic_string()); }

    fs::path dir;
    render::RenderHeadless r;
};
} // namespace

TEST_F(GameControlLayout, PlacesImagesRelativeToTheRootAndTrapsOnTheBackground)
{
    widget::FrameManager manager;
    widget::BaseBoard board;
    // The board sits at the layout's origin, so bg lands at (0,0) and ok at (10,10) in the board.
    board.GetLayer()->SetPosition({100, 50, 0});
    manager.AddFrame(&board, false, false, false);
    {
        gui::GameControlHelper helper;
        ASSERT_EQ(helper.Init(&r, Layout(), &board, &board), VN_OK);
        layer::ImageLayer *bg = nullptr, *ok = nullptr;
        // LAYER_TRAP gives bg a trap listener that catches clicks for the board;
        // LAYER_NOT_HITTABLE makes ok unhittable with the board passed to Init as its listener.
        ASSERT_EQ(helper.CreateImageLayer(u"bg", gui::LAYER_TRAP, nullptr, &bg), VN_OK);
        ASSERT_EQ(helper.CreateImageLayer(u"ok", gui::LAYER_NOT_HITTABLE, nullptr, &ok), VN_OK);
        EXPECT_EQ(bg->GetPosition(), math::Vec3(0, 0, 0));
        EXPECT_EQ(ok->GetPosition(), math::Vec3(10, 10, 0));
        EXPECT_FALSE(ok->IsHittable());
        EXPECT_NE(dynamic_cast<widget::TrapHitTestListener*>(bg->GetListener()), nullptr);
        EXPECT_EQ(ok->GetListener(), &board);
        ASSERT_EQ(board.GetLayer()->GetChildren().size(), 2u);
        // The background takes the click and focuses the board.
        manager.MouseDown({101, 51, 0}, 1);
        EXPECT_EQ(manager.GetFocus(), &board);
        layer::ImageLayer* missing = nullptr;
        // Layer names are case sensitive, so "Bg" fails and the out pointer stays null.
        EXPECT_NE(helper.CreateImageLayer(u"Bg", 0, nullptr, &missing), VN_OK);
        EXPECT_EQ(missing, nullptr);
    }
    // The helper took its layers away with it.
    EXPECT_TRUE(board.GetLayer()->GetChildren().empty());
    manager.RemoveFrame(&board, false, false);
}

TEST_F(GameControlLayout, MissingLayoutFailsAndControlKeepsItsImageRectangle)
{
    gui::GameControlHelper helper;
    EXPECT_EQ(helper.Init(&r, base::FromUtf8((dir / "nothing").generic_string()), nullptr, nullptr), VN_FAIL);

    gui::GameControl control;
    ASSERT_EQ(control.Init(&r, Layout(), nullptr, nullptr, &control), VN_OK);
    // Empty until the first image layer is made.
    EXPECT_TRUE(control.GetImageRect().IsEmpty());
    ASSERT_EQ(control.CreateImageLayer(u"bg", 0, nullptr, nullptr), VN_OK);
    ASSERT_EQ(control.CreateImageLayer(u"ok", 0, nullptr, nullptr), VN_OK);
    // bg starts at (100,50); ok at (110,60) is 4x4 and so ends at (114,64), giving a box that
    // covers both.
    EXPECT_EQ(control.GetImageRect(), math::Box3({100, 50, 0}, {114, 64, 0}));
    EXPECT_EQ(control.GetChildren().size(), 2u);
}
