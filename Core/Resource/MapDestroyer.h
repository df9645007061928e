#pragma once

#include "Core/Resource/Destroyer.h"
#include "Core/Resource/ResourceTable.h"

namespace resource
{
// Owns kind T's table and frees it (its nodes and the table itself) with the manager. The resources
// the entries point to are left alone: any still held by handles outlive the table.
template <class T> class MapDestroyer : public Destroyer
{
public:
    explicit MapDestroyer(ResourceTable<T>* table) : mTable(table) {}
    ~MapDestroyer() override { delete mTable; }

private:
    ResourceTable<T>* mTable;
};
} // namespace resource
