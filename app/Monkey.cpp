#include "app/Monkey.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <unordered_set>

#include "app/SceneDump.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Links.h"
#include "engine/services/Share.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"

namespace inkvale::app {

namespace {

// A stream of its own, so a monkey seeded like the game does not mirror the game's draws.
constexpr uint64_t kMonkeyStream = 0x6d6f6e6b6579ULL;  // "monkey"

// Half the layout page, less a margin: drags and stray taps stay on the page.
constexpr int kHalfWidth = 352;
constexpr int kHalfHeight = 632;

// How often each kind of action is chosen, out of the sum.
struct Weights {
  int tap = 52;      // a reachable object, by its path
  int strayTap = 4;  // anywhere on the page
  int drag = 16;     // from an object or anywhere, to near or far
  int hold = 7;      // press an object, keep holding, release
  int back = 5;      // the back key
  int u = 3;         // the paint engine's key
  int wait = 13;     // let the game's timers run
};

// Enabled buttons are what a player taps; draggable things next; panels and dimmers least.
int KindWeight(const ink::SceneObject& o) {
  if (auto* b = o.GetComponent<ink::Button>()) return b->enabled() && b->isInteractable() ? 6 : 1;
  return o.GetComponent<ink::PointerHandler>() ? 3 : 1;
}

std::string Seconds(long frames) {
  std::ostringstream s;
  s << static_cast<double>(frames) / kHeadlessRate;
  return s.str();
}

float SecondsOf(long frames) {
  return static_cast<float>(std::stod(Seconds(frames)));
}

void Count(const ink::SceneObject& o, int& n) {
  ++n;
  for (auto* c : o.children()) Count(*c, n);
}

std::string ReadFile(const std::filesystem::path& p, size_t limit) {
  std::string text, why;
  ink::ReadFileText(p, text, limit, why);
  return text;
}

}  // namespace

Monkey::Monkey(uint64_t seed) : gen_(seed, kMonkeyStream) {}

uint32_t Monkey::Below(uint32_t n) {
  if (n == 0) return 0;
  // Rejection keeps every value equally likely.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
  uint32_t v;
  do v = gen_.Next();
  while (v >= limit);
  return v % n;
}

int Monkey::Between(int lo, int hi) {
  return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo + 1)));
}

std::optional<int64_t> Monkey::Leaves() {
  if (Below(250) != 0) return std::nullopt;
  // Half the time she is straight back; otherwise gone for up to 36 hours.
  if (Below(2) == 0) return 0;
  return int64_t(Between(60, 36 * 3600));
}

std::vector<ScriptLine> Monkey::Next(const ink::Scene& scene) {
  const std::vector<ink::SceneObject*> reach = ReachableObjects(scene);
  const ink::UIRoot* root = ink::UIRoot::Find(scene);
  auto layoutOf = [&](const ink::SceneObject& o) {
    ink::Vec2 s = ink::UIEvents::ScreenPointOf(o);
    ink::Vec2 p = root ? root->ScreenToLayout(s) : s;
    return ink::Vec2{std::round(p.x), std::round(p.y)};
  };
  auto anywhere = [&] {
    return ink::Vec2{float(Between(-kHalfWidth, kHalfWidth)),
                     float(Between(-kHalfHeight, kHalfHeight))};
  };
  // What was tapped often grows less likely, so the monkey gets past the banner and the first
  // buttons of a screen into the deeper ones (the studio's grids, stencil and machine).
  // What has just come up (a popup's buttons, the tools after a design was chosen) draws the
  // eye, as it does a player's, so the monkey follows a screen's road further.
  std::vector<int> weights;
  std::unordered_set<std::string> shown;
  int total = 0;
  for (auto* o : reach) {
    std::string path = o->Path();
    const int seen = touched_[path];
    const int fresh = shown_.count(path) ? 1 : 4;
    weights.push_back(std::max(1, fresh * KindWeight(*o) * 64 / (8 + seen)));
    total += weights.back();
    shown.insert(std::move(path));
  }
  shown_ = std::move(shown);
  auto pick = [&]() -> ink::SceneObject* {
    int r = static_cast<int>(Below(static_cast<uint32_t>(total)));
    for (size_t i = 0; i < reach.size(); ++i)
      if ((r -= weights[i]) < 0) {
        ++touched_[reach[i]->Path()];
        return reach[i];
      }
    return nullptr;
  };
  // A path names the first object of its names; another object of the same path is reached
  // by its point instead.
  auto tapLines = [&](ink::SceneObject& o, bool hold) {
    std::vector<ScriptLine> lines;
    if (scene.FindByPath(o.Path()) == &o) {
      ScriptLine l;
      l.op = hold ? ScriptOp::Press : ScriptOp::Tap;
      l.path = o.Path();
      lines.push_back(l);
    } else {
      ScriptLine l;
      l.op = ScriptOp::Drag;
      l.from = l.to = layoutOf(o);
      lines.push_back(l);
    }
    return lines;
  };

  const Weights w;
  int r = static_cast<int>(
      Below(static_cast<uint32_t>(w.tap + w.strayTap + w.drag + w.hold + w.back + w.u + w.wait)));
  ScriptLine l;
  if ((r -= w.tap) < 0) {
    if (ink::SceneObject* o = pick()) return tapLines(*o, false);
    l.op = ScriptOp::Wait;
    l.seconds = SecondsOf(1);
    return {l};
  }
  if ((r -= w.strayTap) < 0) {
    l.op = ScriptOp::Drag;
    l.from = l.to = anywhere();
    return {l};
  }
  if ((r -= w.drag) < 0) {
    l.op = ScriptOp::Drag;
    ink::SceneObject* o = Below(10) < 6 ? pick() : nullptr;
    l.from = o ? layoutOf(*o) : anywhere();
    if (Below(10) == 0) {
      // A finger that slides off the edge of the screen.
      l.to = {float(Between(-kHalfWidth - 120, kHalfWidth + 120)),
              float(Below(2) ? Between(kHalfHeight, kHalfHeight + 120)
                             : Between(-kHalfHeight - 120, -kHalfHeight))};
    } else if (Below(2) == 0) {
      l.to = anywhere();
    } else {
      l.to = {
          std::clamp(l.from.x + float(Between(-250, 250)), float(-kHalfWidth), float(kHalfWidth)),
          std::clamp(l.from.y + float(Between(-250, 250)), float(-kHalfHeight),
                     float(kHalfHeight))};
    }
    l.seconds = SecondsOf(Between(6, 90));
    return {l};
  }
  if ((r -= w.hold) < 0) {
    ink::SceneObject* o = pick();
    if (!o) {
      l.op = ScriptOp::Wait;
      l.seconds = SecondsOf(1);
      return {l};
    }
    std::vector<ScriptLine> lines = tapLines(*o, true);
    if (lines[0].op == ScriptOp::Drag) {
      lines[0].seconds = SecondsOf(Between(18, 180));  // a drag that stays put is a hold
      return lines;
    }
    ScriptLine hold;
    hold.op = ScriptOp::Hold;
    hold.seconds = SecondsOf(Between(18, 180));
    ScriptLine release;
    release.op = ScriptOp::Release;
    lines.push_back(hold);
    lines.push_back(release);
    return lines;
  }
  if ((r -= w.back) < 0) {
    l.op = ScriptOp::Key;
    l.key = ink::Key::Back;
    return {l};
  }
  if ((r -= w.u) < 0) {
    l.op = ScriptOp::Key;
    l.key = ink::Key::U;
    return {l};
  }
  // Mostly short pauses; now and then long enough for the game's slower timers (the surprise
  // box's 20 s among them).
  l.op = ScriptOp::Wait;
  l.seconds = SecondsOf(Below(40) == 0 ? Between(600, 1500) : Between(1, 120));
  return {l};
}

std::string FormatScriptLine(const ScriptLine& l) {
  auto num = [](float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  switch (l.op) {
    case ScriptOp::Tap:
      return "tap " + l.path;
    case ScriptOp::Press:
      return "press " + l.path;
    case ScriptOp::Release:
      return "release";
    case ScriptOp::Drag:
      return "drag " + num(l.from.x) + " " + num(l.from.y) + " " + num(l.to.x) + " " + num(l.to.y) +
             " " + num(l.seconds);
    case ScriptOp::DragFrom:
      return "drag " + l.path + " " + num(l.to.x) + " " + num(l.to.y) + " " + num(l.seconds);
    case ScriptOp::Hold:
      return "hold " + num(l.seconds);
    case ScriptOp::Wait:
      return "wait " + num(l.seconds);
    case ScriptOp::Key:
      return l.key == ink::Key::Back ? "key back" : "key u";
    case ScriptOp::Screenshot:
      return "screenshot " + l.path;
    case ScriptOp::Dump:
      return "dump " + l.path;
    case ScriptOp::Settle:
      return "settle";
  }
  return "";
}

int LiveObjectCount(const ink::Scene& scene) {
  int n = 0;
  for (auto* r : scene.roots()) Count(*r, n);
  return n;
}

std::vector<std::string> CheckDataFiles(const std::filesystem::path& dataDir) {
  std::vector<std::string> problems;
  const auto prefs = dataDir / "prefs.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(prefs, ec)) {
    problems.push_back("prefs.json is missing");
  } else {
    auto j = nlohmann::json::parse(ReadFile(prefs, ink::kPrefsFileLimit), nullptr, false);
    bool good = j.is_object();
    if (good)
      for (auto& [key, value] : j.items()) good &= value.is_number_integer() || value.is_string();
    if (!good) problems.push_back("prefs.json is not an object of whole numbers and texts");
  }
  const auto notes = dataDir / "notifications.json";
  if (std::filesystem::exists(notes, ec)) {
    auto j = nlohmann::json::parse(ReadFile(notes, ink::kNotificationsFileLimit), nullptr, false);
    bool good = j.is_array();
    if (good)
      for (auto& e : j) good &= e.is_object();
    if (!good) problems.push_back("notifications.json is not an array of objects");
  }
  return problems;
}

namespace {

// Collects the error lines of the log however long the run, and the number of warnings.
class LogWatch {
 public:
  LogWatch() {
    ink::Log::SetListener([this](const ink::LogEntry& e) {
      if (e.level == ink::LogLevel::Error) errors.push_back({frame, e.text});
      if (e.level == ink::LogLevel::Warning) ++warnings;
    });
  }
  ~LogWatch() { ink::Log::SetListener({}); }
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  struct Line {
    long frame;
    std::string text;
  };
  long frame = 0;  // of the whole run, set as it goes
  std::vector<Line> errors;
  int warnings = 0;
};

// The script host of one game, keeping the count of live objects after every frame.
class MonkeyHost : public SceneScriptHost {
 public:
  MonkeyHost(ink::Scene& scene, std::optional<long> limit, std::function<bool()> stop,
             MonkeyReport& report, LogWatch& watch, int bound, long startFrame)
      : SceneScriptHost(scene, limit, std::move(stop)),
        scene_(scene),
        report_(report),
        watch_(watch),
        bound_(bound),
        start_(startFrame) {}

  void StepFrame() override {
    watch_.frame = start_ + frames() + 1;
    SceneScriptHost::StepFrame();
    int n = LiveObjectCount(scene_);
    if (n > report_.largestObjectCount) {
      report_.largestObjectCount = n;
      report_.largestAtFrame = start_ + frames();
    }
    if (n > bound_) over_ = true;
  }
  bool finished() const override { return over_ || SceneScriptHost::finished(); }
  bool over() const { return over_; }

 private:
  ink::Scene& scene_;
  MonkeyReport& report_;
  LogWatch& watch_;
  int bound_;
  long start_;
  bool over_ = false;
};

}  // namespace

MonkeyReport RunMonkey(const MonkeyConfig& config) {
  MonkeyReport report;
  LogWatch watch;
  Monkey monkey(config.seed);
  // The recent actions, for the report of the first failure.
  constexpr size_t kRecent = 40;
  std::deque<std::string> recent;
  size_t errorsSeen = 0;
  auto fail = [&](const std::string& line) {
    if (report.failures.empty()) report.before.assign(recent.begin(), recent.end());
    report.failures.push_back(line);
  };
  auto stopped = [&] { return config.stop && config.stop(); };

  // Each game starts at the moment the one before it stopped, as a player's clock would read.
  std::optional<ink::LocalDateTime> start = config.engine.now;

  while (!stopped() && !(config.frames && report.frames >= *config.frames)) {
    EngineConfig engine = config.engine;
    engine.now = start;
    int64_t awaySeconds = 0;
    ink::Scene scene;
    AddEngineModules(scene, engine);
    config.build(scene);
    ++report.games;
    recent.push_back("# game " + std::to_string(report.games) + " starts at frame " +
                     std::to_string(report.frames));
    std::optional<long> left;
    if (config.frames) left = *config.frames - report.frames;
    MonkeyHost host(scene, left, config.stop, report, watch, config.objectBound, report.frames);
    if (config.onHost) config.onHost(host);

    // Links and the share sheet must stay on record: a headless run opens nothing.
    auto* links = scene.GetModule<ink::Links>();
    if (links && !dynamic_cast<ink::RecordingLinks*>(links))
      fail("links would really open in this run");
    if (auto* share = scene.GetModule<ink::Share>();
        share && !dynamic_cast<ink::RecordingShare*>(share))
      fail("the share sheet would really open in this run");

    while (!host.finished()) {
      Script action;
      action.fileName = "monkey";
      if (host.frames() == 0) {
        // Nothing is on the screen before the first frame: no player taps there.
        ScriptLine first;
        first.op = ScriptOp::Wait;
        first.seconds = SecondsOf(1);
        action.lines = {first};
      } else if (auto away = monkey.Leaves()) {
        // Closing the game is the one action no script line plays: the game quits as it does
        // when the system closes it, and the next one starts that much later.
        std::string text =
            "# the player closes the game and comes back " + std::to_string(*away) + " s later";
        ink::Log::Info("Monkey: " + text);
        recent.push_back(text);
        scene.RequestQuit();
        awaySeconds = *away;
        break;
      } else {
        action.lines = monkey.Next(scene);
      }
      for (size_t i = 0; i < action.lines.size(); ++i) {
        action.lines[i].line = static_cast<int>(i + 1);
        std::string text = FormatScriptLine(action.lines[i]);
        ink::Log::Info("Monkey: " + text);
        recent.push_back(text);
        if (recent.size() > kRecent) recent.pop_front();
      }
      ScriptResult r = RunScript(action, host);
      if (r.exitCode != kExitOk) fail("the monkey's own line failed: " + r.error);
      for (; errorsSeen < watch.errors.size(); ++errorsSeen)
        fail("error line at frame " + std::to_string(watch.errors[errorsSeen].frame) + ": " +
             watch.errors[errorsSeen].text);
      if (r.exitCode != kExitOk) break;
    }
    report.frames += host.frames();
    if (host.over())
      fail("more than " + std::to_string(config.objectBound) + " live objects at frame " +
           std::to_string(report.frames));

    const bool last = host.over() || stopped() || !scene.quitRequested() ||
                      (config.frames && report.frames >= *config.frames);
    if (last && config.atEnd)
      if (std::string why = config.atEnd(host); !why.empty()) fail(why);
    if (auto* rec = dynamic_cast<ink::RecordingLinks*>(links))
      report.links.insert(report.links.end(), rec->opened().begin(), rec->opened().end());

    if (auto* clock = scene.GetModule<ink::WallClock>(); clock && start)
      start = ink::LocalDateTime::FromCivilSeconds(clock->Now().ToCivilSeconds() + awaySeconds);
    scene.Shutdown();
    auto* store = scene.GetModule<ink::PreferenceStore>();
    if (store && store->lastSaveFailed()) fail("the preferences could not be saved");
    for (; errorsSeen < watch.errors.size(); ++errorsSeen)
      fail("error line at frame " + std::to_string(watch.errors[errorsSeen].frame) + ": " +
           watch.errors[errorsSeen].text);
    if (!engine.dataDir.empty())
      for (const auto& p : CheckDataFiles(engine.dataDir))
        fail(p + " after game " + std::to_string(report.games));
    if (last || host.over()) break;
    if (host.frames() == 0) break;  // a game that ends before its first frame
  }
  report.warnings = watch.warnings;
  return report;
}

int ReportMonkey(const MonkeyConfig& config, const MonkeyReport& report, std::ostream& out,
                 std::ostream& err) {
  out << "monkey " << config.seed << ": " << report.frames << " frames, " << report.games
      << (report.games == 1 ? " game" : " games") << ", largest live object count "
      << report.largestObjectCount << " (frame " << report.largestAtFrame << ", bound "
      << config.objectBound << "), " << report.links.size() << " links recorded, "
      << report.warnings << " warning lines, " << report.failures.size() << " failures\n";
  if (report.failures.empty()) return kExitOk;
  // The same error text many times is one fault: it is listed once, with how often it came.
  auto key = [](const std::string& f) {
    if (f.rfind("error line at frame ", 0) != 0) return f;
    return "error line: " + f.substr(f.find(": ") + 2);
  };
  std::vector<std::string> order;
  std::map<std::string, int> times;
  for (const auto& f : report.failures)
    if (times[key(f)]++ == 0) order.push_back(f);
  err << "monkey " << config.seed << ": the run failed\n";
  for (const auto& f : order) {
    err << "  " << f;
    if (int n = times[key(f)]; n > 1) err << " (" << n << " times)";
    err << '\n';
  }
  err << "the monkey's last actions before the first failure:\n";
  for (const auto& a : report.before) err << "  " << a << '\n';
  return kExitFailure;
}

}  // namespace inkvale::app
