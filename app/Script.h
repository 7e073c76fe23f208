#pragma once
// Scripts for headless runs: one command a line, played frame by frame at 1/60 s.
//
//   tap PATH                     press at the object's screen centre, release in the next frame
//   press PATH                   press there and keep holding
//   release                      let go where the pointer is
//   drag X1 Y1 X2 Y2 SECONDS     layout units; press at the start, move a step every frame,
//                                release at the end
//   drag PATH DX DY SECONDS      the same, from the object's screen centre (as tap finds it), by
//                                DX DY layout units
//   hold SECONDS / wait SECONDS  let that much time pass, the pointer as it is
//   key back / key u             one key press
//   screenshot FILE              write the last drawn frame as PNG
//   dump FILE                    write the live scene as JSON (app/SceneDump.h)
//   settle                       wait, without a frame, until the background work posted so far
//                                (pictures being encoded and written) is done and delivered
//   # comment, blank lines
//
// PATH names objects from a root down: "UI Root/MainMenu/PlayButton".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace inkvale::app {

enum class ScriptOp {
  Tap,
  Press,
  Release,
  Drag,
  DragFrom,  // drag PATH DX DY SECONDS: from an object's centre, by a layout offset
  Hold,
  Wait,
  Key,
  Screenshot,
  Dump,
  Settle
};

struct ScriptLine {
  ScriptOp op = ScriptOp::Wait;
  int line = 0;        // one-based line number in the file
  std::string path;    // tap, press, drag from: object path; screenshot, dump: file
  ink::Vec2 from, to;  // drag: layout units; drag from: `to` is the offset
  float seconds = 0;   // drag, hold, wait
  ink::Key key = ink::Key::Back;
};

struct Script {
  std::string fileName;  // as given, for messages
  std::vector<ScriptLine> lines;
};

struct ScriptParse {
  Script script;
  std::string error;  // "<file>:<line>: <message>" for the first bad line; empty when good
  bool ok() const { return error.empty(); }
};

// Parses the whole text; nothing runs when any line is bad.
ScriptParse ParseScript(std::string_view text, const std::string& fileName);
// Whether a script's screenshots and dumps will be written, so that their folders must exist
// (the game's runs), or not (a host that plays the script for its frames only, as the studio
// benchmark does, and may run from any folder).
enum class ScriptOutputs { Written, Ignored };
// Reads and parses a file; with outputs written, also checks that the folder of every
// screenshot and dump exists.
ScriptParse LoadScript(const std::filesystem::path& file,
                       ScriptOutputs outputs = ScriptOutputs::Written);

// What keeps a screenshot or a dump from being written at path, which must be a regular file or a
// new name: "a named pipe, not a regular file"; empty when it may be written.
std::string NotAFileToWrite(const std::filesystem::path& path);

// Frames per second of a headless run, and how many frames a span of seconds takes.
constexpr int kHeadlessRate = 60;
// The longest span one line may take: a day of game time.
constexpr float kMaxScriptSeconds = 86400;
long FramesFor(float seconds);

// What a script drives: the scene's input, its frames and its framebuffer. Screen points are
// pixels with the origin at the lower-left corner.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // The screen centre of the object at path, or nullopt when there is no such active object.
  virtual std::optional<ink::Vec2> ScreenPointOf(const std::string& path) = 0;
  virtual ink::Vec2 LayoutToScreen(ink::Vec2 layout) = 0;
  virtual void PointerPress(ink::Vec2 screen) = 0;
  virtual void PointerMove(ink::Vec2 screen) = 0;
  virtual void PointerRelease(ink::Vec2 screen) = 0;
  virtual void KeyPress(ink::Key key) = 0;
  // Runs one frame with the input queued since the last one.
  virtual void StepFrame() = 0;
  // True once the run must end: the game quit, or the frame limit was reached.
  virtual bool finished() const = 0;
  virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) = 0;
  // Waits until the background work posted so far is done and its outcome reported.
  virtual void Settle() {}
  virtual bool DumpScene(const std::filesystem::path&, std::string& error) {
    error = "this run has no scene to dump";
    return false;
  }
};

struct ScriptResult {
  int exitCode = 0;
  std::string error;      // "<file>:<line>: <message>" when a line failed as it ran
  int stoppedAtLine = 0;  // the line that was running when the game quit or the frames ran out
};

// Plays the script; returns at its end, at the first failing line, or when the host finishes.
ScriptResult RunScript(const Script& script, ScriptHost& host);

}  // namespace inkvale::app
