#pragma once
// The desktop window: a resizable portrait window that shows the compositor's framebuffer and
// turns mouse, keyboard and close events into the scene's input. SDL stays inside this folder.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace ink {

class Input;
class Compositor;

namespace sdl {

// What the window looks like is the app's to say.
struct WindowConfig {
  int width = 0;  // in screen points; the drawable may hold more pixels (HiDPI)
  int height = 0;
  std::string title;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its renderer (vsync when the display offers it). False with error set
  // when no window can be made.
  bool Open(const WindowConfig& config, std::string& error);

  // Moves every waiting event into input (may be null). Returns false once the window was
  // closed or the system asked the program to quit.
  bool PumpEvents(Input* input);

  // The drawable size in pixels: the framebuffer should be this large.
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  // The display's refresh rate (60 when it does not say).
  int refreshRate() const;
  bool vsync() const { return vsync_; }

  // Streams what changed in the framebuffer to the window and shows it; a frame that changed
  // nothing is not presented again (unless the window was exposed or resized meanwhile).
  void Present(const Compositor& compositor);

  // A window point (origin top-left) as a screen point: pixels, origin lower-left.
  Vec2 ToScreen(int x, int y) const { return ToScreen(x, y, pointW_, pointH_, pixelW_, pixelH_); }
  // The same for a window of pointW x pointH points whose drawable is pixelW x pixelH (HiDPI).
  static Vec2 ToScreen(int x, int y, int pointW, int pointH, int pixelW, int pixelH);

 private:
  void Translate(const SDL_Event& e, Input* input, bool& open);
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  int pixelW_ = 0, pixelH_ = 0;  // drawable
  int pointW_ = 1, pointH_ = 1;  // window, in points
  bool vsync_ = false;
  bool videoInit_ = false;
  uint64_t presentedChanges_ = 0;  // the compositor's change count last shown
  bool needsPresent_ = true;       // exposed, resized or a new texture: show again
};

}  // namespace sdl
}  // namespace ink
