#pragma once
// For tests that read the content the build generated: they run from the bin folder, where td/ lies
// as the game finds it, and are skipped when the build made no content.

#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testsupport
{
// A layer's screen rectangle.
struct Rect
{
    int x, y, w, h;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
};

class GeneratedContentTest : public ::testing::Test
{
protected:
    // `probe`: one generated file (relative to the bin folder) that is there when content was built.
    explicit GeneratedContentTest(std::string probe) : mProbe(std::move(probe)) {}

    // Fixtures that set up more return early when IsSkipped() or HasFatalFailure() after calling this.
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GEMHOLD_BIN_DIR) + "/" + mProbe))
            GTEST_SKIP() << "content not generated (GEMHOLD_CONTENT off)";
        ASSERT_EQ(chdir(GEMHOLD_BIN_DIR), 0);
    }

    // A generated layout ("td/ui"), opened through the engine's reader as the game opens it.
    static std::unique_ptr<file::ImageContainer> Open(const std::string& name)
    {
        return file::OpenImageContainer(file::FileManager::Instance(), base::FromUtf8(name));
    }

    // The layer's rectangle; fails the test when the layer is missing or empty.
    static Rect RectOf(const file::ImageContainer& layout, const std::string& name)
    {
        const base::ImageInfo* l = layout.GetImageInfo(base::FromUtf8(name));
        EXPECT_TRUE(l) << "no layer " << name;
        if (!l)
            return {0, 0, 0, 0};
        EXPECT_GT(l->width, 0) << name;
        EXPECT_GT(l->height, 0) << name;
        return {l->x, l->y, l->width, l->height};
    }

    // Layer names under `prefix`, in the layout's order.
    static std::vector<std::string> Names(const file::ImageContainer& layout, const std::string& prefix,
                                          bool recursive)
    {
        std::vector<WString> names;
        layout.ListLayers(base::FromUtf8(prefix), recursive, names, false);
        std::vector<std::string> out;
        for (const WString& n : names)
            out.push_back(base::ToUtf8(n));
        return out;
    }

    // Group names under `prefix` at any depth, sorted.
    static std::vector<std::string> SortedGroups(const file::ImageContainer& layout,
                                                 const std::string& prefix)
    {
        std::vector<WString> groups;
        layout.ListGroups(base::FromUtf8(prefix), groups, true);
        std::vector<std::string> out;
        for (const WString& g : groups)
            out.push_back(base::ToUtf8(g));
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string mProbe;
};
} // namespace testsupport
