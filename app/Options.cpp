/*
 * Turns the command line into checked settings and works out which folders the run uses. Parsing
 * goes left to right and stops at the first wrong argument, then checks which options may stand
 * together once all of them are read. No step prints or exits: a failure comes back as one line of
 * text, and the options beside it may be half filled, so the error has to be tested first. The
 * folder functions read the parsed options, because INKVALE_DATA_DIR is folded into them while
 * parsing. The data folder has to be resolved before the pictures folder, which falls back on it.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace inkvale::app {

using inkvale::AdsMode;

namespace {

// takesValue decides whether the parser may consume the argument that follows, so it must agree
// with the branch that handles the option.
struct KnownOption {
  const char* name;
  bool takesValue;
};

// A new option needs both a row here and a branch in ParseOptions. With the row alone it is
// accepted, and its value dropped, without any message.
constexpr KnownOption kOptions[] = {
    {"--headless", false},    {"--help", false},        {"--frames", true}, {"--data-dir", true},
    {"--script", true},       {"--screenshot", true},   {"--seed", true},   {"--now", true},
    {"--show-redraw", false}, {"--full-redraw", false}, {"--dump", true},   {"--ads", true},
    {"--lock", true},         {"--frame-stats", false}, {"--size", true},   {"--monkey", true},
};

std::string Fail(const std::string& what) {
  return "inkvale: " + what;
}

// The whole text must be a number: p == e refuses "12a", and from_chars itself refuses an empty
// text, leading blanks, a plus sign and a number too large for long. "-5" does parse, and falls to
// the out > 0 test.
bool ParsePositive(const std::string& text, long& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && out > 0;
}

// "WxH", each side from 1 to kMaxSide pixels.
constexpr int kMaxSide = 8192;
// Splits at the first x, so "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
// "20x30" is not a number. The sides are held as long until the upper bound is checked, so the
// casts to int cannot cut anything off. out is written only on success.
bool ParseSize(const std::string& text, Options::Size& out) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  long w = 0, h = 0;
  if (!ParsePositive(text.substr(0, x), w) || !ParsePositive(text.substr(x + 1), h)) return false;
  if (w > kMaxSide || h > kMaxSide) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// Unlike ParsePositive this lets 0 through. The type is unsigned, so from_chars takes no minus
// sign and "-1" is refused instead of wrapping round; 18446744073709551615 is the largest text
// that passes.
bool ParseSeed(const std::string& text, uint64_t& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

}  // namespace

// A variable that is set but empty comes back as an empty text, not as nullopt, so callers test
// for both. The value is copied because the memory getenv points to may change with a later change
// of the environment.
EnvLookup ProcessEnv() {
  return [](const std::string& name) -> std::optional<std::string> {
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    return std::nullopt;
  };
}

ParsedOptions ParseOptions(const std::vector<std::string>& args, const EnvLookup& env) {
  ParsedOptions r;
  Options& o = r.options;
  std::vector<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "-h") arg = "--help";
    // Both "--seed 5" and "--seed=5" are understood. Only the first equals sign splits, so
    // "--dump=a=b" names the file "a=b". Without one, value stays unset and the next argument may
    // supply it.
    std::string name = arg;
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      if (auto eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    } else {
      r.error = Fail("unexpected argument '" + arg + "' (see --help)");
      return r;
    }
    const KnownOption* known = nullptr;
    for (const auto& s : kOptions)
      if (name == s.name) known = &s;
    if (!known) {
      r.error = Fail("unknown option '" + name + "' (see --help)");
      return r;
    }
    // The name is compared after "-h" is spelled out and any "=value" is cut off, so "-h --help"
    // and "--seed=1 --seed 2" both count as repeats.
    for (const auto& s : seen)
      if (s == name) {
        r.error = Fail(name + " given twice");
        return r;
      }
    seen.push_back(name);

    // A value can only have come from an equals sign here, as in "--headless=1". Flags never look
    // at the next argument, which is then read as an option of its own.
    if (!known->takesValue) {
      if (value) {
        r.error = Fail(name + " takes no value");
        return r;
      }
      if (name == "--headless") o.headless = true;
      if (name == "--help") o.help = true;
      if (name == "--show-redraw") o.showRedraw = true;
      if (name == "--full-redraw") o.fullRedraw = true;
      if (name == "--frame-stats") o.frameStats = true;
      continue;
    }
    if (!value) {
      // A following option is a forgotten value, not a value that looks like an option.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = Fail(name + " needs a value");
        return r;
      }
      // Moves i past the value so that the loop does not read it as an option. A value that begins
      // with two dashes can still be given in the form "--script=--name".
      value = args[++i];
    }
    // Catches "--seed=" as well as an empty argument after the name. It also lets the checks below
    // read an empty path or script as "not given".
    if (value->empty()) {
      r.error = Fail(name + " needs a value");
      return r;
    }
    if (name == "--frames") {
      long n = 0;
      if (!ParsePositive(*value, n)) {
        r.error = Fail("--frames must be a positive integer, not '" + *value + "'");
        return r;
      }
      o.frames = n;
    } else if (name == "--data-dir") {
      o.dataDir = *value;
    } else if (name == "--script") {
      o.script = *value;
    } else if (name == "--screenshot") {
      o.screenshot = *value;
    } else if (name == "--dump") {
      o.dump = *value;
    } else if (name == "--seed") {
      uint64_t seed = 0;
      if (!ParseSeed(*value, seed)) {
        r.error = Fail("--seed must be a whole number from 0 to 18446744073709551615, not '" +
                       *value + "'");
        return r;
      }
      o.seed = seed;
    } else if (name == "--monkey") {
      uint64_t seed = 0;
      if (!ParseSeed(*value, seed)) {
        r.error = Fail("--monkey must be a whole number from 0 to 18446744073709551615, not '" +
                       *value + "'");
        return r;
      }
      o.monkey = seed;
    } else if (name == "--ads") {
      if (*value == "house")
        o.ads = AdsMode::House;
      else if (*value == "none")
        o.ads = AdsMode::None;
      else if (*value == "instant")
        o.ads = AdsMode::Instant;
      else {
        r.error = Fail("--ads must be house, none or instant, not '" + *value + "'");
        return r;
      }
    } else if (name == "--lock") {
      // For "a,b" the first pass takes "a" and moves start to 2; the second finds no comma, takes
      // "b" and ends. In "a," start lands on the end of the text, where substr gives an empty key,
      // so a trailing, leading or doubled comma is an error.
      size_t start = 0;
      for (;;) {
        size_t comma = value->find(',', start);
        std::string key = value->substr(start, comma - start);
        if (key.empty()) {
          r.error = Fail("--lock needs item keys separated by commas, not '" + *value + "'");
          return r;
        }
        o.lockKeys.push_back(key);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (name == "--size") {
      Options::Size size;
      if (!ParseSize(*value, size)) {
        r.error = Fail("--size must be WIDTHxHEIGHT in pixels, each from 1 to " +
                       std::to_string(kMaxSide) + ", not '" + *value + "'");
        return r;
      }
      o.size = size;
    } else if (name == "--now") {
      // A text that cannot be read leaves now empty, which is what the next test looks for.
      o.now = ink::ParseIsoLocal(*value);
      if (!o.now) {
        r.error = Fail("--now must be a local time YYYY-MM-DDTHH:MM:SS, not '" + *value + "'");
        return r;
      }
    }
  }
  // Help wins over the combination checks below, so "--help --dump x" is no error. A wrong option
  // anywhere on the line has already been reported by the loop, even one after --help.
  if (o.help) return r;
  // These checks wait until the loop is done because options come in any order: "--dump x
  // --headless" is as good as the reverse.
  if (!o.headless) {
    if (!o.dump.empty()) {
      r.error = Fail("--dump needs --headless");
      return r;
    }
    if (o.size) {
      r.error = Fail("--size needs --headless (the window's size is the window's)");
      return r;
    }
    if (o.monkey) {
      r.error = Fail("--monkey needs --headless");
      return r;
    }
  }
  if (o.monkey && !o.script.empty()) {
    r.error = Fail("--monkey and --script cannot both play");
    return r;
  }
  // The command line wins, and an empty variable counts as unset. Once stored here the folder
  // cannot be told from one given by --data-dir, so the pictures go below it too.
  if (o.dataDir.empty())
    if (auto v = env("INKVALE_DATA_DIR"); v && !v->empty()) o.dataDir = *v;
  return r;
}

// The object bound and the default time are spliced in from their constants, so the help follows
// when those change. The other defaults and the option list are plain text and must be kept in
// step with kOptions by hand.
std::string UsageText() {
  return "usage: inkvale [--headless] [--frames N] [--data-dir DIR] [--script FILE]\n"
         "               [--screenshot OUT.png] [--seed N] [--now YYYY-MM-DDTHH:MM:SS]\n"
         "               [--ads house|none|instant] [--lock KEY[,KEY...]]\n"
         "               [--show-redraw] [--full-redraw] [--dump FILE]\n"
         "               [--frame-stats] [--size WxH] [--monkey SEED]\n"
         "\n"
         "  --headless         run without a window or sound device at 1/60 s a frame\n"
         "  --frames N         stop after N frames (default: when the game quits)\n"
         "  --data-dir DIR     where preferences and pictures go (or INKVALE_DATA_DIR);\n"
         "                     default $XDG_DATA_HOME/inkvale, else ~/.local/share/inkvale\n"
         "  --script FILE      play a script of taps, drags, holds, waits and keys (headless,\n"
         "                     or in the window at the same fixed step, as fast as it draws)\n"
         "  --screenshot FILE  write the last frame as PNG at the end (headless, or the window's\n"
         "                     last frame when it closes or --frames runs out)\n"
         "  --dump FILE        write the live scene as JSON at the end (headless)\n"
         "  --seed N           seed every random choice of the game (default: the clock), so\n"
         "                     two runs with the same seed and script play alike\n"
         "  --now TIME         start the game's clock at this local time, YYYY-MM-DDTHH:MM:SS;\n"
         "                     it then moves on with game time\n"
         "  --ads MODE         the house ads: house (load in a few seconds, the default), none\n"
         "                     (never ready: the try-later answer), instant (ready at once,\n"
         "                     a video ends after one frame)\n"
         "  --lock KEYS        start these items locked in this run, e.g. 3_WingsCategory\n"
         "                     (keys are id_itemName, separated by commas)\n"
         "  --show-redraw      tint the areas each frame redraws, for that frame\n"
         "  --full-redraw      redraw every frame whole, even when nothing changed\n"
         "  --frame-stats      at exit, print the frames run, the median, 95th percentile and\n"
         "                     largest work time of a frame (input to drawing, without the\n"
         "                     wait for the display), the largest after the first frame\n"
         "                     and which frame that was, and the peak resident memory\n"
         "  --size WxH         the framebuffer in pixels, e.g. 1080x1920 (headless; default\n"
         "                     540x960)\n"
         "  --monkey SEED      play random taps, drags, holds and keys from SEED (headless),\n"
         "                     restarting the game when it quits, for --frames N frames (or\n"
         "                     until Ctrl-C), on a fresh temporary data folder unless one is\n"
         "                     named; fails (exit 1) on an error line, broken\n"
         "                     prefs.json or notifications.json, or more than " +
         std::to_string(kMonkeyObjectBound) +
         " live\n"
         "                     objects. --seed defaults to SEED, --now to " +
         kMonkeyNow + "\n";
}

// error is written only when every source fails; on success it keeps whatever it held. Nothing is
// created here.
std::filesystem::path ResolveDataDir(const Options& options, const EnvLookup& env,
                                     std::string& error) {
  if (!options.dataDir.empty()) return options.dataDir;
  // The base-directory rules ignore a relative XDG_DATA_HOME.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / "inkvale";
  if (auto home = env("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "inkvale";
  error = Fail("no data folder: set --data-dir, INKVALE_DATA_DIR, XDG_DATA_HOME or HOME");
  return {};
}

// Tests options.dataDir, not dataDir: the parameter always holds the resolved folder, so it cannot
// show whether the user named one. It serves only as the last resort, which is why this function
// needs no error.
std::filesystem::path ResolvePicturesDir(const Options& options, const EnvLookup& env,
                                         const std::filesystem::path& dataDir) {
  if (!options.dataDir.empty()) return options.dataDir / "Pictures";
  if (auto xdg = env("XDG_PICTURES_DIR"); xdg && std::filesystem::path(*xdg).is_absolute())
    return *xdg;
  if (auto home = env("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / "Pictures";
  return dataDir / "Pictures";
}

// The error_code overloads make a missing path a plain false instead of an exception. An existing
// path that is no folder, such as a file, gets its own message before any attempt to create it.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (std::filesystem::exists(dir, ec)) {
    error = Fail("data folder '" + dir.string() + "' is not a folder");
    return false;
  }
  std::filesystem::create_directories(dir, ec);
  // The result of create_directories is not used, since it is also false when the folder is
  // already there. What counts is that no error was set and a folder now exists; if only the
  // second fails, ec has no message to give, hence "unknown error".
  if (ec || !std::filesystem::is_directory(dir)) {
    error = Fail("cannot create data folder '" + dir.string() +
                 "': " + (ec ? ec.message() : std::string("unknown error")));
    return false;
  }
  return true;
}

}  // namespace inkvale::app
