#pragma once
// A fresh, empty folder for one test. It is named after the process and the running test, so
// tests run side by side never share one, and it is removed with everything in it at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ink::test {

class TempDir {
 public:
  // `tag` tells apart the folders of one test that wants several.
  explicit TempDir(const std::string& tag = "") {
    std::string name = "inkvale-" + std::to_string(::getpid());
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      name += std::string("-") + info->test_suite_name() + "-" + info->name();
    }
    if (!tag.empty()) name += "-" + tag;
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests are named "Case/0"
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The fixture of tests that each want a fresh folder, as `dir`.
struct TempDirTest : ::testing::Test {
  TempDir dir;
};

}  // namespace ink::test
