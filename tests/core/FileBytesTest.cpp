#include "engine/core/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

using ink::ReadFileBytes;

TEST(ReadFileBytes, ReadsEveryByteAtAnyLengthAndRefusesWhatIsNoFile) {
  ink::test::TempDir dir;
  // Lengths around the reader's 64 KiB blocks: none, one byte, one block exactly, blocks and a
  // rest.
  for (size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{3 * 65536 + 5}}) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 131 + size) & 0xff);
    std::ofstream(dir / "f.bin", std::ios::binary) << data;
    std::vector<uint8_t> out = {42};
    ASSERT_TRUE(ReadFileBytes(dir / "f.bin", out)) << size;
    EXPECT_EQ(std::string(out.begin(), out.end()), data) << size;
  }
  std::vector<uint8_t> out = {42};
  EXPECT_FALSE(ReadFileBytes(dir / "missing.bin", out));
  EXPECT_TRUE(out.empty());
  out = {42};
  EXPECT_FALSE(ReadFileBytes(dir.path(), out));  // a folder
  EXPECT_TRUE(out.empty());
}
