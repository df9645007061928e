#pragma once
// SharedPtr<T>: the engine's counted shared handle (resources, fonts, draw delegates, layer hooks).
// Every handle to one object points to the same count block. The last handle to go away calls the
// object's Release() (resources hand themselves back to the resource manager, which unloads and deletes
// them); objects without a Release() are deleted.

#include <cstdint>
#include <type_traits>
#include <utility>

// The use count shared by the handles of one object.
struct SharedCount
{
    int32_t uses = 0;
    // True for a block the handles made themselves (SharedPtr::Adopt): the last handle frees it.
    // A resource's block belongs to the resource manager, which frees it with the resource.
    bool ownedByHandles = false;
};

template <class T> class SharedPtr
{
public:
    SharedPtr() = default;
    SharedPtr(std::nullptr_t) {}
    // Shares an object whose count block is kept by its registry (the resource manager); adds one use.
    SharedPtr(T* object, SharedCount* count) : mObject(object), mCount(object ? count : nullptr)
    {
        if (mCount)
            ++mCount->uses;
    }
    // Starts counting a new object that nobody else counts; null gives an empty handle.
    static SharedPtr Adopt(T* object)
    {
        if (!object)
            return SharedPtr();
        return SharedPtr(object, new SharedCount{0, true});
    }

    SharedPtr(const SharedPtr& other) : SharedPtr(other.mObject, other.mCount) {}
    SharedPtr(SharedPtr&& other) noexcept
        : mObject(std::exchange(other.mObject, nullptr)), mCount(std::exchange(other.mCount, nullptr))
    {
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> SharedPtr(const SharedPtr<U>& other)
        : SharedPtr(other.mObject, other.mCount)
    {
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> SharedPtr(SharedPtr<U>&& other)
    noexcept : mObject(std::exchange(other.mObject, nullptr)), mCount(std::exchange(other.mCount, nullptr)) {}
    SharedPtr& operator=(SharedPtr other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~SharedPtr() { Reset(); }

    // Gives up this handle's use; the last use releases the object.
    void Reset()
    {
        // With an incomplete T the Release() test below would quietly pick `delete`.
        static_assert(sizeof(T) > 0, "SharedPtr<T> is released where T is incomplete");
        T* object = std::exchange(mObject, nullptr);
        SharedCount* count = std::exchange(mCount, nullptr);
        if (!count || --count->uses > 0)
            return;
        if (count->ownedByHandles)
            delete count;
        if constexpr (requires { object->Release(); })
            object->Release(); // a failure here has no one to report to; the object stays registered
        else
            delete object;
    }

    void Swap(SharedPtr& other) noexcept
    {
        std::swap(mObject, other.mObject);
        std::swap(mCount, other.mCount);
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    bool IsEmpty() const { return mObject == nullptr; }
    // Uses of the object by all its handles (0 for an empty handle).
    int32_t UseCount() const { return mCount ? mCount->uses : 0; }

    template <class U> bool operator==(const SharedPtr<U>& other) const { return mObject == other.Get(); }
    bool operator==(std::nullptr_t) const { return mObject == nullptr; }

private:
    template <class U> friend class SharedPtr;

    T* mObject = nullptr;
    SharedCount* mCount = nullptr;
};
