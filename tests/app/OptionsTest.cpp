/*
 * Checks how command-line words and environment variables turn into game settings, and how those
 * settings pick the data and pictures folders. Arguments go through Parse, which hands
 * ParseOptions a made-up environment and gets back options plus an error text that is empty on
 * success. The folder tests pass such options on to the resolvers, again with a made-up
 * environment. Only the folder creation test writes to disk, inside a temporary folder. No state
 * is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Options.h"
#include "support/TempDir.h"

using namespace inkvale::app;

namespace {

// The lambda captures the map by value, so the lookup stays usable after this function returns. An
// absent name gives nullopt while a variable set to "" gives an empty string, a difference the
// empty XDG_DATA_HOME case relies on.
EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// Without a second argument the parser is handed a lookup that finds nothing, so a variable set on
// the developer's machine does not come in through it.
ParsedOptions Parse(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  return ParseOptions(args, FakeEnv(std::move(env)));
}

}  // namespace

TEST(Options, GoodCommandLines) {
  // Kept until the end of the test, where it shows the defaults for ads, seed, time, frame figures
  // and size.
  auto none = Parse({});
  ASSERT_TRUE(none.ok()) << none.error;
  EXPECT_FALSE(none.options.headless);
  EXPECT_FALSE(none.options.frames.has_value());
  EXPECT_TRUE(none.options.dataDir.empty());

  auto all = Parse({"--headless", "--frames", "12", "--data-dir", "/tmp/x", "--script", "s.txt",
                    "--screenshot", "out.png"});
  ASSERT_TRUE(all.ok()) << all.error;
  EXPECT_TRUE(all.options.headless);
  EXPECT_EQ(all.options.frames, 12);
  EXPECT_EQ(all.options.dataDir, "/tmp/x");
  EXPECT_EQ(all.options.script, "s.txt");
  EXPECT_EQ(all.options.screenshot, "out.png");

  // The --name=value form, and --frames in a window run.
  auto eq = Parse({"--frames=3", "--data-dir=/d"});
  ASSERT_TRUE(eq.ok()) << eq.error;
  EXPECT_EQ(eq.options.frames, 3);
  EXPECT_EQ(eq.options.dataDir, "/d");

  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h"}).options.help);

  // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds, so parsing through a signed
  // type or a double would break it. The date is a leap day, valid in 2024.
  auto dev = Parse({"--seed", "18446744073709551615", "--now=2024-02-29T23:05:01"});
  ASSERT_TRUE(dev.ok()) << dev.error;
  EXPECT_EQ(dev.options.seed, 18446744073709551615ull);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(dev.options.now, (ink::LocalDateTime{2024, 2, 29, 23, 5, 1}));
  // Zero is a real seed, not a mark for "none": an empty optional would not compare equal to 0u.
  EXPECT_EQ(Parse({"--seed", "0"}).options.seed, 0u);

  auto ads = Parse({"--ads", "instant", "--lock", "3_WingsCategory,7_TribalTattoo"});
  ASSERT_TRUE(ads.ok()) << ads.error;
  EXPECT_EQ(ads.options.ads, inkvale::AdsMode::Instant);
  EXPECT_EQ(ads.options.lockKeys, (std::vector<std::string>{"3_WingsCategory", "7_TribalTattoo"}));
  EXPECT_EQ(Parse({"--ads=none"}).options.ads, inkvale::AdsMode::None);
  EXPECT_EQ(none.options.ads, inkvale::AdsMode::House);
  EXPECT_FALSE(none.options.seed || none.options.now);

  auto figures = Parse({"--headless", "--frame-stats", "--size", "1080x1920"});
  ASSERT_TRUE(figures.ok()) << figures.error;
  EXPECT_TRUE(figures.options.frameStats);
  // Must be an ASSERT, as the next lines dereference the optional.
  ASSERT_TRUE(figures.options.size);
  EXPECT_EQ(figures.options.size->width, 1080);
  EXPECT_EQ(figures.options.size->height, 1920);
  EXPECT_FALSE(none.options.frameStats || none.options.size);
  EXPECT_TRUE(Parse({"--frame-stats"}).options.frameStats);  // the window's figures too
}

// Every option the help text names is one the parser knows (a handled option missing from the
// table of known ones reads as unknown).
TEST(Options, EveryOptionOfTheHelpTextIsKnown) {
  std::istringstream help(UsageText());
  std::string line;
  int seen = 0;
  while (std::getline(help, line)) {
    auto at = line.find_first_not_of(' ');
    // The npos test has to come first, since compare throws when its start lies past the end of
    // the string, as it would on a blank line.
    if (at == std::string::npos || line.compare(at, 2, "--") != 0) continue;
    // For "  --frames N", at is 2 and the next space is at 10, giving the 8 characters "--frames".
    // With no space after the name, the huge count is cut to the end of the line.
    std::string name = line.substr(at, line.find(' ', at) - at);
    // The "x" may well be refused, as a bad number or a stray argument. Only the "unknown option"
    // error counts here.
    auto r = Parse({name, "x"});
    EXPECT_EQ(r.error.find("unknown option"), std::string::npos) << name << ": " << r.error;
    ++seen;
  }
  // Keeps the test from passing with nothing checked if the help layout changes and the loop stops
  // finding names.
  EXPECT_GT(seen, 5);
}

TEST(Options, AdsModesAndLockedItems) {
  auto r = Parse({"--ads", "none", "--lock", "3_WingsCategory,1_AnimalTattoo"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.ads, inkvale::AdsMode::None);
  // The keys stay in the order typed, not sorted: 3 comes before 1.
  EXPECT_EQ(r.options.lockKeys, (std::vector<std::string>{"3_WingsCategory", "1_AnimalTattoo"}));
  EXPECT_EQ(Parse({"--ads=instant"}).options.ads, inkvale::AdsMode::Instant);
  EXPECT_EQ(Parse({"--ads", "loud"}).error,
            "inkvale: --ads must be house, none or instant, not 'loud'");
  // One empty item refuses the whole list instead of being skipped.
  EXPECT_EQ(Parse({"--lock", "a,,b"}).error,
            "inkvale: --lock needs item keys separated by commas, not 'a,,b'");
}

TEST(Options, BadCommandLinesGiveOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // An option name after "--frames" counts as a missing value, yet "-4" is taken as a value and
  // refused for its range. The twenty-digit number exceeds 64 bits and must fail, not wrap around.
  // February 30 has the right shape but is no calendar day.
  const Case cases[] = {
      {{"--bogus"}, "inkvale: unknown option '--bogus' (see --help)"},
      {{"--headless=1"}, "inkvale: --headless takes no value"},
      {{"extra"}, "inkvale: unexpected argument 'extra' (see --help)"},
      {{"--headless", "--frames"}, "inkvale: --frames needs a value"},
      {{"--frames", "--headless"}, "inkvale: --frames needs a value"},
      {{"--frames="}, "inkvale: --frames needs a value"},
      {{"--frames", "0"}, "inkvale: --frames must be a positive integer, not '0'"},
      {{"--frames", "-4"}, "inkvale: --frames must be a positive integer, not '-4'"},
      {{"--frames", "2.5"}, "inkvale: --frames must be a positive integer, not '2.5'"},
      {{"--frames", "10x"}, "inkvale: --frames must be a positive integer, not '10x'"},
      {{"--frames", "99999999999999999999"},
       "inkvale: --frames must be a positive integer, not '99999999999999999999'"},
      {{"--frames", "1", "--frames", "2"}, "inkvale: --frames given twice"},
      {{"--headless", "--data-dir"}, "inkvale: --data-dir needs a value"},
      {{"--seed", "-1"},
       "inkvale: --seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed", "x7"},
       "inkvale: --seed must be a whole number from 0 to 18446744073709551615, not 'x7'"},
      {{"--now", "2024-02-30T10:00:00"},
       "inkvale: --now must be a local time YYYY-MM-DDTHH:MM:SS, not '2024-02-30T10:00:00'"},
      {{"--ads", "all"}, "inkvale: --ads must be house, none or instant, not 'all'"},
      {{"--lock", "3_WingsCategory,"},
       "inkvale: --lock needs item keys separated by commas, not '3_WingsCategory,'"},
      {{"--now", "tomorrow"},
       "inkvale: --now must be a local time YYYY-MM-DDTHH:MM:SS, not 'tomorrow'"},
      {{"--frame-stats=1"}, "inkvale: --frame-stats takes no value"},
      {{"--size", "540x960"},
       "inkvale: --size needs --headless (the window's size is the window's)"},
  };
  for (const auto& c : cases) {
    auto r = Parse(c.args);
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    EXPECT_EQ(r.error, c.error) << joined;
    // The message carries no line break of its own, so whoever prints it has to add one.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << joined;
  }
}

TEST(Options, SizesOutsideOnePixelTo8192AreRefused) {
  for (const char* bad : {"540", "540x", "x960", "0x960", "540x0", "540x-1", "8193x100", "540X960",
                          " 540x960", "540x960x2", "5.5x9"}) {
    // Needs --headless, or the size would be refused for the window reason whatever its value.
    auto r = Parse({"--headless", "--size", bad});
    EXPECT_EQ(r.error, std::string("inkvale: --size must be WIDTHxHEIGHT in pixels, each from 1 to "
                                   "8192, not '") +
                           bad + "'");
  }
  // Both limits are accepted: 1 is the smallest side and 8192 the largest, while 8193 above is
  // refused.
  auto edge = Parse({"--headless", "--size=1x8192"});
  ASSERT_TRUE(edge.ok()) << edge.error;
  EXPECT_EQ(edge.options.size->height, 8192);
}

TEST(Options, DataFolderResolution) {
  std::string err;
  // The option beats the environment variable, which beats the XDG default.
  auto both = Parse({"--data-dir", "/opt"}, {{"INKVALE_DATA_DIR", "/env"}});
  EXPECT_EQ(both.options.dataDir, "/opt");
  // INKVALE_DATA_DIR is read during parsing and stored in dataDir. The lookup given to
  // ResolveDataDir below lacks it, so "/env" can only come from the options.
  auto envOnly = Parse({}, {{"INKVALE_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}});
  EXPECT_EQ(ResolveDataDir(envOnly.options, FakeEnv({{"XDG_DATA_HOME", "/xdg"}}), err), "/env");

  Options o;
  EXPECT_EQ(ResolveDataDir(o, FakeEnv({{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}), err),
            "/xdg/inkvale");
  EXPECT_EQ(ResolveDataDir(o, FakeEnv({{"HOME", "/home/p"}}), err), "/home/p/.local/share/inkvale");
  // A relative or empty XDG_DATA_HOME is ignored, as the base-directory rules say.
  EXPECT_EQ(ResolveDataDir(o, FakeEnv({{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}), err),
            "/h/.local/share/inkvale");
  EXPECT_EQ(ResolveDataDir(o, FakeEnv({{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}), err),
            "/h/.local/share/inkvale");
  // One check covers every successful call above, so it must stay ahead of the next call, which
  // fails with an empty path and fills err.
  EXPECT_TRUE(err.empty());
  EXPECT_TRUE(ResolveDataDir(o, FakeEnv({}), err).empty());
  EXPECT_FALSE(err.empty());

  // Pictures follow a named data folder, else the desktop's pictures folder.
  EXPECT_EQ(ResolvePicturesDir(both.options, FakeEnv({{"XDG_PICTURES_DIR", "/pics"}}), "/opt"),
            "/opt/Pictures");
  // These options name no data folder, so "/d" is only the last resort, used below once neither
  // XDG_PICTURES_DIR nor HOME is set.
  EXPECT_EQ(ResolvePicturesDir(o, FakeEnv({{"XDG_PICTURES_DIR", "/pics"}, {"HOME", "/h"}}), "/d"),
            "/pics");
  EXPECT_EQ(ResolvePicturesDir(o, FakeEnv({{"HOME", "/h"}}), "/d"), "/h/Pictures");
  EXPECT_EQ(ResolvePicturesDir(o, FakeEnv({}), "/d"), "/d/Pictures");
}

TEST(Options, DataFolderCreation) {
  namespace fs = std::filesystem;
  ink::test::TempDir base;
  std::string err;
  // Neither "a" nor "b" exists yet, so missing parents have to be made too.
  EXPECT_TRUE(EnsureDataDir(base / "a" / "b", err)) << err;
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
  EXPECT_TRUE(EnsureDataDir(base / "a" / "b", err)) << err;  // already there

  // A file where the folder should be is refused and left alone.
  { std::ofstream(base / "file") << "keep"; }
  EXPECT_FALSE(EnsureDataDir(base / "file", err));
  EXPECT_NE(err.find("is not a folder"), std::string::npos) << err;
  EXPECT_FALSE(EnsureDataDir(base / "file" / "sub", err));
  // Four bytes is the length of "keep", so neither refused call emptied the file.
  EXPECT_EQ(fs::file_size(base / "file"), 4u);
}
