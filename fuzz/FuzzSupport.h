#pragma once
// Helpers shared by the fuzz targets: a private scratch folder per process for the readers that
// take a data folder (removed at exit), and quiet logs (the readers report every broken input, by
// design).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

// Removed when the process ends (libFuzzer ends a timed run with exit()); a crash keeps it.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inkvale-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    ink::Log::SetEcho(false);
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

inline const std::filesystem::path& ScratchDir() {
  static const Scratch scratch;
  return scratch.dir();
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
