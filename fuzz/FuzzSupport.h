#pragma once
// Helpers shared by the fuzz targets: a private scratch folder per process for the readers that
// take a data folder, and quiet logs (the readers report every broken input, by design).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("inkvale-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    ink::Log::SetEcho(false);
    return d;
  }();
  return dir;
}

// A fresh data folder holding one file with the input's bytes.
inline std::filesystem::path DataDirWith(const char* fileName, const uint8_t* data, size_t size) {
  const auto& dir = ScratchDir();
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e, ec);
  std::ofstream(dir / fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ink::Log::Clear();
  return dir;
}

}  // namespace fuzz
