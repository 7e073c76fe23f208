// The one write helper every store and picture goes through: unique hidden temporary files,
// never a followed link, never a special file replaced, and every broken copy kept.
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using ink::test::Read;

namespace {

// Lists one level, hidden names included, and gives a symbolic link under its own name. A set
// makes the comparison independent of the order in which the folder is read.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// next step looks at it. Opening through a symbolic link would write to its target.
void Write(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary) << s;
}

}  // namespace

TEST(AtomicWrite, ReplacesARegularFileAndLeavesNoTemporaryFileWhateverSitsAtTheOldName) {
  ink::test::TempDir dir;
  Write(dir / "victim", "keep");
  // What broke or redirected writes that used the fixed name "<file>.tmp".
  fs::create_directories(dir / "prefs.json.tmp" / "x");
  // A writer that opened this fixed hidden name would follow the link and overwrite victim, which
  // is why victim's text is checked below.
  fs::create_symlink(dir / "victim", dir / ".prefs.json.tmp");
  std::string error;
  ASSERT_TRUE(ink::WriteFileAtomically(dir / "prefs.json", "one", error)) << error;
  // The first call creates the file and this one replaces it, so both paths run with the obstacles
  // in place.
  ASSERT_TRUE(ink::WriteFileAtomically(dir / "prefs.json", "two", error)) << error;
  EXPECT_EQ(Read(dir / "prefs.json"), "two");
  EXPECT_FALSE(fs::is_symlink(dir / "prefs.json"));
  EXPECT_EQ(Read(dir / "victim"), "keep");
  EXPECT_EQ(Names(dir),
            (std::set<std::string>{"prefs.json", "prefs.json.tmp", ".prefs.json.tmp", "victim"}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "prefs.json").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions. A file made by mkstemp starts as
  // 0600 and a rename keeps the mode, so 0644 has to be set on purpose with such a file.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicWrite, TwoWritersAtOnceNeverShareATemporaryFile) {
  ink::test::TempDir dir;
  std::vector<std::thread> writers;
  // Sized before the threads start and never resized, and each thread touches its own slot alone,
  // so no lock is needed.
  std::vector<std::string> errors(4);
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < 50 && errors[w].empty(); ++i) {
        std::string error;
        // Each writer fills its 1000 bytes with one letter, 'c' for w = 2, so a mix of two writers
        // would show as two letters in the result.
        if (!ink::WriteFileAtomically(dir / "prefs.json", std::string(1000, char('a' + w)), error))
          errors[w] = error;
      }
    });
  for (auto& t : writers) t.join();
  for (auto& e : errors) EXPECT_EQ(e, "");
  const std::string last = Read(dir / "prefs.json");
  // Fatal, because the next check reads last[0] and builds its expected text from it.
  ASSERT_EQ(last.size(), 1000u);
  EXPECT_EQ(last, std::string(1000, last[0]));  // one writer's bytes, never a mix
  EXPECT_EQ(Names(dir), (std::set<std::string>{"prefs.json"}));
}

TEST(AtomicWrite, AFinalNameThatIsNotARegularFileIsLeftAsItIsAndNamedInTheError) {
  ink::test::TempDir dir;
  Write(dir / "target", "keep");
  // kind is the wording expected in the error, and make puts the special file in place. The second
  // argument of make matters to the link alone, which needs something to point at.
  struct Case {
    const char* name;
    const char* kind;
    void (*make)(const fs::path& at, const fs::path& target);
  };
  const Case cases[] = {
      {"link.png", "a symbolic link",
       [](const fs::path& at, const fs::path& target) { fs::create_symlink(target, at); }},
      {"folder.json", "a folder",
       [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
      {"pipe.png", "a named pipe",
       [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(dir / c.name, dir / "target");
    std::string error;
    EXPECT_FALSE(ink::WriteFileAtomically(dir / c.name, "new", error));
    EXPECT_EQ(error, (dir / c.name).string() + " is " + c.kind + ", not a regular file");
    // Creating a new file treats whatever holds the name as taken, where replacing reports what
    // kind of thing it is.
    EXPECT_EQ(ink::WriteNewFileAtomically(dir / c.name, "new", error),
              ink::NewFileResult::NameTaken);
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
  // The link's target keeps its text, so neither call wrote through the link.
  EXPECT_EQ(Read(dir / "target"), "keep");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"target", "link.png", "folder.json", "pipe.png"}));
}

TEST(AtomicWrite, ANewFileNeverReplacesOneAndAFailureNamesTheFolder) {
  ink::test::TempDir dir;
  std::string error;
  EXPECT_EQ(ink::WriteNewFileAtomically(dir / "a.png", "first", error),
            ink::NewFileResult::Written);
  EXPECT_EQ(ink::WriteNewFileAtomically(dir / "a.png", "second", error),
            ink::NewFileResult::NameTaken);
  EXPECT_EQ(Read(dir / "a.png"), "first");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"a.png"}));

  // The parent folder does not exist and is not created for the caller. Failed is kept apart from
  // NameTaken because trying another name would not help here.
  EXPECT_EQ(ink::WriteNewFileAtomically(dir / "missing" / "b.png", "x", error),
            ink::NewFileResult::Failed);
  EXPECT_EQ(error, "cannot create a temporary file in " + (dir / "missing").string() +
                       ": No such file or directory");
}

TEST(AtomicWrite, StaleTemporaryFilesGoByTheirPatternAndAgeOnly) {
  ink::test::TempDir dir;
  // Two patterns count: a hidden name ending in .tmp- and six letters or digits, and the older
  // plain .tmp after a full file name. notes.tmp in the next list shows that the ending alone is
  // not enough.
  const std::vector<std::string> stale = {
      ".prefs.json.tmp-a1B2c3", ".Inkvale 2024-05-01_14-03-59_1_2024-05-01.png.tmp-zzzzzz",
      "prefs.json.tmp", "Inkvale 2024-05-01_1.png.tmp"};
  const std::vector<std::string> kept = {"prefs.json",          "Inkvale 2024-05-01_1.png",
                                         ".prefs.json.tmp-abc",  // not six letters
                                         ".tmp-abcdef",          // no name before it
                                         "notes.tmp",           ".hidden"};
  for (auto& n : stale) Write(dir / n, "x");
  for (auto& n : kept) Write(dir / n, "x");
  fs::create_directory(dir / ".folder.json.tmp-abcdef");                  // not a file
  fs::create_symlink(dir / "prefs.json", dir / ".link.json.tmp-abcdef");  // not a file
  // Ages to the millisecond matter: a killed run and its restart fall in the same second.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Taken between two pauses, so the files above are at least 50 ms older than this moment and the
  // one below at least 50 ms newer.
  const auto gameStart = std::chrono::system_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Write(dir / ".Inkvale 2.png.tmp-qwerty", "being written by a game running now");
  // With a limit one hour back every file is too new, so matching names alone remove nothing.
  EXPECT_EQ(ink::RemoveStaleTemporaries(dir, gameStart - std::chrono::hours(1)), 0);
  // The four are the entries of stale; the folder and the link match the hidden pattern but are
  // not regular files.
  EXPECT_EQ(ink::RemoveStaleTemporaries(dir, gameStart), 4);
  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert(
      {".folder.json.tmp-abcdef", ".link.json.tmp-abcdef", ".Inkvale 2.png.tmp-qwerty"});
  EXPECT_EQ(Names(dir), expected);
}

TEST(MoveAside, ASecondBrokenFileInTheSameSecondKeepsTheFirstCopy) {
  ink::test::TempDir dir;
  ink::Scene scene;
  // The clock is set and the scene is never stepped, so all three moves get the same time stamp
  // and have to find different names.
  scene.AddModule<ink::WallClock>(scene).Set(*ink::ParseIsoLocal("2024-05-01T14:03:59"));
  std::vector<fs::path> kept;
  for (const char* text : {"{first", "{second", "{third"}) {
    Write(dir / "prefs.json", text);
    std::string error;
    // The returned path is where the file went, and an empty one means failure. The move frees
    // prefs.json for the next round.
    kept.push_back(ink::MoveAside(dir / "prefs.json", error));
    ASSERT_FALSE(kept.back().empty()) << error;
  }
  const std::string stamp = kept[0].filename().string();
  EXPECT_EQ(kept[1].filename().string(), stamp + "-2");
  EXPECT_EQ(kept[2].filename().string(), stamp + "-3");
  EXPECT_EQ(Read(kept[0]), "{first");
  EXPECT_EQ(Read(kept[1]), "{second");
  EXPECT_EQ(Read(kept[2]), "{third");
}
