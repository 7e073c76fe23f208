#pragma once
// Material: named texture slots ("_MainTex", "_MaskTex", ...), a tint, a name and a render queue
// position (lower draws first).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace ink {

class Material {
 public:
  explicit Material(std::string name = "Default", std::vector<std::string> slots = {"_MainTex"});

  std::string name;
  int renderQueue = kDefaultRenderQueue;
  Color color = Color::White();

  bool HasProperty(const std::string& slot) const { return slots_.count(slot) > 0; }
  // Empty when the slot is missing or holds nothing.
  TexturePtr GetTexture(const std::string& slot) const;
  // Ignored (with a warning) when the material has no such slot.
  void SetTexture(const std::string& slot, TexturePtr tex);
  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }

 private:
  std::map<std::string, TexturePtr> slots_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ink
