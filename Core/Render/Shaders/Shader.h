#pragma once
// Front-end shader: a device program pair plus its projection variable "Proj".

#include "Core/Render/Shaders/ShaderImpl.h"
#include "Core/Resource/ResourceKind.h"

#include <memory>

namespace render
{
class Image;

// A shader resource named N loads N + "VS.glsl" and N + "PS.glsl" through the file manager. The
// renderer makes its three built-in shaders directly from compiled programs (Adopt).
class Shader : public resource::ResourceKind<Shader>
{
public:
    // The resource manager makes shaders without a renderer; such a shader cannot load.
    Shader() = default;
    explicit Shader(Render& render) : mRender(&render) {}
    ~Shader() override;

    void SetRender(Render* render) { mRender = render; }
    // Takes a compiled program and loads the shader with it (the built-in shaders).
    VNResultEnum Adopt(std::unique_ptr<ShaderImpl> impl);
    virtual VNResultEnum InitVariables();

    // Stores the matrix's address; the matrix must live until the frame is played back.
    void SetProjection(const math::Matrix4* matrix);

    ShaderImpl* Impl() const { return mImpl.get(); }
    ShaderMatrixVariable* Projection() const { return mProjection; }

protected:
    VNResultEnum DoLoad() override;
    VNResultEnum DoUnLoad() override;

    Render* mRender = nullptr;
    std::unique_ptr<ShaderImpl> mImpl;
    ShaderMatrixVariable* mProjection = nullptr;
};

// A shader that samples one texture, "TextureSampler".
class ShaderTextured : public Shader
{
public:
    using Shader::Shader;
    VNResultEnum InitVariables() override;
    // Stores the address of the image's texture.
    void SetTexture(const Image& image);
    void SetTexture(Texture* texture);
    ShaderSamplerVariable* TextureVariable() const { return mTexture; }

protected:
    VNResultEnum DoUnLoad() override;

private:
    ShaderSamplerVariable* mTexture = nullptr;
};
} // namespace render
