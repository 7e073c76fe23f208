#pragma once
// A message the player must see before the game goes: the system's own message box, waiting for
// its button. Without a display it returns at once.
#include <string>

namespace ink::sdl {

void ShowErrorMessage(const std::string& title, const std::string& text);

}  // namespace ink::sdl
