#pragma once
// Renders the whole sound content: every effect of the catalogue into td/data/sound/, the tag sheet
// td/sounds_sheet.csv and the two music tracks into td/data/music/. Files are only rewritten when
// their bytes change, so an unchanged pipeline leaves time stamps alone.

#include "SoundCatalogue.h"

#include <iosfwd>
#include <string>

namespace content::sound
{

class SoundGenerator
{
public:
    SoundGenerator(std::string designFolder, std::string tdFolder);

    /// Effects and sheet; false (with a message in log) when a file cannot be made or written.
    bool WriteEffects(std::ostream& log);
    /// main_menu.ogg and ingame.ogg.
    bool WriteMusic(std::ostream& log);

    /// The Ogg Vorbis bytes of one effect: rendered, trimmed, brought to its group's level and
    /// encoded; re-encoded a little quieter should the decoded result come near full scale.
    static std::string RenderEffect(const SoundFile& file);
    /// The Ogg Vorbis bytes of a music track ("main_menu" or "ingame").
    static std::string RenderMusic(const std::string& name);

private:
    std::string mDesign;
    std::string mTd;
};

} // namespace content::sound
