#include "engine/assets/Assets.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Png.h"

namespace ink {

namespace {
std::filesystem::path DefaultRoot() {
  if (const char* env = std::getenv("INKVALE_ASSET_DIR"); env && *env) return env;
  return INKVALE_DEFAULT_ASSET_DIR;
}
}  // namespace

Assets::Assets() : root_(DefaultRoot()) {}
Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

Assets* Assets::Current() {
  Scene* s = Scene::Current();
  return s ? s->GetModule<Assets>() : nullptr;
}

bool Assets::Acceptable(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  std::filesystem::path p(name);
  if (p.is_absolute() || p.has_root_path() || name.front() == '/' || name.front() == '\\')
    return false;
  for (const auto& part : p)
    if (part == "..") return false;
  // Backslash-separated parts are not split by the path above.
  return name.find("..\\") == std::string::npos && name.find("\\..") == std::string::npos;
}

std::filesystem::path Assets::ResolvePath(const std::string& name, const std::string& ext) const {
  if (!Acceptable(name)) return {};
  std::string suffix = ext.empty() || ext.front() == '.' ? ext : "." + ext;
  return root_ / (name + suffix);
}

std::filesystem::path Assets::ResolveSound(const std::string& name) const {
  std::filesystem::path ogg = ResolvePath(name, ".ogg");
  std::error_code ec;
  if (!ogg.empty() && std::filesystem::is_regular_file(ogg, ec)) return ogg;
  return ResolvePath(name, ".wav");
}

TexturePtr Assets::LoadTexture(const std::string& name, TextureUse use) {
  if (auto it = textures_.find(name); it != textures_.end()) {
    if (use == TextureUse::ReadBack) it->second->MakeStraight();
    return it->second;
  }
  if (!Acceptable(name)) {
    Log::Warning("Asset name refused (must stay inside the asset folder): " + name);
    return nullptr;
  }
  std::filesystem::path path = ResolvePath(name, ".png");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Warning("Missing asset: " + path.string());
    return nullptr;
  }
  std::string error;
  TexturePtr tex = LoadPng(path, &error);
  if (!tex) {
    Log::Warning("Broken asset: " + path.string() + ": " + error);
    return nullptr;
  }
  if (use == TextureUse::Drawn) tex->Premultiply();  // stays straight when not exact
  textures_.emplace(name, tex);
  return tex;
}

void Assets::ReadInput(Scene&) {
  if (unloadSoon_ <= 0) return;
  --unloadSoon_;
  UnloadUnusedAssets();
#if defined(__GLIBC__)
  // The screen left is gone by now, its thousands of small objects with it: the heap pages
  // they held go back to the system instead of staying resident until reused.
  if (unloadSoon_ == 0) malloc_trim(0);
#endif
}

int Assets::UnloadUnusedAssets() {
  int n = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.use_count() == 1) {
      it = textures_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace ink
