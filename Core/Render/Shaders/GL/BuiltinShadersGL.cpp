// The built-in GLSL programs. Positions are row vectors times Proj on the engine side; the matrix
// is sent untransposed, so GLSL sees its transpose and multiplies from the left.
#include "Core/Render/Shaders/GL/ShaderImplGL.h"

namespace render
{
const char* const kVertexShaderGeomText = R"(#version 330 core
// gVertexShaderGeomText: untextured geometry, vertex colour only
uniform mat4 Proj;
uniform float uYFlip;
in vec3 aPos;
in vec4 aDiffuse;
out vec4 vColour;
void main()
{
    gl_Position = Proj * vec4(aPos, 1.0);
    gl_Position.y *= uYFlip;
    vColour = aDiffuse;
}
)";

const char* const kPixelShaderGeomText = R"(#version 330 core
// gPixelShaderGeomText
in vec4 vColour;
out vec4 fragColour;
void main()
{
    fragColour = vColour;
}
)";

const char* const kVertexShaderTexturedMultText = R"(#version 330 core
// gVertexShaderTexturedMultText: texture times vertex colour
uniform mat4 Proj;
uniform float uYFlip;
in vec4 aPos;
in vec4 aDiffuse;
in vec2 aTexCoord;
out vec4 vColour;
out vec2 vTexCoord;
void main()
{
    gl_Position = Proj * aPos;
    gl_Position.y *= uYFlip;
    vColour = aDiffuse;
    vTexCoord = aTexCoord;
}
)";

const char* const kPixelShaderTexturedMultText = R"(#version 330 core
// gPixelShaderTexturedMultText
uniform sampler2D TextureSampler;
in vec4 vColour;
in vec2 vTexCoord;
out vec4 fragColour;
void main()
{
    fragColour = vColour * texture(TextureSampler, vTexCoord);
}
)";

// The texture alone, for quads whose colour is opaque white. It runs after the texture-times-colour
// vertex program, whose colour it leaves unread.
const char* const kPixelShaderTexturedPlainText = R"(#version 330 core
// gPixelShaderTexturedPlainText
uniform sampler2D TextureSampler;
in vec2 vTexCoord;
out vec4 fragColour;
void main()
{
    fragColour = texture(TextureSampler, vTexCoord);
}
)";

const char* const kVertexShaderTexturedTintText = R"(#version 330 core
// gVertexShaderTexturedTintText: texture moved toward the vertex colour by the tint weights
uniform mat4 Proj;
uniform float uYFlip;
in vec4 aPos;
in vec4 aDiffuse;
in vec4 aSpecular;
in vec2 aTexCoord;
out vec4 vColour;
out vec2 vTexCoord;
out vec2 vWeights;
void main()
{
    gl_Position = Proj * aPos;
    gl_Position.y *= uYFlip;
    vColour = aDiffuse;
    vTexCoord = aTexCoord;
    vWeights = vec2(aSpecular.g, aSpecular.b); // x: toward the vertex colour, y: the texture's share
}
)";

const char* const kPixelShaderTexturedTintText = R"(#version 330 core
// gPixelShaderTexturedTintText
uniform sampler2D TextureSampler;
in vec4 vColour;
in vec2 vTexCoord;
in vec2 vWeights;
out vec4 fragColour;
void main()
{
    vec4 t = texture(TextureSampler, vTexCoord);
    fragColour = vec4(t.rgb * vWeights.y + vColour.rgb * vWeights.x, t.a * vColour.a);
}
)";
} // namespace render
