#pragma once
// Her bare back as the girl's geometry JSON traces it: the picture's size and the points of the
// outline of her back (picture pixels, top-down). The studio lays its "Boundry" colliders along it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace ink {
class Scene;
}

namespace inkvale {

struct GirlOutline {
  std::vector<ink::Vec2> points;
  float width = 0, height = 0;
};

// The most a girl's outline may hold: a frame lays one collider per point, and no picture the game
// reads is larger a side.
inline constexpr size_t kMaxOutlinePoints = 4096;
inline constexpr int kMaxOutlineSide = 8192;

// Reads "width", "height" and "backOutline" (pairs of numbers) from the JSON text. On broken
// text, a missing or ill-typed field, a size that is no picture's (not finite, below 1 or above
// kMaxOutlineSide), more than kMaxOutlinePoints points or a point outside the picture, the points
// are empty and `error` says why.
GirlOutline ParseGirlOutline(std::string_view json, std::string& error);

// Her bare back as girl n's JSON beside her picture traces it, read through the scene's assets;
// empty, with a warning naming the file, when the file is missing or broken.
GirlOutline ReadBackOutline(ink::Scene& scene, int girl);

}  // namespace inkvale
