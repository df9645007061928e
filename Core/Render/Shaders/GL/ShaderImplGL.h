#pragma once
// A linked GLSL program (vertex + fragment). Uniform "Proj" is the projection, "TextureSampler"
// samples texture unit 0, and "uYFlip" (set by the renderer) turns pictures drawn into render
// targets upside down so that their row 0 is the top row.

#include "Core/Render/GL/GLHeaders.h"
#include "Core/Render/Shaders/ShaderImpl.h"

namespace render
{
class RenderGL;

class ShaderImplGL : public ShaderImpl
{
public:
    explicit ShaderImplGL(RenderGL& render);
    ~ShaderImplGL() override;

    // Compiles and links; compiler and linker messages go to the log.
    VNResultEnum Compile(const std::string& vertexSource, const std::string& pixelSource);

    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name,
                                                                       int32_t stage) override;
    std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) override;

    GLuint Program() const { return mProgram; }
    GLint FlipLocation() const { return mFlipLocation; }
    RenderGL& GL() const { return mGL; }

private:
    RenderGL& mGL;
    GLuint mProgram = 0;
    GLint mFlipLocation = -1;
    std::string mVertexSource;
    std::string mPixelSource;
};

// The three built-in programs.
extern const char* const kVertexShaderGeomText;
extern const char* const kPixelShaderGeomText;
extern const char* const kVertexShaderTexturedMultText;
extern const char* const kPixelShaderTexturedMultText;
extern const char* const kPixelShaderTexturedPlainText;
extern const char* const kVertexShaderTexturedTintText;
extern const char* const kPixelShaderTexturedTintText;
} // namespace render
