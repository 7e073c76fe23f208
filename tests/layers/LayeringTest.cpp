// What the build cannot refuse by itself. Each folder of the engine, the platform, the game and
// the app is a library that sees only the folders it links (CMakeLists.txt, inkvale_library), so
// an include against the arrows does not compile. Two holes remain: SDL's headers sit in the
// system's include folder, open to every file, and an include written relative to the file
// ("../screens/X.h") is found beside it, past the include folders. The tree is read as it is on
// disk, so either fails here before it becomes a habit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of the repository that hold code.
const std::vector<std::string> kProjectRoots = {"engine", "game",  "app",  "platform",
                                                "tools",  "tests", "bench"};

bool Under(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

bool IsSdl(const std::string& include) {
  return include.rfind("SDL", 0) == 0 || include.rfind("SDL2/", 0) == 0;
}

// Why `file` must not include `include`, or nothing when it may.
std::optional<std::string> Violation(const std::string& file, const std::string& include,
                                     bool angled) {
  if (angled && IsSdl(include) && !Under(file, "platform/sdl")) {
    return "only platform/sdl may include SDL";
  }
  if (!angled && (include.rfind('/', 0) == 0 || include.find("..") != std::string::npos)) {
    return "include " + include + " from the top of the tree (\"engine/core/Log.h\")";
  }
  return std::nullopt;
}

struct IncludeLine {
  std::string file;
  int line;
  std::string path;
  bool angled;
};

std::vector<IncludeLine> ReadIncludes(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  static const std::vector<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"};
  std::vector<IncludeLine> found;
  for (const std::string& top : kProjectRoots) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() ||
          std::find(kExtensions.begin(), kExtensions.end(), ext) == kExtensions.end()) {
        continue;
      }
      const std::string rel = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string text;
      for (int n = 1; std::getline(in, text); ++n) {
        std::smatch m;
        if (std::regex_search(text, m, kInclude)) found.push_back({rel, n, m[2], m[1] == "<"});
      }
    }
  }
  return found;
}

TEST(LayeringTest, RuleTableJudgesSampleIncludes) {
  struct Case {
    const char* file;
    const char* include;
    bool angled;
    bool allowed;
  };
  const Case cases[] = {
      {"platform/sdl/Window.cpp", "SDL.h", true, true},
      {"platform/sdl/Audio.cpp", "SDL2/SDL_mixer.h", true, true},
      {"engine/audio/AudioSystem.cpp", "SDL.h", true, false},
      {"app/App.cpp", "SDL_mixer.h", true, false},
      {"tests/app/AppTest.cpp", "SDL2/SDL.h", true, false},
      {"platform/web/Page.cpp", "SDL.h", true, false},
      {"engine/core/Scene.cpp", "vector", true, true},
      {"game/rewards/UnlockOffer.cpp", "game/shell/GameManager.h", false, true},
      {"game/rewards/UnlockOffer.cpp", "../screens/MainMenuPanel.h", false, false},
      {"game/rewards/UnlockOffer.cpp", "game/rewards/../scene/PanelKit.h", false, false},
      {"engine/ui/Button.cpp", "/work/game/shell/GameManager.h", false, false},
      {"tests/shell/GameManagerTest.cpp", "app/Options.h", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!Violation(c.file, c.include, c.angled).has_value(), c.allowed)
        << c.file << " including " << c.include;
  }
}

TEST(LayeringTest, TreeFollowsTheRules) {
  const std::vector<IncludeLine> includes = ReadIncludes(INKVALE_SOURCE_DIR);
  // A tree with no include lines found means the test looked in the wrong place.
  ASSERT_GT(includes.size(), 100u);
  for (const IncludeLine& inc : includes) {
    if (auto why = Violation(inc.file, inc.path, inc.angled)) {
      ADD_FAILURE() << inc.file << ":" << inc.line << ": " << *why;
    }
  }
}

}  // namespace
