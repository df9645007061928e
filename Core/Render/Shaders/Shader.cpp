/*
 * Loads shader resources. An adopted program is used as it is; otherwise the two GLSL files named
 * after the resource are read and compiled through the renderer, and InitVariables registers the
 * projection variable. Adopt does not run InitVariables. Unloading clears the variable pointers
 * before the program that owns them is destroyed.
 */
#include "Core/Render/Shaders/Shader.h"

#include "Core/Base/Log.h"
#include "Core/File/Container.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

namespace render
{
Shader::~Shader() = default;

VNResultEnum Shader::Adopt(std::unique_ptr<ShaderImpl> impl)
{
    if (!impl)
        return VN_FAIL;
    mImpl = std::move(impl);
    return Load();
}

VNResultEnum Shader::DoLoad()
{
    if (mImpl)
        return VN_OK; // adopted, already compiled
    if (!mRender)
        return VN_FAIL;
    // Resource "ui/Text" reads "ui/TextVS.glsl" and "ui/TextPS.glsl"; an empty read is treated as
    // missing.
    std::string vs = file::ReadTextFile(GetName() + u"VS.glsl");
    std::string ps = file::ReadTextFile(GetName() + u"PS.glsl");
    if (vs.empty() || ps.empty())
    {
        VN_LOG(u"Shader '%s': missing or empty program source\n", GetName());
        return VN_FAIL;
    }
    std::unique_ptr<ShaderImpl> impl;
    if (VNResultEnum r = mRender->CreateShaderImpl(vs, ps, impl); r != VN_OK)
        return r;
    mImpl = std::move(impl);
    InitVariables();
    return VN_OK;
}

VNResultEnum Shader::DoUnLoad()
{
    // The variable objects belong to mImpl, so the pointer is cleared before mImpl is destroyed.
    mProjection = nullptr;
    mImpl.reset();
    return VN_OK;
}

VNResultEnum Shader::InitVariables()
{
    if (!mImpl)
        return VN_FAIL;
    mProjection = mImpl->AddMatrixVariable("Proj", 0);
    return mProjection ? VN_OK : VN_FAIL;
}

void Shader::SetProjection(const math::Matrix4* matrix)
{
    if (mProjection)
        mProjection->Set(matrix);
}

VNResultEnum ShaderTextured::InitVariables()
{
    VNResultEnum r = Shader::InitVariables();
    // A missing sampler fails even when Proj was found; otherwise the base result is passed on.
    if (!mImpl)
        return VN_FAIL;
    mTexture = mImpl->AddTextureVariable("TextureSampler");
    if (!mTexture)
        return VN_FAIL;
    return r;
}

void ShaderTextured::SetTexture(const Image& image)
{
    SetTexture(image.GetTexture());
}

void ShaderTextured::SetTexture(Texture* texture)
{
    if (mTexture)
        mTexture->Set(texture);
}

VNResultEnum ShaderTextured::DoUnLoad()
{
    // Cleared before the base destroys mImpl, which owns the sampler variable.
    mTexture = nullptr;
    return Shader::DoUnLoad();
}
} // namespace render
