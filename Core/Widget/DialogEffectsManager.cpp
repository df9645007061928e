/*
 * Keeps, by name, the factories for each definition kind, the loaded effect definitions and the
 * dialog-to-definition assignments. LoadConfig fills the last two from XML using the kinds, and
 * CreateEffects joins a dialog's name to its definition to make a running effect.
 */
#include "Core/Widget/DialogEffectsManager.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffectsData.h"
#include "Core/Widget/DialogEffectsDataCreator.h"

#include <tinyxml2.h>

namespace widget
{
DialogEffectsManager::DialogEffectsManager()
{
    RegisterKind("Anim", std::make_unique<DialogEffectsDataCreator<DialogAnimEffectsData>>());
}

DialogEffectsManager::~DialogEffectsManager() = default;

void DialogEffectsManager::RegisterKind(const std::string& kind,
                                        std::unique_ptr<DialogEffectsDataCreatorBase> creator)
{
    // Registering a kind name again replaces its creator.
    mKinds[kind] = std::move(creator);
}

const DialogEffectsData* DialogEffectsManager::FindDefinition(const std::string& name) const
{
    auto it = mDefinitions.find(name);
    return it == mDefinitions.end() ? nullptr : it->second.get();
}

VNResultEnum DialogEffectsManager::LoadConfig(const tinyxml2::XMLElement& element)
{
    if (const tinyxml2::XMLElement* data = element.FirstChildElement("Data"))
    {
        for (const tinyxml2::XMLElement* e = data->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            const char* name = e->Attribute("name");
            if (!name)
            {
                VN_LOG(u"DialogEffects: a '%s' definition has no name\n", base::FromUtf8(e->Name()));
                return VN_FAIL;
            }
            auto kind = mKinds.find(e->Name());
            // Names must also be unique across calls, since definitions persist between LoadConfig
            // calls.
            if (kind == mKinds.end() || mDefinitions.count(name))
            {
                VN_LOG(u"DialogEffects: definition '%s' has an unknown kind or a name already used\n",
                       base::FromUtf8(name));
                return VN_FAIL;
            }
            std::unique_ptr<DialogEffectsData> definition = kind->second->CreateData();
            // A definition that fails to load is dropped and ends the whole read.
            if (VNResultEnum r = definition->Load(*e); r != VN_OK)
                return r;
            mDefinitions[name] = std::move(definition);
        }
    }
    if (const tinyxml2::XMLElement* dialogs = element.FirstChildElement("Dialogs"))
    {
        for (const tinyxml2::XMLElement* e = dialogs->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            // Here the element name is the dialog name and "effects" names a definition, which is
            // not checked until CreateEffects, so definitions from later calls also count.
            const char* effects = e->Attribute("effects");
            if (!effects || mDialogs.count(e->Name()))
            {
                VN_LOG(u"DialogEffects: dialog '%s' has no \"effects\" or is listed twice\n",
                       base::FromUtf8(e->Name()));
                return VN_FAIL;
            }
            mDialogs[e->Name()] = effects;
        }
    }
    return VN_OK;
}

VNResultEnum DialogEffectsManager::CreateEffects(Dialog* dialog, DialogEffects*& out)
{
    out = nullptr;
    if (!dialog)
        return VN_FAIL;
    auto it = mDialogs.find(dialog->GetName());
    // A dialog not listed has no effect: success with out null.
    if (it == mDialogs.end())
        return VN_OK;
    auto def = mDefinitions.find(it->second);
    if (def == mDefinitions.end())
    {
        VN_LOG(u"DialogEffects: dialog '%s' uses the undefined effect '%s'\n", base::FromUtf8(it->first),
               base::FromUtf8(it->second));
        return VN_FAIL;
    }
    return def->second->CreateEffects(dialog, out);
}
} // namespace widget
