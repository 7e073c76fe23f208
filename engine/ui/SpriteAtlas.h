#pragma once
// SpriteAtlas: one picture holding many named sprites, described by a JSON file beside it:
//   {"sprites": {"button_sound": {"x": 0, "y": 0, "w": 64, "h": 64, ...}, ...}}
// x, y are the sprite's top-left corner in the PNG's pixels (rows counted from the top, as the
// picture is drawn); further numeric fields (a needle tip, say) are kept as extras.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace ink {

class Scene;

struct Sprite {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // as in the JSON: top-left corner, rows from the top
  Rect uv;                         // the same pixels in texture terms: origin lower-left
  std::map<std::string, double> extras;

  double Extra(const std::string& field, double fallback = 0) const {
    auto it = extras.find(field);
    return it == extras.end() ? fallback : it->second;
  }
};

class SpriteAtlas {
 public:
  std::string name;  // "UI/atlas"
  TexturePtr texture;

  const Sprite* Find(std::string_view sprite) const;
  // A sprite's pixels as a picture of its own, named after it, for what draws whole pictures (a
  // particle emitter, a button that swaps pictures); null when there is no such sprite or no
  // picture.
  TexturePtr Cut(std::string_view sprite) const;
  const std::map<std::string, Sprite, std::less<>>& sprites() const { return sprites_; }

  // Reads the sprite table for a loaded picture. Sprites that lie outside the picture or have
  // no size are skipped with a warning; unreadable JSON gives an error and no atlas.
  static std::shared_ptr<SpriteAtlas> FromJson(std::string name, TexturePtr texture,
                                               std::string_view text);
  // Loads name.png and name.json through the scene's Assets. A missing or broken file gives a
  // warning or error naming it, and no atlas.
  static std::shared_ptr<SpriteAtlas> Load(Scene& scene, const std::string& name = "UI/atlas");

 private:
  std::map<std::string, Sprite, std::less<>> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

}  // namespace ink
