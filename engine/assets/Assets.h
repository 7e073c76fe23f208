#pragma once
// Assets: loading by path from the build's asset folder, with a cache, and releasing what
// nothing references any more. "TatooGirls/Girl-0" is <root>/TatooGirls/Girl-0.png.
//
// The root is INKVALE_ASSET_DIR from the environment when set, else the build's asset folder;
// a constructor argument overrides both. Names stay inside the root: absolute names and names
// with ".." are refused.
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/SceneModule.h"
#include "engine/render/Texture.h"

namespace ink {

// What a picture is loaded for. Drawn: held only in the form the compositor draws from
// (PixelForm::Premultiplied, when that form gives its pixels back exactly). ReadBack: also
// read pixel by pixel (the paint engine's patterns and stencils), so held straight.
enum class TextureUse { Drawn, ReadBack };

class Assets : public SceneModule {
 public:
  Assets();
  explicit Assets(std::filesystem::path root);

  // The assets of the current scene, or null.
  static Assets* Current();

  const std::filesystem::path& root() const { return root_; }

  // The picture at <root>/<name>.png, shared while cached. A missing, broken or refused name
  // loads as nothing, with a warning naming the path; the next call tries again. A picture
  // cached for drawing and then asked for to read back turns straight (for everyone).
  TexturePtr LoadTexture(const std::string& name, TextureUse use = TextureUse::Drawn);
  // <root>/<name><ext> ("Sounds/Click", ".wav"); empty for a refused name.
  std::filesystem::path ResolvePath(const std::string& name, const std::string& ext) const;
  // A sound's file: <root>/<name>.ogg where there is one (the page keeps its sounds compressed),
  // else <root>/<name>.wav; empty for a refused name.
  std::filesystem::path ResolveSound(const std::string& name) const;
  // Whether files the game will need are still on their way (the page fetches its later
  // pictures, the designs and backdrops, after its first frame): a screen that needs them waits
  // while this says so. Unset, as on the desktop: every file is there.
  std::function<bool()> stillArriving;
  bool StillArriving() const { return stillArriving && stillArriving(); }

  bool IsCached(const std::string& name) const { return textures_.count(name) > 0; }
  size_t cachedCount() const { return textures_.size(); }

  // Drops cached pictures that nothing outside the cache holds; returns how many.
  int UnloadUnusedAssets();
  // The same at the start of the next two frames, once objects destroyed in this one (or, asked
  // between frames, in the next) are gone: a screen left takes its pictures with it unless
  // something else holds them.
  void UnloadUnusedAssetsSoon() { unloadSoon_ = 2; }
  void ReadInput(Scene&) override;

 private:
  static bool Acceptable(const std::string& name);

  std::filesystem::path root_;
  std::unordered_map<std::string, TexturePtr> textures_;
  int unloadSoon_ = 0;  // frames still to unload at
};

}  // namespace ink
