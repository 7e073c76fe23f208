#pragma once
// Reading a whole file in one go (the sounds and pictures are megabytes; a byte-wise stream
// copy took most of a Debug start), bounded: a file is opened without blocking, must be a regular
// file, and may not be larger than the limit of its kind, so a named pipe, a device or a huge file
// put where a game file belongs never stalls the game or eats its memory.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ink {

// The most bytes each kind of file may hold (also in the README). The shipped files are far
// below: prefs.json about 6 KB, notifications.json 2 KB, a girl's outline 3 KB, a music 2 MB.
inline constexpr size_t kMiB = size_t{1} << 20;
inline constexpr size_t kPrefsFileLimit = 1 * kMiB;
inline constexpr size_t kNotificationsFileLimit = 4 * kMiB;
inline constexpr size_t kAtlasJsonLimit = 4 * kMiB;
inline constexpr size_t kGirlOutlineFileLimit = 1 * kMiB;
inline constexpr size_t kScriptFileLimit = 16 * kMiB;
inline constexpr size_t kWavFileLimit = 64 * kMiB;
inline constexpr size_t kPngFileLimit = 256 * kMiB;  // a picture of the largest side, 8192
inline constexpr size_t kDefaultReadLimit = kPngFileLimit;

enum class ReadStatus {
  Ok,
  Missing,  // nothing by that name
  Refused,  // not a regular file, or over the limit
  Failed,   // it could not be opened or read
};

// What a file that is not a regular one is, for messages: "a folder", "a named pipe", ...
std::string FileKindName(mode_t mode);

// Reads the whole file into out. Anything but Ok leaves out empty and says why in error ("it is a
// folder", "it is larger than 1 MB", "Permission denied").
ReadStatus ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& out,
                         size_t maxBytes, std::string& error);
ReadStatus ReadFileText(const std::filesystem::path& path, std::string& out, size_t maxBytes,
                        std::string& error);
// Ok or not, for readers that only report a path they could not read.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& out,
                   size_t maxBytes = kDefaultReadLimit);

}  // namespace ink
