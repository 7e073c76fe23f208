#pragma once
// Render queue positions: lower draws first. Graphics, materials and clip groups all start at
// the default, so only what must sit in front or behind names another position.
namespace ink {

constexpr int kDefaultRenderQueue = 3000;

}  // namespace ink
