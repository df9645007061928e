#pragma once
// Device program pairs (vertex + pixel) and the variables through which values reach them.
// Changed variables travel through the command stream: a variable writes its value when the
// frame is recorded and applies it to the device when the frame is played back.

#include "Core/Base/Matrix4.h"
#include "Core/Base/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Render;
class Texture;
class CommandBuffer;
class ShaderImpl;

// Device side of a uniform value.
class ShaderScalarVariableImpl
{
public:
    virtual ~ShaderScalarVariableImpl() = default;
    virtual VNResultEnum SetMatrix(const math::Matrix4* m) = 0;
    virtual VNResultEnum SetVector4(float x, float y, float z, float w) = 0;
    VNResultEnum SetVector3(float x, float y, float z) { return SetVector4(x, y, z, 1); }
    VNResultEnum SetVector2(float x, float y) { return SetVector4(x, y, 0, 1); }
    virtual VNResultEnum SetFloat(float v) = 0;
};

// Device side of a sampler.
class ShaderTextureVariableImpl
{
public:
    virtual ~ShaderTextureVariableImpl() = default;
    virtual VNResultEnum SetTexture(Texture* texture) = 0;
};

class ShaderVariable
{
public:
    explicit ShaderVariable(ShaderImpl& shader) : mShader(shader) {}
    virtual ~ShaderVariable() = default;
    // Writes the value into the stream while recording.
    virtual bool Write(CommandBuffer& stream) = 0;
    // Reads the value back during playback and sets it on the device.
    virtual VNResultEnum Apply(CommandBuffer& stream) = 0;

    bool IsChanged() const { return mChanged; }
    void MarkChanged();

protected:
    ShaderImpl& mShader;
    bool mChanged = true;
};

// A value kept by address: the pointee must stay alive and unchanged until the frame is played back.
template <class T, int N> class ShaderScalarPointer : public ShaderVariable
{
public:
    ShaderScalarPointer(ShaderImpl& shader, std::unique_ptr<ShaderScalarVariableImpl> impl)
        : ShaderVariable(shader), mImpl(std::move(impl))
    {
    }
    // Marks the variable changed only when the address differs.
    void Set(const T* value)
    {
        if (value == mValue)
            return;
        mValue = value;
        MarkChanged();
    }
    const T* Get() const { return mValue; }
    bool Write(CommandBuffer& stream) override;
    VNResultEnum Apply(CommandBuffer& stream) override;

private:
    std::unique_ptr<ShaderScalarVariableImpl> mImpl;
    const T* mValue = nullptr;
};

template <int N> class ShaderTextureVariable : public ShaderVariable
{
public:
    ShaderTextureVariable(ShaderImpl& shader, std::unique_ptr<ShaderTextureVariableImpl> impl)
        : ShaderVariable(shader), mImpl(std::move(impl))
    {
    }
    void Set(Texture* texture)
    {
        if (texture == mValue)
            return;
        mValue = texture;
        MarkChanged();
    }
    Texture* Get() const { return mValue; }
    bool Write(CommandBuffer& stream) override;
    VNResultEnum Apply(CommandBuffer& stream) override;

private:
    std::unique_ptr<ShaderTextureVariableImpl> mImpl;
    Texture* mValue = nullptr;
};

using ShaderMatrixVariable = ShaderScalarPointer<math::Matrix4, 1>;
using ShaderSamplerVariable = ShaderTextureVariable<1>;

// A compiled program pair. Registers with the renderer so device events reach it.
class ShaderImpl : base::NoCopy
{
public:
    explicit ShaderImpl(Render& render);
    virtual ~ShaderImpl();

    virtual void OnResetDevice() { MarkAllChanged(); }
    virtual void OnLostDevice() {}
    virtual void OnBind() {}
    // Another program may overwrite what this one had set, so everything is sent again next time.
    virtual void OnUnbind() { MarkAllChanged(); }
    // stage 0: a constant of the vertex program, 1: of the pixel program. Null when unknown.
    virtual std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name,
                                                                               int32_t stage) = 0;
    virtual std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) = 0;

    // Creates and owns a variable; null when the program lacks it or already has 255 variables.
    ShaderMatrixVariable* AddMatrixVariable(const std::string& name, int32_t stage);
    ShaderSamplerVariable* AddTextureVariable(const std::string& name);

    // Command 7's payload after the program address: count, then (index, value) per changed variable.
    bool WriteChangedVariables(CommandBuffer& stream);
    VNResultEnum ApplyVariables(CommandBuffer& stream);

    bool VariablesChanged() const { return mVariablesChanged; }
    void SetVariablesChanged() { mVariablesChanged = true; }
    size_t VariableCount() const { return mVariables.size(); }
    Render& GetRender() const { return mRender; }
    // Everything is sent again with the next draw (device state lost or unknown).
    void MarkAllChanged();

protected:
    Render& mRender;
    std::vector<std::unique_ptr<ShaderVariable>> mVariables;
    bool mVariablesChanged = true;
};
} // namespace render
