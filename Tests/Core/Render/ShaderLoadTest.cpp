/*
 * Checks that a shader resource named by a path stem loads the stem's VS and PS GLSL files as one
 * program. It fails and stays unloaded when the PS file is missing, and it leaves the resource
 * manager once its last handle is released.
 */
#include "RenderTestUtil.h"

#include "Core/Base/StringConv.h"
#include "Core/Render/Shaders/Shader.h"

#include <filesystem>
#include <fstream>

using namespace render;
namespace fs = std::filesystem;

TEST(ShaderResource, LoadsItsProgramPairByNameAndFailsWithoutIt)
{
    auto r = test::MakeHeadless();
    // The process id keeps parallel test runs from sharing the directory.
    fs::path dir = fs::temp_directory_path() / ("gemhold_shader_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "GlowVS.glsl") << "void main() {}\n";
    std::ofstream(dir / "GlowPS.glsl") << "void main() {}\n";
    std::ofstream(dir / "HalfVS.glsl") << "void main() {}\n"; // no pixel program

    auto& manager = resource::ResourceManager::Instance();
    SharedPtr<Shader> glow = manager.GetResource<Shader>(base::FromUtf8((dir / "Glow").string()));
    ASSERT_TRUE(glow);
    glow->SetRender(r.get());
    EXPECT_EQ(glow->Load(), VN_OK);
    ASSERT_NE(glow->Impl(), nullptr);
    EXPECT_NE(glow->Projection(), nullptr);

    SharedPtr<Shader> half = manager.GetResource<Shader>(base::FromUtf8((dir / "Half").string()));
    half->SetRender(r.get());
    EXPECT_EQ(half->Load(), VN_FAIL);
    EXPECT_FALSE(half->IsLoaded());

    // The last handle unloads the program and forgets the resource.
    WString glowName = glow->GetName();
    glow.Reset();
    EXPECT_FALSE(manager.Contains<Shader>(glowName));
    half.Reset();
    fs::remove_all(dir);
}
