#pragma once

#include "Core/Base/Types.h"
#include "Core/Resource/SharedPtr.h"

#include <functional>
#include <map>

namespace resource
{
// One entry of a kind's table. The entry holds no use of its own: the handles hold them all.
template <class T> struct ResourceEntry
{
    T* object = nullptr;
    SharedCount* count = nullptr;
};

// A kind's resources by name. Names compare code unit by code unit: case-sensitive, not normalised.
template <class T> using ResourceTable = std::map<WString, ResourceEntry<T>, std::less<>>;
} // namespace resource
