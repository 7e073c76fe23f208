#pragma once
// SpriteWidget: shows the sprite spriteName of its atlas stretched over its rectangle. A name
// the atlas does not hold draws nothing, with one warning naming it.
#include <string>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Widget.h"

namespace ink {

class SpriteWidget : public Widget {
 public:
  std::string spriteName;
  SpriteAtlasPtr atlas;

  // The sprite to draw, or null (also when spriteName or the atlas is missing).
  const Sprite* sprite() const;
  // Sizes the widget to the sprite's own size in pixels.
  void MakePixelPerfect();
  void Draw(DrawContext& ctx) override;
  bool Summarize(DrawSummary& s) const override;

 private:
  std::string warnedFor_;
};

}  // namespace ink
