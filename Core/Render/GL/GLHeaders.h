#pragma once
// OpenGL 3.3 core entry points come straight from the system's libGL (libglvnd exports them all),
// so no loader is needed. A context must be current on the calling thread.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

namespace render::gl
{
// Attribute slots shared by every program (bound by name before linking).
enum AttributeSlot : GLuint
{
    ATTR_POSITION = 0,
    ATTR_DIFFUSE = 1,
    ATTR_SPECULAR = 2,
    ATTR_TEXCOORD = 3,
    ATTR_COUNT = 4,
};

// Texture unit that uploads use, so that creating a texture never disturbs the binding a recorded
// frame relies on (unit 0, set through the sampler variable).
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 7;
} // namespace render::gl
