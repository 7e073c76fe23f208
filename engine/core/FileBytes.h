#pragma once
// Reading a whole file in one go (the sounds and pictures are megabytes; a byte-wise stream
// copy took most of a Debug start).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace ink {

// False when the file cannot be opened or read; out then holds nothing.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& out);

}  // namespace ink
