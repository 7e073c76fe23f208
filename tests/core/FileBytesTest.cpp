#include "engine/core/FileBytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

using ink::ReadFileBytes;
using ink::ReadStatus;
namespace fs = std::filesystem;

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

// What was put where a game file belongs: a pipe held the game in open() for ever, a device
// grew its memory without end. Each is refused at once, saying what it is.
TEST(ReadFileBytes, SpecialFilesAndFilesOverTheLimitAreRefusedAtOnce) {
  ink::test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_directory(dir / "folder");
  std::ofstream(dir / "big", std::ios::binary) << std::string(1025, 'x');
  std::ofstream(dir / "limit", std::ios::binary) << std::string(1024, 'x');
  struct Case {
    const char* name;
    ReadStatus status;
    const char* error;
  };
  const Case cases[] = {
      {"pipe", ReadStatus::Refused, "it is a named pipe, not a regular file"},
      {"zero", ReadStatus::Refused, "it is a character device, not a regular file"},
      {"folder", ReadStatus::Refused, "it is a folder, not a regular file"},
      {"big", ReadStatus::Refused, "it is larger than the limit of 1024 bytes"},
      {"limit", ReadStatus::Ok, ""},
      {"missing", ReadStatus::Missing, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "old", error;
    EXPECT_EQ(ink::ReadFileText(dir / c.name, text, 1024, error), c.status);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(text.size(), c.status == ReadStatus::Ok ? 1024u : 0u);
  }
}
