#include "platform/web/MainLoop.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace ink::web {

namespace {

std::function<bool()>* gStep = nullptr;

void OneFrame() {
  if ((*gStep)()) return;
  emscripten_cancel_main_loop();
  delete gStep;
  gStep = nullptr;
}

}  // namespace

void RunMainLoop(std::function<bool()> step) {
  gStep = new std::function<bool()>(std::move(step));
  // 0 frames a second: the browser's requestAnimationFrame paces it; no simulated infinite loop,
  // so main() returns normally and nothing on its stack is skipped.
  emscripten_set_main_loop(OneFrame, 0, 0);
}

}  // namespace ink::web
