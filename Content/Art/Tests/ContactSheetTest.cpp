/*
 * Paints two red canvases of different sizes, writes them as PNGs into a per-process temporary
 * folder, stacks them with StackSheets and reads the result back to check its size and where the
 * second sheet lands. It then checks that a list naming a missing file makes StackSheets fail
 * without leaving an output file behind.
 */
#include "ContactSheet.h"
#include "PngWriter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(ContactSheet, StacksSheetsOneBelowTheOtherAndRefusesAnUnreadableOne)
{
    // The process id in the folder name keeps concurrent test runs from writing into the same
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("gemhold_sheet_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    art::Canvas wide(40, 10), tall(20, 30);
    for (art::Canvas* c : {&wide, &tall})
    {
        cairo_t* cr = cairo_create(c->Surface());
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ASSERT_TRUE(art::WritePng(wide, (dir / "a.png").string()));
    ASSERT_TRUE(art::WritePng(tall, (dir / "b.png").string()));

    const std::string out = (dir / "sheet.png").string();
    ASSERT_TRUE(art::StackSheets({(dir / "a.png").string(), (dir / "b.png").string()}, out));
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(out.c_str());
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(sheet), 40);
    // The sheet is as wide as the wider input (40), and the heights add up with a 16-pixel gap
    // between them: 10 + 16 + 30 = 56.
    EXPECT_EQ(cairo_image_surface_get_height(sheet), 10 + 16 + 30);
    // The second sheet starts below the first and the gap between them.
    const auto* row = cairo_image_surface_get_data(sheet) + 26 * cairo_image_surface_get_stride(sheet);
    // Row 26 is the first row of the second sheet: 10 rows of the first sheet plus 16 rows of gap.
    // An opaque red pixel reads as 0xFFFF0000 in cairo's native-endian ARGB32 word.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(row)[5], 0xFFFF0000u);
    cairo_surface_destroy(sheet);

    EXPECT_FALSE(art::StackSheets({(dir / "a.png").string(), (dir / "missing.png").string()},
                                  (dir / "other.png").string()));
    // A failed stack must not leave a partial output file.
    EXPECT_FALSE(fs::exists(dir / "other.png"));
    fs::remove_all(dir);
}
