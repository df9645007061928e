#pragma once
// Every colour the art uses, in one place: the two episode palettes for the world and the material
// colours of towers and enemies. Change a value here and the whole pipeline follows.

#include "Color.h"

namespace art
{
// The world of one episode: ground, road, foliage, water, stone and the accent of its light.
struct EpisodePalette
{
    Rgb grass, grassDark, grassLight;
    Rgb road, roadDark, roadLight;
    Rgb foliage, foliageDark, bark;
    Rgb water, waterLight;
    Rgb rock, rockDark;
    Rgb sky;
};

// Episode 1: summer meadows, warm greens and ochres.
constexpr EpisodePalette kSummer = {Hex(0x8cc152), Hex(0x5f9a3a), Hex(0xb8dd6e), Hex(0xd9b56a), Hex(0xb08944),
                                    Hex(0xecd497), Hex(0x4f9a3c), Hex(0x2f6b34), Hex(0x8a5a34), Hex(0x4aa8d8),
                                    Hex(0xa6e0f5), Hex(0xb4a48c), Hex(0x7f6f5e), Hex(0xfff1c4)};

// Episode 2: winter, blues and whites.
constexpr EpisodePalette kWinter = {Hex(0xe8f1f8), Hex(0xb7cde3), Hex(0xffffff), Hex(0xa9b8cf), Hex(0x7f8fab),
                                    Hex(0xd3deec), Hex(0x3f7a78), Hex(0x24504f), Hex(0x6b4f3f), Hex(0x6fb4e0),
                                    Hex(0xdff3ff), Hex(0x9aa9bd), Hex(0x66738a), Hex(0xe4f2ff)};

const EpisodePalette& Episode(int episode);

// Shared materials of the towers and enemies (episode-neutral, so both worlds show them alike).
namespace mat
{
constexpr Material kWood = Mat(0xb07a45);
constexpr Material kWoodDark = Mat(0x7d5232);
constexpr Material kStone = Mat(0xbcb3a6);
constexpr Material kStoneDark = Mat(0x8d8478);
constexpr Material kSlate = Mat(0x6f7d96);
constexpr Material kIron = Mat(0x5b6270, 0.45, 0.5);
constexpr Material kSteel = Mat(0x9fb0c4, 0.4, 0.55);
constexpr Material kGold = Mat(0xf2c14e, 0.35, 0.5);
constexpr Material kBrick = Mat(0xc8664a);
constexpr Material kRoofRed = Mat(0xd9534f);
constexpr Material kRoofBlue = Mat(0x4f7fd9);
constexpr Material kCloth = Mat(0xe8dcc0);
constexpr Material kLeather = Mat(0x8b5a3c);
constexpr Material kVenom = Mat(0x8fd14f);
constexpr Material kVenomDark = Mat(0x4f7a3a);
constexpr Material kPurple = Mat(0x8e5bd1);
constexpr Material kFire = Mat(0xff9a3c, 0.25, 0.55);
constexpr Material kEmber = Mat(0xe8502f);
constexpr Material kIce = Mat(0x9fdcf5, 0.3, 0.6);
constexpr Material kCrystal = Mat(0x7fe3e0, 0.3, 0.6);
constexpr Material kRune = Mat(0x66e0ff, 0.3, 0.6);
constexpr Material kBone = Mat(0xf0e6cc);
constexpr Material kMoss = Mat(0x6da544);
} // namespace mat
} // namespace art
