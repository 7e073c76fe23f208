#pragma once
// Starting desktop programs (the mail composer, the file manager) for the services that hand
// things to the desktop. A program gets its arguments as a list, never through a shell, so no
// text the game passes (a subject, a message, a path) can run a command; and nothing waits for
// it to finish, so the frame loop never blocks.
#include <memory>
#include <string>
#include <vector>

namespace ink {

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Starts program (found on PATH) with args (argv[1..]); false with why set when it cannot.
  virtual bool Start(const std::string& program, const std::vector<std::string>& args,
                     std::string& why) = 0;
};

// posix_spawnp with the argument list; finished children are reaped at the next start and when
// the launcher goes, without ever waiting for one that still runs.
class SpawnLauncher : public ProgramLauncher {
 public:
  ~SpawnLauncher() override;
  bool Start(const std::string& program, const std::vector<std::string>& args,
             std::string& why) override;

 private:
  void Reap();
  std::vector<int> children_;
};

// Starts nothing: keeps every call, for tests. Programs named in missing fail to start.
class RecordingLauncher : public ProgramLauncher {
 public:
  struct Call {
    std::string program;
    std::vector<std::string> args;
  };
  std::vector<std::string> missing;
  const std::vector<Call>& calls() const { return calls_; }
  bool Start(const std::string& program, const std::vector<std::string>& args,
             std::string& why) override;

 private:
  std::vector<Call> calls_;
};

}  // namespace ink
