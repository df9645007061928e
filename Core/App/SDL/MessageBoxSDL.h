#pragma once
// The platform's error message box, shown before (or without) the game's own window.

namespace app
{
// Shows `text` under `caption` and waits until the player closes it. On X11, SDL shows the box from
// a child process; a stop signal that arrives meanwhile takes that child along, so closing the game
// from outside leaves no box behind. False (with the reason logged) when no box can be shown.
bool ShowErrorBox(const char* caption, const char* text);
} // namespace app
