#pragma once
// Writing a file so that a crash never leaves half of it: temporary file, flush to disk, rename.
//
// The temporary file is ".<name>.tmp-XXXXXX" beside the file: hidden (it never shows in a
// picture album), unique per write (two writers never share one) and created exclusively, so a
// link planted at that name is never followed. The final name is only ever replaced when it is a
// regular file. Builds configured with INKVALE_SKIP_FLUSHES (the fuzz build) leave out the flushes
// to disk, and with them the guarantee across a power cut; nothing else changes.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ink {

// Returns false and sets error (naming the file that failed) when the file cannot be written; the
// old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& data,
                         std::string& error);

// As WriteFileAtomically, but the final name must be free: an existing file of any kind there is
// left alone and reported as NameTaken, so two writers picking the same new name never lose a
// picture.
enum class NewFileResult { Written, NameTaken, Failed };
NewFileResult WriteNewFileAtomically(const std::filesystem::path& path, const std::string& data,
                                     std::string& error);

// Whether a file name is one of our temporary files: ".<name>.tmp-XXXXXX", or "<name>.tmp" as
// older builds left them.
bool IsTemporaryFileName(const std::string& name);

// Removes our temporary files directly in dir that are regular files last written before
// `before`: what a killed write left, when `before` is the start of the running game (a writer
// running now, in another game sharing the album, writes newer ones). Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& dir,
                           std::chrono::system_clock::time_point before);

// Moves a file that cannot be read out of the way, to "<file>.corrupt-<UTC time>" beside it (with
// "-2", "-3", ... up to kMaxKeptCopies added when that name is taken), so every broken copy is kept
// for a look instead of being written over. Returns where it went, or an empty path with error
// set when it could not be moved.
inline constexpr int kMaxKeptCopies = 100;  // in one second
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

// The moment for a file name, on the game's clock: "20261223T053000Z" (UTC).
std::string FileNameStampNow();

}  // namespace ink
