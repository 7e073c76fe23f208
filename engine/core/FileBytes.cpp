/*
 * Loads a whole file into a byte vector or a string, within a size limit, and reports the outcome
 * as a status plus a message. Both typed readers go through one template, which opens the path,
 * checks the kind and size of what it opened, then reads in blocks until the end. The short form
 * of ReadFileBytes drops the message and keeps only success or failure.
 */
#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ink {

namespace {

std::string Megabytes(size_t bytes) {
  // Only exact multiples are shortened: 4194304 gives "4 MB", while 1500000 gives "1500000 bytes".
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MB";
  return std::to_string(bytes) + " bytes";
}

// Reads into a buffer that `resize` grows; the file is read to its end, never past maxBytes + 1.
template <typename Buffer>
ReadStatus ReadInto(const std::filesystem::path& path, Buffer& out, size_t maxBytes,
                    std::string& error) {
  out.clear();
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Copied first, since strerror may change errno before the test below. ENOTDIR means that a
    // folder part of the path is not a folder, so the file counts as missing.
    const int e = errno;
    error = std::strerror(e);
    return e == ENOENT || e == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
  }
  struct stat st {};
  // Asks the descriptor, not the path, so the checks apply to the very file that is read below.
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "it is " + FileKindName(st.st_mode) + ", not a regular file";
    ::close(fd);
    return ReadStatus::Refused;
  }
  const auto tooLarge = [&] {
    error = "it is larger than the limit of " + Megabytes(maxBytes);
    out.clear();
    ::close(fd);
    return ReadStatus::Refused;
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  // The size is a hint: the file may change under us, so read in blocks up to its end.
  constexpr size_t kBlock = 1 << 16;
  size_t used = 0;
  for (;;) {
    if (used > maxBytes) return tooLarge();
    out.resize(used + kBlock);
    ssize_t n = ::read(fd, out.data() + used, kBlock);
    if (n < 0) {
      // A signal interrupted the read before any byte came; used is unchanged, so the same block
      // is tried again.
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      out.clear();
      ::close(fd);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  // Cuts off the unused tail. With full reads, a file of 70000 bytes arrives as 65536 + 4464, and
  // the buffer, by then 135536 long, shrinks to 70000.
  out.resize(used);
  if (used > maxBytes) return tooLarge();
  ::close(fd);
  return ReadStatus::Ok;
}

}  // namespace

std::string FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISREG(mode)) return "a regular file";
  return "a special file";
}

ReadStatus ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& out,
                         size_t maxBytes, std::string& error) {
  return ReadInto(path, out, maxBytes, error);
}

ReadStatus ReadFileText(const std::filesystem::path& path, std::string& out, size_t maxBytes,
                        std::string& error) {
  return ReadInto(path, out, maxBytes, error);
}

bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& out, size_t maxBytes) {
  std::string error;
  return ReadFileBytes(path, out, maxBytes, error) == ReadStatus::Ok;
}

}  // namespace ink
