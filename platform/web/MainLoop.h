#pragma once
// The browser's frame loop: the page must not be blocked, so the game runs as one step per
// animation frame instead of a loop of its own.
#include <functional>

namespace ink::web {

// Calls step once per animation frame until it returns false, then stops calling. Returns at
// once; the runtime stays alive after main() returns.
void RunMainLoop(std::function<bool()> step);

}  // namespace ink::web
