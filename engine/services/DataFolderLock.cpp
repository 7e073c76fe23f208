#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileBytes.h"

namespace ink {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& dir,
                                               std::string& error) {
  if (fd_ >= 0) return Result::Locked;
  const std::filesystem::path file = dir / kFileName;
  // O_CLOEXEC: a program the game starts (the share's mail composer) must not keep the folder
  // locked after the game ends; O_NOFOLLOW and O_NONBLOCK: a link or a pipe put there is refused
  // at once.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return Result::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = file.string() + " is " + FileKindName(st.st_mode) + ", not a regular file";
    ::close(fd);
    return Result::Failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return Result::Taken;
    error = "cannot lock " + file.string() + ": " + std::strerror(e);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

}  // namespace ink
