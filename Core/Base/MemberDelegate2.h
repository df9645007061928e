#pragma once
// base::MemberDelegate2: calls a member function of T on one object. The object must outlive the delegate.

#include "Core/Base/Delegate2.h"

namespace base
{
template <class T, class A1, class A2, class R = VNResultEnum>
class MemberDelegate2 : public Delegate2<A1, A2, R>
{
public:
    using Method = R (T::*)(A1, A2);

    MemberDelegate2(T* object, Method method) : mObject(object), mMethod(method) {}

    std::uintptr_t GetTarget() const override { return reinterpret_cast<std::uintptr_t>(mObject); }
    DelegateMethod GetMethod() const override { return DelegateMethod::Of(mMethod); }
    // The pointer-to-member call applies whatever adjustment the object pointer needs for the member's class.
    R Invoke(A1 a1, A2 a2) override { return (mObject->*mMethod)(a1, a2); }

private:
    T* mObject;
    Method mMethod;
};
} // namespace base
