#include "ShotArt.h"

#include "Painter.h"
#include "Palette.h"

namespace extras
{
art::Canvas DrawShot()
{
    art::Canvas canvas(kShotSize, kShotSize);
    art::Style style;
    style.line = 1.3; // a full outline pixel at this size, still round
    art::Painter p(canvas, style);
    const double c = kShotSize / 2.0;
    p.Body(art::Circle(c, c, c - 1.0), art::mat::kIron);
    p.Gloss(c - 1.6, c - 1.8, 1.4, 0.9);
    return canvas;
}
} // namespace extras
