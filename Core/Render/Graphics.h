#pragma once
// The drawing context that layers, widgets and game code draw through. It keeps the drawing
// settings (target, shader, blend mode, colour, tint, font, clip, transform) and turns draw
// operations into recorded renderer calls, through draw parameters (DrawParam.h).

#include "Core/Base/Colour.h"
#include "Core/Base/Transform3D.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/RenderTypes.h"

#include <vector>

namespace render
{
class Render;
class Image;
class Shader;
class ShaderTextured;
class Texture;
class Font;
class Graphics;
class ParticleEmitter;
struct DrawParticlesParam;

struct RectF
{
    float x = 0, y = 0, width = 0, height = 0;
};

// Payload of an image draw.
struct DrawImageParam
{
    Graphics* graphics = nullptr;
    const Image* image = nullptr;
    int32_t hAlign = 0; // 0 left edge at the origin, 1 right edge, 2 centre
    int32_t vAlign = 0; // 0 top edge at the origin, 1 bottom edge, 2 centre
    bool flipX = false; // mirrors the texture, not the position
    bool flipY = false;
    float srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0; // in image pixels

    VNResultEnum Execute(DrawParam& param);
};

// Payload of a caller-supplied geometry draw.
struct DrawCustomParam
{
    Graphics* graphics = nullptr;
    int32_t type = PT_TRIANGLE_LIST;
    const void* vertices = nullptr;
    uint32_t formatIndex = 0;
    uint32_t vertexCount = 0;
    const uint32_t* indices = nullptr; // relative to the first vertex; null for a plain draw
    uint32_t indexCount = 0;
    Shader* shader = nullptr;

    VNResultEnum Execute(DrawParam& param);
};

// Whether a quad (corners in drawing order, positions in pixels less `pixelShift`) puts each texel
// of a `textureWidth` x `textureHeight` texture on exactly one pixel centre: its edges run along
// the axes, one texel per pixel, from whole pixels and whole texels. Sampling the nearest texel
// then gives what filtering gives.
bool IsTexelExactQuad(const SVertex2D* quad, float pixelShift, uint32_t textureWidth, uint32_t textureHeight);

class Graphics : base::NoCopy
{
public:
    // A context over the back buffer.
    explicit Graphics(Render& render);
    // A context over a render-target image; outside the renderer's frame it runs a frame of its own,
    // played back when the context goes away.
    explicit Graphics(Image& target);
    ~Graphics();

    // 1 the multiply shader, 2 the tint shader.
    void SetShaderKind(int32_t kind);
    // A caller's textured shader (kind 0), or back to the multiply shader for null.
    void SetShader(ShaderTextured* shader);
    void SetBlendMode(int32_t mode);
    void SetColour(float r, float g, float b, float a);
    void SetColour(const math::Colour& c) { mColour = c; }
    // How far the tint shader moves the texture colour toward the colour (0..1).
    void SetTint(float amount) { mTint = amount; }
    void SetFont(Font* font) { mFont = font; }
    // The world transform of the layer being drawn (not owned), or null.
    void SetTransform(const math::Transform3D* transform) { mTransform = transform; }
    void SetScissor(bool enabled, int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0);
    // Tests depth only on a target that has a depth buffer: the game's window and screen targets
    // have none, since everything is drawn back to front.
    void SetDepth(bool enabled, bool write);

    int32_t GetShaderKind() const { return mShaderKind; }
    ShaderTextured* GetTexturedShader() const { return mTexturedShader; }
    int32_t GetBlendMode() const { return mState.blendMode; }
    const math::Colour& GetColour() const { return mColour; }
    float GetTint() const { return mTint; }
    Font* GetFont() const { return mFont; }
    const math::Transform3D* GetTransform() const { return mTransform; }
    Render& GetRender() const { return mRender; }
    const RenderState& GetState() const { return mState; }
    // The target image's own projection when drawing into one, else the screen's.
    const math::Matrix4* GetProjection() const;

    VNResultEnum Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil);

    DrawUntransformedParam<DrawImageParam> DrawImage(const Image& image);
    DrawUntransformedParam<DrawImageParam> DrawImage(const Image& image, const RectF& source);
    // Stretches the source rectangle onto the destination rectangle.
    DrawTransform2DParam<DrawImageParam> DrawImage(const Image& image, const RectF& source,
                                                   const RectF& dest);
    DrawUntransformedParam<DrawCustomParam> DrawCustom(int32_t type, const void* vertices,
                                                       uint32_t formatIndex, uint32_t vertexCount,
                                                       Shader* shader);
    DrawUntransformedParam<DrawCustomParam> DrawCustomIndexed(int32_t type, const void* vertices,
                                                              uint32_t formatIndex, const uint32_t* indices,
                                                              uint32_t vertexCount, uint32_t indexCount,
                                                              Shader* shader);
    // The live particles of the emitters (Core/Render/ParticleEmitter.h); `drawn` receives their count.
    DrawUntransformedParam<DrawParticlesParam> DrawParticles(ParticleEmitter& emitter,
                                                             uint32_t* drawn = nullptr);
    DrawUntransformedParam<DrawParticlesParam> DrawParticles(const std::vector<ParticleEmitter*>& emitters,
                                                             uint32_t* drawn = nullptr);
    // Untextured, in the current colour, through the geometry shader; drawn at once.
    VNResultEnum DrawLine(float x1, float y1, float x2, float y2);
    VNResultEnum FillRect(const RectF& rect);

    // Draws quads (4 vertices each: top-left, top-right, bottom-right, bottom-left) with the current
    // textured shader and `texture`, shifted by (offsetX, offsetY) and then transformed by `param`
    // and the context's transform. Text and particle drawing build on this.
    VNResultEnum DrawTexturedQuads(const SVertex2D* quads, uint32_t quadCount, Texture* texture,
                                   const DrawParam* param, float offsetX = 0, float offsetY = 0);

    // The second colour that carries the tint weights: green = tint, blue = 1 - tint.
    static uint32_t TintColour(float tint);

    // Used by the payloads.
    VNResultEnum ExecuteImage(const DrawImageParam& p, const DrawParam& param);
    VNResultEnum ExecuteCustom(const DrawCustomParam& p, const DrawParam& param);

private:
    // Parameter transform, context transform, then the pixel-centre shift.
    void FinishVertices(void* vertices, const VertexFormat& format, uint32_t count,
                        const DrawParam* param) const;
    void UseBuffers(VertexBufferImpl* vertices, IndexBufferImpl* indices, ShaderImpl* shader);
    // Finished quads that the built-in textured shaders draw texel for pixel.
    bool TexelExact(const SVertex2D* quads, uint32_t quadCount, const Texture& texture) const;

    Render& mRender;
    Image* mTarget = nullptr;
    Shader* mGeomShader = nullptr;
    ShaderTextured* mTexturedShader = nullptr;
    RenderState mState;
    bool mStateChanged = true;
    Font* mFont = nullptr;
    int32_t mShaderKind = 1;
    math::Colour mColour;
    float mTint = 0.0f;
    const math::Transform3D* mTransform = nullptr;
    bool mOwnsFrame = false;
};
} // namespace render
