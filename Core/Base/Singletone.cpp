/*
 * Keeps every live singleton in one registry and deletes them in an order derived from each
 * singleton's declared dependencies plus explicit (first, second) pairs. Constructors append to
 * the list, and destructors remove themselves and any pairs that name them. DestroyAll repeats an
 * ordering pass until nothing moves, then deletes from the front. The registry is a function-local
 * static, so its destructor runs DestroyAll during static teardown.
 */
#include "Core/Base/Singletone.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace base
{
namespace
{
struct Registry
{
    std::vector<SingletoneBase*> live;
    std::vector<std::pair<SingletoneBase*, SingletoneBase*>> pairs; // (first, second): first goes first
    bool destroying = false;

    ~Registry() { singletons::DestroyAll(); }
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

std::ptrdiff_t IndexOf(const std::vector<SingletoneBase*>& list, const SingletoneBase* s)
{
    auto it = std::find(list.begin(), list.end(), s);
    return it == list.end() ? -1 : it - list.begin();
}

// One pass of the ordering; true when something moved.
bool OrderPass(Registry& r)
{
    bool changed = false;
    std::vector<SingletoneBase*> deps;
    for (size_t i = 0; i < r.live.size(); ++i)
    {
        deps.clear();
        r.live[i]->GetDependencies(deps);
        bool swapped = false;
        for (SingletoneBase* d : deps)
        {
            std::ptrdiff_t j = IndexOf(r.live, d);
            if (j >= 0 && static_cast<size_t>(j) < i)
            {
                // The dependency moves behind its dependent, and the pass stops so indices found
                // before the swap are not reused; e.g. live [A, B] with B depending on A becomes
                // [B, A].
                std::swap(r.live[i], r.live[static_cast<size_t>(j)]);
                changed = swapped = true;
                break;
            }
        }
        if (swapped)
            break;
    }
    for (auto& [first, second] : r.pairs)
    {
        std::ptrdiff_t a = IndexOf(r.live, first), b = IndexOf(r.live, second);
        // b < a means second sits before first; swapping puts first ahead so it is deleted
        // earlier.
        if (a >= 0 && b >= 0 && b < a)
        {
            std::swap(r.live[static_cast<size_t>(a)], r.live[static_cast<size_t>(b)]);
            changed = true;
        }
    }
    return changed;
}
} // namespace

SingletoneBase::SingletoneBase()
{
    GetRegistry().live.push_back(this);
}

SingletoneBase::~SingletoneBase()
{
    Registry& r = GetRegistry();
    r.live.erase(std::remove(r.live.begin(), r.live.end(), this), r.live.end());
    std::erase_if(r.pairs, [this](const auto& p) { return p.first == this || p.second == this; });
}

void singletons::AddDependency(SingletoneBase* first, SingletoneBase* second)
{
    GetRegistry().pairs.emplace_back(first, second);
}

void singletons::DestroyAll()
{
    Registry& r = GetRegistry();
    // A call made while deletion is under way returns at once instead of reordering the list being
    // emptied.
    if (r.destroying)
        return;
    r.destroying = true;
    // A cycle of dependencies would make the passes swap forever; the bound keeps exit finite.
    const size_t maxPasses = r.live.size() * r.live.size() + r.pairs.size() + 1;
    for (size_t pass = 0; pass < maxPasses && OrderPass(r); ++pass)
    {
    }
    while (!r.live.empty())
    {
        SingletoneBase* front = r.live.front();
        // Unlinked before delete, so the removal in ~SingletoneBase finds nothing left to erase.
        r.live.erase(r.live.begin());
        delete front;
    }
    r.destroying = false;
}

std::vector<SingletoneBase*> singletons::Registered()
{
    return GetRegistry().live;
}
} // namespace base
