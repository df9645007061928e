/*
 * Backs each engine texture with one GL texture holding a single level. That level is filled from
 * an image, zero-filled as a render target with its own framebuffer, or zero-filled as a lockable
 * texture kept in step with a CPU copy. MakeTexture must succeed first, and only once per object.
 * Every upload and read binds the texture on gl::kUploadUnit. Framebuffer bindings are saved and
 * restored around each use, so the renderer's current target is left as it was.
 */
#include "Core/Render/GL/TextureGL.h"

#include "Core/Base/Log.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/ImageData.h"

#include <cstring>

namespace render
{
TextureGL::TextureGL(RenderGL& render) : Texture(render), mGL(render) {}

TextureGL::~TextureGL()
{
    // The framebuffer goes before the texture attached to it; an id of 0 means that object was
    // never created.
    if (mFramebuffer)
        glDeleteFramebuffers(1, &mFramebuffer);
    if (mId)
        glDeleteTextures(1, &mId);
}

VNResultEnum TextureGL::MakeTexture(uint32_t width, uint32_t height)
{
    // Rejects a second creation on the same object, and any size outside 1..MaxTextureSize; with a
    // maximum of 4096, a 4097-wide image fails before any GL call.
    if (mId || width == 0 || height == 0 || width > mGL.MaxTextureSize() || height > mGL.MaxTextureSize())
        return VN_FAIL;
    mWidth = width;
    mHeight = height;
    glGenTextures(1, &mId);
    glActiveTexture(gl::kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, mId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0); // only the top level is ever filled
    return VN_OK;
}

void TextureGL::UploadArgb(const void* pixels)
{
    glActiveTexture(gl::kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, mId);
    // Rows of width * 4 bytes always meet 4-byte alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // ARGB in a little-endian 32-bit value is the byte order B, G, R, A.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, pixels);
}

VNResultEnum TextureGL::CreateFromImage(ImageData& image)
{
    if (image.mWidth <= 0 || image.mHeight <= 0)
        return VN_FAIL;
    // MakeTexture sets mWidth and mHeight, which the uploads and the decode below use.
    if (MakeTexture(static_cast<uint32_t>(image.mWidth), static_cast<uint32_t>(image.mHeight)) != VN_OK)
        return VN_FAIL;
    ResetHitMask();
    uint32_t pitch = image.RowBytes();
    // One buffer of RowBytes * RowCount holds either ARGB rows or rows of compressed blocks; for a
    // compressed image its whole size is passed as the image size.
    std::vector<uint8_t> level(static_cast<size_t>(pitch) * image.RowCount());
    if (VNResultEnum r = image.Fill(pitch, level.data(), mHitMask); r != VN_OK)
        return r;
    if (image.mFormat == IMAGE_ARGB32)
        UploadArgb(level.data());
    else if (mGL.HasS3tc())
    {
        // Looked up by image.mFormat; only images that are not IMAGE_ARGB32 reach this table.
        static const GLenum kFormats[] = {0, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,
                                          GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
        glActiveTexture(gl::kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, mId);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, kFormats[image.mFormat], static_cast<GLsizei>(mWidth),
                               static_cast<GLsizei>(mHeight), 0, static_cast<GLsizei>(level.size()),
                               level.data());
    }
    else
    {
        // Without S3TC support the blocks are decoded here; the picture is the same.
        std::vector<uint32_t> argb(static_cast<size_t>(mWidth) * mHeight);
        // Reads the blocks at the same pitch and writes mWidth * mHeight ARGB pixels for the
        // ordinary upload.
        DecodeDxt(image.mFormat, level.data(), pitch, mWidth, mHeight, argb.data());
        UploadArgb(argb.data());
    }
    // glGetError returns any pending error flag, so an error left over from earlier GL work also
    // fails this call.
    return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
}

VNResultEnum TextureGL::CreateRenderTarget(uint32_t width, uint32_t height)
{
    if (MakeTexture(width, height) != VN_OK)
        return VN_FAIL;
    mIsRenderTarget = true;
    // Zeroed pixels give the target defined contents before anything is drawn into it.
    std::vector<uint32_t> clear(static_cast<size_t>(width) * height, 0);
    UploadArgb(clear.data());
    GLint previous = 0;
    // Saves the draw framebuffer binding, so attaching the texture here does not change where the
    // renderer is drawing.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mId, 0);
    GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    // On failure the texture and framebuffer stay allocated; the destructor frees them.
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        VN_LOG(u"RenderGL: render target %ux%u is not complete\n", width, height);
        return VN_FAIL;
    }
    return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
}

VNResultEnum TextureGL::CreateLockable(uint32_t width, uint32_t height)
{
    if (MakeTexture(width, height) != VN_OK)
        return VN_FAIL;
    mIsLockable = true;
    // The CPU copy starts zeroed and is uploaded at once, so the texture matches it before the
    // first Lock.
    mLockCopy.assign(static_cast<size_t>(width) * height, 0);
    UploadArgb(mLockCopy.data());
    return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
}

VNResultEnum TextureGL::Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits)
{
    // One lock at a time; the caller writes straight into the CPU copy, so 100x50 gives a pitch of
    // 400 bytes and 5000 pixels.
    if (!mIsLockable || mLocked)
        return VN_FAIL;
    mLocked = true;
    pitch = mWidth * 4;
    pixelCount = mWidth * mHeight;
    bits = mLockCopy.data();
    return VN_OK;
}

VNResultEnum TextureGL::Unlock()
{
    if (!mIsLockable || !mLocked)
        return VN_FAIL;
    mLocked = false;
    // The whole copy is uploaded again, whatever part the caller changed.
    UploadArgb(mLockCopy.data());
    return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
}

VNResultEnum TextureGL::ReadPixels(std::vector<uint32_t>& argb)
{
    if (!mId)
        return VN_FAIL;
    argb.assign(static_cast<size_t>(mWidth) * mHeight, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Render targets are read through their framebuffer; GL delivers framebuffer row 0 first,
    // which the renderer's upside-down drawing makes the top row.
    if (mFramebuffer)
    {
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
        glReadPixels(0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), GL_BGRA,
                     GL_UNSIGNED_BYTE, argb.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    else
    {
        // Other textures read level 0 directly, in the row order they were uploaded with.
        glActiveTexture(gl::kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, mId);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    }
    return glGetError() == GL_NO_ERROR ? VN_OK : VN_FAIL;
}
} // namespace render
