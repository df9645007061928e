#pragma once
// The splash logo: "logo/logo.ini" and the image it names, a full-screen 1024 x 768 title card of
// Gemhold (a faceted gem over a small stone keep on a floating island, the name in the display face).

#include "Canvas.h"
#include "Painter.h"

#include <string>

namespace extras
{
inline constexpr int kLogoWidth = 1024;
inline constexpr int kLogoHeight = 768;
inline constexpr const char* kLogoList = "logo/logo.ini";
inline constexpr const char* kLogoImage = "gemhold.png"; // under logo/

// The title's brilliant-cut gem seen from the side and a little above, with its glow, light beams
// and sparkles: `width` across the girdle, whose middle is at (cx, girdleY).
void DrawGem(art::Painter& p, double cx, double girdleY, double width);

// `displayFont`: the display face's font file. An empty canvas when the face cannot be opened.
art::Canvas DrawLogo(const std::string& displayFont);

// Writes logo/logo.ini and the logo under `binDir`; false (with a message on stderr) on failure.
bool WriteLogo(const std::string& binDir, const std::string& displayFont);
} // namespace extras
