#pragma once
// widget::DialogEffectsManager: the effect definitions of the "DialogEffects" configuration and which
// dialog uses which. Kinds of definition are registered by name ("Anim" at construction).

#include "Core/Base/Singletone.h"
#include "Core/Widget/DialogEffectsData.h"
#include "Core/Widget/DialogEffectsDataCreatorBase.h"

#include <map>
#include <memory>
#include <string>

namespace render
{
class Render;
}

namespace widget
{
class DialogEffectsManager : public base::Singletone<DialogEffectsManager>
{
public:
    DialogEffectsManager();
    ~DialogEffectsManager() override;

    void RegisterKind(const std::string& kind, std::unique_ptr<DialogEffectsDataCreatorBase> creator);
    // Reads "Data" (definitions) and "Dialogs" (assignments); stops at the first faulty element with
    // failure 1, keeping what was read before it.
    VNResultEnum LoadConfig(const tinyxml2::XMLElement& element);
    // The dialog's effect, or null (and success) when the dialog has none.
    VNResultEnum CreateEffects(Dialog* dialog, DialogEffects*& out);

    // The renderer animation data get before loading (mesh library textures).
    void SetRender(render::Render* render) { mRender = render; }
    render::Render* GetRender() const { return mRender; }
    const DialogEffectsData* FindDefinition(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<DialogEffectsDataCreatorBase>> mKinds;
    std::map<std::string, std::unique_ptr<DialogEffectsData>> mDefinitions;
    std::map<std::string, std::string> mDialogs;
    render::Render* mRender = nullptr;
};
} // namespace widget
