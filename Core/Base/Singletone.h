#pragma once
// Process-wide singletons: created on first use through Instance(), registered in one registry,
// and deleted at exit in dependency order (a singleton goes before everything it depends on).

#include "Core/Base/Types.h"

#include <vector>

namespace base
{
class SingletoneBase : NoCopy
{
public:
    SingletoneBase();
    virtual ~SingletoneBase();
    // The singletons this one uses while it is alive or being deleted; they are deleted after it.
    virtual void GetDependencies(std::vector<SingletoneBase*>& out) const {}
};

namespace singletons
{
// `first` is deleted before `second`.
void AddDependency(SingletoneBase* first, SingletoneBase* second);
// Orders the registry and deletes every live singleton; runs once at process exit.
void DestroyAll();
// The live singletons in registry order (for tests and diagnostics).
std::vector<SingletoneBase*> Registered();
} // namespace singletons

// T may be constructed directly (a derived class standing in for T, as the game does for the
// application) or through Instance(); either way the object is published while it is built.
template <class T> class Singletone : public SingletoneBase
{
public:
    static T& Instance()
    {
        if (!sInstance)
            new T(); // the constructor below publishes the pointer before T's own body runs
        return static_cast<T&>(*sInstance);
    }
    static T* Peek() { return static_cast<T*>(sInstance); }
    // Deletes the instance now; the next Instance() makes a fresh one (tests use this).
    static void Destroy() { delete sInstance; }

protected:
    // Kept as the base pointer: a downcast to T is only valid once T's constructor has run.
    Singletone() { sInstance = this; }
    ~Singletone() override { sInstance = nullptr; }

private:
    static inline Singletone* sInstance = nullptr;
};
} // namespace base
