#pragma once
// The shop ("td/shop"): its panel, the item plate and its pieces, the scroll bar, the exit buttons and
// one icon per upgrade. The game keeps the plate pieces relative to "item_plate/Layer_1" and moves
// copies of them down the list, so only the first plate's place matters here.

#include "HudArt.h"
#include "LayoutBuilder.h"

#include <string>
#include <vector>

namespace art
{
namespace shop
{
// The list shows plates between these rows; the header and footer are drawn over the rest.
constexpr int kListTop = 170;
constexpr int kListBottom = 580;
constexpr Box kPlate{172, 178, 616, 95};
constexpr int kPlateStep = 99;
} // namespace shop

// The upgrade icons by the names of the upgrade table's "icon" column.
const std::vector<std::string>& ShopIconNames();
Canvas ShopIcon(const std::string& name);
LayoutBuilder BuildShopLayout();
} // namespace art
