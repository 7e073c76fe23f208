#pragma once
// Assets: loading by path from the build's asset folder, with a cache, and releasing what
// nothing references any more. "TatooGirls/Girl-0" is <root>/TatooGirls/Girl-0.png.
//
// The root is INKVALE_ASSET_DIR from the environment when set, else the build's asset folder;
// a constructor argument overrides both. Names stay inside the root: absolute names and names
// with ".." are refused.
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

  // Decoding ahead of need, so that the frame that shows a picture does not wait for its file:
  // the picture is read and decoded on the scene's worker and held until a LoadTexture asks for
  // it. Nothing when it is cached or on its way, or when the scene has no worker (it is then
  // decoded when asked for). What is held ahead and never asked for goes when the screen that
  // asked is left (UnloadUnusedAssetsSoon with screenLeft) or when more than kHeldAhead wait.
  void LoadAhead(const std::string& name, TextureUse use = TextureUse::Drawn);
  // Decoded on the worker as LoadAhead, then `then` runs on the main thread with the picture (null
  // for a missing or broken one, warned as LoadTexture warns), in a later frame; at once when it
  // is cached, or when the scene has no worker (decoded here then).
  void LoadTextureAsync(const std::string& name, TextureUse use,
                        std::function<void(TexturePtr)> then);
  static constexpr size_t kHeldAhead = 4;

  // What the decoding so far did: pictures decoded on the main thread (in LoadTexture), decoded
  // ahead on the worker, and asked for while still on their way (decoded a second time here).
  struct Decodes {
    uint64_t here = 0, ahead = 0, aheadTooLate = 0;
  };
  const Decodes& decodes() const { return decodes_; }
  bool IsHeldAhead(const std::string& name) const;
  bool IsOnItsWay(const std::string& name) const { return onItsWay_.count(name) > 0; }

  // Drops cached pictures that nothing outside the cache holds; returns how many. Pictures held
  // ahead for a screen already left go too.
  int UnloadUnusedAssets();
  // The same at the start of the next two frames, once objects destroyed in this one (or, asked
  // between frames, in the next) are gone: a screen left takes its pictures with it unless
  // something else holds them. With screenLeft (a whole screen, not a popup over it), what it
  // had decoded ahead and not used goes as well.
  void UnloadUnusedAssetsSoon(bool screenLeft = true) {
    unloadSoon_ = 2;
    if (screenLeft) ++screen_;
  }
  void ReadInput(Scene&) override;

 private:
  static bool Acceptable(const std::string& name);
  // The file of an acceptable name that exists; empty, with the warning, otherwise.
  std::filesystem::path FileOf(const std::string& name);
  void Delivered(const std::string& name, TexturePtr tex, uint64_t screen);

  struct Ahead {
    std::string name;
    TexturePtr texture;
    uint64_t screen = 0;  // screen_ when it was asked for
  };
  struct OnItsWay {
    std::vector<std::function<void(TexturePtr)>> waiting;  // LoadTextureAsync callers
    TextureUse use = TextureUse::Drawn;
    // Set once the picture was decoded here meanwhile: a decode not yet started is skipped,
    // so the picture is not held twice.
    std::shared_ptr<std::atomic<bool>> decodedHere = std::make_shared<std::atomic<bool>>(false);
  };

  std::filesystem::path root_;
  std::unordered_map<std::string, TexturePtr> textures_;
  std::deque<Ahead> ahead_;  // decoded ahead, not yet asked for; oldest first
  std::unordered_map<std::string, OnItsWay> onItsWay_;
  Decodes decodes_;
  uint64_t screen_ = 0;  // screens left so far
  int unloadSoon_ = 0;   // frames still to unload at
  // Decodes asked for ahead while a left screen's pictures still wait to be unloaded: started
  // once they are gone, so the two never sit in memory together.
  std::vector<std::function<void()>> afterUnload_;
  // Jobs on the worker outlive nothing: their results come back only while this lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A picture named in a scene's configuration and decoded only when first used, through the
// current scene's assets: configuration that may never be shown costs nothing until it is.
struct PictureRef {
  std::string name;         // "BodyTattoos/HeartsTattoos/8"
  TexturePtr Load() const;  // null without a scene's assets, or for a missing picture
};

}  // namespace ink
