#pragma once
// A pointer from one object on the field to another that passes on the holder's constness: through
// a const tower its target is a const unit, so a read-only look at the session hands out nothing
// writable along the links between its objects.

#include <experimental/propagate_const>
#include <memory>

template <typename T> using TDPtr = std::experimental::propagate_const<T*>;

// An owned object held the same way: a const owner's parts are const.
template <typename T> using TDOwned = std::experimental::propagate_const<std::unique_ptr<T>>;
