// Scripts: parsed, and when good, played against a stand-in for the game that has every
// object and ends after a bounded number of frames. Never a crash, never an endless run.
#include <string_view>

#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

namespace {

class StandInHost : public inkvale::app::ScriptHost {
 public:
  std::optional<ink::Vec2> ScreenPointOf(const std::string& path) override {
    if (path.find("missing") != std::string::npos) return std::nullopt;
    return ink::Vec2{270, 480};
  }
  ink::Vec2 LayoutToScreen(ink::Vec2 layout) override { return layout; }
  void PointerPress(ink::Vec2) override {}
  void PointerMove(ink::Vec2) override {}
  void PointerRelease(ink::Vec2) override {}
  void KeyPress(ink::Key) override {}
  void StepFrame() override { ++frames_; }
  bool finished() const override { return frames_ >= 2000; }
  bool SaveScreenshot(const std::filesystem::path&, std::string&) override { return true; }

 private:
  long frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDir();
  auto parsed = inkvale::app::ParseScript(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  if (parsed.ok()) {
    StandInHost host;
    inkvale::app::RunScript(parsed.script, host);
  }
  ink::Log::Clear();
  return 0;
}
