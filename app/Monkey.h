#pragma once
// The monkey: seeded random play for headless runs (--monkey SEED). It taps what a tap can reach
// right now (enabled buttons most often), drags, presses and holds, presses the back key and
// "u", and waits. Every action is a few script lines (app/Script.h) played on the live scene by
// the script runner itself, so the actions it logs ("Monkey: tap UI Root/...") replay with
// --script. Its choices draw from a generator of its own, apart from the game's: SEED fixes the
// monkey, --seed and --now fix the game.
//
// A run passes when nothing crashes, no error line is logged, prefs.json and notifications.json
// parse after every game, and the live objects stay within a bound. When the game quits (the
// back key on the consent popup), or now and then when the monkey closes it as a player closes
// an app, the monkey starts it again on the same data folder, its clock going on from where the
// last game stopped (plus the time the player was away), until the frames are played.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/EngineSetup.h"
#include "app/Options.h"
#include "app/SceneScriptHost.h"
#include "app/Script.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace inkvale::app {

class Monkey {
 public:
  explicit Monkey(uint64_t seed);
  // The next action for what the scene shows now, as the script lines that play it.
  std::vector<ScriptLine> Next(const ink::Scene& scene);
  // Before an action: whether the player now closes the game, and if so after how many seconds
  // she comes back (from none to a day and a half, so the daily bonus comes due now and then).
  std::optional<int64_t> Leaves();

 private:
  uint32_t Below(uint32_t n);   // [0, n); 0 when n is 0
  int Between(int lo, int hi);  // [lo, hi]
  ink::Pcg32 gen_;
  std::unordered_map<std::string, int> touched_;  // by path: how often tapped, dragged or held
  std::unordered_set<std::string> shown_;         // the paths reachable at the last choice
};

// A script line as a script file holds it ("tap PATH", "drag 1 2 3 4 0.5", "key back").
std::string FormatScriptLine(const ScriptLine& line);

// Objects of the live scene, templates excluded.
int LiveObjectCount(const ink::Scene& scene);

// What is wrong with what a game left in its data folder: prefs.json missing, or not a JSON
// object of whole numbers and texts; notifications.json, when there is one, not a JSON array of
// objects. Empty when both are good.
std::vector<std::string> CheckDataFiles(const std::filesystem::path& dataDir);

struct MonkeyConfig {
  uint64_t seed = 0;
  std::optional<long> frames;  // none: until stop() says so
  // Every game's modules; `now` moves on by the frames played when the game starts again.
  EngineConfig engine;
  std::function<void(ink::Scene&)> build;  // builds the game on a fresh scene
  std::function<bool()> stop;              // an interrupt; may be empty
  int objectBound = kMonkeyObjectBound;
  // Runs on every game's host before its first frame (frame timing, for one).
  std::function<void(SceneScriptHost&)> onHost;
  // Runs on the last game after its last frame, before it shuts down (a screenshot, a dump);
  // returns the failure to report, or an empty text.
  std::function<std::string(SceneScriptHost&)> atEnd;
};

struct MonkeyReport {
  long frames = 0;
  int games = 0;
  int largestObjectCount = 0;
  long largestAtFrame = 0;
  std::vector<std::string> links;     // every link the game handed on (recorded, not opened)
  int warnings = 0;                   // warning lines (reported, not failures)
  std::vector<std::string> failures;  // one line each; the run passed when empty
  std::vector<std::string> before;    // the actions before the first failure, as script lines
};

// Plays games until the frames are spent or stop() says so, or the first failure that ends
// play (too many objects, a game that cannot save). Error lines are collected and play goes on.
MonkeyReport RunMonkey(const MonkeyConfig& config);

// Prints the summary on out and any failures on err; the exit code of the run.
int ReportMonkey(const MonkeyConfig& config, const MonkeyReport& report, std::ostream& out,
                 std::ostream& err);

}  // namespace inkvale::app
