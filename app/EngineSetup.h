#pragma once
// The engine's modules on a fresh scene, as the app runs them and as tests build them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "game/common/RunOptions.h"

namespace inkvale::app {

enum class Backend {
  Headless,  // no device: silent audio that moves on with the frames, links only logged
  Window,    // the SDL window build: SDL2_mixer sound, links opened by the system
};

struct EngineConfig {
  // Where prefs.json and notifications.json live. Empty: an in-memory preference store and
  // recording notifications, nothing on disk (for tests).
  std::filesystem::path dataDir;
  Backend backend = Backend::Headless;
  // Where the gallery keeps its albums; empty: dataDir/Pictures (with no dataDir, in memory).
  std::filesystem::path picturesDir;
  // The framebuffer's first size in pixels; the window resizes it to its drawable.
  int width = 540;
  int height = 960;
  // The random generator's seed; none: from the clock.
  std::optional<uint64_t> seed;
  // Where the wall clock starts. None: the system clock, which headless runs then follow with
  // game time and the window keeps reading.
  std::optional<ink::LocalDateTime> now;
  // The game's development options (--ads, --lock), handed on as the scene's RunOptions.
  inkvale::AdsMode ads = inkvale::AdsMode::House;
  std::vector<std::string> lockKeys;
  bool showRedraw = false;  // development switches of the compositor (see Options)
  bool fullRedraw = false;
};

// Adds, in this order: random generator, wall clock, the game's run options, preference store,
// notifications, input, assets, the UI's pointer events, physics, audio, compositor, links,
// gallery, share sheet. Frame order comes from the hook each module uses; where two share a hook,
// this order holds (input is read before the UI dispatches it).
void AddEngineModules(ink::Scene& scene, const EngineConfig& config);

}  // namespace inkvale::app
