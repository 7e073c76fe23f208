#pragma once
#include <cstdint>

namespace inkvale {

// What a stroke point does.
enum class DrawMode : int32_t {
  Default = 0,      // circle brush
  CustomBrush = 1,  // brush image
  FloodFill = 2,
  Pattern = 3,  // pattern stamp: the design revealed in the ink colour
};

}  // namespace inkvale
