#pragma once
// The app's persistent data folder, where files the game writes for itself live (the share
// picture, next to prefs.json). A scene without one (tests in memory) has nowhere to write.
#include <filesystem>

#include "engine/core/SceneModule.h"

namespace ink {

class Scene;

class DataFolder : public SceneModule {
 public:
  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& path() const { return path_; }
  // The scene's data folder, or an empty path when it has none.
  static std::filesystem::path Of(const Scene& scene);

 private:
  std::filesystem::path path_;
};

}  // namespace ink
