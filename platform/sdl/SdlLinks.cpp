/*
 * Hands a URL to SDL and passes SDL's error text back on failure.
 */
#include "platform/sdl/SdlLinks.h"

#include <SDL.h>

namespace ink::sdl {

bool SdlLinks::Launch(const std::string& url, std::string& why) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  why = SDL_GetError();
  return false;
}

}  // namespace ink::sdl
