#pragma once
// Command-line options of the inkvale program and where its data folder lives.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "game/common/RunOptions.h"

namespace inkvale::app {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the run itself failed (no window, a file that cannot be written)
constexpr int kExitUsage = 2;    // a wrong option, value or script line

// A monkey run's default for --now, so that SEED alone fixes the run; and the most live objects
// (templates aside) it allows. The whole scene with the studio is about 660 objects and a stencil
// 4 more: the studio, a popup over it and a hundred stencils stay below; a second studio copy
// left behind, or a popup's copy left at every visit, passes it soon.
constexpr const char* kMonkeyNow = "2025-06-02T10:00:00";
constexpr int kMonkeyObjectBound = 1200;

struct Options {
  bool headless = false;
  bool help = false;
  // Frames to run; none means until the game quits.
  std::optional<long> frames;
  std::filesystem::path dataDir;  // empty: the default folder
  std::filesystem::path script;
  std::filesystem::path screenshot;
  std::filesystem::path dump;  // the scene as JSON after the last frame
  // The random generator's seed; none: from the clock.
  std::optional<uint64_t> seed;
  // The local time the run starts at; it then moves on with game time. None: the system clock
  // (headless runs start there and move on with game time).
  std::optional<ink::LocalDateTime> now;
  // --ads: how the house ads get ready (house, none, instant).
  inkvale::AdsMode ads = inkvale::AdsMode::House;
  // --lock: lock keys of items that start this run locked (checked against the catalogue by
  // the run, before anything starts).
  std::vector<std::string> lockKeys;
  // --monkey: random play from this seed (headless), instead of a script.
  std::optional<uint64_t> monkey;
  bool showRedraw = false;  // tint what each frame redraws
  bool fullRedraw = false;  // redraw every frame whole
  // Print the frame figures at exit (FrameStats.h).
  bool frameStats = false;
  // The headless framebuffer in pixels; none: the window's default size.
  struct Size {
    int width = 0, height = 0;
  };
  std::optional<Size> size;
};

// Reads an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
EnvLookup ProcessEnv();

struct ParsedOptions {
  Options options;
  std::string error;  // one line; empty when the options are good
  bool ok() const { return error.empty(); }
};

// args excludes the program name. Environment: INKVALE_DATA_DIR stands in for --data-dir.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const EnvLookup& env);

std::string UsageText();

// --data-dir, else INKVALE_DATA_DIR (both taken when parsing), else $XDG_DATA_HOME/inkvale, else
// ~/.local/share/inkvale. Empty with error set when no folder can be named.
std::filesystem::path ResolveDataDir(const Options& options, const EnvLookup& env,
                                     std::string& error);
// Where the gallery's albums go: below the data folder when one was named (--data-dir or
// INKVALE_DATA_DIR), else $XDG_PICTURES_DIR, else ~/Pictures, else below dataDir.
std::filesystem::path ResolvePicturesDir(const Options& options, const EnvLookup& env,
                                         const std::filesystem::path& dataDir);
// Creates the folder (and its parents) when missing; false with error set when that fails or the
// path is not a folder.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace inkvale::app
