#include "app/SceneScriptHost.h"

#include <future>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"

namespace inkvale::app {

SceneScriptHost::SceneScriptHost(ink::Scene& scene, std::optional<long> frameLimit,
                                 std::function<bool()> stop)
    : scene_(scene), limit_(frameLimit), stop_(std::move(stop)) {}

ink::Input& SceneScriptHost::input() {
  // The engine set-up always adds one; a scene without it cannot play a script at all.
  ink::Input* in = scene_.GetModule<ink::Input>();
  if (!in) in = &scene_.AddModule<ink::Input>();
  return *in;
}

std::optional<ink::Vec2> SceneScriptHost::ScreenPointOf(const std::string& path) {
  ink::SceneObject* obj = scene_.FindByPath(path);
  if (!obj || !obj->activeInHierarchy()) return std::nullopt;
  return ink::UIEvents::ScreenPointOf(*obj);
}

ink::Vec2 SceneScriptHost::LayoutToScreen(ink::Vec2 layout) {
  if (ink::UIRoot* root = ink::UIRoot::Find(scene_)) return root->LayoutToScreen(layout);
  // A scene whose root object is placed by hand: its local units are the layout units.
  ink::SceneObject* root = scene_.FindByPath("UI Root");
  ink::Camera* cam = ink::Camera::main();
  if (!root || !cam) return layout;
  return cam->WorldToScreenPoint(root->transform().TransformPoint({layout.x, layout.y, 0})).xy();
}

void SceneScriptHost::PointerPress(ink::Vec2 p) {
  input().QueuePointerPress(p);
}
void SceneScriptHost::PointerMove(ink::Vec2 p) {
  input().QueuePointerMove(p);
}
void SceneScriptHost::PointerRelease(ink::Vec2 p) {
  input().QueuePointerRelease(p);
}
void SceneScriptHost::KeyPress(ink::Key k) {
  input().QueueKey(k);
}

void SceneScriptHost::StepFrame() {
  auto start = FrameStats::Clock::now();
  scene_.Step(1.0f / kHeadlessRate);
  if (stats_) stats_->Add(FrameStats::Clock::now() - start);
    // A page built without threads runs the jobs inside the frame: nothing to wait for there, and
    // a wait would never end.
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
  auto* work = scene_.GetModule<ink::WorkerModule>();
  if (work && work->worker.lockstep() && work->worker.pending() > 0) {
    // Waits for the jobs posted so far to finish, without delivering them before their frame:
    // jobs run in order, so the last one posted finishing means all have.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> all = finished->get_future();
    work->worker.Post([finished] { finished->set_value(); });
    all.wait();
  }
#endif
  ++frames_;
}

void SceneScriptHost::Settle() {
  if (auto* work = scene_.GetModule<ink::WorkerModule>()) work->worker.Drain();
}

bool SceneScriptHost::finished() const {
  return scene_.quitRequested() || (stop_ && stop_()) || (limit_ && frames_ >= *limit_);
}

bool SceneScriptHost::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
  auto* c = scene_.GetModule<ink::Compositor>();
  if (!c) {
    error = "the scene draws nothing";
    return false;
  }
  if (!c->SavePng(file)) {
    error = "the file cannot be written";
    return false;
  }
  ink::Log::Info("Screenshot written to " + file.string());
  return true;
}

bool SceneScriptHost::DumpScene(const std::filesystem::path& file, std::string& error) {
  if (!WriteSceneDump(scene_, file, dumpTop_, error)) return false;
  ink::Log::Info("Scene dump written to " + file.string());
  return true;
}

}  // namespace inkvale::app
