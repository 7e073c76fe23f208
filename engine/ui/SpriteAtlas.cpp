/*
 * Builds a table of named pixel rectangles from a picture and its JSON, and cuts single sprites
 * out on request. Load fetches the texture and the text by asset name and hands both to FromJson,
 * which drops invalid entries one by one; Find and Cut then read the finished table.
 */
#include "engine/ui/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ink {

const Sprite* SpriteAtlas::Find(std::string_view sprite) const {
  auto it = sprites_.find(sprite);
  return it == sprites_.end() ? nullptr : &it->second;
}

TexturePtr SpriteAtlas::Cut(std::string_view sprite) const {
  const Sprite* s = Find(sprite);
  if (!s || !texture) return nullptr;
  // Region gets the uv corner, which counts pixels from the bottom, not the top-based x and y.
  TexturePtr picture = texture->Region(int(s->uv.x), int(s->uv.y), s->w, s->h);
  if (picture) picture->name = s->name;
  return picture;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string name, TexturePtr texture,
                                                   std::string_view text) {
  using nlohmann::json;
  // Malformed JSON comes back as a discarded value instead of an exception, so it ends in a log
  // line and a null atlas.
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") ||
      !doc["sprites"].is_object()) {
    Log::Error("Sprite atlas " + name + ": the JSON is not of the form {\"sprites\": {...}}");
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name = std::move(name);
  atlas->texture = std::move(texture);
  // Without a texture both sizes are 0, so every entry fails the bounds test below and the atlas
  // stays empty.
  const int texW = atlas->texture ? atlas->texture->width() : 0;
  const int texH = atlas->texture ? atlas->texture->height() : 0;

  for (auto& item : doc["sprites"].items()) {
    // Plain names, not a structured binding: clang before 16 cannot capture one in a lambda.
    const std::string& key = item.key();
    const json& entry = item.value();
    // A missing, non-numeric, negative or huge value gives -1, which the test below rejects; the
    // cap also keeps x + w from overflowing int. Fractions are cut off: 12.7 becomes 12.
    auto field = [&](const char* f) -> int {
      auto it = entry.find(f);
      if (it == entry.end() || !it->is_number()) return -1;
      double v = it->get<double>();
      return (v >= 0 && v <= 1 << 20) ? int(v) : -1;  // no picture is that large
    };
    Sprite s;
    s.name = key;
    if (entry.is_object()) {
      s.x = field("x");
      s.y = field("y");
      s.w = field("w");
      s.h = field("h");
    }
    if (!entry.is_object() || s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > texW ||
        s.y + s.h > texH) {
      Log::Warning("Sprite atlas " + atlas->name + ": sprite \"" + key +
                   "\" has no valid rectangle inside the picture; skipped");
      continue;
    }
    // Flips y: in a picture 256 high, y 10 and h 50 give 256 - 10 - 50 = 196.
    s.uv = {float(s.x), float(texH - s.y - s.h), float(s.w), float(s.h)};
    for (auto& [f, v] : entry.items())
      if (v.is_number() && f != "x" && f != "y" && f != "w" && f != "h")
        s.extras[f] = v.get<double>();
    atlas->sprites_.emplace(key, std::move(s));
  }
  return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(Scene& scene, const std::string& name) {
  Assets* assets = scene.GetModule<Assets>();
  if (!assets) {
    Log::Warning("Sprite atlas " + name + " cannot load: the scene has no assets");
    return nullptr;
  }
  TexturePtr texture = assets->LoadTexture(name);  // warns itself when missing
  if (!texture) return nullptr;
  std::filesystem::path path = assets->ResolvePath(name, ".json");
  std::string text, why = "no such file";
  // An empty path skips the read, so the warning keeps the preset reason.
  if (path.empty() || ReadFileText(path, text, kAtlasJsonLimit, why) != ReadStatus::Ok) {
    Log::Warning("Sprite atlas " + name + ": cannot read " + path.string() + ": " + why);
    return nullptr;
  }
  return FromJson(name, std::move(texture), text);
}

}  // namespace ink
