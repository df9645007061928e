/*
 * Checks mesh library loading from files written into a temporary folder, which also holds the
 * texture images/tex.tga. Each test writes its bytes with ByteWriter and gets the resource from
 * the ResourceManager singleton by a wide-string path. It gives the resource the fixture's
 * headless renderer and only then calls Load. The tests cover a good library, libraries that Load
 * must refuse while leaving no meshes, and animation data whose tracks find their meshes in a
 * library by name.
 */
#include "AnimFileWriter.h"

#include "Core/Animation/AnimData.h"
#include "Core/Animation/MeshLibrary.h"
#include "Core/Base/StringConv.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderHeadless.h"
#include "Core/Resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace animation::test;
namespace fs = std::filesystem;

namespace
{
class MeshLibraryFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test runs in different processes from sharing or
        // deleting each other's files.
        dir = fs::temp_directory_path() / ("gemhold_lib_" + std::to_string(::getpid()));
        fs::create_directories(dir / "images");
        WriteTga(dir / "images" / "tex.tga");
        render::RenderInitParam p;
        p.width = 64;
        p.height = 48;
        // A failed ASSERT in SetUp ends the test before its body runs; TearDown still removes the
        // folder.
        ASSERT_EQ(r.InitRender(nullptr, p), VN_OK);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A 2x2 32-bit top-down TGA.
    static void WriteTga(const fs::path& path)
    {
        ByteWriter w;
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
        w.bytes.assign(header, header + 18);
        // Writes four pixels, one for each cell of the 2x2 image, all with the same 32-bit value.
        for (int i = 0; i < 4; ++i)
            w.U32(0xFF336699u);
        w.Save(path.string());
    }

    // Four vertices, six indices, two meshes on the same texture, the given end marker.
    static ByteWriter Library(uint32_t marker)
    {
        ByteWriter w;
        w.U32(6);
        for (uint32_t i : {0u, 1u, 2u, 1u, 2u, 3u})
            w.U32(i);
        w.U32(4);
        // The first three floats are positions, and the bounds checked below span them. The fifth
        // float is the v that loads as 1 - v: 0.25 becomes 0.75.
        const float v[4][5] = {{0, 0, 0, 0, 0}, {10, 0, 1, 1, 0}, {0, 5, -2, 0, 0.25f}, {10, 5, 0, 1, 1}};
        for (const auto& vx : v)
            for (float f : vx)
                w.F32(f);
        w.U32(2);
        w.Str("panel").Str("tex").U32(0).U32(3).U32(0).U32(3);
        w.Str("glow").Str("tex").U32(1).U32(3).U32(3).U32(3);
        w.U32(marker);
        return w;
    }

    // generic_string gives forward slashes on every platform before the UTF-8 path is widened.
    WString Path(const std::string& name) const { return base::FromUtf8((dir / name).generic_string()); }

    fs::path dir;
    render::RenderHeadless r;
};
} // namespace

TEST_F(MeshLibraryFiles, LoadsMeshesWithBoundsAndSharedTexture)
{
    // A library ending in marker 2012 is accepted here, and 2011 is accepted in the animation test
    // below.
    Library(2012).Save((dir / "ui.lib").string());
    auto lib = resource::ResourceManager::Instance().GetResource<lightwave::MeshLibrary>(Path("ui.lib"));
    lib->SetRender(&r);
    ASSERT_EQ(lib->Load(), VN_OK);
    ASSERT_EQ(lib->GetMeshes().size(), 2u);
    const lightwave::Mesh* panel = lib->FindMesh("panel");
    const lightwave::Mesh* glow = lib->FindMesh("glow");
    ASSERT_TRUE(panel && glow);
    // Lookup compares the whole name with case: "Panel" and the prefix "pane" both miss.
    EXPECT_EQ(lib->FindMesh("Panel"), nullptr);
    EXPECT_EQ(lib->FindMesh("pane"), nullptr);
    // Both meshes get the same box from all four vertices: x 0 to 10, y 0 to 5, z -2 to 1.
    EXPECT_EQ(panel->bounds, math::Box3({0, 0, -2}, {10, 5, 1}));
    EXPECT_EQ(glow->bounds, math::Box3({0, 0, -2}, {10, 5, 1}));
    EXPECT_EQ(panel->textureName, u"tex");
    ASSERT_NE(panel->image, nullptr);
    EXPECT_EQ(panel->image, glow->image);
    // Two meshes name "tex", yet only one image is loaded and both point at it.
    EXPECT_EQ(lib->GetImageCount(), 1u);
    EXPECT_EQ(panel->image->Width(), 2u);
    // v is turned upside down; positions and colours as described.
    EXPECT_FLOAT_EQ(lib->GetVertices()[2].v, 0.75f);
    EXPECT_FLOAT_EQ(lib->GetVertices()[2].w, 1.0f);
    EXPECT_EQ(lib->GetVertices()[2].diffuse, 0xFFFFFFFFu);
}

TEST_F(MeshLibraryFiles, RefusesWrongMarkerTruncationAndRangesOutsideTheArrays)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Marker 2013 is refused.
    cases.push_back({"m2013.lib", Library(2013).bytes});
    // Dropping the last two bytes leaves the marker incomplete, so the read runs past the end.
    std::vector<uint8_t> cut = Library(2011).bytes;
    cut.resize(cut.size() - 2);
    cases.push_back({"cut.lib", cut});
    ByteWriter outside;
    // This writes one index of value 9 against a single vertex.
    outside.U32(1).U32(9).U32(1).F32(0).F32(0).F32(0).F32(0).F32(0).U32(1);
    outside.Str("m").Str("tex").U32(0).U32(1).U32(0).U32(1).U32(2011); // index 9 names no vertex
    cases.push_back({"outside.lib", outside.bytes});
    ByteWriter hugeCount;
    // The count is 0x40000000 with no data after it; that many four-byte indices would be 2^32
    // bytes, one past what 32 bits hold.
    hugeCount.U32(0x40000000u);
    cases.push_back({"huge.lib", hugeCount.bytes});
    for (const Case& c : cases)
    {
        ByteWriter w;
        w.bytes = c.bytes;
        w.Save((dir / c.name).string());
        auto lib = resource::ResourceManager::Instance().GetResource<lightwave::MeshLibrary>(Path(c.name));
        lib->SetRender(&r);
        // Every case must fail and leave the mesh list empty rather than partly filled.
        EXPECT_EQ(lib->Load(), VN_FAIL) << c.name;
        EXPECT_TRUE(lib->GetMeshes().empty()) << c.name;
    }
    // A path with no file behind it fails at Load, and no renderer is set for it.
    auto missing =
        resource::ResourceManager::Instance().GetResource<lightwave::MeshLibrary>(Path("none.lib"));
    EXPECT_EQ(missing->Load(), VN_FAIL);
}

TEST_F(MeshLibraryFiles, AnimDataBindsTrackMeshesAndFailsOnAMissingMesh)
{
    Library(2011).Save((dir / "ui.lib").string());
    TrackSpec t;
    t.library = "ui";
    t.mesh = "glow";
    // This track keeps mesh "null" while naming a library that was never written, and it must
    // still load.
    TrackSpec skipped; // "null" mesh: no library needed
    skipped.library = "absent";
    // The library is named without extension: "ui" stands for the ui.lib written above.
    AnimFile(0, 1, {t, skipped}).Save((dir / "ok.anim").string());
    // This reuses the same spec with a mesh name the library lacks, so bad.anim has one track.
    t.mesh = "nothing";
    AnimFile(0, 1, {t}).Save((dir / "bad.anim").string());

    auto ok = resource::ResourceManager::Instance().GetResource<animation::AnimData>(Path("ok.anim"));
    ok->SetRender(&r);
    ASSERT_EQ(ok->Load(), VN_OK);
    ASSERT_NE(ok->GetTracks()[0].mesh, nullptr);
    EXPECT_EQ(ok->GetTracks()[0].mesh->name, "glow");
    // The "null" track keeps no mesh.
    EXPECT_EQ(ok->GetTracks()[1].mesh, nullptr);

    auto bad = resource::ResourceManager::Instance().GetResource<animation::AnimData>(Path("bad.anim"));
    bad->SetRender(&r);
    EXPECT_EQ(bad->Load(), VN_FAIL);
    // The failed load must not leave the resource marked loaded.
    EXPECT_FALSE(bad->IsLoaded());
}
