#include "Core/App/Application.h"

#include "Core/Resource/ResourceManager.h"

namespace app
{
Application::Application()
{
    // Resources held by the application's objects must go before the manager that owns their tables.
    base::singletons::AddDependency(this, &resource::ResourceManager::Instance());
}
} // namespace app
