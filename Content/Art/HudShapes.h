#pragma once
// Small emblems the interface art repeats (hearts, coins, gems, stars, skulls) and the frame
// pieces (planks, sockets, round buttons), all in the house style: cel-shaded with dark outlines.

#include "Painter.h"
#include "Palette.h"

namespace art::shape
{
// Emblems centred on (cx, cy), `r` about half their size.
void Heart(Painter& p, double cx, double cy, double r);
void Coin(Painter& p, double cx, double cy, double r);
void Gem(Painter& p, double cx, double cy, double r, const Material& m = mat::kPurple);
void Star(Painter& p, double cx, double cy, double r, const Material& m = mat::kGold);
void Skull(Painter& p, double cx, double cy, double r);
// A five-pointed star path (also used for empty star sockets).
PathFn StarPath(double cx, double cy, double r, double inner = 0.48);
// A wooden plank with grain and iron studs at its ends.
void Plank(Painter& p, double x, double y, double w, double h, double radius,
           const Material& wood = mat::kWood);
// A recessed dark socket (behind counters, spell icons).
void Socket(Painter& p, double x, double y, double w, double h, double radius);
// A round badge: a ring of `ring` around a face of `face`, filling a square of side `size`.
void Badge(Painter& p, double size, const Material& ring, const Material& face);
// Metal caps on the four corners of a w x h board or panel, with a stud each.
void Corners(Painter& p, double w, double h, const Material& metal);
} // namespace art::shape
