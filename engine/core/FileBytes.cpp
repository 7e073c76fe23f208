#include "engine/core/FileBytes.h"

#include <fstream>

namespace ink {

bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Read in blocks up to the end rather than trusting the size up front: the file may change
  // under us, and a folder opens as a stream that fails on the first read.
  constexpr size_t kBlock = 1 << 16;
  size_t used = 0;
  for (;;) {
    out.resize(used + kBlock);
    in.read(reinterpret_cast<char*>(out.data() + used), kBlock);
    used += static_cast<size_t>(in.gcount());
    if (!in) break;
  }
  out.resize(used);
  if (in.bad() || !in.eof()) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace ink
