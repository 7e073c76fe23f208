#include "engine/assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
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

namespace {
PixelForm FormFor(TextureUse use) {
  return use == TextureUse::Drawn ? PixelForm::Premultiplied : PixelForm::Straight;
}
}  // namespace

std::filesystem::path Assets::FileOf(const std::string& name) {
  if (!Acceptable(name)) {
    Log::Warning("Asset name refused (must stay inside the asset folder): " + name);
    return {};
  }
  std::filesystem::path path = ResolvePath(name, ".png");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Warning("Missing asset: " + path.string());
    return {};
  }
  return path;
}

TexturePtr Assets::LoadTexture(const std::string& name, TextureUse use) {
  if (auto it = textures_.find(name); it != textures_.end()) {
    if (use == TextureUse::ReadBack) it->second->MakeStraight();
    return it->second;
  }
  auto ahead =
      std::find_if(ahead_.begin(), ahead_.end(), [&](const Ahead& a) { return a.name == name; });
  if (ahead != ahead_.end()) {
    TexturePtr tex = std::move(ahead->texture);
    ahead_.erase(ahead);
    if (use == TextureUse::ReadBack) tex->MakeStraight();
    textures_.emplace(name, tex);
    return tex;
  }
  auto way = onItsWay_.find(name);
  if (way != onItsWay_.end()) ++decodes_.aheadTooLate;
  std::filesystem::path path = FileOf(name);
  if (path.empty()) return nullptr;
  std::string error;
  PngPixels px;
  // Drawn pictures are premultiplied row by row as they decode (they stay straight when the
  // trip back is not exact).
  if (!ReadPngPixels(path, FormFor(use), px, error)) {
    Log::Warning("Broken asset: " + path.string() + ": " + error);
    return nullptr;
  }
  ++decodes_.here;
  if (way != onItsWay_.end()) way->second.decodedHere->store(true);
  TexturePtr tex = MakeTexture(std::move(px), path);
  textures_.emplace(name, tex);
  return tex;
}

bool Assets::IsHeldAhead(const std::string& name) const {
  return std::any_of(ahead_.begin(), ahead_.end(), [&](const Ahead& a) { return a.name == name; });
}

void Assets::LoadAhead(const std::string& name, TextureUse use) {
  if (textures_.count(name) || onItsWay_.count(name) || IsHeldAhead(name)) return;
  Scene* scene = Scene::Current();
  auto* work =
      scene && scene->GetModule<Assets>() == this ? scene->GetModule<WorkerModule>() : nullptr;
  if (!work || !Acceptable(name)) return;  // decoded (or refused, warned) when asked for
  OnItsWay& way = onItsWay_[name];
  way.use = use;
  auto result = std::make_shared<PngPixels>();
  auto ok = std::make_shared<bool>(false);
  std::filesystem::path path = ResolvePath(name, ".png");
  // The job touches nothing but its own copies; the texture is made back on the main thread,
  // so pictures are numbered in the same order whatever the thread's speed.
  auto post = [this, work, name, path, use, result, ok, screen = screen_, here = way.decodedHere] {
    if (here->load()) {  // asked for while it waited for the unload: nothing left to decode
      Delivered(name, nullptr, screen);
      return;
    }
    work->worker.Post(
        [path, use, result, ok, here] {
          if (here->load()) return;
          std::error_code ec;
          std::string error;  // a broken file is told of when the picture itself is asked for
          *ok = std::filesystem::is_regular_file(path, ec) &&
                ReadPngPixels(path, FormFor(use), *result, error);
        },
        [this, alive = std::weak_ptr<int>(alive_), name, path, result, ok, screen] {
          if (alive.expired()) return;
          if (*ok) ++decodes_.ahead;
          Delivered(name, *ok ? MakeTexture(std::move(*result), path) : nullptr, screen);
        });
  };
  if (unloadSoon_ > 0)
    afterUnload_.push_back(std::move(post));
  else
    post();
}

void Assets::Delivered(const std::string& name, TexturePtr tex, uint64_t screen) {
  auto way = onItsWay_.find(name);
  if (way == onItsWay_.end()) return;
  OnItsWay arrived = std::move(way->second);
  onItsWay_.erase(way);
  // Asked for meanwhile and decoded here: this copy is not needed.
  if (tex && !textures_.count(name)) {
    if (arrived.use == TextureUse::ReadBack) tex->MakeStraight();
    ahead_.push_back({name, std::move(tex), screen});
    while (ahead_.size() > kHeldAhead) ahead_.pop_front();
  }
  // A broken or missing picture is warned about by the LoadTexture that asks for it.
  for (auto& then : arrived.waiting) then(LoadTexture(name, arrived.use));
}

void Assets::LoadTextureAsync(const std::string& name, TextureUse use,
                              std::function<void(TexturePtr)> then) {
  if (!then) return;
  if (!textures_.count(name) && !IsHeldAhead(name)) LoadAhead(name, use);
  auto way = onItsWay_.find(name);
  if (way == onItsWay_.end()) {
    then(LoadTexture(name, use));
    return;
  }
  way->second.waiting.push_back(std::move(then));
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
  if (unloadSoon_ == 0) {
    std::vector<std::function<void()>> posts;
    posts.swap(afterUnload_);
    for (auto& post : posts) post();
  }
}

TexturePtr PictureRef::Load() const {
  Assets* assets = Assets::Current();
  return assets && !name.empty() ? assets->LoadTexture(name) : nullptr;
}

int Assets::UnloadUnusedAssets() {
  int n = 0;
  const auto left = std::remove_if(ahead_.begin(), ahead_.end(),
                                   [&](const Ahead& a) { return a.screen < screen_; });
  n += int(ahead_.end() - left);
  ahead_.erase(left, ahead_.end());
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
