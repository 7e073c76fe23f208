// The monkey: what makes its run fail (error lines, objects that pile up, broken data files), that
// it starts a game that quit again with the clock going on, and the real game under it for a few
// seeds, run by the built program. Longer runs by hand: README, "The monkey".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Monkey.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace inkvale::app;

namespace {

using ink::test::Read;

void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// One tappable square on the page, doing what the test asks at every tap.
struct Toy : ink::Component, ink::PointerHandler {
  std::function<void(Toy&)> onTap;
  void OnPointerClick(const ink::PointerEvent&) override {
    if (onTap) onTap(*this);
  }
};

struct ToyRun : ::testing::Test {
  ink::test::TempDir dir;
  MonkeyConfig config;

  // A run of the monkey on the toy page with data in dir/data, starting 2025-01-01 at noon.
  void Toys(std::function<void(Toy&)> onTap, long frames) {
    config.seed = 3;
    config.frames = frames;
    config.engine.dataDir = dir / "data";
    fs::create_directories(config.engine.dataDir);
    config.engine.now = ink::ParseIsoLocal("2025-01-01T12:00:00");
    config.build = [onTap](ink::Scene& scene) {
      ink::BuildScope build(scene);
      auto* root = scene.CreateObject("UI Root");
      root->AddComponent<ink::UIRoot>();
      auto* cam = scene.CreateObject("Camera", root);
      cam->SetTag("MainCamera");
      cam->transform().localPosition = {0, 0, -500};
      cam->AddComponent<ink::Camera>();
      auto* toy = scene.CreateObject("Toy", root);
      auto* w = toy->AddComponent<ink::RectWidget>();
      w->width = w->height = 600;
      toy->AddComponent<ink::BoxCollider>()->size = {600, 600, 0};
      toy->AddComponent<Toy>()->onTap = onTap;
    };
  }
  int Report(const MonkeyReport& report, std::string& err) {
    std::ostringstream o, e;
    int code = ReportMonkey(config, report, o, e);
    err = e.str();
    return code;
  }
};

}  // namespace

TEST_F(ToyRun, ErrorLinesFailTheRunEachOnceWithHowOftenAndTheActionsBeforeIt) {
  Toys([](Toy&) { ink::Log::Error("the toy broke"); }, 600);
  MonkeyReport report = RunMonkey(config);
  // Play goes on after an error line: the whole run is there to find more.
  EXPECT_EQ(report.frames, 600);
  ASSERT_GE(report.failures.size(), 2u);
  for (const auto& f : report.failures)
    EXPECT_TRUE(std::regex_match(f, std::regex("error line at frame [0-9]+: the toy broke"))) << f;
  std::string err;
  EXPECT_EQ(Report(report, err), kExitFailure);
  EXPECT_NE(err.find("  " + report.failures[0] + " (" + std::to_string(report.failures.size()) +
                     " times)\n"),
            std::string::npos)
      << err;
  // The last action before the first failure is the tap that broke the toy.
  ASSERT_FALSE(report.before.empty());
  EXPECT_EQ(report.before.back().rfind("tap UI Root/Toy", 0), 0u) << report.before.back();
  EXPECT_NE(err.find("  tap UI Root/Toy\n"), std::string::npos) << err;
}

TEST_F(ToyRun, ObjectsThatPileUpEndTheRunAboveTheBound) {
  Toys(
      [](Toy& t) {
        for (int i = 0; i < 5; ++i) t.scene().CreateObject("Leftover");
      },
      6000);
  config.objectBound = 40;
  MonkeyReport report = RunMonkey(config);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(report.failures[0], std::regex("more than 40 live objects at frame [0-9]+")))
      << report.failures[0];
  EXPECT_LT(report.frames, 6000);
  EXPECT_GT(report.largestObjectCount, 40);
  EXPECT_LE(report.largestObjectCount, 45);  // stopped at the frame it passed the bound
}

// Every game's last moment, and whether the game quit by itself (a tap on the toy).
struct QuitClock : ink::Component {
  std::vector<std::pair<ink::LocalDateTime, bool>>* ends = nullptr;
  bool quitByTap = false;
  void OnQuit() override { ends->push_back({ink::LocalNow(), quitByTap}); }
};

TEST_F(ToyRun, EveryNextGameStartsWhenTheLastStoppedPlusThePlayersTimeAway) {
  std::vector<std::pair<ink::LocalDateTime, bool>> ends;
  std::vector<ink::LocalDateTime> starts;
  // Now and then a tap on the toy quits the game; the monkey closes it now and then too.
  int taps = 0;
  Toys(
      [&taps](Toy& t) {
        if (++taps % 7) return;
        t.object().GetComponent<QuitClock>()->quitByTap = true;
        t.scene().RequestQuit();
      },
      12000);
  auto build = config.build;
  config.build = [&](ink::Scene& s) {
    starts.push_back(ink::LocalNow());
    build(s);
    s.FindByPath("UI Root/Toy")->AddComponent<QuitClock>()->ends = &ends;
  };
  ink::Log::Clear();
  MonkeyReport report = RunMonkey(config);
  EXPECT_TRUE(report.failures.empty()) << report.failures[0];
  EXPECT_EQ(report.frames, 12000);
  // The monkey's own closings, in order, with the seconds the player stays away.
  std::vector<int64_t> away;
  const std::regex leave("Monkey: # the player closes the game and comes back ([0-9]+) s later");
  std::smatch m;
  for (const auto& e : ink::Log::Entries())
    if (std::regex_match(e.text, m, leave)) away.push_back(std::stoll(m[1]));

  ASSERT_EQ(starts.size(), size_t(report.games));
  ASSERT_EQ(ends.size(), size_t(report.games));
  EXPECT_EQ(starts[0], *ink::ParseIsoLocal("2025-01-01T12:00:00"));
  size_t closings = 0;
  int byTap = 0;
  for (size_t g = 0; g + 1 < starts.size(); ++g) {
    int64_t gap = ends[g].second ? 0 : away.at(closings++);
    byTap += ends[g].second;
    EXPECT_EQ(starts[g + 1].ToCivilSeconds(), ends[g].first.ToCivilSeconds() + gap) << g;
  }
  EXPECT_EQ(closings, away.size());
  // Both ways of ending a game came up (seed 3 on this page).
  EXPECT_GT(byTap, 0);
  EXPECT_GT(closings, 0u);
}

TEST_F(ToyRun, ADataFileLeftBrokenFailsTheGameThatLeftIt) {
  const fs::path notes = dir / "data" / "notifications.json";
  Toys([notes](Toy&) { Write(notes, "[{"); }, 600);
  MonkeyReport report = RunMonkey(config);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0], "notifications.json is not an array of objects after game 1");
}

TEST(MonkeyFiles, DataFilesThatDoNotParseAreNamed) {
  struct Case {
    const char* prefs;  // null: no file
    const char* notifications;
    std::vector<std::string> problems;
  };
  const std::string notPrefs = "prefs.json is not an object of whole numbers and texts";
  const std::string notNotes = "notifications.json is not an array of objects";
  const std::vector<Case> cases = {
      {R"({"ADS_ENABLED": 1, "1_AnimalsCategory": "False"})", R"([{"id": 2222}])", {}},
      {"{}", nullptr, {}},
      {nullptr, "[]", {"prefs.json is missing"}},
      {R"({"ADS_ENABLED": 1)", "[]", {notPrefs}},
      {"[1]", "[]", {notPrefs}},
      {R"({"a": 1.5})", "[]", {notPrefs}},
      {R"({"a": {}})", "[]", {notPrefs}},
      {"{}", "{}", {notNotes}},
      {"{}", "[1]", {notNotes}},
      {"", "", {notPrefs, notNotes}},
  };
  for (const auto& c : cases) {
    ink::test::TempDir dir;
    if (c.prefs) Write(dir / "prefs.json", c.prefs);
    if (c.notifications) Write(dir / "notifications.json", c.notifications);
    EXPECT_EQ(CheckDataFiles(dir), c.problems) << (c.prefs ? c.prefs : "(none)") << " / "
                                               << (c.notifications ? c.notifications : "(none)");
  }
}

TEST(MonkeyOptions, NeedsTheHeadlessGameAndNoScript) {
  auto env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(ParseOptions({"--headless", "--monkey", "7"}, env).options.monkey, 7u);
  EXPECT_EQ(ParseOptions({"--headless", "--monkey=0"}, env).options.monkey, 0u);
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--monkey", "7"}, "inkvale: --monkey needs --headless"},
      {{"--headless", "--monkey", "-1"},
       "inkvale: --monkey must be a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--headless", "--monkey", "7", "--script", "s.txt"},
       "inkvale: --monkey and --script cannot both play"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(ParseOptions(args, env).error, error);
}

namespace {

struct Played {
  int exitCode = -1;
  std::string out, err;
};

// The built program in a fresh folder of its own; envPrefix: "env NAME=value ... " or empty.
Played Play(const fs::path& dir, const std::string& args, const std::string& envPrefix = "") {
  std::string cmd = "cd '" + dir.string() + "' && " + envPrefix + "'" INKVALE_BINARY "' " + args +
                    " >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  Played p;
  p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  p.out = Read(dir / "out.txt");
  p.err = Read(dir / "err.txt");
  return p;
}

// The lines of a text that start with prefix.
std::string LinesStarting(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) out += line + "\n";
  return out;
}

// The end of a long error output, where a failure's report is.
std::string Tail(const std::string& s, size_t n = 6000) {
  return s.size() > n ? s.substr(s.size() - n) : s;
}

}  // namespace

class MonkeySeed : public ::testing::TestWithParam<int> {};

// A few thousand frames each: a minute of play under the sanitizers at most.
TEST_P(MonkeySeed, PlaysTheGameWithoutAFault) {
  ink::test::TempDir dir;
  const std::string seed = std::to_string(GetParam());
  Played p = Play(dir, "--headless --monkey " + seed + " --frames 3000 --data-dir data");
  EXPECT_EQ(p.exitCode, 0) << Tail(p.err);
  // The summary line, with a fault count of nought.
  EXPECT_TRUE(std::regex_search(
      p.out, std::regex("^monkey " + seed +
                        ": 3000 frames, [0-9]+ games?, largest live object count [0-9]+ \\(frame "
                        "[0-9]+, bound " +
                        std::to_string(kMonkeyObjectBound) +
                        "\\), [0-9]+ links recorded, [0-9]+ warning lines, 0 failures\n$")))
      << p.out;
  EXPECT_TRUE(CheckDataFiles(dir / "data").empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeed, ::testing::Values(1, 2, 3));

TEST(MonkeyProgram, TheSameSeedPlaysAlikeAndAnotherPlaysOtherwise) {
  ink::test::TempDir a("a"), b("b"), c("c");
  const std::string args = " --frames 600 --data-dir data --dump end.json";
  Played first = Play(a, "--headless --monkey 11" + args);
  Played again = Play(b, "--headless --monkey 11" + args);
  Played other = Play(c, "--headless --monkey 12" + args);
  ASSERT_EQ(first.exitCode, 0) << Tail(first.err);
  ASSERT_EQ(again.exitCode, 0) << Tail(again.err);
  ASSERT_EQ(other.exitCode, 0) << Tail(other.err);
  const std::string actions = LinesStarting(first.err, "[info] Monkey: ");
  EXPECT_FALSE(actions.empty());
  EXPECT_EQ(actions, LinesStarting(again.err, "[info] Monkey: "));
  EXPECT_EQ(Read(a / "end.json"), Read(b / "end.json"));
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(actions, LinesStarting(other.err, "[info] Monkey: "));
}

TEST(MonkeyProgram, WithoutADataFolderItPlaysOnAFreshOneAndLeavesThePlayersAlone) {
  ink::test::TempDir dir;
  fs::create_directories(dir / "home");
  // The player's folders, as the defaults would name them, stay untouched.
  const std::string env = "env -u INKVALE_DATA_DIR HOME='" + (dir / "home").string() +
                          "' XDG_DATA_HOME='" + (dir / "home" / "data").string() +
                          "' XDG_PICTURES_DIR='" + (dir / "home" / "pics").string() + "' ";
  Played p = Play(dir, "--headless --monkey 5 --frames 120", env);
  EXPECT_EQ(p.exitCode, 0) << Tail(p.err);
  EXPECT_NE(p.out.find("monkey 5: 120 frames"), std::string::npos) << p.out;
  EXPECT_TRUE(fs::is_empty(dir / "home"));
}
