// Runs the built inkvale program as a player or a script would, and reads its exit code, its
// error output and what it left in the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/render/Png.h"
#include "engine/services/DataFolderLock.h"
#include "support/Files.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int exitCode = -1;
  std::string out, err;
};

using ink::test::Read;

int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

struct InkvaleRun : ::testing::Test {
  ink::test::TempDir dir;

  // envPrefix: "NAME=value ..." set for the program only.
  Result Run(const std::string& args, const std::string& envPrefix = "") {
    fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    std::string cmd = "cd '" + dir.string() + "' && env " + envPrefix + " '" INKVALE_BINARY "' " +
                      args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out);
    r.err = Read(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
};

}  // namespace

TEST_F(InkvaleRun, HeadlessFramesQuitCleanlyAndSaveThePreferences) {
  Result r = Run("--headless --frames 2 --data-dir data");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.json"));
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "notifications.json"));

  // The environment variable names the folder when the option does not; nested folders are made.
  Result env = Run("--headless --frames 1", "INKVALE_DATA_DIR=from-env/deep");
  EXPECT_EQ(env.exitCode, 0) << env.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "from-env" / "deep" / "prefs.json"));

  // And the XDG default when neither is given.
  Result xdg = Run("--headless --frames 1",
                   "-u INKVALE_DATA_DIR XDG_DATA_HOME='" + (dir / "xdg").string() + "'");
  EXPECT_EQ(xdg.exitCode, 0) << xdg.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "xdg" / "inkvale" / "prefs.json"));
}

TEST_F(InkvaleRun, WrongOptionsPrintOneLineAndExitTwo) {
  for (const char* args :
       {"--bogus", "--headless --frames 0", "--headless --frames", "--script s.txt",
        "--headless --data-dir", "--headless --now 2024-13-01T00:00:00", "--headless --seed many",
        "--headless --lock 3_WingsCategory,99_WingsCategory"}) {
    Result bad = Run(args, "XDG_DATA_HOME='" + (dir / "xdg").string() + "'");
    EXPECT_EQ(bad.exitCode, 2) << args;
    EXPECT_EQ(Lines(bad.err), 1) << args << ": " << bad.err;
    EXPECT_EQ(bad.err.rfind("inkvale: ", 0), 0u) << bad.err;
  }
  // Nothing ran, so no data folder was made.
  EXPECT_FALSE(fs::exists(dir / "xdg"));
}

TEST_F(InkvaleRun, ADataFolderThatCannotBeMadeIsABadValue) {
  Write("taken", "a file, not a folder");
  Result r = Run("--headless --frames 1 --data-dir taken");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "inkvale: data folder 'taken' is not a folder\n");
  EXPECT_EQ(Read(dir / "taken"), "a file, not a folder");
}

TEST_F(InkvaleRun, HelpGoesToStandardOutput) {
  Result r = Run("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("usage: inkvale", 0), 0u) << r.out;
  EXPECT_TRUE(r.err.empty());
}

namespace {

// Width and height from a PNG's header, or {0, 0} when the bytes are not a PNG.
std::pair<int, int> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

}  // namespace

TEST_F(InkvaleRun, ScriptWritesItsScreenshotsAndTheLastFrame) {
  fs::create_directories(dir / "shots");
  Write("s.txt", "# look at the first screen\nwait 0.2\nkey u\nscreenshot shots/first.png\n");
  Result r = Run("--headless --script s.txt --screenshot last.png --data-dir data");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(PngSize(Read(dir / "shots" / "first.png")), std::make_pair(540, 960));
  EXPECT_EQ(PngSize(Read(dir / "last.png")), std::make_pair(540, 960));
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.json"));
}

TEST_F(InkvaleRun, ABadScriptLineStopsTheRunBeforeAnythingStarts) {
  Write("s.txt", "wait 1\ntap\n");
  Result r = Run("--headless --script s.txt --data-dir data");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "s.txt:2: tap needs an object path\n");
  EXPECT_FALSE(fs::exists(dir / "data"));  // nothing ran, nothing was made

  Result missing = Run("--headless --script none.txt --data-dir data");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "inkvale: script 'none.txt' does not exist\n");

  Result folder = Run("--headless --frames 1 --screenshot nope/x.png --data-dir data");
  EXPECT_EQ(folder.exitCode, 2);
  EXPECT_EQ(folder.err, "inkvale: --screenshot folder 'nope' does not exist\n");
}

TEST_F(InkvaleRun, AnObjectMissingWhenItsLineRunsFailsThatLineButTheGameStillSaves) {
  Write("s.txt", "wait 0.1\ntap UI Root/NoSuchButton\nwait 1\n");
  Result r = Run("--headless --script s.txt --data-dir data");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("s.txt:2: no active object 'UI Root/NoSuchButton'\n"), std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.json"));
}

TEST_F(InkvaleRun, AFolderGivenAsTheScriptIsABadValue) {
  fs::create_directories(dir / "scripts");
  Result r = Run("--headless --script scripts --data-dir data");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "inkvale: script 'scripts' is not a file\n");
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(InkvaleRun, PreferencesThatCannotBeSavedFailTheRunNamingTheFileThatFailed) {
  // A link in the place of prefs.json is never replaced (nor followed), so every save fails. A
  // folder at the temporary name older builds used no longer matters.
  fs::create_directories(dir / "data" / "prefs.json.tmp" / "x");
  fs::create_symlink(dir / "elsewhere.json", dir / "data" / "prefs.json");
  Result r = Run("--headless --frames 1 --data-dir data");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("inkvale: the preferences could not be saved\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("data/prefs.json: data/prefs.json is a symbolic link, not a regular file\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "prefs.json"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere.json"));

  fs::remove(dir / "data" / "prefs.json");
  EXPECT_EQ(Run("--headless --frames 1 --data-dir data").exitCode, 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.json"));
}

// One game per data folder: a second one says so in one line and touches nothing; the lock goes
// with the game that held it, however it ended.
TEST_F(InkvaleRun, ASecondGameOnTheSameDataFolderSaysSoAndLeavesItAlone) {
  fs::create_directories(dir / "data");
  {
    ink::DataFolderLock first;  // the game already running, as far as the folder can tell
    std::string error;
    ASSERT_EQ(first.Acquire(dir / "data", error), ink::DataFolderLock::Result::Locked) << error;
    for (const char* args : {"--headless --frames 1 --data-dir data",
                             "--headless --monkey 3 --frames 10 --data-dir data"}) {
      SCOPED_TRACE(args);
      Result r = Run(args);
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_EQ(r.err, "inkvale: the game is already running with the data folder data\n");
      EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json"));
    }
    ink::DataFolderLock second;  // also within one process
    EXPECT_EQ(second.Acquire(dir / "data", error), ink::DataFolderLock::Result::Taken);
  }
  EXPECT_EQ(Run("--headless --frames 1 --data-dir data").exitCode, 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.json"));
}

namespace {

struct Figures {
  long frames = -1;
  double median = -1, p95 = -1, max = -1, maxAfterFirst = -1, peakMb = -1;
  long maxAfterFirstFrame = -1;
};

// The --frame-stats line among a run's output, or nullopt when there is none.
std::optional<Figures> FindFigures(const std::string& out) {
  auto at = out.find("frame-stats: ");
  if (at == std::string::npos) return std::nullopt;
  Figures f;
  if (std::sscanf(out.c_str() + at,
                  "frame-stats: frames=%ld median_ms=%lf p95_ms=%lf max_ms=%lf "
                  "max_after_first_ms=%lf max_after_first_frame=%ld peak_rss_mb=%lf",
                  &f.frames, &f.median, &f.p95, &f.max, &f.maxAfterFirst, &f.maxAfterFirstFrame,
                  &f.peakMb) != 7)
    return std::nullopt;
  return f;
}

void ExpectSane(const Figures& f, long frames) {
  EXPECT_EQ(f.frames, frames);
  EXPECT_GT(f.median, 0);
  EXPECT_LE(f.median, f.p95);
  EXPECT_LE(f.p95, f.max);
  EXPECT_GT(f.maxAfterFirst, 0);
  EXPECT_LE(f.maxAfterFirst, f.max);
  EXPECT_GE(f.maxAfterFirstFrame, 2);
  EXPECT_LE(f.maxAfterFirstFrame, frames);
  EXPECT_LT(f.max, 60000);  // a frame, not the whole run or a unit off by a thousand
  // The game's pictures alone take megabytes; a gigabyte read as kilobytes would show here.
  EXPECT_GT(f.peakMb, 10);
  EXPECT_LT(f.peakMb, 8192);
}

}  // namespace

TEST_F(InkvaleRun, FrameStatsPrintOneLineAtExitAtTheSizeAsked) {
  Result r =
      Run("--headless --frames 20 --frame-stats --size 270x480 --screenshot last.png "
          "--data-dir data");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto figures = FindFigures(r.out);
  ASSERT_TRUE(figures) << r.out;
  ExpectSane(*figures, 20);
  EXPECT_EQ(Lines(r.out), 1) << r.out;
  EXPECT_EQ(PngSize(Read(dir / "last.png")), std::make_pair(270, 480));

  // Without the option the output stays quiet.
  EXPECT_FALSE(FindFigures(Run("--headless --frames 2 --data-dir data").out));
}

TEST_F(InkvaleRun, TheWindowOpensUnderXvfbAndQuitsCleanly) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  // Leak checks stay off for this one program: the GL driver and D-Bus libraries that SDL loads
  // keep memory past their unloading, which LeakSanitizer then reports. Everything of ours but
  // the window itself is leak-checked by the headless runs.
  std::string cmd = "cd '" + dir.string() +
                    "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                    "'-screen 0 1024x1280x24' '" +
                    INKVALE_BINARY "' --frames 5 --frame-stats --data-dir data >'" + out.string() +
                    "' 2>'" + err.string() + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Read(err);
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "prefs.json"));
  auto figures = FindFigures(Read(out));
  ASSERT_TRUE(figures) << Read(out);
  ExpectSane(*figures, 5);
}

TEST_F(InkvaleRun, TheWindowShowsTheConsentPopupWithinTheFirstSecond) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  fs::path err = dir / "stderr.txt";
  // 60 frames at the display's 60 Hz: the first second of a first start.
  std::string cmd = "cd '" + dir.string() +
                    "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                    "'-screen 0 1024x1280x24' '" +
                    INKVALE_BINARY
                    "' --frames 60 --screenshot first-second.png --data-dir data 2>'" +
                    err.string() + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(err);
  std::string why;
  ink::TexturePtr shot = ink::LoadPng(dir / "first-second.png", why);
  ASSERT_TRUE(shot) << why;
  // The popup's light panel in the middle, the menus' light page dimmed around it (not black).
  int w = shot->width(), h = shot->height();
  ink::Color middle = shot->GetPixel(w / 2, h / 2);
  ink::Color corner = shot->GetPixel(w / 20, h / 20);
  EXPECT_GT(middle.r, 0.85f);
  EXPECT_GT(middle.g, 0.8f);
  EXPECT_GT(corner.r + corner.g + corner.b, 0.6f);
  EXPECT_LT(corner.r + corner.g + corner.b, 1.4f);
}

// A script played in the real window: the settings bar's camera saves a picture of the window's
// own pixel size.
TEST_F(InkvaleRun, TheCameraInTheWindowSavesAPictureOfTheWindowsPixelSize) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  std::ofstream(dir / "camera.txt")
      << "wait 0.5\n"
         "tap UI Root/Camera/GDPRConsentPopup/Popup/Panel/AgreeButton\n"
         "wait 1.3\n"
         "tap UI Root/Camera/MainMenu/SettingsBar/SettingsButton\n"
         "wait 0.4\n"
         "tap UI Root/Camera/MainMenu/SettingsBar/CameraButton\n"
         "wait 0.2\n";
  fs::path err = dir / "stderr.txt";
  std::string cmd = "cd '" + dir.string() +
                    "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                    "'-screen 0 1024x1280x24' '" +
                    INKVALE_BINARY
                    "' --script camera.txt --screenshot window.png --data-dir data 2>'" +
                    err.string() + "'";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(err);
  std::vector<fs::path> album;
  for (auto& e : fs::directory_iterator(dir / "data" / "Pictures" / "Inkvale")) album.push_back(e);
  ASSERT_EQ(album.size(), 1u);
  std::string why;
  ink::TexturePtr picture = ink::LoadPng(album[0], why),
                  window = ink::test::ReadPng(dir / "window.png");
  ASSERT_TRUE(picture && window) << why;
  EXPECT_EQ(picture->width(), window->width());
  EXPECT_EQ(picture->height(), window->height());
}
