#pragma once
// One game per data folder: an exclusive lock (flock) on "inkvale.lock" in the folder, held for
// as long as the game runs. Two games on one folder would write over each other's saves; the
// second one is told the folder is taken instead. The system drops the lock when the process
// ends, however it ends, so a killed game never leaves the folder locked.
#include <filesystem>
#include <string>

namespace ink {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "inkvale.lock";

  enum class Result {
    Locked,  // this object holds the folder
    Taken,   // another game holds it
    Failed,  // the lock file cannot be made or locked (error says why)
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock without waiting.
  Result Acquire(const std::filesystem::path& dir, std::string& error);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace ink
