#include "platform/web/MainLoop.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace ink::web {

namespace {

std::function<bool()>* gStep = nullptr;
std::function<void()> gBack;
std::function<void()> gHide;

void OneFrame() {
  if ((*gStep)()) return;
  emscripten_cancel_main_loop();
  delete gStep;
  gStep = nullptr;
  gBack = {};
  gHide = {};
  EM_ASM({
    if (Module.inkvale && Module.inkvale.ended) Module.inkvale.ended();
  });
}

}  // namespace

void RunMainLoop(std::function<bool()> step) {
  gStep = new std::function<bool()>(std::move(step));
  // 0 frames a second: the browser's requestAnimationFrame paces it; no simulated infinite loop,
  // so main() returns normally and nothing on its stack is skipped.
  emscripten_set_main_loop(OneFrame, 0, 0);
}

void SetBackHandler(std::function<void()> back) {
  gBack = std::move(back);
}

void SetHideHandler(std::function<void()> hide) {
  gHide = std::move(hide);
}

}  // namespace ink::web

extern "C" EMSCRIPTEN_KEEPALIVE void inkvale_hidden() {
  if (ink::web::gHide) ink::web::gHide();
}

extern "C" EMSCRIPTEN_KEEPALIVE void inkvale_back() {
  if (ink::web::gBack) ink::web::gBack();
}
