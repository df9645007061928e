#pragma once
// Draw parameters: a draw operation of Graphics returns one of these; the draw happens when the
// last object of a conversion chain is destroyed, at the end of the statement that made it:
//     graphics.DrawImage(image).Align(2, 2).Translate(10, 20);   // draws once, centred, shifted
// A payload is any type with `VNResultEnum Execute(DrawParam&)`; it calls TransformVertices on the
// vertices it generates, so the parameter's own transform applies to them.

#include "Core/Base/Transform2D.h"
#include "Core/Base/Types.h"
#include "Core/Render/VertexFormat.h"

#include <cstring>
#include <utility>

namespace render
{
class DrawParam
{
public:
    DrawParam() = default;
    DrawParam(const DrawParam&) = delete;
    DrawParam& operator=(const DrawParam&) = delete;
    virtual ~DrawParam() = default;

    // Applies this parameter's own transform to generated vertices (x, y of their position).
    virtual void TransformVertices(void* vertices, const VertexFormat& format, uint32_t count) const {}

    // The result of the executed draw (VN_OK until then).
    VNResultEnum Result() const { return mResult; }

protected:
    bool mPending = false;
    VNResultEnum mResult = VN_OK;
};

template <class Payload> class DrawTranslate2DParam;
template <class Payload> class DrawTransform2DParam;

// Shared part: holds the payload and executes it once, from the destructor of the last object.
template <class Payload> class DrawParamInterface : public DrawParam
{
public:
    explicit DrawParamInterface(Payload payload) : mPayload(std::move(payload)) { mPending = true; }
    DrawParamInterface(DrawParamInterface&& other) noexcept : mPayload(std::move(other.mPayload))
    {
        mPending = std::exchange(other.mPending, false);
    }
    ~DrawParamInterface() override { Execute(); }

    // Draws now instead of at the end of the statement; returns the draw's result.
    VNResultEnum Execute()
    {
        if (mPending)
        {
            mPending = false;
            mResult = mPayload.Execute(*this);
        }
        return mResult;
    }

    Payload* operator->() { return &mPayload; }
    Payload& Get() { return mPayload; }

protected:
    // Hands the payload on to a new parameter object; this one then draws nothing.
    Payload Take()
    {
        mPending = false;
        return std::move(mPayload);
    }

    Payload mPayload;
};

template <class Payload> class DrawUntransformedParam : public DrawParamInterface<Payload>
{
public:
    using DrawParamInterface<Payload>::DrawParamInterface;
    DrawUntransformedParam(DrawUntransformedParam&&) noexcept = default;
    ~DrawUntransformedParam() override { this->Execute(); }

    DrawTranslate2DParam<Payload> Translate(float dx, float dy);
    DrawTransform2DParam<Payload> Scale(float s);
    DrawTransform2DParam<Payload> Scale(float sx, float sy);
    DrawTransform2DParam<Payload> Transform(const math::Transform2D& t);

    // Payload settings that return the parameter, so they chain: DrawImage(i).Align(2, 2).Translate(...).
    template <class F> DrawUntransformedParam& With(F&& f)
    {
        f(this->mPayload);
        return *this;
    }
    DrawUntransformedParam& Align(int32_t h, int32_t v)
    {
        this->mPayload.hAlign = h;
        this->mPayload.vAlign = v;
        return *this;
    }
    DrawUntransformedParam& Flip(bool x, bool y)
    {
        this->mPayload.flipX = x;
        this->mPayload.flipY = y;
        return *this;
    }
};

// Adds (dx, dy) to every generated vertex position.
template <class Payload> class DrawTranslate2DParam : public DrawParamInterface<Payload>
{
public:
    DrawTranslate2DParam(Payload payload, float dx, float dy)
        : DrawParamInterface<Payload>(std::move(payload)), mDx(dx), mDy(dy)
    {
    }
    DrawTranslate2DParam(DrawTranslate2DParam&&) noexcept = default;
    ~DrawTranslate2DParam() override { this->Execute(); }

    void TransformVertices(void* vertices, const VertexFormat& format, uint32_t count) const override
    {
        auto* bytes = static_cast<uint8_t*>(vertices) + format.position.offset;
        for (uint32_t i = 0; i < count; ++i, bytes += format.stride)
        {
            float p[2];
            std::memcpy(p, bytes, sizeof p);
            p[0] += mDx;
            p[1] += mDy;
            std::memcpy(bytes, p, sizeof p);
        }
    }

private:
    float mDx, mDy;
};

template <class Payload> class DrawTransform2DParam : public DrawParamInterface<Payload>
{
public:
    DrawTransform2DParam(Payload payload, const math::Transform2D& t)
        : DrawParamInterface<Payload>(std::move(payload)), mTransform(t)
    {
    }
    DrawTransform2DParam(DrawTransform2DParam&&) noexcept = default;
    ~DrawTransform2DParam() override { this->Execute(); }

    void TransformVertices(void* vertices, const VertexFormat& format, uint32_t count) const override
    {
        mTransform.ApplyToVertices(vertices, format.stride, format.position.offset, count);
    }
    DrawTransform2DParam Translate(float dx, float dy)
    {
        math::Transform2D t = mTransform;
        t.Translate(dx, dy);
        return DrawTransform2DParam(this->Take(), t);
    }
    DrawTransform2DParam Scale(float sx, float sy)
    {
        math::Transform2D t = mTransform;
        t.Scale(sx, sy);
        return DrawTransform2DParam(this->Take(), t);
    }

private:
    math::Transform2D mTransform;
};

template <class Payload>
DrawTranslate2DParam<Payload> DrawUntransformedParam<Payload>::Translate(float dx, float dy)
{
    return DrawTranslate2DParam<Payload>(this->Take(), dx, dy);
}

template <class Payload> DrawTransform2DParam<Payload> DrawUntransformedParam<Payload>::Scale(float s)
{
    return Scale(s, s);
}

template <class Payload>
DrawTransform2DParam<Payload> DrawUntransformedParam<Payload>::Scale(float sx, float sy)
{
    math::Transform2D t;
    t.Scale(sx, sy);
    return DrawTransform2DParam<Payload>(this->Take(), t);
}

template <class Payload>
DrawTransform2DParam<Payload> DrawUntransformedParam<Payload>::Transform(const math::Transform2D& t)
{
    return DrawTransform2DParam<Payload>(this->Take(), t);
}
} // namespace render
