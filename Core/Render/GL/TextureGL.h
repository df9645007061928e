#pragma once
// OpenGL texture. Render targets carry a framebuffer object; the renderer draws into them upside
// down (see RenderGL) so that their row 0 is the top row, like every uploaded image.

#include "Core/Render/GL/GLHeaders.h"
#include "Core/Render/Texture.h"

namespace render
{
class RenderGL;

class TextureGL : public Texture
{
public:
    explicit TextureGL(RenderGL& render);
    ~TextureGL() override;

    VNResultEnum CreateFromImage(ImageData& image) override;
    VNResultEnum CreateRenderTarget(uint32_t width, uint32_t height) override;
    VNResultEnum CreateLockable(uint32_t width, uint32_t height) override;
    VNResultEnum Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits) override;
    VNResultEnum Unlock() override;
    VNResultEnum ReadPixels(std::vector<uint32_t>& argb) override;

    GLuint Id() const { return mId; }
    GLuint Framebuffer() const { return mFramebuffer; }

private:
    VNResultEnum MakeTexture(uint32_t width, uint32_t height);
    // Uploads ARGB pixels (rows of width * 4 bytes) into the whole top level.
    void UploadArgb(const void* pixels);

    RenderGL& mGL;
    GLuint mId = 0;
    GLuint mFramebuffer = 0;
    std::vector<uint32_t> mLockCopy; // lockable textures: written by the caller, sent on Unlock
    bool mLocked = false;
};
} // namespace render
