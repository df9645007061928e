/*
 * Checks the two-argument delegates. MemberDelegate2 binds an object and a member function,
 * StaticDelegate2 binds a free function, and both are used through the Delegate2 base. Invoke
 * returns whatever VNResultEnum the target returns, and == is true only for the same kind, target
 * and function.
 */
#include "Core/Base/MemberDelegate2.h"
#include "Core/Base/StaticDelegate2.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using base::Delegate2;
using base::MemberDelegate2;
using base::StaticDelegate2;

struct Counter
{
    int total = 0;
    VNResultEnum Add(int a, int b)
    {
        total += a + b;
        return VN_OK;
    }
    VNResultEnum Fail(int, int) { return VN_BAD_NUMBER; }
};

// The member sits in the second base, so calling it needs the object pointer adjusted.
struct Padding
{
    virtual ~Padding() = default;
    int pad[4] = {};
};
// Because Padding has a vtable and data, the Counter base sits at a nonzero offset inside
// Listener.
struct Listener : Padding, Counter
{
};

using CounterDelegate = MemberDelegate2<Counter, int, int>;
using IntDelegate = Delegate2<int, int>;

VNResultEnum Twice(int a, int b)
{
    return a == 2 * b ? VN_OK : VN_FAIL;
}
VNResultEnum Other(int, int)
{
    return VN_OK;
}

TEST(Delegate2, InvokeCallsTheBoundTarget)
{
    Counter c;
    std::unique_ptr<Delegate2<int, int>> m =
        std::make_unique<MemberDelegate2<Counter, int, int>>(&c, &Counter::Add);
    EXPECT_EQ(m->Invoke(2, 3), VN_OK);
    EXPECT_EQ(c.total, 5);
    EXPECT_EQ(CounterDelegate(&c, &Counter::Fail).Invoke(0, 0), VN_BAD_NUMBER);

    Listener l;
    // Passing &l converts Listener* to Counter*, which shifts the pointer. A total of 8 shows that
    // Add ran on the Counter part of the object.
    MemberDelegate2<Counter, int, int> adjusted(&l, &Counter::Add);
    adjusted.Invoke(4, 4);
    EXPECT_EQ(l.total, 8);

    std::unique_ptr<Delegate2<int, int>> s = std::make_unique<StaticDelegate2<int, int>>(&Twice);
    EXPECT_EQ(s->Invoke(4, 2), VN_OK);
    EXPECT_EQ(s->Invoke(4, 3), VN_FAIL);
}

TEST(Delegate2, EqualWhenSameTargetAndMethod)
{
    Counter a, b;
    using M = MemberDelegate2<Counter, int, int>;
    using S = StaticDelegate2<int, int>;
    EXPECT_TRUE(M(&a, &Counter::Add) == M(&a, &Counter::Add));
    EXPECT_FALSE(M(&a, &Counter::Add) == M(&b, &Counter::Add));
    EXPECT_FALSE(M(&a, &Counter::Add) == M(&a, &Counter::Fail));
    EXPECT_TRUE(S(&Twice) == S(&Twice));
    EXPECT_FALSE(S(&Twice) == S(&Other));
    // Delegates of different kinds are never equal, even when compared through the shared base.
    EXPECT_FALSE(static_cast<const IntDelegate&>(S(&Twice)) ==
                 static_cast<const IntDelegate&>(M(&a, &Counter::Add)));
}
} // namespace
