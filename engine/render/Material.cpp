/*
 * Holds a set of named texture slots fixed at construction; later calls read or replace a slot's
 * texture but cannot add a slot.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace ink {

Material::Material(std::string name_, std::vector<std::string> slots) : name(std::move(name_)) {
  // A name listed twice yields one slot, since emplace ignores the repeat.
  for (auto& s : slots) slots_.emplace(std::move(s), nullptr);
}

TexturePtr Material::GetTexture(const std::string& slot) const {
  auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& slot, TexturePtr tex) {
  auto it = slots_.find(slot);
  if (it == slots_.end()) {
    Log::Warning("Material '" + name + "' has no texture slot '" + slot + "'");
    return;
  }
  it->second = std::move(tex);
}

}  // namespace ink
