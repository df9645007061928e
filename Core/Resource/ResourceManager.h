#pragma once
// resource::ResourceManager: the process-wide registry of named resources, one table per kind.
// GetResource<T>(name) returns a handle to the one T of that name, creating it (unloaded) on the first
// request; when the last handle goes, the resource is unloaded, deleted and forgotten. Kinds may live
// in any library: everything here is a template instantiated where the kind is used.

#include "Core/Base/Singletone.h"
#include "Core/Resource/MapDestroyer.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourceTable.h"
#include "Core/Resource/SharedPtr.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace resource
{
class ResourceManager : public base::Singletone<ResourceManager>
{
public:
    // Frees the tables in the order their kinds were first used. Resources still held by handles
    // are neither unloaded nor deleted.
    ~ResourceManager() override;

    // The shared T named `name`; empty only when a new T's Init fails.
    template <class T> SharedPtr<T> GetResource(WStringView name)
    {
        ResourceTable<T>& table = GetTable<T>();
        if (auto it = table.find(name); it != table.end())
            return SharedPtr<T>(it->second.object, it->second.count);

        T* object = new T();
        static_cast<Resource*>(object)->mName = WString(name);
        if (object->Init() != VN_OK)
        {
            delete object;
            return SharedPtr<T>();
        }
        ResourceEntry<T>& entry = table[WString(name)];
        entry.object = object;
        entry.count = new SharedCount();
        return SharedPtr<T>(entry.object, entry.count);
    }

    // Called from T's Release: unloads the object if loaded, then deletes it and its count and forgets
    // it. A failing UnLoad returns its code and keeps the object and its entry. Unknown objects: success.
    template <class T> VNResultEnum ReleaseResource(T* object)
    {
        if (!object)
            return VN_OK;
        ResourceTable<T>& table = GetTable<T>();
        auto it = table.find(object->GetName());
        if (it == table.end() || it->second.object != object)
            return VN_OK;
        if (object->IsLoaded())
        {
            VNResultEnum result = object->UnLoad();
            if (result != VN_OK)
                return result;
        }
        SharedCount* count = it->second.count;
        // Erase first: deleting the object may release other resources of the same kind.
        table.erase(it);
        delete object;
        delete count;
        return VN_OK;
    }

    // Whether a T named `name` is in the table (diagnostics and tests).
    template <class T> bool Contains(WStringView name) const
    {
        auto found = mTables.find(std::type_index(typeid(T)));
        if (found == mTables.end())
            return false;
        const auto* table = static_cast<const ResourceTable<T>*>(found->second);
        return table->find(name) != table->end();
    }

    // Number of kinds that have a table.
    size_t GetKindCount() const { return mDestroyers.size(); }

private:
    template <class T> ResourceTable<T>& GetTable()
    {
        void*& slot = mTables[std::type_index(typeid(T))];
        if (!slot)
        {
            auto* table = new ResourceTable<T>();
            mDestroyers.push_back(std::make_unique<MapDestroyer<T>>(table));
            slot = table;
        }
        return *static_cast<ResourceTable<T>*>(slot);
    }

    std::vector<std::unique_ptr<Destroyer>> mDestroyers; // in order of registration
    std::unordered_map<std::type_index, void*> mTables;  // each owned by its destroyer
};
} // namespace resource
