#pragma once
// Writing a file so that a crash never leaves half of it: temporary file, flush to disk, rename.
#include <filesystem>
#include <string>

namespace ink {

// Returns false and sets error when the file cannot be written; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& data,
                         std::string& error);

// Moves a file that cannot be read out of the way, to "<file>.corrupt-<UTC time>" beside it, so
// it is kept for a look instead of being written over. Returns where it went, or an empty path
// with error set when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

// The moment for a file name, on the game's clock: "20261223T053000Z" (UTC).
std::string FileNameStampNow();

}  // namespace ink
