// Kills headless runs with SIGKILL at seeded moments, some of them inside the writes of
// prefs.json and notifications.json, and starts the game again on the same data folder each
// time: what a phone does to a game all day. After every kill the folder must still load: the
// files parse, an interrupted write left the previous file as it was, no lock entry went
// missing, and nothing was moved aside as broken.
//
// INKVALE_CRASH_KILLS (default 20) and INKVALE_CRASH_SEED pick how many kills and which moments;
// INKVALE_CRASH_SCRIPT plays another script than scripts/play.txt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::optional<std::string> Env(const char* name) {
  if (const char* v = std::getenv(name); v && *v) return std::string(v);
  return std::nullopt;
}

std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The 140 lock keys the catalogue writes at every start.
std::set<std::string> LockKeys() {
  std::set<std::string> keys;
  for (const char* c : {"HennaCategory", "StarsCategory", "WingsCategory", "CrossCategory"})
    keys.insert(std::to_string(keys.size() + 1) + "_" + c);
  auto add = [&](int n, const char* name) {
    for (int i = 1; i <= n; ++i) keys.insert(std::to_string(i) + "_" + name);
  };
  add(25, "AnimalTattoo");
  for (const char* name :
       {"FloralTattoo", "TribalTattoo", "GeometricTattoo", "HeartsTattoo", "HennaTattoo",
        "StarsTattoo", "CrossTattoo", "WingsTattoo", "Background"})
    add(12, name);
  add(3, "Character");
  return keys;
}

// Where a kill lands.
enum class Moment {
  AfterDelay,   // a time from the start to a little past the end of a whole run
  TempOpened,   // the store's temporary file was just opened
  TempWritten,  // bytes went into it (flush and rename still to come)
  TempClosed,   // it was closed (the rename still to come)
  Renamed,      // it was renamed over the file (the folder's flush still to come)
};

struct Kill {
  Moment moment = Moment::AfterDelay;
  std::string file;  // the store whose write is hit: "prefs.json" or "notifications.json"
  std::chrono::microseconds delay{0};  // after the moment (for AfterDelay: after the start)
};

const char* Name(Moment m) {
  switch (m) {
    case Moment::AfterDelay:
      return "after a delay";
    case Moment::TempOpened:
      return "temporary file opened";
    case Moment::TempWritten:
      return "temporary file written";
    case Moment::TempClosed:
      return "temporary file closed";
    case Moment::Renamed:
      return "renamed into place";
  }
  return "?";
}

// Whether an inotify event on `name` is the moment a kill waits for.
bool Matches(const Kill& k, const inotify_event& e, const std::string& name) {
  const std::string tmp = k.file + ".tmp";
  switch (k.moment) {
    case Moment::AfterDelay:
      return false;
    case Moment::TempOpened:
      return name == tmp && (e.mask & IN_OPEN);
    case Moment::TempWritten:
      return name == tmp && (e.mask & IN_MODIFY);
    case Moment::TempClosed:
      return name == tmp && (e.mask & IN_CLOSE_WRITE);
    case Moment::Renamed:
      return name == k.file && (e.mask & IN_MOVED_TO);
  }
  return false;
}

struct RunOutcome {
  bool killed = false;             // SIGKILL ended it (else it ended on its own)
  int exitCode = -1;               // when it ended on its own
  std::set<std::string> replaced;  // stores whose file a finished rename replaced in this run
  std::set<std::string> opened;    // files opened in this run
  std::string log;
  double seconds = 0;
};

// One headless run of the script on the data folder, killed at the planned moment (none: played
// to its end).
class Runner {
 public:
  Runner(fs::path data, fs::path logs, fs::path script)
      : data_(std::move(data)), logs_(std::move(logs)), script_(std::move(script)) {}

  RunOutcome Run(uint64_t gameSeed, const std::optional<Kill>& kill,
                 std::chrono::milliseconds timeout) {
    RunOutcome out;
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    inotify_add_watch(fd, data_.c_str(), IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);

    fs::path log = logs_ / ("run" + std::to_string(runs_++) + ".txt");
    std::vector<std::string> args = {INKVALE_BINARY, "--headless",
                                     "--data-dir",   data_.string(),
                                     "--seed",       std::to_string(gameSeed),
                                     "--now",        "2024-03-05T21:30:00",
                                     "--script",     script_.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs = {"TZ=UTC"};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).substr(0, 3) != "TZ=") envs.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    auto start = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << argv[0];
    if (rc != 0) {
      close(fd);
      return out;
    }

    const auto deadline = start + timeout;
    std::optional<Clock::time_point> killAt;
    if (kill && kill->moment == Moment::AfterDelay) killAt = start + kill->delay;
    int status = 0;
    bool ended = false;
    while (!ended) {
      auto now = Clock::now();
      if (killAt && now >= *killAt) {
        ::kill(pid, SIGKILL);
        killAt.reset();
      }
      if (now >= deadline) {
        ADD_FAILURE() << "the run did not end within " << timeout.count() << " ms; killed";
        ::kill(pid, SIGKILL);
      }
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 1);
      alignas(inotify_event) char buf[8192];
      ssize_t n;
      while ((n = read(fd, buf, sizeof buf)) > 0) {
        for (char* at = buf; at < buf + n;) {
          auto* e = reinterpret_cast<inotify_event*>(at);
          std::string name = e->len ? e->name : "";
          if (e->mask & IN_MOVED_TO) out.replaced.insert(name);
          if (e->mask & IN_OPEN) out.opened.insert(name);
          if (kill && !killAt && Matches(*kill, *e, name)) killAt = Clock::now() + kill->delay;
          at += sizeof(inotify_event) + e->len;
        }
      }
      if (killAt && Clock::now() >= *killAt) {
        ::kill(pid, SIGKILL);
        killAt.reset();
      }
      ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    close(fd);
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    out.log = ReadFile(log).value_or("");
    return out;
  }

 private:
  fs::path data_, logs_, script_;
  int runs_ = 0;
};

// The stores' files as one run left them.
struct Snapshot {
  std::optional<std::string> prefs, notes;
};

Snapshot Take(const fs::path& data) {
  return {ReadFile(data / "prefs.json"), ReadFile(data / "notifications.json")};
}

// Checks the folder after a run. `before` is what the stores held when the run started.
void CheckFolder(const fs::path& data, const Snapshot& before, const RunOutcome& run,
                 const std::string& what) {
  SCOPED_TRACE(what);
  // Only the stores, their one temporary file each, and what the game writes on purpose; never a
  // file moved aside as broken, and never a pile of temporary files.
  const std::set<std::string> known = {"prefs.json",
                                       "prefs.json.tmp",
                                       "notifications.json",
                                       "notifications.json.tmp",
                                       "Inkvale.png",
                                       "Inkvale.png.tmp",
                                       "Pictures"};
  for (auto& e : fs::directory_iterator(data))
    EXPECT_TRUE(known.count(e.path().filename().string())) << "left behind: " << e.path();
  for (const char* line : {"is broken", "Could not"})
    EXPECT_EQ(run.log.find(line), std::string::npos) << run.log;

  Snapshot after = Take(data);
  ASSERT_TRUE(after.prefs || !before.prefs) << "prefs.json is gone";
  if (after.prefs) {
    auto j = nlohmann::json::parse(*after.prefs, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "prefs.json does not parse:\n" << *after.prefs;
    if (!run.replaced.count("prefs.json")) {
      EXPECT_EQ(after.prefs, before.prefs) << "prefs.json changed without a finished write";
    }
    if (before.prefs) {
      auto old = nlohmann::json::parse(*before.prefs);
      for (const auto& key : LockKeys()) {
        ASSERT_TRUE(j.contains(key)) << "lock entry " << key << " lost";
        // The latch: nothing that was unlocked is locked again.
        if (old.value(key, "True") == "False") {
          EXPECT_EQ(j[key], "False") << key;
        }
      }
    }
  }
  ASSERT_TRUE(after.notes || !before.notes) << "notifications.json is gone";
  if (after.notes) {
    EXPECT_TRUE(nlohmann::json::parse(*after.notes, nullptr, false).is_array())
        << "notifications.json does not parse:\n"
        << *after.notes;
    if (!run.replaced.count("notifications.json")) {
      EXPECT_EQ(after.notes, before.notes) << "notifications.json changed without a finished write";
    }
  }
}

// The kills of one session: about half at random times, most of the rest inside the preference
// save, a few inside the reminders' write; shuffled.
std::vector<Kill> Plan(int count, std::mt19937_64& rng, double runSeconds) {
  std::vector<Kill> kills;
  const Moment inWrite[] = {Moment::TempOpened, Moment::TempWritten, Moment::TempClosed,
                            Moment::Renamed};
  // The window of a write (flush to rename) is about a millisecond.
  std::uniform_int_distribution<int> microseconds(0, 300);
  std::uniform_real_distribution<double> upTo(0.0, runSeconds * 1.1);
  for (int i = 0; i < count; ++i) {
    Kill k;
    if (i % 2 == 0) {
      k.delay = std::chrono::microseconds(static_cast<long>(upTo(rng) * 1e6));
    } else {
      k.moment = inWrite[(i / 2) % 4];
      k.file = i % 10 == 9 ? "notifications.json" : "prefs.json";
      k.delay = std::chrono::microseconds(microseconds(rng));
    }
    kills.push_back(k);
  }
  std::shuffle(kills.begin(), kills.end(), rng);
  return kills;
}

}  // namespace

TEST(CrashSafety, KilledRunsAtRandomMomentsAndInsideSavesNeverCostTheStoredData) {
  const int count = std::max(1, std::atoi(Env("INKVALE_CRASH_KILLS").value_or("20").c_str()));
  const uint64_t seed =
      std::strtoull(Env("INKVALE_CRASH_SEED").value_or("13").c_str(), nullptr, 10);
  const fs::path script = Env("INKVALE_CRASH_SCRIPT").value_or(INKVALE_SCRIPTS_DIR "/play.txt");
  SCOPED_TRACE("INKVALE_CRASH_SEED=" + std::to_string(seed) + " script " + script.string());
  ink::test::TempDir dir;
  fs::path data = dir / "data", logs = dir / "logs";
  fs::create_directories(data);
  fs::create_directories(logs);
  Runner runner(data, logs, script);
  std::mt19937_64 rng(seed);
  const auto timeout = std::chrono::milliseconds(120000);

  // A whole run first: it must play through, and it times the runs the kills land in.
  RunOutcome first = runner.Run(rng(), std::nullopt, timeout);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  CheckFolder(data, {}, first, "the first run");
  ASSERT_TRUE(Take(data).prefs) << "a whole run saved no preferences";

  int inside = 0, ownEnd = 0;
  for (const Kill& k : Plan(count, rng, first.seconds)) {
    std::string what = std::string("kill ") + Name(k.moment) + " " + k.file + " +" +
                       std::to_string(k.delay.count()) + " us";
    Snapshot before = Take(data);
    RunOutcome run = runner.Run(rng(), k, timeout);
    if (!run.killed) {
      // The delay outlasted the run, or the write was over before the signal landed.
      EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.log;
      ++ownEnd;
    }
    for (const char* tmp : {"prefs.json.tmp", "notifications.json.tmp"})
      if (run.opened.count(tmp) && fs::exists(data / tmp)) ++inside;
    CheckFolder(data, before, run, what);
    if (Env("INKVALE_CRASH_VERBOSE"))
      std::printf("%s: %s after %.3f s%s\n", what.c_str(), run.killed ? "killed" : "ended",
                  run.seconds, fs::exists(data / "prefs.json.tmp") ? ", prefs.json.tmp left" : "");
    if (HasFatalFailure()) return;
  }

  // The game starts again on whatever the kills left, plays through and saves: a temporary file
  // left by an interrupted write is taken over by the next save, not kept beside it.
  Snapshot before = Take(data);
  RunOutcome last = runner.Run(rng(), std::nullopt, timeout);
  ASSERT_EQ(last.exitCode, 0) << last.log;
  CheckFolder(data, before, last, "the run after the kills");
  for (const char* tmp : {"prefs.json.tmp", "notifications.json.tmp"})
    EXPECT_FALSE(fs::exists(data / tmp)) << tmp;
  auto prefs = nlohmann::json::parse(*Take(data).prefs);
  for (const auto& key : LockKeys()) EXPECT_TRUE(prefs.contains(key)) << key;
  std::printf("%d kills (seed %llu): %d inside a write, %d runs ended before their kill\n", count,
              static_cast<unsigned long long>(seed), inside, ownEnd);
}
