#pragma once
// ClipPanel: a clipping layer: its subtree shows only where its clip picture is opaque (or only
// inside clipRect when it has no picture). Taps on the parts it cuts away do not land either.
#include "engine/render/ClipGroup.h"
#include "engine/render/Texture.h"

namespace ink {

class TextureWidget;

class ClipPanel : public ClipGroup {
 public:
  // Clips to a picture laid centred on this object at its own size in pixels (or over clipRect
  // when one is set).
  void SetClipTexture(TexturePtr tex) { clipTexture = std::move(tex); }
  // Clips to exactly what a texture widget shows: its picture over its rectangle, as seen from
  // this object (the widget may sit anywhere below it, scaled but not turned).
  void ClipTo(const TextureWidget& widget);
};

}  // namespace ink
