#pragma once
// The application icon: the logo's gem on a rounded night-sky tile, drawn as vectors at each size so
// that the small ones stay sharp. Written as the freedesktop hicolor theme lays icons out.

#include "Canvas.h"

#include <string>

namespace extras
{
// The sizes desktops look for in hicolor/<N>x<N>/apps/.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

art::Canvas DrawIcon(int size);

// Writes <folder>/hicolor/<N>x<N>/apps/<name>.png for every size; false (with a message on stderr)
// on failure.
bool WriteIcons(const std::string& folder, const std::string& name);
} // namespace extras
