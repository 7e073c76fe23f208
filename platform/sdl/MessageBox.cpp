/*
 * Shows an error in SDL's simple message box, with no parent window.
 */
#include "platform/sdl/MessageBox.h"

#include <SDL.h>

namespace ink::sdl {

void ShowErrorMessage(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace ink::sdl
