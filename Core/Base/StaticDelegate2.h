/*
 * Wraps a plain function pointer as a Delegate2: Invoke forwards both arguments and the result,
 * GetTarget reports the function's address, and GetMethod reports an empty method since there is
 * no object.
 */
#pragma once
// base::StaticDelegate2: calls a plain function.

#include "Core/Base/Delegate2.h"

namespace base
{
template <class A1, class A2, class R = VNResultEnum> class StaticDelegate2 : public Delegate2<A1, A2, R>
{
public:
    using Function = R (*)(A1, A2);

    explicit StaticDelegate2(Function function) : mFunction(function) {}

    std::uintptr_t GetTarget() const override { return reinterpret_cast<std::uintptr_t>(mFunction); }
    DelegateMethod GetMethod() const override { return {}; }
    R Invoke(A1 a1, A2 a2) override { return mFunction(a1, a2); }

private:
    Function mFunction;
};
} // namespace base
