#pragma once
// Her bare back as the girl's geometry JSON traces it: the picture's size and the points of the
// outline of her back (picture pixels, top-down). The studio lays its "Boundry" colliders along it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace inkvale {

struct GirlOutline {
  std::vector<ink::Vec2> points;
  float width = 0, height = 0;
};

// Reads "width", "height" and "backOutline" (pairs of numbers) from the JSON text. On broken
// text or a missing or ill-typed field the points are empty and `error` (when given) says why.
GirlOutline ParseGirlOutline(std::string_view json, std::string* error = nullptr);

}  // namespace inkvale
