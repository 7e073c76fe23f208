#pragma once
// Physics layers the game puts objects on (bit 1 << layer in a mask).
namespace inkvale::layers {

// The stencils' canvases: the paint engine's rays look for them, taps never land on them.
inline constexpr int kCanvas = 8;

}  // namespace inkvale::layers
