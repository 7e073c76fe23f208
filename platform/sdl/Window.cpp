/*
 * Owns an SDL window, its renderer and one streaming texture, and carries traffic both ways
 * between them and the game. Open must succeed before PumpEvents or Present, since it creates the
 * handles and fills the cached sizes. PumpEvents drains SDL's queue through Translate, which
 * queues pointer and key input and keeps the sizes current. Present uploads pixels only as far as
 * the compositor's change count demands; Translate raises needsPresent_ when the window must be
 * redrawn anyway, and Present clears it.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Compositor.h"

namespace ink::sdl {

// Releases in reverse order of creation, because the texture belongs to the renderer and the
// renderer to the window. The checks let it also tidy up after an Open that failed halfway.
Window::~Window() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // SDL_WasInit(0) gives the mask of running subsystems, so SDL is shut down whole only when no
  // other user still holds one.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

bool Window::Open(const WindowConfig& config, std::string& error) {
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Set only after the start succeeded, so the destructor gives back exactly the one reference
  // taken here.
  videoInit_ = true;
  // Scale the streamed frame smoothly should it ever differ from the drawable.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.width, config.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Without an accelerated renderer, software drawing is tried; vsync is not asked for there, so
  // vsync_ is read from what the renderer reports.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  const char* rendererName = "unknown";
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    rendererName = info.name;
  }
  RefreshSize();
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Info(std::string("Window ") + std::to_string(pixelW_) + "x" + std::to_string(pixelH_) +
            " on " + (driver ? driver : "unknown") + " video, " + rendererName + " renderer" +
            (vsync_ ? " with vsync" : ""));
  return true;
}

// Clamps all four sizes to at least 1, so that scaling never divides by zero and the framebuffer
// is never asked to be empty.
void Window::RefreshSize() {
  SDL_GetWindowSize(window_, &pointW_, &pointH_);
  if (SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_) != 0)
    SDL_GetWindowSize(window_, &pixelW_, &pixelH_);
  pointW_ = std::max(pointW_, 1);
  pointH_ = std::max(pointH_, 1);
  pixelW_ = std::max(pixelW_, 1);
  pixelH_ = std::max(pixelH_, 1);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // A negative display index means the lookup failed, and display 0 stands in; a rate of 0 means
  // unspecified and falls through to 60.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

Vec2 Window::ToScreen(int x, int y, int pointW, int pointH, int pixelW, int pixelH) {
  // Mouse positions come in window points; the framebuffer is in drawable pixels, y up.
  float sx = static_cast<float>(pixelW) / static_cast<float>(std::max(pointW, 1));
  float sy = static_cast<float>(pixelH) / static_cast<float>(std::max(pointH, 1));
  // On a 400x800 point window with an 800x1600 drawable, the point (100, 200) scales by 2 and
  // flips to (200, 1600 - 400) = (200, 1200).
  return {static_cast<float>(x) * sx, static_cast<float>(pixelH) - static_cast<float>(y) * sy};
}

// Translate only ever lowers open, so a close request holds even when more events follow it in the
// queue.
bool Window::PumpEvents(Input* input) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, input, open);
  return open;
}

void Window::Translate(const SDL_Event& e, Input* input, bool& open) {
  switch (e.type) {
    case SDL_QUIT:
      open = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        RefreshSize();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        needsPresent_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (input && e.button.button == SDL_BUTTON_LEFT)
        input->QueuePointerPress(ToScreen(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (input && e.button.button == SDL_BUTTON_LEFT)
        input->QueuePointerRelease(ToScreen(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (input) input->QueuePointerMove(ToScreen(e.motion.x, e.motion.y));
      break;
    case SDL_KEYDOWN:
      // Repeats from a held key are dropped, so one press queues one key.
      if (!input || e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        input->QueueKey(Key::Back);
      else if (e.key.keysym.sym == SDLK_u)
        input->QueueKey(Key::U);
      break;
    default:
      break;
  }
}

void Window::Present(const Compositor& compositor) {
  const int w = compositor.width(), h = compositor.height();
  // Also true after a failed creation, since texture_ is then null: the next call tries again.
  if (!texture_ || w != textureW_ || h != textureH_) {
    if (texture_) SDL_DestroyTexture(texture_);
    // Cairo's ARGB32 is a native-endian 32-bit word, which is what ARGB8888 names.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    textureW_ = w;
    textureH_ = h;
    if (!texture_) {
      Log::Error(std::string("Cannot make the window's frame texture: ") + SDL_GetError());
      return;
    }
    presentedChanges_ = 0;  // the new texture holds nothing yet
    needsPresent_ = true;
  }
  const uint64_t changes = compositor.changeCount();
  if (changes == presentedChanges_ && !needsPresent_) return;  // the window shows this already
  const uint8_t* px = compositor.pixels();
  const PixelBox box = compositor.lastChange();
  // The box describes only the latest change. Shown 4 and now 5, it is enough; shown 4 and now 6,
  // it would miss change 5, so the whole frame is uploaded.
  if (px && changes == presentedChanges_ + 1 && !box.empty()) {
    // Only the frame after the one shown changed: stream just its changed box.
    SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    // The source pointer must start at the box's first pixel: for x0 = 10, y0 = 20 and a stride of
    // 3200 bytes that is 20 * 3200 + 10 * 4 = 64040 bytes in.
    SDL_UpdateTexture(texture_, &r, px + size_t(box.y0) * compositor.stride() + size_t(box.x0) * 4,
                      compositor.stride());
  } else if (px && changes != presentedChanges_) {
    SDL_UpdateTexture(texture_, nullptr, px, compositor.stride());
  }
  presentedChanges_ = changes;
  needsPresent_ = false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace ink::sdl
