/*
 * Carries shader variable values from recording to playback. Setting a variable marks both the
 * variable and its program as changed. WriteChangedVariables records a count byte and then, for
 * each changed variable, its index byte and its value pointer. ApplyVariables reads these back in
 * the same order and passes each value to the device object. Variables come from the backend's
 * factories and are owned by the program, which stays registered with the renderer for its
 * lifetime.
 */
#include "Core/Render/Shaders/ShaderImpl.h"

#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Render.h"

namespace render
{
// Also setting the program's flag lets VariablesChanged report a change without scanning the
// variables.
void ShaderVariable::MarkChanged()
{
    mChanged = true;
    mShader.SetVariablesChanged();
}

template <class T, int N> bool ShaderScalarPointer<T, N>::Write(CommandBuffer& stream)
{
    // Write and Apply must stay symmetric, each handling exactly one pointer; otherwise the next
    // index byte is misread during playback.
    return stream.WritePointer(mValue);
}

template <class T, int N> VNResultEnum ShaderScalarPointer<T, N>::Apply(CommandBuffer& stream)
{
    const T* value = nullptr;
    if (!stream.ReadPointer(value))
        return VN_FAIL;
    // The pointer is read before this check, so the stream stays in step even when nothing is set.
    if (!mImpl || !value)
        return VN_OK; // a variable the program lacks, or one never set, sets nothing
    return mImpl->SetMatrix(value);
}

template <int N> bool ShaderTextureVariable<N>::Write(CommandBuffer& stream)
{
    return stream.WritePointer(mValue);
}

template <int N> VNResultEnum ShaderTextureVariable<N>::Apply(CommandBuffer& stream)
{
    Texture* value = nullptr;
    if (!stream.ReadPointer(value))
        return VN_FAIL;
    if (!mImpl)
        return VN_OK;
    return mImpl->SetTexture(value);
}

// Explicit instantiations, since these member templates are defined only in this file.
template class ShaderScalarPointer<math::Matrix4, 1>;
template class ShaderTextureVariable<1>;

ShaderImpl::ShaderImpl(Render& render) : mRender(render)
{
    mRender.RegisterShader(this);
}

ShaderImpl::~ShaderImpl()
{
    mRender.UnregisterShader(this);
}

ShaderMatrixVariable* ShaderImpl::AddMatrixVariable(const std::string& name, int32_t stage)
{
    // Indices travel as one byte, so at most 255 variables, numbered 0 to 254, are allowed.
    if (mVariables.size() >= 255)
        return nullptr;
    auto impl = CreateScalarVariableImpl(name, stage);
    if (!impl)
        return nullptr;
    auto var = std::make_unique<ShaderMatrixVariable>(*this, std::move(impl));
    auto* raw = var.get();
    mVariables.push_back(std::move(var));
    mVariablesChanged = true;
    return raw;
}

ShaderSamplerVariable* ShaderImpl::AddTextureVariable(const std::string& name)
{
    if (mVariables.size() >= 255)
        return nullptr;
    auto impl = CreateTextureVariableImpl(name);
    if (!impl)
        return nullptr;
    auto var = std::make_unique<ShaderSamplerVariable>(*this, std::move(impl));
    auto* raw = var.get();
    mVariables.push_back(std::move(var));
    mVariablesChanged = true;
    return raw;
}

bool ShaderImpl::WriteChangedVariables(CommandBuffer& stream)
{
    // The count fits in a byte because both Add methods cap the list at 255.
    uint8_t count = 0;
    for (auto& v : mVariables)
        if (v->IsChanged())
            ++count;
    if (!stream.WriteU8(count))
        return false;
    // Indices are positions in mVariables, which only grows, so ApplyVariables on the same program
    // finds the same variable at each index.
    for (size_t i = 0; i < mVariables.size(); ++i)
        if (mVariables[i]->IsChanged())
            if (!stream.WriteU8(static_cast<uint8_t>(i)) || !mVariables[i]->Write(stream))
                return false;
    mVariablesChanged = false;
    return true;
}

VNResultEnum ShaderImpl::ApplyVariables(CommandBuffer& stream)
{
    uint8_t count = 0;
    if (!stream.ReadU8(count))
        return VN_FAIL;
    for (uint8_t k = 0; k < count; ++k)
    {
        uint8_t index = 0;
        // An index past the list fails playback instead of reading out of range.
        if (!stream.ReadU8(index) || index >= mVariables.size())
            return VN_FAIL;
        if (VNResultEnum r = mVariables[index]->Apply(stream); r != VN_OK)
            return r;
    }
    return VN_OK;
}

void ShaderImpl::MarkAllChanged()
{
    // Each variable's MarkChanged also sets the program flag; it is set again here so an empty
    // list is still marked.
    for (auto& v : mVariables)
        v->MarkChanged();
    mVariablesChanged = true;
}
} // namespace render
