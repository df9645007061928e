/*
 * Builds OpenGL programs from vertex and fragment GLSL source and hands out the objects that set
 * their uniforms and their sampler. Compile compiles both stages and fixes attribute slots and the
 * colour output before linking. It logs compiler and linker messages, then points the sampler at
 * unit 0 and sets the flip factor to 1. Scalar variables set their uniform through ProgramScope,
 * which switches to the owning program only while another one is bound. Texture variables always
 * bind to unit 0. The destructor tells the renderer to forget the program before deleting it.
 */
#include "Core/Render/Shaders/GL/ShaderImplGL.h"

#include "Core/Base/Log.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/GL/TextureGL.h"

namespace render
{
namespace
{
// Uniforms are set on the program in use; a variable of another program is set by switching to it
// for the moment.
class ProgramScope
{
public:
    // The constructor switches only when another program is bound, so setting a uniform of the
    // program already in use makes no glUseProgram call. mSwitched records whether the destructor
    // must switch back.
    explicit ProgramScope(ShaderImplGL& shader) : mGL(shader.GL()), mPrevious(mGL.BoundProgram())
    {
        if (mPrevious != shader.Program())
            glUseProgram(shader.Program());
        mSwitched = mPrevious != shader.Program();
    }
    ~ProgramScope()
    {
        // Restores the program that was bound before, so setting a variable between draws does not
        // change which program the next draw uses.
        if (mSwitched)
            glUseProgram(mPrevious);
    }

private:
    RenderGL& mGL;
    GLuint mPrevious;
    bool mSwitched = false;
};

class ScalarVariableGL : public ShaderScalarVariableImpl
{
public:
    ScalarVariableGL(ShaderImplGL& shader, GLint location) : mShader(shader), mLocation(location) {}
    VNResultEnum SetMatrix(const math::Matrix4* m) override
    {
        ProgramScope scope(mShader);
        // GL_FALSE sends the matrix untransposed; the built-in programs multiply Proj from the
        // left to match. m must not be null, which Apply checks before calling.
        glUniformMatrix4fv(mLocation, 1, GL_FALSE, m->Data());
        return VN_OK;
    }
    VNResultEnum SetVector4(float x, float y, float z, float w) override
    {
        ProgramScope scope(mShader);
        glUniform4f(mLocation, x, y, z, w);
        return VN_OK;
    }
    VNResultEnum SetFloat(float v) override
    {
        ProgramScope scope(mShader);
        glUniform1f(mLocation, v);
        return VN_OK;
    }

private:
    ShaderImplGL& mShader;
    GLint mLocation;
};

class TextureVariableGL : public ShaderTextureVariableImpl
{
public:
    // Only unit 0 is used, which matches the sampler value Compile sets to 0. A null texture
    // unbinds the 2D target.
    VNResultEnum SetTexture(Texture* texture) override
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture ? static_cast<TextureGL*>(texture)->Id() : 0);
        return VN_OK;
    }
};

// GL reports the length including the terminating zero, so 1 or less means there is no message.
// The text is cut at the first zero, and trailing newlines and spaces are trimmed so the log gets
// no blank tail.
std::string InfoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Returns 0 on failure, after logging the messages and deleting the shader object. Warnings from a
// successful compile are logged too. Any stage other than the vertex one is named "pixel" in the
// log.
GLuint CompileStage(GLenum stage, const std::string& source)
{
    GLuint id = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    std::string messages = InfoLog(id, false);
    const char16_t* kind = stage == GL_VERTEX_SHADER ? u"vertex" : u"pixel";
    if (!ok)
    {
        VN_LOG_BLOCK(u"Shader: the %s program does not compile:\n%s\n", kind, messages);
        glDeleteShader(id);
        return 0;
    }
    if (!messages.empty())
        VN_LOG_BLOCK(u"%s\n", messages);
    return id;
}
} // namespace

ShaderImplGL::ShaderImplGL(RenderGL& render) : ShaderImpl(render), mGL(render) {}

ShaderImplGL::~ShaderImplGL()
{
    // The renderer is told to forget the program before the GL object is deleted.
    if (mProgram)
    {
        mGL.ForgetProgram(mProgram);
        glDeleteProgram(mProgram);
    }
}

VNResultEnum ShaderImplGL::Compile(const std::string& vertexSource, const std::string& pixelSource)
{
    // Both sources are stored before compiling, so they are kept even when a stage fails.
    mVertexSource = vertexSource;
    mPixelSource = pixelSource;
    // A vertex failure returns at once. A fragment failure first deletes the already compiled
    // vertex stage, so no shader object is left behind.
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource);
    if (!vs)
        return VN_FAIL;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, pixelSource);
    if (!fs)
    {
        glDeleteShader(vs);
        return VN_FAIL;
    }
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, fs);
    // Attribute and output bindings take effect only at link time, so they must come before
    // glLinkProgram. Binding a name the program does not declare is allowed, which lets every
    // built-in program share this code.
    glBindAttribLocation(mProgram, gl::ATTR_POSITION, "aPos");
    glBindAttribLocation(mProgram, gl::ATTR_DIFFUSE, "aDiffuse");
    glBindAttribLocation(mProgram, gl::ATTR_SPECULAR, "aSpecular");
    glBindAttribLocation(mProgram, gl::ATTR_TEXCOORD, "aTexCoord");
    glBindFragDataLocation(mProgram, 0, "fragColour");
    glLinkProgram(mProgram);
    // A linked program no longer needs its stage objects, so they are detached and deleted
    // whatever the link result.
    glDetachShader(mProgram, vs);
    glDetachShader(mProgram, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    std::string messages = InfoLog(mProgram, true);
    if (!ok)
    {
        VN_LOG_BLOCK(u"Shader: the program does not link:\n%s\n", messages);
        // mProgram goes back to 0, so the variable factories return null and the destructor skips
        // deletion.
        glDeleteProgram(mProgram);
        mProgram = 0;
        return VN_FAIL;
    }
    if (!messages.empty())
        VN_LOG_BLOCK(u"%s\n", messages);
    // Both lookups give -1 when the program has no such uniform; for example, the geometry
    // programs have no sampler.
    mFlipLocation = glGetUniformLocation(mProgram, "uYFlip");
    GLint sampler = glGetUniformLocation(mProgram, "TextureSampler");
    // The scope makes the new program current only for the two settings below. The sampler reads
    // unit 0, and the flip starts at 1, meaning no flip, until the renderer changes it.
    ProgramScope scope(*this);
    if (sampler >= 0)
        glUniform1i(sampler, 0);
    if (mFlipLocation >= 0)
        glUniform1f(mFlipLocation, 1.0f);
    // Any GL error pending at this point makes the compile fail.
    return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
}

std::unique_ptr<ShaderScalarVariableImpl> ShaderImplGL::CreateScalarVariableImpl(const std::string& name,
                                                                                 int32_t stage)
{
    // With no program the lookup is skipped and null is returned. This backend does not use stage.
    GLint location = mProgram ? glGetUniformLocation(mProgram, name.c_str()) : -1;
    if (location < 0)
        return nullptr; // the program lacks it (or the compiler dropped it as unused)
    return std::make_unique<ScalarVariableGL>(*this, location);
}

std::unique_ptr<ShaderTextureVariableImpl> ShaderImplGL::CreateTextureVariableImpl(const std::string& name)
{
    // The returned variable keeps no location; it always binds unit 0.
    if (!mProgram || glGetUniformLocation(mProgram, name.c_str()) < 0)
        return nullptr;
    return std::make_unique<TextureVariableGL>();
}
} // namespace render
