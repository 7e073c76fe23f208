/*
 * Turns script text into a list of commands, then plays the list against a host one frame at a
 * time. Parsing goes line by line and stops at the first error, and loading can also check where
 * the output files will land, so both kinds of mistake surface before a frame runs. Playback
 * resolves object paths and layout points only when their line is reached, because the scene
 * changes as frames pass. The parser tracks whether the pointer is down, and playback relies on
 * that order: it checks nothing itself before a press or release.
 */
#include "app/Script.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <version>

#include "app/Options.h"
#include "engine/core/FileBytes.h"

namespace inkvale::app {

namespace {

// Newline is left out because the text is already split at it. Carriage return is in, so a line
// from a CRLF file loses its '\r' in Trim.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The words are views into s, not copies. ParseLine depends on this when it measures how far into
// the line a word starts.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    size_t b = i;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    if (i > b) out.push_back(s.substr(b, i - b));
  }
  return out;
}

// Succeeds only when the whole word is one finite number, so "5s", "inf" and "nan" all fail. One
// leading '+' is dropped because from_chars takes none; "+-5" keeps its '+' and is refused.
bool ParseNumber(std::string_view w, float& out) {
  if (w.size() > 1 && w[0] == '+' && w[1] != '-') w.remove_prefix(1);
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size() && std::isfinite(out);
#else
  // The browser build's libc++ has no floating-point from_chars: strtof on a copy, held to the
  // same plain decimal form (no sign of its own after '+', no hex, no spaces).
  if (w.empty() || w[0] == '+' || w.find_first_of("xX \t") != std::string_view::npos) return false;
  const std::string text(w);
  char* end = nullptr;
  // strtof sets errno on overflow but never clears it, so a value left by an earlier call would
  // make a good number fail.
  errno = 0;
  out = std::strtof(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
#endif
}

// Parses one non-blank, non-comment line. Returns an error message, or empty.
std::string ParseLine(std::string_view text, ScriptLine& out) {
  // The caller passes a trimmed line that isn't blank, so there is at least one word and the text
  // begins with it.
  std::vector<std::string_view> w = Words(text);
  std::string_view cmd = w[0];
  std::string_view rest = Trim(text.substr(cmd.size()));  // text starts with cmd
  const size_t args = w.size() - 1;

  // Reads a duration into s and returns the error message, or an empty string when it is in range.
  // Drag, hold and wait share it, so they accept the same span.
  auto seconds = [&](std::string_view word, float& s) -> std::string {
    // The messages are built by appends: GCC 12 at -O2 warns falsely (-Wrestrict) on a literal
    // plus a temporary string.
    std::string quoted = "'";
    quoted += word;
    quoted += '\'';
    if (!ParseNumber(word, s)) return quoted + " is not a number of seconds";
    if (s < 0) return "seconds must not be negative, not " + quoted;
    // Beyond this the frame count would not fit, and no script needs to wait that long.
    if (s > kMaxScriptSeconds) {
      std::string why = "seconds must be at most ";
      why += std::to_string(int(kMaxScriptSeconds));
      why += " (a day), not ";
      return why + quoted;
    }
    return {};
  };

  if (cmd == "tap" || cmd == "press") {
    out.op = cmd == "tap" ? ScriptOp::Tap : ScriptOp::Press;
    if (rest.empty()) return std::string(cmd) + " needs an object path";
    // Takes the rest of the line rather than the next word, so spaces inside a path survive
    // exactly as written.
    out.path = std::string(rest);
    return {};
  }
  if (cmd == "release") {
    out.op = ScriptOp::Release;
    if (args) return "release takes nothing after it";
    return {};
  }
  if (cmd == "drag") {
    const char* usage = "drag needs X1 Y1 X2 Y2 SECONDS or PATH DX DY SECONDS";
    if (args < 4) return usage;
    // A number first is the coordinate form; a word first starts an object's path, which may
    // hold spaces ("UI Root/..."), up to the last three words.
    float v[4];
    // The first word alone picks the form, so an object whose path starts with a number as its
    // first word can't be dragged by path.
    if (ParseNumber(w[1], v[0])) {
      out.op = ScriptOp::Drag;
      if (args != 5) return usage;
      for (int i = 0; i < 4; ++i)
        if (!ParseNumber(w[1 + i], v[i])) return "'" + std::string(w[1 + i]) + "' is not a number";
      out.from = {v[0], v[1]};
      out.to = {v[2], v[3]};
      return seconds(w[5], out.seconds);
    }
    out.op = ScriptOp::DragFrom;
    for (int i = 0; i < 2; ++i) {
      // Counts from the end, since the path may be several words. In "drag UI Root/Play 0 -200
      // 0.5" args is 5, so the offset is w[3] and w[4], and the seconds are w[5].
      std::string_view word = w[args - 2 + i];
      if (!ParseNumber(word, v[i])) return "'" + std::string(word) + "' is not a number";
    }
    out.to = {v[0], v[1]};
    const std::string_view pathEnd = w[args - 2];
    // Both views point into the same line, so the pointer difference is the length of the path
    // plus the space after it, which Trim removes. At least four arguments leave one word or more
    // for the path.
    out.path = std::string(Trim(rest.substr(0, size_t(pathEnd.data() - rest.data()))));
    return seconds(w[args], out.seconds);
  }
  if (cmd == "hold" || cmd == "wait") {
    out.op = cmd == "hold" ? ScriptOp::Hold : ScriptOp::Wait;
    if (args != 1) return std::string(cmd) + " needs SECONDS";
    return seconds(w[1], out.seconds);
  }
  if (cmd == "key") {
    out.op = ScriptOp::Key;
    if (args != 1) return "key needs one key: back or u";
    if (w[1] == "back")
      out.key = ink::Key::Back;
    else if (w[1] == "u")
      out.key = ink::Key::U;
    else
      return "unknown key '" + std::string(w[1]) + "' (back or u)";
    return {};
  }
  if (cmd == "screenshot") {
    out.op = ScriptOp::Screenshot;
    if (rest.empty()) return "screenshot needs a file name";
    out.path = std::string(rest);
    return {};
  }
  if (cmd == "dump") {
    out.op = ScriptOp::Dump;
    if (rest.empty()) return "dump needs a file name";
    out.path = std::string(rest);
    return {};
  }
  if (cmd == "settle") {
    out.op = ScriptOp::Settle;
    if (args) return "settle takes nothing after it";
    return {};
  }
  return "unknown command '" + std::string(cmd) +
         "' (tap, press, release, drag, hold, wait, key, screenshot, dump, settle)";
}

}  // namespace

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1 (from 0.6), and 0.008 s gives 0
// (from 0.48). The longest span allowed gives 5,184,000, which fits even a 32-bit long.
long FramesFor(float seconds) {
  return std::lround(static_cast<double>(seconds) * kHeadlessRate);
}

ScriptParse ParseScript(std::string_view text, const std::string& fileName) {
  ScriptParse r;
  r.script.fileName = fileName;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool held = false;  // the pointer's state as the script leaves it, line by line
  int number = 0;
  size_t pos = 0;
  // The end position itself is still visited, as an empty last line; only size + 1 ends the loop.
  // Empty text therefore makes one pass and yields an empty, valid script.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++number;
    std::string_view line = Trim(raw);
    // A '#' counts only at the start of a line. After a command it belongs to the argument, so
    // "tap A # x" looks for an object named "A # x".
    if (line.empty() || line.front() == '#') continue;

    ScriptLine cmd;
    cmd.line = number;
    // A path cut at a NUL byte would name another file than the line shows.
    std::string msg =
        line.find('\0') != line.npos ? "the line holds a NUL byte" : ParseLine(line, cmd);
    if (msg.empty()) {
      bool startsPress = cmd.op == ScriptOp::Tap || cmd.op == ScriptOp::Press ||
                         cmd.op == ScriptOp::Drag || cmd.op == ScriptOp::DragFrom;
      // A tap or drag brings its own release, so only a press leaves the pointer held for later
      // lines.
      if (startsPress && held)
        msg = "the pointer is still pressed (add a release first)";
      else if (cmd.op == ScriptOp::Release && !held)
        msg = "release without a press";
    }
    if (!msg.empty()) {
      r.error = fileName + ":" + std::to_string(number) + ": " + msg;
      // Dropping the lines already parsed keeps a caller from playing half a script.
      r.script.lines.clear();
      return r;
    }
    if (cmd.op == ScriptOp::Press) held = true;
    if (cmd.op == ScriptOp::Release) held = false;
    r.script.lines.push_back(std::move(cmd));
  }
  return r;
}

std::string NotAFileToWrite(const std::filesystem::path& path) {
  struct stat st {};
  // lstat doesn't follow links, so a symbolic link is refused even when it points to a regular
  // file. A failed lstat, as for a new name, counts as writable here.
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  return ink::FileKindName(st.st_mode) + ", not a regular file";
}

ScriptParse LoadScript(const std::filesystem::path& file, ScriptOutputs outputs) {
  ScriptParse r;
  std::error_code dirEc;
  // A folder opens as a stream that reads nothing, which would pass for an empty script.
  if (std::filesystem::is_directory(file, dirEc)) {
    r.error = "inkvale: script '" + file.string() + "' is not a file";
    return r;
  }
  std::string text, why;
  switch (ink::ReadFileText(file, text, ink::kScriptFileLimit, why)) {
    case ink::ReadStatus::Ok:
      break;
    case ink::ReadStatus::Missing:
      r.error = "inkvale: script '" + file.string() + "' does not exist";
      return r;
    case ink::ReadStatus::Refused:
      r.error = "inkvale: script '" + file.string() + "' cannot be read: " + why;
      return r;
    case ink::ReadStatus::Failed:
      r.error = "inkvale: script '" + file.string() + "' cannot be read";
      return r;
  }
  r = ParseScript(text, file.string());
  if (!r.ok() || outputs == ScriptOutputs::Ignored) return r;
  // Checked before playback, so a mistyped folder on the last line doesn't cost a whole run.
  for (const auto& l : r.script.lines) {
    if (l.op != ScriptOp::Screenshot && l.op != ScriptOp::Dump) continue;
    std::filesystem::path dir = std::filesystem::path(l.path).parent_path();
    std::error_code ec;
    std::string bad;
    // A bare name such as "shot.png" has an empty parent and means the current folder, so it skips
    // the folder check. An error while looking counts as a missing folder.
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
      bad = "folder '" + dir.string() + "' does not exist";
    else if (std::string kind = NotAFileToWrite(l.path); !kind.empty())
      bad = "'" + l.path + "' is " + kind;
    if (!bad.empty()) {
      r.error = file.string() + ":" + std::to_string(l.line) + ": " + bad;
      r.script.lines.clear();
      return r;
    }
  }
  return r;
}

ScriptResult RunScript(const Script& script, ScriptHost& host) {
  ScriptResult result;
  bool anyFrame = false;
  ink::Vec2 pointer;
  int current = 0;
  // One frame, unless the run is already over.
  auto frame = [&]() {
    // Asked before the step, not after: a run that finishes on the script's very last frame still
    // counts as played to the end.
    if (host.finished()) return false;
    host.StepFrame();
    anyFrame = true;
    return true;
  };
  auto stopped = [&]() {
    // The exit code stays 0, since ending early is not a failure.
    result.stoppedAtLine = current;
    return result;
  };
  auto fail = [&](const std::string& msg, int code) {
    result.exitCode = code;
    result.error = script.fileName + ":" + std::to_string(current) + ": " + msg;
    return result;
  };

  for (const ScriptLine& l : script.lines) {
    current = l.line;
    // Lines such as settle and dump run no frame, so the end of the run has to be noticed here
    // too.
    if (host.finished()) return stopped();
    switch (l.op) {
      case ScriptOp::Tap:
      case ScriptOp::Press: {
        auto p = host.ScreenPointOf(l.path);
        if (!p) return fail("no active object '" + l.path + "'", kExitUsage);
        // Remembered across lines, so a later release lets go where this press landed.
        pointer = *p;
        host.PointerPress(pointer);
        if (!frame()) return stopped();
        if (l.op == ScriptOp::Tap) {
          // Queued only after the press has had its own frame, so the scene sees the two in
          // separate frames.
          host.PointerRelease(pointer);
          if (!frame()) return stopped();
        }
        break;
      }
      case ScriptOp::Release:
        host.PointerRelease(pointer);
        if (!frame()) return stopped();
        break;
      case ScriptOp::Drag:
      case ScriptOp::DragFrom: {
        ink::Vec2 a, b;
        if (l.op == ScriptOp::Drag) {
          a = host.LayoutToScreen(l.from);
          b = host.LayoutToScreen(l.to);
        } else {
          auto p = host.ScreenPointOf(l.path);
          if (!p) return fail("no active object '" + l.path + "'", kExitUsage);
          // The offset is in layout units: its screen size is what the layout's map makes of it.
          a = *p;
          // LayoutToScreen maps points, so subtracting the mapped origin leaves just the scaled
          // offset. If (0, 0) maps to (180, 320) and (0, -200) to (180, 220), the drag goes 100
          // pixels down.
          b = a + (host.LayoutToScreen(l.to) - host.LayoutToScreen({0, 0}));
        }
        // At least one move, so a drag of zero seconds still reaches its end. A drag of 0.5 s
        // takes 32 frames: the press, 30 moves and the release.
        long n = std::max(1L, FramesFor(l.seconds));
        pointer = a;
        host.PointerPress(a);
        if (!frame()) return stopped();
        for (long k = 1; k <= n; ++k) {
          float t = static_cast<float>(k) / static_cast<float>(n);
          // The last step uses b itself, so rounding in the interpolation can't leave the pointer
          // short of the target.
          pointer = k == n ? b : ink::Vec2{ink::Lerp(a.x, b.x, t), ink::Lerp(a.y, b.y, t)};
          host.PointerMove(pointer);
          if (!frame()) return stopped();
        }
        host.PointerRelease(pointer);
        if (!frame()) return stopped();
        break;
      }
      case ScriptOp::Hold:
      case ScriptOp::Wait:
        // Hold and wait play alike, and a span that rounds to 0 frames passes at once.
        for (long k = FramesFor(l.seconds); k > 0; --k)
          if (!frame()) return stopped();
        break;
      case ScriptOp::Key:
        host.KeyPress(l.key);
        if (!frame()) return stopped();
        break;
      case ScriptOp::Screenshot: {
        // Before the first frame there is no drawn picture to save, so one is run. A dump needs
        // none and shows the scene as it stands.
        if (!anyFrame && !frame()) return stopped();
        std::string why;
        if (!host.SaveScreenshot(l.path, why))
          return fail("cannot write screenshot '" + l.path + "': " + why, kExitFailure);
        break;
      }
      case ScriptOp::Settle:
        host.Settle();
        break;
      case ScriptOp::Dump: {
        std::string why;
        if (!host.DumpScene(l.path, why))
          return fail("cannot write dump '" + l.path + "': " + why, kExitFailure);
        break;
      }
    }
  }
  // Here stoppedAtLine is still 0, which no script line can have, so callers can tell a full run
  // from one cut short.
  return result;
}

}  // namespace inkvale::app
