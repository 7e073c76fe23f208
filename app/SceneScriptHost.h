#pragma once
// Plays a script on a live scene: input through the scene's Input module, points through its UI
// root and main camera, frames at the headless fixed step, screenshots from its compositor.
#include <functional>
#include <optional>

#include "app/FrameStats.h"
#include "app/SceneDump.h"
#include "app/Script.h"
#include "engine/core/Scene.h"

namespace inkvale::app {

class SceneScriptHost : public ScriptHost {
 public:
  // stop: an extra reason to end the run (an interrupt); may be empty.
  SceneScriptHost(ink::Scene& scene, std::optional<long> frameLimit,
                  std::function<bool()> stop = {});

  std::optional<ink::Vec2> ScreenPointOf(const std::string& path) override;
  ink::Vec2 LayoutToScreen(ink::Vec2 layout) override;
  void PointerPress(ink::Vec2 screen) override;
  void PointerMove(ink::Vec2 screen) override;
  void PointerRelease(ink::Vec2 screen) override;
  void KeyPress(ink::Key key) override;
  // One frame, timed when asked. Headless, the worker delivers a job's outcome at a fixed later
  // frame (lockstep) and would wait for the job inside that frame; the wait is taken here
  // instead, between frames and outside the work time, as on a phone the thread runs beside the
  // frames.
  void StepFrame() override;
  void Settle() override;
  bool finished() const override;
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
  bool DumpScene(const std::filesystem::path& file, std::string& error) override;
  // The game's fields for the top of a dump.
  void SetDumpTop(DumpTop top) { dumpTop_ = std::move(top); }

  long frames() const { return frames_; }
  // Times every frame's step into stats from now on (none: not timed).
  void TimeFrames(FrameStats* stats) { stats_ = stats; }

 private:
  ink::Input& input();
  ink::Scene& scene_;
  std::optional<long> limit_;
  std::function<bool()> stop_;
  long frames_ = 0;
  DumpTop dumpTop_;
  FrameStats* stats_ = nullptr;
};

}  // namespace inkvale::app
