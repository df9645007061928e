#include "Core/Resource/ResourceManager.h"

namespace resource
{
// Destroyers run first; clearing mTables afterwards only drops pointers to freed tables.
ResourceManager::~ResourceManager()
{
    for (auto& destroyer : mDestroyers)
        destroyer.reset();
    mDestroyers.clear();
    mTables.clear();
}
} // namespace resource
