#include "td/Screens/TDArtLibrary.h"
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"

#include "Core/Render/Image.h"
#include "Core/Render/Texture.h"

#include <cstdlib>

namespace
{
std::string AtlasLayer(const std::string& name, const std::string& atlas)
{
    return "<Layer name=\"" + name + "\" width=\"8\" height=\"8\" atlas=\"" + atlas +
           "\" tu1=\"0\" tv1=\"0\" tu2=\"0.25\" tv2=\"0.25\"/>";
}
} // namespace

// The dart towers' layout has layers on two atlases, the first units' one atlas, and a layout that is
// not an animation set's is left for later: the preload makes each atlas texture once, and only once.
TEST(TDArtLibraryPreload, LoadsEachAtlasOfTheAnimationSetLayoutsOnce)
{
    TDTestFolder folder;
    TDCurrentFolder here(folder.Root());
    folder.Write("td/towers/dart/layers.xml", "<Layers>" + AtlasLayer("t/a1", "atlas_0.png") +
                                                  AtlasLayer("t/a2", "atlas_0.png") +
                                                  AtlasLayer("t/b1", "atlas_1.png") + "</Layers>");
    folder.Write("td/units/t1units/layers.xml", "<Layers>" + AtlasLayer("u/a1", "atlas_0.png") + "</Layers>");
    folder.Write("td/spots/layers.xml", "<Layers>" + AtlasLayer("spots/s", "atlas_0.png") + "</Layers>");
    for (const char* png : {"td/towers/dart/atlas_0.png", "td/towers/dart/atlas_1.png",
                            "td/units/t1units/atlas_0.png", "td/spots/atlas_0.png"})
        ASSERT_EQ(std::system(("convert -size 32x32 xc:white " + std::string(png) + " 2>/dev/null").c_str()),
                  0);

    auto r = render::test::MakeHeadless(1024, 768);
    TDArtLibrary library(*r);
    EXPECT_EQ(library.PreloadAtlases(), 3);
    EXPECT_EQ(library.PreloadAtlases(), 0);
    // The pictures asked for later share the preloaded textures.
    const render::Image* a1 = library.LayoutImage("td/towers/dart", "t/a1");
    const render::Image* a2 = library.LayoutImage("td/towers/dart", "t/a2");
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(a1->GetTexture(), a2->GetTexture());
    EXPECT_EQ(a1->GetTexture()->Width(), 32u);
}
