#pragma once
// base::Delegate2: an owned callback of two arguments (layer input handlers, custom layer drawing).
// Two delegates are equal when they call the same method on the same target, which lets a listener
// be found and removed again with a freshly made delegate.

#include "Core/Base/Types.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace base
{
// A member function identified without knowing its class: its type and its bytes. Member pointers
// of different classes cannot be compared directly; equal type and bytes mean the same member.
struct DelegateMethod
{
    const std::type_info* type = nullptr; // null for a plain function
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class M> static DelegateMethod Of(M method)
    {
        static_assert(sizeof(M) <= sizeof(bytes), "member function pointer larger than expected");
        DelegateMethod m;
        m.type = &typeid(M);
        std::memcpy(m.bytes.data(), &method, sizeof(M));
        return m;
    }
    bool operator==(const DelegateMethod& other) const
    {
        if (type == nullptr || other.type == nullptr)
            return type == other.type;
        return *type == *other.type && bytes == other.bytes;
    }
};

template <class A1, class A2, class R = VNResultEnum> class Delegate2
{
public:
    // The object called, or the function itself for a plain function.
    virtual std::uintptr_t GetTarget() const = 0;
    // The member function, or an empty method for a plain function.
    virtual DelegateMethod GetMethod() const = 0;
    virtual ~Delegate2() = default;
    virtual R Invoke(A1 a1, A2 a2) = 0;

    bool operator==(const Delegate2& other) const
    {
        return GetTarget() == other.GetTarget() && GetMethod() == other.GetMethod();
    }
};
} // namespace base
