#pragma once
// What a tutorial hint names, on the level screen: the things its completing event asks the player
// to act on (the glowing stone, the wave marker, a lying gem, a spell button, ...). They glow while
// the hint is up, and the hint's board keeps clear of them.

#include "Core/Base/Types.h"
#include "TDMarkerLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace render
{
class Graphics;
} // namespace render

class HUD;
class TDGameSessionImages;
class TDLevelView;
class TDMap;

namespace tdguide
{
// The screen boxes of what the event `complete` waits for the player to act on; empty for events
// that name nothing on the level screen. `allowedSpot` is the one stone that answers, if any.
std::vector<TDBox> Targets(const std::string& complete, const TDMap& map, const TDLevelView& view, HUD& hud,
                           std::optional<int> allowedSpot);
// A glow around each box, pulsing with `time` (seconds).
VNResultEnum DrawGlows(render::Graphics& graphics, TDGameSessionImages& images,
                       const std::vector<TDBox>& boxes, float time);
} // namespace tdguide
