#include "TDArtLoader.h"

#include "SheetRecord.h"
#include "TDResources.h"

TDLevelArt TDArtLoader::Load()
{
    TDResources& resources = TDResources::Instance();
    // Before any row asks for its set: a row naming a preloaded group must find it.
    for (const std::string& layout : TDResources::SetLayouts())
        resources.PreloadLayout(layout);
    TDLevelArt art;
    art.spot = resources.LayerRect("td/spots", "spots/s");
    art.waveHint = resources.LayerRect("td/ui", "ui/wave_hint");
    art.gemCounter = resources.LayerRect("td/ui", "text/crystals");
    art.animations = [](const SheetRecord& record)
    { return TDResources::Instance().GetAnimationSet(record.id, record.psd, record.img); };
    return art;
}
