/*
 * Starts programs without waiting for them. The spawning launcher remembers the process id of each
 * child it started and collects the finished ones at the next Start and on destruction. In a
 * browser build the same methods start nothing and report why. The recording launcher just notes
 * the calls.
 */
#include "engine/services/Programs.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstring>

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace ink {

SpawnLauncher::~SpawnLauncher() {
  Reap();
}

#ifdef __EMSCRIPTEN__
// A page starts no programs: the browser's share sheet and downloads stand in for them.
void SpawnLauncher::Reap() {}

bool SpawnLauncher::Start(const std::string& program, const std::vector<std::string>&,
                          std::string& why) {
  why = "cannot start " + program + ": a page starts no programs";
  return false;
}
#else
void SpawnLauncher::Reap() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    // WNOHANG makes waitpid return 0 at once for a child still running, which keeps it in the
    // list.
    return waitpid(pid, &status, WNOHANG) != 0;  // finished, or no longer ours
  });
}

bool SpawnLauncher::Start(const std::string& program, const std::vector<std::string>& args,
                          std::string& why) {
  Reap();
  // argv needs writable, null-terminated strings. The pointers are taken only once owned is full,
  // because growing it could move the strings.
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so err and not errno goes to strerror.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    why = "cannot start " + program + ": " + std::strerror(err);
    return false;
  }
  children_.push_back(pid);
  return true;
}
#endif

bool RecordingLauncher::Start(const std::string& program, const std::vector<std::string>& args,
                              std::string& why) {
  // Recorded before the check, so calls() also shows the attempts that failed.
  calls_.push_back({program, args});
  if (std::find(missing.begin(), missing.end(), program) != missing.end()) {
    why = "cannot start " + program + ": No such file or directory";
    return false;
  }
  return true;
}

}  // namespace ink
