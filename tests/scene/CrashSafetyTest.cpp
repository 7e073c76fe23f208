// Kills headless runs with SIGKILL at seeded moments, half of them inside the writes of
// prefs.json, notifications.json and the gallery's pictures, and starts the game again on the
// same data folder each time: what a phone does to a game all day. After every kill the folder
// must still load: the files parse, an interrupted write left the previous file byte for byte,
// no lock entry went missing, no picture is cut off, and nothing was moved aside as broken.
//
// INKVALE_CRASH_KILLS (default 20) and INKVALE_CRASH_SEED pick how many kills and which moments;
// INKVALE_CRASH_SCRIPT plays another script than scripts/play.txt (one that ends by quitting);
// INKVALE_CRASH_VERBOSE prints every kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Catalogue.h"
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

// Where a kill lands. The moments inside a write stop the run at the system call itself (traced,
// see Runner), so each gap of the write is hit every time, not by luck of timing.
enum class Moment {
  AfterDelay,         // a time from the start to a little past the end of a whole run
  BeforeWrite,        // the temporary file is open and empty
  BeforeFlush,        // it holds the bytes, which are not yet on disk
  BeforeRename,       // it is flushed and closed, not yet renamed over the file
  BeforeFolderFlush,  // it was renamed over the file; the folder is not yet flushed
};

struct Kill {
  Moment moment = Moment::AfterDelay;
  // The file whose write is hit: "prefs.json", "notifications.json", or kAlbum for a picture.
  std::string file;
  std::chrono::microseconds delay{0};  // for AfterDelay: after the start
  int occurrence = 1;                  // which write of the file in the run: the first...
};

const char* Name(Moment m) {
  switch (m) {
    case Moment::AfterDelay:
      return "after a delay";
    case Moment::BeforeWrite:
      return "before writing";
    case Moment::BeforeFlush:
      return "before flushing";
    case Moment::BeforeRename:
      return "before renaming";
    case Moment::BeforeFolderFlush:
      return "before flushing the folder of";
  }
  return "?";
}

// The gallery's album below the data folder; its pictures are named after the time, so a kill
// aimed at a picture's write takes any of them.
const std::string kAlbum = "Pictures/Inkvale/";

// The game's temporary files: ".<file>.tmp-XXXXXX" beside the file they become.
bool IsTemporary(const std::string& name) {
  auto at = name.rfind(".tmp-");
  return name.starts_with(".") && at != std::string::npos && name.size() == at + 11;
}

// The file a temporary file becomes.
std::string FinalOf(const std::string& temp) {
  fs::path p(temp);
  std::string name = p.filename().string();
  return (p.parent_path() / name.substr(1, name.rfind(".tmp-") - 1)).string();
}

// The system calls of a write that a traced run stops at.
#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#endif
const std::vector<long> kTrapped = {
#ifdef __NR_rename
    __NR_rename,
#endif
    __NR_write, __NR_fsync, __NR_renameat, __NR_renameat2};

// A seccomp filter that hands those calls to the tracer and lets every other call through.
std::vector<sock_filter> TrapFilter() {
  std::vector<sock_filter> f = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (long nr : kTrapped) {
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(nr), 0, 1));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  }
  f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  return f;
}

std::string FdPath(pid_t tid, uint64_t fd) {
  char buf[4096];
  std::string link = "/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd);
  ssize_t n = readlink(link.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

std::string StringAt(pid_t pid, uint64_t address) {
  int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (mem < 0) return "";
  char buf[4096];
  ssize_t n = pread(mem, buf, sizeof buf, static_cast<off_t>(address));
  close(mem);
  if (n <= 0) return "";
  return std::string(buf, strnlen(buf, static_cast<size_t>(n)));
}

// Follows one traced run's writes and says when the planned moment has come.
class MomentWatch {
 public:
  explicit MomentWatch(const Kill& k) : kill_(k) {}

  // A trapped call by thread tid; true when the run is to be killed before it runs.
  bool Due(pid_t tid, const __ptrace_syscall_info& info) {
    const long nr = static_cast<long>(info.seccomp.nr);
    const auto* args = info.seccomp.args;
    if (nr == __NR_write || nr == __NR_fsync) {
      std::string path = FdPath(tid, args[0]);
      if (nr == __NR_fsync && folderNext_ && fs::is_directory(path)) return true;
      if (!IsTemp(path)) return false;
      if (kill_.moment != (nr == __NR_write ? Moment::BeforeWrite : Moment::BeforeFlush))
        return false;
      return Count() && Keep(path);
    }
    std::string from =
        StringAt(tid, nr == __NR_renameat || nr == __NR_renameat2 ? args[1] : args[0]);
    if (!IsTemp(from)) return false;
    if (kill_.moment == Moment::BeforeRename) return Count() && Keep(from);
    if (kill_.moment == Moment::BeforeFolderFlush && Count()) {
      // What the rename is about to put in place is what the file must hold after the kill.
      file_ = FinalOf(from);
      expected_ = ReadFile(from);
      folderNext_ = true;
    }
    return false;
  }

  // The file the kill interrupted a write of, and what it must hold afterwards: what it held at
  // the kill when the rename had not happened, what the rename put there when it had.
  const std::string& file() const { return file_; }
  const std::optional<std::string>& expected() const { return expected_; }

 private:
  bool IsTemp(const std::string& path) const {
    const std::string name = fs::path(path).filename().string();
    if (!IsTemporary(name)) return false;
    if (kill_.file == kAlbum)
      return path.find("/" + kAlbum) != std::string::npos && name.find(".png.tmp-") != name.npos;
    return name.starts_with("." + kill_.file + ".tmp-");
  }
  bool Count() { return ++seen_ == kill_.occurrence; }
  bool Keep(const std::string& temp) {
    file_ = FinalOf(temp);
    expected_ = ReadFile(file_);
    return true;
  }

  Kill kill_;
  int seen_ = 0;
  std::string file_;
  std::optional<std::string> expected_;
  bool folderNext_ = false;  // the planned rename went through: the folder's flush is next
};

// A whole PNG: its signature first and its end chunk last.
bool CompletePng(const std::string& bytes) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  static const std::string kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  return bytes.size() > kSignature.size() + kEnd.size() && bytes.starts_with(kSignature) &&
         bytes.ends_with(kEnd);
}

// The temporary files in a folder: at most the one a kill interrupted, until the next start.
int Temporaries(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) n += IsTemporary(e.path().filename().string());
  return n;
}

std::set<std::string> AlbumPictures(const fs::path& data) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(data / kAlbum, ec))
    if (e.path().extension() == ".png") names.insert(e.path().filename().string());
  return names;
}

struct RunOutcome {
  bool killed = false;  // SIGKILL ended it (else it ended on its own)
  int exitCode = -1;    // when it ended on its own
  // Finished writes (renames into place) in this run: by file, and kAlbum for any picture.
  std::map<std::string, int> writes;
  // A traced kill inside a write: the file, and the bytes it must hold after the kill (none: it
  // must not exist).
  std::string interruptedFile;
  std::optional<std::string> mustHold;
  std::string log;
  double seconds = 0;
};

// One headless run of the script on the data folder, killed at the planned moment (none: played
// to its end). An inotify watch on the folder counts the finished writes of every run.
class Runner {
 public:
  Runner(fs::path data, fs::path logs, fs::path script)
      : data_(std::move(data)), logs_(std::move(logs)), script_(std::move(script)) {}

  RunOutcome Run(uint64_t gameSeed, const std::optional<Kill>& kill,
                 std::chrono::milliseconds timeout) {
    RunOutcome out;
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    inotify_add_watch(fd, data_.c_str(), IN_MOVED_TO);
    // The album exists from the first picture on.
    int albumWatch = inotify_add_watch(fd, (data_ / kAlbum).c_str(), IN_MOVED_TO);

    const bool traced = kill && kill->moment != Moment::AfterDelay;
    std::string log = (logs_ / ("run" + std::to_string(runs_++) + ".txt")).string();
    std::vector<std::string> args = {INKVALE_BINARY, "--headless",
                                     "--data-dir",   data_.string(),
                                     "--seed",       std::to_string(gameSeed),
                                     "--now",        "2024-03-05T21:30:00",
                                     "--script",     script_.string()};
    std::vector<std::string> envs = {"TZ=UTC"};
    std::string asan = "ASAN_OPTIONS=" + Env("ASAN_OPTIONS").value_or("");
    // The leak checker stops the process with ptrace of its own, which a traced run refuses; the
    // untraced runs check leaks.
    if (traced) asan += ":detect_leaks=0";
    envs.push_back(asan);
    for (char** e = environ; *e; ++e) {
      std::string_view v(*e);
      if (!v.starts_with("TZ=") && !v.starts_with("ASAN_OPTIONS=")) envs.emplace_back(v);
    }
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<sock_filter> filter = TrapFilter();
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};

    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      // Only system calls between fork and exec.
      int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(logFd, 1);
      dup2(logFd, 2);
      if (traced && (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 ||
                     prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                     prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0))
        _exit(kCannotTrace);
      if (traced) raise(SIGSTOP);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    EXPECT_GT(pid, 0) << "cannot start " << argv[0];
    if (pid <= 0) {
      close(fd);
      return out;
    }
    int status = 0;
    bool ended = false;
    std::optional<MomentWatch> watch;
    if (traced) {
      waitpid(pid, &status, 0);
      if (WIFSTOPPED(status)) {
        watch.emplace(*kill);
        ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               PTRACE_O_TRACESECCOMP | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
      } else {
        ended = true;  // it could not be traced; reported below
      }
    }

    auto deadline = start + timeout;
    // A timed kill's moment; never for the others.
    auto killAt =
        kill && kill->moment == Moment::AfterDelay ? start + kill->delay : Clock::time_point::max();
    while (!ended) {
      auto now = Clock::now();
      if (now >= killAt) {
        ::kill(pid, SIGKILL);
        killAt = Clock::time_point::max();
      }
      if (now >= deadline) {
        ADD_FAILURE() << "the run did not end within " << timeout.count() << " ms; killed";
        ::kill(pid, SIGKILL);
        deadline = Clock::time_point::max();
      }
      Drain(fd, albumWatch, out);
      int st = 0;
      pid_t tid;
      bool idle = true;
      while (!ended && (tid = waitpid(-1, &st, WNOHANG | __WALL)) > 0) {
        idle = false;
        if (tid == pid && (WIFEXITED(st) || WIFSIGNALED(st))) {
          status = st;
          ended = true;
        } else if (WIFSTOPPED(st)) {
          Resume(tid, st, *watch, pid);
        }
      }
      if (!ended && idle) usleep(100);
    }
    Drain(fd, albumWatch, out);
    close(fd);
    if (watch && !watch->file().empty()) {
      out.interruptedFile = watch->file();
      out.mustHold = watch->expected();
    }
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    EXPECT_NE(out.exitCode, kCannotTrace) << "the system refuses to trace the run (ptrace)";
    out.log = ReadFile(log).value_or("");
    return out;
  }

 private:
  static constexpr int kCannotTrace = 126;

  static void Drain(int fd, int albumWatch, RunOutcome& out) {
    alignas(inotify_event) char buf[8192];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
      for (char* at = buf; at < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(at);
        std::string name = e->len ? e->name : "";
        if (albumWatch >= 0 && e->wd == albumWatch) name = kAlbum + name;
        if (e->mask & IN_MOVED_TO) ++out.writes[name.starts_with(kAlbum) ? kAlbum : name];
        at += sizeof(inotify_event) + e->len;
      }
    }
  }

  // A traced thread stopped: at a trapped call (killed there when the moment has come), as a new
  // thread, or for a signal, which it gets as it would have without us.
  static void Resume(pid_t tid, int st, MomentWatch& watch, pid_t pid) {
    const int event = st >> 16;
    int signal = 0;
    if (event == PTRACE_EVENT_SECCOMP) {
      __ptrace_syscall_info info{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_SECCOMP && watch.Due(tid, info)) {
        ::kill(pid, SIGKILL);  // the call never runs
        return;
      }
    } else if (event == 0 && WSTOPSIG(st) != SIGSTOP && WSTOPSIG(st) != SIGTRAP) {
      signal = WSTOPSIG(st);
    }
    ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }

  fs::path data_, logs_, script_;
  int runs_ = 0;
};

// The stores' files as one run left them.
struct Snapshot {
  std::optional<std::string> prefs, notes;
  std::set<std::string> pictures;
};

Snapshot Take(const fs::path& data) {
  return {ReadFile(data / "prefs.json"), ReadFile(data / "notifications.json"),
          AlbumPictures(data)};
}

// Checks the folder after a run. `before` is what the stores held when the run started.
void CheckFolder(const fs::path& data, const Snapshot& before, const RunOutcome& run,
                 const std::string& what) {
  SCOPED_TRACE(what);
  // Only the stores, what the game writes on purpose and the temporary file of a write the kill
  // interrupted (the next start removes it); never a file moved aside as broken, and never a
  // pile of temporary files. The same in the album: pictures, and at most that one.
  const std::set<std::string> known = {"prefs.json", "notifications.json", "Inkvale.png",
                                       "inkvale.lock", "Pictures"};
  for (auto& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(known.count(name) || (run.killed && IsTemporary(name)))
        << "left behind: " << e.path();
  }
  std::error_code ec;
  for (auto& e : fs::directory_iterator(data / kAlbum, ec)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(e.path().extension() == ".png" || (run.killed && IsTemporary(name)))
        << "left in the album: " << e.path();
  }
  EXPECT_LE(Temporaries(data) + Temporaries(data / kAlbum), run.killed ? 1 : 0);
  for (const char* line : {"is broken", "Could not"})
    EXPECT_EQ(run.log.find(line), std::string::npos) << run.log;

  Snapshot after = Take(data);
  ASSERT_TRUE(after.prefs || !before.prefs) << "prefs.json is gone";
  if (after.prefs) {
    auto j = nlohmann::json::parse(*after.prefs, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "prefs.json does not parse:\n" << *after.prefs;
    if (!run.writes.count("prefs.json")) {
      EXPECT_EQ(after.prefs, before.prefs) << "prefs.json changed without a finished write";
    }
    if (before.prefs) {
      auto old = nlohmann::json::parse(*before.prefs);
      for (const auto& key : ink::test::AllLockKeys()) {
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
    if (!run.writes.count("notifications.json")) {
      EXPECT_EQ(after.notes, before.notes) << "notifications.json changed without a finished write";
    }
  }
  // Pictures in the album are whole (a cut-off write never shows there) and none goes missing.
  for (const auto& name : after.pictures)
    EXPECT_TRUE(CompletePng(ReadFile(data / kAlbum / name).value_or(""))) << name;
  for (const auto& name : before.pictures) EXPECT_TRUE(after.pictures.count(name)) << name;
}

// The kills of one session: half at random times, most of the rest inside one of the preference
// saves of a run, a few inside a write of the reminders or of a picture; shuffled. `whole` is a
// run played to its end: its length and how often it wrote each file.
std::vector<Kill> Plan(int count, std::mt19937_64& rng, const RunOutcome& whole) {
  std::vector<Kill> kills;
  const Moment inWrite[] = {Moment::BeforeWrite, Moment::BeforeFlush, Moment::BeforeRename,
                            Moment::BeforeFolderFlush};
  std::uniform_real_distribution<double> upTo(0.0, whole.seconds * 1.1);
  for (int i = 0; i < count; ++i) {
    Kill k;
    if (i % 2 == 0) {
      k.delay = std::chrono::microseconds(static_cast<long>(upTo(rng) * 1e6));
    } else {
      k.moment = inWrite[(i / 2) % 4];
      k.file = i % 10 == 9 ? "notifications.json" : i % 10 == 5 ? kAlbum : "prefs.json";
      auto it = whole.writes.find(k.file);
      int writes = it == whole.writes.end() ? 1 : it->second;
      k.occurrence = std::uniform_int_distribution<int>(1, writes)(rng);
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
  if (Env("INKVALE_CRASH_VERBOSE"))
    for (auto& [file, n] : first.writes)
      std::printf("a whole run writes %s %d times\n", file.c_str(), n);

  int inside = 0, ownEnd = 0;
  for (const Kill& k : Plan(count, rng, first)) {
    std::string what = k.moment == Moment::AfterDelay
                           ? "kill after " + std::to_string(k.delay.count() / 1000) + " ms"
                           : std::string("kill ") + Name(k.moment) + " " + k.file + " (write " +
                                 std::to_string(k.occurrence) + ")";
    Snapshot before = Take(data);
    RunOutcome run = runner.Run(rng(), k, timeout);
    if (!run.killed) {
      // The delay outlasted the run, or the run wrote the file fewer times than planned.
      EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.log;
      ++ownEnd;
    } else if (!run.interruptedFile.empty()) {
      ++inside;
      EXPECT_EQ(ReadFile(run.interruptedFile), run.mustHold)
          << what << ": " << run.interruptedFile << " is not what the interrupted write left";
    }
    CheckFolder(data, before, run, what);
    if (Env("INKVALE_CRASH_VERBOSE"))
      std::printf("%s: %s after %.3f s\n", what.c_str(), run.killed ? "killed" : "ended",
                  run.seconds);
    if (HasFatalFailure()) return;
  }
  // The plan puts every other kill inside a write; most of them must have landed there.
  EXPECT_GE(inside, count / 4) << "kills inside a write: " << inside;

  // The game starts again on whatever the kills left, plays through and saves: a temporary file
  // left by an interrupted write is removed at the start, in the data folder and in the album.
  Snapshot before = Take(data);
  RunOutcome last = runner.Run(rng(), std::nullopt, timeout);
  ASSERT_EQ(last.exitCode, 0) << last.log;
  CheckFolder(data, before, last, "the run after the kills");
  EXPECT_EQ(Temporaries(data), 0);
  EXPECT_EQ(Temporaries(data / kAlbum), 0);
  auto prefs = nlohmann::json::parse(*Take(data).prefs);
  for (const auto& key : ink::test::AllLockKeys()) EXPECT_TRUE(prefs.contains(key)) << key;
  std::printf("%d kills (seed %llu): %d inside a write, %d runs ended before their kill\n", count,
              static_cast<unsigned long long>(seed), inside, ownEnd);
}
