#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileBytes.h"
#include "engine/core/WallClock.h"

namespace ink {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempInfix = ".tmp-";
constexpr size_t kTempRandom = 6;  // mkstemp's XXXXXX

#ifdef INKVALE_SKIP_FLUSHES
constexpr bool kFlush = false;
#else
constexpr bool kFlush = true;
#endif

std::string Why(const std::string& what, const fs::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// The final name may be replaced only when it is missing or a regular file: a folder, a device or
// a link placed there is left as it is (a rename would put our file in the place of the link).
bool FinalNameTakesAFile(const fs::path& path, std::string& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = Why("cannot look at", path);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  error = path.string() + " is " + FileKindName(st.st_mode) + ", not a regular file";
  return false;
}

// Writes data into a fresh temporary file beside path and flushes it; returns its name, or an
// empty path with error set (nothing left behind).
fs::path WriteTemporary(const fs::path& path, const std::string& data, std::string& error) {
  fs::path dir = path.parent_path();
  // Names here are built by appends: GCC 12 at -O2 warns falsely (-Wrestrict) on a literal plus
  // a temporary string.
  std::string name = ".";
  name += path.filename().string();
  name += kTempInfix;
  name.append(kTempRandom, 'X');
  std::string pattern = (dir / name).string();
  // mkostemp opens with O_CREAT | O_EXCL: a name that exists, a link included, is never used.
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Why("cannot create a temporary file in", dir.empty() ? fs::path(".") : dir);
    return {};
  }
  const fs::path tmp = pattern;
  auto fail = [&](const char* what) {
    error = Why(what, tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fs::path();
  };
  // mkstemp makes it private; the pictures and the share file are for other programs to read.
  if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of");
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (kFlush && ::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    error = Why("cannot close", tmp);
    ::unlink(tmp.c_str());
    return {};
  }
  return tmp;
}

// Makes the rename itself durable.
void FlushFolderOf(const fs::path& path) {
  if (!kFlush) return;
  fs::path dir = path.parent_path();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Renames without replacing: EEXIST when the name is taken. Where the flag is missing, a hard link
// and an unlink refuse an existing name all the same; where links are missing too (a folder, the
// browser's file system), a look before the rename does, as one game holds the folder.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return -1;
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, const std::string& data, std::string& error) {
  if (!FinalNameTakesAFile(path, error)) return false;
  fs::path tmp = WriteTemporary(path, data, error);
  if (tmp.empty()) return false;
  // Checked again just before: something may have been put there meanwhile.
  if (!FinalNameTakesAFile(path, error)) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = Why("cannot rename " + tmp.string() + " to", path);
    ::unlink(tmp.c_str());
    return false;
  }
  FlushFolderOf(path);
  return true;
}

NewFileResult WriteNewFileAtomically(const fs::path& path, const std::string& data,
                                     std::string& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return NewFileResult::NameTaken;
  fs::path tmp = WriteTemporary(path, data, error);
  if (tmp.empty()) return NewFileResult::Failed;
  if (RenameNoReplace(tmp, path) != 0) {
    const bool taken = errno == EEXIST;
    if (!taken) error = Why("cannot rename " + tmp.string() + " to", path);
    ::unlink(tmp.c_str());
    return taken ? NewFileResult::NameTaken : NewFileResult::Failed;
  }
  FlushFolderOf(path);
  return NewFileResult::Written;
}

bool IsTemporaryFileName(const std::string& name) {
  if (name.size() > 1 && name[0] == '.') {
    auto at = name.rfind(kTempInfix);
    return at != std::string::npos && at > 1 &&
           name.size() == at + std::strlen(kTempInfix) + kTempRandom;
  }
  // What builds before these names left: "prefs.json.tmp", "Inkvale ....png.tmp".
  return name.ends_with(".json.tmp") || name.ends_with(".png.tmp");
}

int RemoveStaleTemporaries(const fs::path& dir, std::chrono::system_clock::time_point before) {
  const auto beforeNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count();
  int removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (!IsTemporaryFileName(p.filename().string())) continue;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const int64_t written = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    if (written >= beforeNs) continue;
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  return removed;
}

fs::path MoveAside(const fs::path& file, std::string& error) {
  fs::path base = file;
  base += ".corrupt-";
  base += FileNameStampNow();
  for (int n = 1; n <= kMaxKeptCopies; ++n) {
    fs::path aside = base;
    if (n > 1) {
      aside += "-";
      aside += std::to_string(n);
    }
    if (RenameNoReplace(file, aside) == 0) return aside;
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return {};
    }
  }
  error = "every name for a kept copy is taken";
  return {};
}

std::string FileNameStampNow() {
  // The ISO form without its separators, so names sort by time and hold no colon.
  std::string stamp = FormatUtcIso8601(UtcNow());
  std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
  return stamp;
}

}  // namespace ink
