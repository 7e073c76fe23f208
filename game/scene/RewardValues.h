#pragma once
// Scene values of the rewards that more than one scene file names: the six daily bonus designs
// (their names and the design pictures they come from) and the surprise box's four prizes.
#include <string>

#include "game/common/AssetPaths.h"
#include "game/common/Catalogue.h"

namespace inkvale::rewardvalues {

struct Design {
  const char* name;
  const char* category;
  const char* item;
  std::string Path() const { return assets::DesignPath(category, item); }
  std::string ThumbPath() const { return assets::DesignThumbPath(category, item); }
};

// In bonus order; the items are the daily bonus groups' (tribal 7, animal 10, floral 12,
// geometric 8, hearts 8 and 12).
inline const Design kBonusDesigns[] = {
    {"Tribal Tattoo No. 7", categories::kTribal, "7"},
    {"Animal Tattoo No. 10", categories::kAnimals, "10"},
    {"Floral Tattoo No. 12", categories::kFloral, "12"},
    {"Geometric Tattoo No. 8", categories::kGeometrical, "8"},
    {"Hearts Tattoo No. 8", categories::kHearts, "8"},
    {"Hearts Tattoo No. 12", categories::kHearts, "12"},
};
inline constexpr int kBonusHours[] = {24, 24, 48, 48, 72, 72};

// The surprise box's prizes in prize order (the first four categories of the catalogue), each
// shown with the first design of its category.
inline const Design kSurprisePrizes[] = {
    {"Henna Tattoos", categories::kHenna, "1"},
    {"Stars Tattoos", categories::kStars, "1"},
    {"Wings Tattoos", categories::kWings, "1"},
    {"Cross Tattoos", categories::kCross, "1"},
};

}  // namespace inkvale::rewardvalues
