#pragma once
// Writing a file so that a crash never leaves half of it: temporary file, flush to disk, rename.
#include <filesystem>
#include <string>

namespace ink {

// Returns false and sets error when the file cannot be written; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& data,
                         std::string& error);

// Current UTC time as ISO 8601 ("2026-12-23T05:30:00Z").
std::string UtcIso8601Now();
// Current UTC time for a file name ("20261223T053000Z").
std::string UtcStampForFileName();

}  // namespace ink
