/*
 * Checks the script language on its way from text to pointer input. The parsing cases compare the
 * fields of parsed lines or the full error text, and the loading cases add what is checked on the
 * file system before a run. The running cases play a parsed script on a fake host without a scene:
 * it maps object paths to fixed screen points and notes the input queued before each frame step. A
 * run can so be compared with a list of strings, one per frame, in which a frame too many, a wrong
 * order or a wrong position shows at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "support/TempDir.h"

using namespace inkvale::app;
using ink::Vec2;

TEST(ScriptParse, ReadsEveryCommand) {
  auto r = ParseScript(
      "# a comment\n"
      "\n"
      "tap UI Root/MainMenu/PlayButton\n"
      "  press  UI Root/Studio/Machine  \r\n"
      "hold 0.5\n"
      "release\n"
      "drag -100 300 +50 -2.5 1\n"
      "wait 2\n"
      "key back\n"
      "key u\n"
      "screenshot shots/after drag.png",
      "s.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& l = r.script.lines;
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0].op, ScriptOp::Tap);
  EXPECT_EQ(l[0].line, 3);
  EXPECT_EQ(l[0].path, "UI Root/MainMenu/PlayButton");
  EXPECT_EQ(l[1].op, ScriptOp::Press);
  EXPECT_EQ(l[1].path, "UI Root/Studio/Machine");  // trimmed, CR dropped
  EXPECT_EQ(l[2].op, ScriptOp::Hold);
  EXPECT_FLOAT_EQ(l[2].seconds, 0.5f);
  EXPECT_EQ(l[3].op, ScriptOp::Release);
  EXPECT_EQ(l[4].op, ScriptOp::Drag);
  EXPECT_EQ(l[4].from, Vec2(-100, 300));
  // Written as +50 -2.5 in the script: a leading plus is accepted, as is a fraction.
  EXPECT_EQ(l[4].to, Vec2(50, -2.5f));
  EXPECT_FLOAT_EQ(l[4].seconds, 1);
  EXPECT_EQ(l[5].op, ScriptOp::Wait);
  EXPECT_EQ(l[6].key, ink::Key::Back);
  EXPECT_EQ(l[7].key, ink::Key::U);
  EXPECT_EQ(l[8].op, ScriptOp::Screenshot);
  // The rest of the line is the file name, so the blank inside it needs no quotes.
  EXPECT_EQ(l[8].path, "shots/after drag.png");
  EXPECT_EQ(l[8].line, 11);

  // A UTF-8 byte order mark must not become part of the first word. In the literal the escape \xBF
  // ends at the w, which is no hex digit; a command starting with a letter from a to f would be
  // read into the escape.
  auto bom = ParseScript("\xEF\xBB\xBFwait 1\n", "s.txt");
  ASSERT_TRUE(bom.ok()) << bom.error;
  EXPECT_EQ(bom.script.lines.size(), 1u);
}

TEST(ScriptParse, FirstBadLineIsReportedWithItsNumber) {
  struct Case {
    // A std::string because of the NUL cases, which pass their length: a plain literal would end
    // at the first NUL. For the second of them, 6 for "wait 1", 1 for the newline, 5 for "tap A"
    // and 1 for the NUL make 13.
    std::string text;
    std::string error;
  };
  // Both forms of drag can have five words after the command. "1 two 3 4 5" is judged as
  // coordinates and blames 'two', while "UI Root/Machine up 3 1" is judged as a path with an
  // offset and blames 'up'.
  const Case cases[] = {
      {"wait 1\n\njump 3",
       "s.txt:3: unknown command 'jump' (tap, press, release, drag, hold, "
       "wait, key, screenshot, dump, settle)"},
      {"settle now", "s.txt:1: settle takes nothing after it"},
      {"tap", "s.txt:1: tap needs an object path"},
      {"# c\npress   ", "s.txt:2: press needs an object path"},
      {"press A\nrelease now", "s.txt:2: release takes nothing after it"},
      {"drag 1 2 3 4", "s.txt:1: drag needs X1 Y1 X2 Y2 SECONDS or PATH DX DY SECONDS"},
      {"drag 1 2 3 4 5 6", "s.txt:1: drag needs X1 Y1 X2 Y2 SECONDS or PATH DX DY SECONDS"},
      {"drag UI Root/Machine 1", "s.txt:1: drag needs X1 Y1 X2 Y2 SECONDS or PATH DX DY SECONDS"},
      {"drag UI Root/Machine up 3 1", "s.txt:1: 'up' is not a number"},
      {"drag Machine 1 2 soon", "s.txt:1: 'soon' is not a number of seconds"},
      {"drag Machine 1 2 -1", "s.txt:1: seconds must not be negative, not '-1'"},
      {"drag 1 two 3 4 5", "s.txt:1: 'two' is not a number"},
      {"drag 1 2 3 4 -1", "s.txt:1: seconds must not be negative, not '-1'"},
      {"wait", "s.txt:1: wait needs SECONDS"},
      {"hold 1 2", "s.txt:1: hold needs SECONDS"},
      {"wait soon", "s.txt:1: 'soon' is not a number of seconds"},
      {"wait 1s", "s.txt:1: '1s' is not a number of seconds"},
      {"wait nan", "s.txt:1: 'nan' is not a number of seconds"},
      {"wait inf", "s.txt:1: 'inf' is not a number of seconds"},
      {"wait +-1", "s.txt:1: '+-1' is not a number of seconds"},
      // A frame count beyond long's range used to wrap to none at all.
      {"wait 2e17", "s.txt:1: seconds must be at most 86400 (a day), not '2e17'"},
      {"drag 0 0 1 1 2e17", "s.txt:1: seconds must be at most 86400 (a day), not '2e17'"},
      {"hold 86400.1", "s.txt:1: seconds must be at most 86400 (a day), not '86400.1'"},
      {"key", "s.txt:1: key needs one key: back or u"},
      {"key escape", "s.txt:1: unknown key 'escape' (back or u)"},
      {"screenshot", "s.txt:1: screenshot needs a file name"},
      {"dump", "s.txt:1: dump needs a file name"},
      // A NUL byte would cut the path the line shows short.
      {std::string("screenshot shots/a.png\0.txt", 27), "s.txt:1: the line holds a NUL byte"},
      {std::string("wait 1\ntap A\0", 13), "s.txt:2: the line holds a NUL byte"},
      // The pointer's state is followed through the script.
      {"release", "s.txt:1: release without a press"},
      {"tap A\nrelease", "s.txt:2: release without a press"},
      {"press A\ntap B", "s.txt:2: the pointer is still pressed (add a release first)"},
      {"press A\ndrag 0 0 1 1 1", "s.txt:2: the pointer is still pressed (add a release first)"},
      {"press A\ndrag B 1 1 1", "s.txt:2: the pointer is still pressed (add a release first)"},
  };
  for (const auto& c : cases) {
    auto r = ParseScript(c.text, "s.txt");
    EXPECT_EQ(r.error, c.error) << c.text;
    // A refused script comes back without lines, even those that parsed before the bad one, such
    // as the "wait 1" ahead of "jump 3"; half a script can't be played by mistake.
    EXPECT_TRUE(r.script.lines.empty()) << c.text;
  }
}

TEST(ScriptParse, FilesAndOutputFolders) {
  namespace fs = std::filesystem;
  ink::test::TempDir dir;
  // With no line to point at, this message starts with the program's name instead of a file and
  // line number.
  auto missing = LoadScript(dir / "none.txt");
  EXPECT_EQ(missing.error, "inkvale: script '" + (dir / "none.txt").string() + "' does not exist");

  // A screenshot into a folder that does not exist fails before anything runs.
  fs::path file = dir / "s.txt";
  {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // LoadScript reads the file.
    std::ofstream(file) << "wait 1\nscreenshot " << (dir / "a.png").string() << "\nscreenshot "
                        << (dir / "nope" / "b.png").string() << "\n";
  }
  auto bad = LoadScript(file);
  EXPECT_EQ(bad.error,
            file.string() + ":3: folder '" + (dir / "nope").string() + "' does not exist");
  // A host that writes none of them plays the script wherever it runs.
  auto played = LoadScript(file, ScriptOutputs::Ignored);
  EXPECT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(played.script.lines.size(), 3u);

  // Written only to regular files or new names: a device, a pipe or a link there stays as it is.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  // Nothing has created a.png, so this link points nowhere. It is still refused as a link, which
  // means the check looks at the name itself and not at its target.
  fs::create_symlink(dir / "a.png", dir / "link.png");
  // The first path is spelled out as fs::path so that all three pairs deduce the same type, which
  // the braced list needs.
  for (const auto& [target, kind] :
       {std::pair{fs::path("/dev/null"), "a character device"},
        std::pair{dir / "pipe", "a named pipe"}, std::pair{dir / "link.png", "a symbolic link"}}) {
    std::ofstream(file) << "wait 1\ndump " << target.string() << "\n";
    EXPECT_EQ(LoadScript(file).error,
              file.string() + ":2: '" + target.string() + "' is " + kind + ", not a regular file");
  }
  // Nor does a script read from a pipe wait for a writer.
  EXPECT_EQ(LoadScript(dir / "pipe").error, "inkvale: script '" + (dir / "pipe").string() +
                                                "' cannot be read: it is a named pipe, not a "
                                                "regular file");
}

namespace {

// Keeps one line per frame: the input queued for it, e.g. "press 10,20 | move 5,5".
class FakeHost : public ScriptHost {
 public:
  // Screen points, not layout points, as ScreenPointOf hands them out unconverted. A path left out
  // of the map plays a missing or inactive object.
  std::map<std::string, Vec2> objects;
  // An empty string is a frame that ran without input. Input queued after the last step stays in
  // pending_ and does not show here.
  std::vector<std::string> frames;
  std::vector<std::string> shots;  // "<file>@<frames so far>"
  long frameLimit = 1000000;
  bool failShots = false;
  // Negative means that the game never quits by itself.
  int quitAfterFrames = -1;

  std::optional<Vec2> ScreenPointOf(const std::string& path) override {
    auto it = objects.find(path);
    if (it == objects.end()) return std::nullopt;
    return it->second;
  }
  // Layout (720 x 1280, origin centre) onto a 360 x 640 screen, origin lower-left.
  Vec2 LayoutToScreen(Vec2 p) override { return {p.x / 2 + 180, p.y / 2 + 320}; }
  void PointerPress(Vec2 p) override { Note("press", p); }
  void PointerMove(Vec2 p) override { Note("move", p); }
  void PointerRelease(Vec2 p) override { Note("release", p); }
  void KeyPress(ink::Key k) override { Note(k == ink::Key::Back ? "key back" : "key u"); }
  // Input noted since the previous step becomes this frame's entry; clearing it afterwards keeps
  // it from showing again in the next frame.
  void StepFrame() override {
    frames.push_back(pending_);
    pending_.clear();
  }
  bool finished() const override {
    long n = static_cast<long>(frames.size());
    // Compares with >= so that the host stays finished once either count has been reached.
    return n >= frameLimit || (quitAfterFrames >= 0 && n >= quitAfterFrames);
  }
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override {
    if (failShots) {
      error = "disk full";
      return false;
    }
    shots.push_back(file.string() + "@" + std::to_string(frames.size()));
    return true;
  }

 private:
  // Inputs of one frame are joined with a bar, so a press and a release that fell into the same
  // frame would not pass for two frames. The stream prints whole numbers without decimals, which
  // keeps the expected strings short.
  void Note(const std::string& what, std::optional<Vec2> p = std::nullopt) {
    std::ostringstream s;
    s << what;
    if (p) s << " " << p->x << "," << p->y;
    pending_ += (pending_.empty() ? "" : " | ") + s.str();
  }
  std::string pending_;
};

Script MustParse(const std::string& text) {
  auto r = ParseScript(text, "s.txt");
  // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
  // functions. After a failed parse the test goes on with an empty script.
  EXPECT_TRUE(r.ok()) << r.error;
  return r.script;
}

}  // namespace

// The tap alone fills two frames, a press and then a release at the same point, so the script
// makes 2 + 1 + 3 + 1 + 1 + 1 = 9 frames.
TEST(ScriptRun, TapPressReleaseAndKeysTakeOneFrameEach) {
  FakeHost host;
  host.objects["UI Root/Play"] = {100, 200};
  host.objects["UI Root/Machine"] = {30, 40};
  auto r = RunScript(MustParse("tap UI Root/Play\npress UI Root/Machine\nhold 0.05\nrelease\n"
                               "key back\nkey u"),
                     host);
  EXPECT_EQ(r.exitCode, 0) << r.error;
  // hold 0.05 s is 3 frames at 60 per second, with the pointer left as it is.
  const std::vector<std::string> want = {
      "press 100,200", "release 100,200", "press 30,40", "", "", "",
      "release 30,40", "key back",        "key u"};
  EXPECT_EQ(host.frames, want);
}

TEST(ScriptRun, DragMovesLinearlyOneStepPerFrame) {
  FakeHost host;
  // 0.05 s = 3 frames of movement from layout (-120, 0) to (120, 60): screen (120, 320) to
  // (240, 350).
  auto r = RunScript(MustParse("drag -120 0 120 60 0.05"), host);
  EXPECT_EQ(r.exitCode, 0) << r.error;
  // A third of the way is (80, 20) in layout units, or (40, 10) on this half-size screen. The
  // press and the release have frames of their own, so three frames of movement make five in all.
  const std::vector<std::string> want = {"press 120,320", "move 160,330", "move 200,340",
                                         "move 240,350", "release 240,350"};
  EXPECT_EQ(host.frames, want);

  // A drag of no time still moves once before it lets go.
  FakeHost quick;
  RunScript(MustParse("drag 0 0 20 20 0"), quick);
  const std::vector<std::string> wantQuick = {"press 180,320", "move 190,330", "release 190,330"};
  EXPECT_EQ(quick.frames, wantQuick);
}

TEST(ScriptRun, DragFromAnObjectMovesByLayoutUnits) {
  FakeHost host;
  host.objects["UI Root/Studio/Machine"] = {300, 100};
  // The offset (-120, 60) in layout units is (-60, 30) on this half-size screen; the path keeps
  // its spaces and a blank between words.
  auto parsed = ParseScript(
      "drag UI Root/Studio/Machine -120 +60 0.05\n"
      "drag  UI Root/Studio/Machine   0 0 0",
      "s.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // The last three words are DX, DY and SECONDS; what stands before them is the path, blanks
  // included.
  EXPECT_EQ(parsed.script.lines[0].op, ScriptOp::DragFrom);
  EXPECT_EQ(parsed.script.lines[0].path, "UI Root/Studio/Machine");
  EXPECT_EQ(parsed.script.lines[1].path, "UI Root/Studio/Machine");
  auto r = RunScript(parsed.script, host);
  EXPECT_EQ(r.exitCode, 0) << r.error;
  // Each of the three steps is a third of (-60, 30), that is (-20, 10). The second drag has
  // neither offset nor time and still makes one move, on the spot, before its release.
  const std::vector<std::string> want = {"press 300,100", "move 280,110",    "move 260,120",
                                         "move 240,130",  "release 240,130", "press 300,100",
                                         "move 300,100",  "release 300,100"};
  EXPECT_EQ(host.frames, want);

  // A missing object is the same clear error as a tap's, and nothing is pressed for it.
  FakeHost empty;
  auto m = RunScript(MustParse("wait 0.05\ndrag UI Root/Gone 10 10 1\nwait 1"), empty);
  EXPECT_EQ(m.exitCode, kExitUsage);
  EXPECT_EQ(m.error, "s.txt:2: no active object 'UI Root/Gone'");
  // These are the 3 frames of the first wait; a press would have added another and the last wait
  // 60.
  EXPECT_EQ(empty.frames.size(), 3u);
}

TEST(ScriptRun, WaitsCountFramesAtSixtyPerSecond) {
  struct Case {
    const char* text;
    size_t frames;
  };
  // Seconds times 60 is rounded to the nearest frame: 0.01 gives 0.6 and so 1, 0.008 gives 0.48
  // and so 0. The last case adds 150 and 15.
  const Case cases[] = {{"wait 1", 60},   {"wait 0", 0},     {"hold 0.5", 30},
                        {"wait 0.01", 1}, {"wait 0.008", 0}, {"wait 2.5\nhold 0.25", 165}};
  for (const auto& c : cases) {
    FakeHost host;
    RunScript(MustParse(c.text), host);
    EXPECT_EQ(host.frames.size(), c.frames) << c.text;
  }
}

TEST(ScriptRun, ScreenshotsComeAfterAFrameIsDrawn) {
  FakeHost host;
  auto r = RunScript(MustParse("screenshot first.png\nwait 0.05\nscreenshot second.png"), host);
  EXPECT_EQ(r.exitCode, 0);
  // Nothing was drawn before the first line, so one frame runs for it.
  const std::vector<std::string> want = {"first.png@1", "second.png@4"};
  // The wait adds 3 frames to the first one, hence 4. Taking a picture adds no frame once
  // something has been drawn.
  EXPECT_EQ(host.shots, want);

  FakeHost failing;
  failing.failShots = true;
  auto f = RunScript(MustParse("wait 0.1\nscreenshot x.png\nwait 1"), failing);
  EXPECT_EQ(f.exitCode, kExitFailure);
  EXPECT_EQ(f.error, "s.txt:2: cannot write screenshot 'x.png': disk full");
  EXPECT_EQ(failing.frames.size(), 6u);  // stopped at the failing line
}

TEST(ScriptRun, MissingObjectFailsWithItsLineAndStops) {
  FakeHost host;
  host.objects["UI Root/Play"] = {1, 1};
  auto r =
      RunScript(MustParse("tap UI Root/Play\nwait 0.1\ntap UI Root/Gone\ntap UI Root/Play"), host);
  // A path that names nothing counts as a usage error, unlike a screenshot that can't be written,
  // which ends with kExitFailure.
  EXPECT_EQ(r.exitCode, kExitUsage);
  EXPECT_EQ(r.error, "s.txt:3: no active object 'UI Root/Gone'");
  // Paths are looked up when their line is reached, so the 2 frames of the tap and the 6 of the
  // wait have already run.
  EXPECT_EQ(host.frames.size(), 8u);  // the tap, the wait, nothing after
}

TEST(ScriptRun, EndsQuietlyWhenTheGameQuitsOrFramesRunOut) {
  FakeHost quit;
  quit.objects["Back"] = {0, 0};
  quit.quitAfterFrames = 1;  // the back key quits the game in its frame
  auto r = RunScript(MustParse("key back\nwait 1\ntap Back"), quit);
  EXPECT_EQ(r.exitCode, 0);
  // The line that could not be completed: the wait had not begun when the game quit. The run still
  // counts as a success.
  EXPECT_EQ(r.stoppedAtLine, 2);
  EXPECT_EQ(quit.frames.size(), 1u);

  FakeHost limited;
  limited.frameLimit = 3;
  auto l = RunScript(MustParse("wait 0.5\nkey u"), limited);
  EXPECT_EQ(l.exitCode, 0);
  // Here the line was under way, cut off after 3 of its 30 frames.
  EXPECT_EQ(l.stoppedAtLine, 1);
  EXPECT_EQ(limited.frames.size(), 3u);
}
