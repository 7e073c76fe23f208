// Which folder may include which: the engine knows nothing of the game, only the SDL backend sees
// SDL, and the game's folders depend one way. The tree is read as it is on disk, so a new include
// that breaks the order fails here before it becomes a habit.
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

struct Layer {
  std::string folder;                   // the files this rule covers, relative to the repository
  std::vector<std::string> mayInclude;  // the project folders their includes may name
};

// Lowest first. A file belongs to the longest folder that holds it; a folder not listed here
// (tests, bench, tools) may include anything of the project, but not SDL.
const std::vector<std::string> kGameFeatures = {"game/screens", "game/studio", "game/rewards",
                                                "game/ads"};

std::vector<Layer> Layers() {
  const std::vector<std::string> belowFeatures = {"engine", "game/common", "game/paint",
                                                  "game/catalogue", "game/shell"};
  std::vector<Layer> layers = {
      {"engine", {"engine"}},
      {"platform/sdl", {"engine", "platform/sdl"}},
      {"platform/web", {"engine", "platform/web"}},
      {"game/common", {"engine", "game/common"}},
      {"game/paint", {"engine", "game/paint"}},
      {"game/catalogue", {"engine", "game/common", "game/catalogue"}},
      {"game/shell", {"engine", "game/common", "game/paint", "game/catalogue", "game/shell"}},
      {"game/scene", {"engine", "game"}},
      {"app", {"engine", "game", "platform/sdl", "platform/web", "app"}},
  };
  // Screens, studio, rewards and ads call each other's interfaces, so they may include each other.
  for (const std::string& feature : kGameFeatures) {
    Layer layer{feature, belowFeatures};
    layer.mayInclude.insert(layer.mayInclude.end(), kGameFeatures.begin(), kGameFeatures.end());
    layers.push_back(layer);
  }
  return layers;
}

// The folders an include line can name; anything else (<vector>, <cairo.h>, ...) is outside.
const std::vector<std::string> kProjectRoots = {"engine", "game",  "app",  "platform",
                                                "tools",  "tests", "bench"};

bool Under(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

const Layer* LayerOf(const std::vector<Layer>& layers, const std::string& file) {
  const Layer* best = nullptr;
  for (const Layer& layer : layers) {
    if (Under(file, layer.folder) && (!best || layer.folder.size() > best->folder.size())) {
      best = &layer;
    }
  }
  return best;
}

bool IsSdl(const std::string& include) {
  return include.rfind("SDL", 0) == 0 || include.rfind("SDL2/", 0) == 0;
}

// Why `file` must not include `include`, or nothing when it may.
std::optional<std::string> Violation(const std::vector<Layer>& layers, const std::string& file,
                                     const std::string& include, bool angled) {
  if (angled && IsSdl(include)) {
    if (Under(file, "platform/sdl")) return std::nullopt;
    return "only platform/sdl may include SDL";
  }
  const Layer* layer = LayerOf(layers, file);
  if (!layer) return std::nullopt;
  const bool project = std::any_of(kProjectRoots.begin(), kProjectRoots.end(),
                                   [&](const std::string& root) { return Under(include, root); });
  if (!project) return std::nullopt;
  for (const std::string& allowed : layer->mayInclude) {
    if (Under(include, allowed)) return std::nullopt;
  }
  return layer->folder + " may not include " + include;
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
  const std::vector<Layer> layers = Layers();
  struct Case {
    const char* file;
    const char* include;
    bool angled;
    bool allowed;
  };
  const Case cases[] = {
      {"engine/core/Scene.cpp", "engine/core/Log.h", false, true},
      {"engine/ui/Button.cpp", "game/shell/GameManager.h", false, false},
      {"engine/core/Scene.cpp", "app/Options.h", false, false},
      {"engine/render/Camera.cpp", "platform/sdl/Window.h", false, false},
      {"engine/core/Scene.cpp", "vector", true, true},
      {"engine/audio/AudioSystem.cpp", "SDL.h", true, false},
      {"app/App.cpp", "SDL_mixer.h", true, false},
      {"tests/app/AppTest.cpp", "SDL2/SDL.h", true, false},
      {"platform/sdl/Window.cpp", "SDL.h", true, true},
      {"game/catalogue/BaseItem.cpp", "game/common/Prefs.h", false, true},
      {"game/catalogue/BaseItem.cpp", "game/shell/GameManager.h", false, false},
      {"game/common/Prefs.h", "game/catalogue/BaseItem.h", false, false},
      {"game/paint/TattooPaint.cpp", "game/shell/GameManager.h", false, false},
      {"game/paint/TattooPaint.cpp", "game/common/Tags.h", false, false},
      {"game/shell/GameManager.h", "game/paint/TattooPaint.h", false, true},
      {"game/shell/GameManager.cpp", "game/screens/MainMenu.h", false, false},
      {"game/studio/TattooMakingPanel.cpp", "game/rewards/UnlockOffer.h", false, true},
      {"game/screens/SelectionPanel.cpp", "game/studio/TattooMakingPanel.h", false, true},
      {"game/rewards/UnlockOffer.cpp", "game/scene/GameScene.h", false, false},
      {"game/scene/GameScene.cpp", "game/ads/AdvertisementManager.h", false, true},
      {"game/scene/GameScene.cpp", "app/Options.h", false, false},
      {"app/App.cpp", "game/scene/GameScene.h", false, true},
      {"tests/shell/GameManagerTest.cpp", "app/Options.h", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!Violation(layers, c.file, c.include, c.angled).has_value(), c.allowed)
        << c.file << " including " << c.include;
  }
}

TEST(LayeringTest, TreeFollowsTheRules) {
  const std::vector<Layer> layers = Layers();
  const std::vector<IncludeLine> includes = ReadIncludes(INKVALE_SOURCE_DIR);
  // A tree with no include lines found means the test looked in the wrong place.
  ASSERT_GT(includes.size(), 100u);
  for (const IncludeLine& inc : includes) {
    if (auto why = Violation(layers, inc.file, inc.path, inc.angled)) {
      ADD_FAILURE() << inc.file << ":" << inc.line << ": " << *why;
    }
  }
}

}  // namespace
