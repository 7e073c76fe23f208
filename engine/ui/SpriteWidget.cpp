/*
 * Looks the sprite up by name at each use and keeps no pointer to it, so a changed name or atlas
 * shows at the next draw. Draw and Summarize share that lookup and test for the texture alike.
 */
#include "engine/ui/SpriteWidget.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawContext.h"

namespace ink {

const Sprite* SpriteWidget::sprite() const {
  if (!atlas || spriteName.empty()) return nullptr;
  return atlas->Find(spriteName);
}

void SpriteWidget::MakePixelPerfect() {
  if (const Sprite* s = sprite()) {
    width = float(s->w);
    height = float(s->h);
  }
}

void SpriteWidget::Draw(DrawContext& ctx) {
  if (spriteName.empty()) return;
  const Sprite* s = sprite();
  if (!s || !atlas->texture) {
    // Remembers the last name warned about, so a missing sprite logs once and not at every draw; a
    // different missing name logs again.
    if (warnedFor_ != spriteName) {
      warnedFor_ = spriteName;
      Log::Warning("Sprite \"" + spriteName + "\" of " + object().Path() + " is not in the atlas " +
                   (atlas ? atlas->name : std::string("(none)")));
    }
    return;
  }
  ctx.DrawTexture(*atlas->texture, localRect(), color, s->uv);
}

bool SpriteWidget::Summarize(DrawSummary& s) const {
  s.Add(color);
  s.Add(spriteName);
  const Sprite* sp = sprite();
  if (sp && atlas->texture)
    s.IncludePicture(*atlas->texture, localRect(), sp->uv, color);
  else if (!spriteName.empty())
    s.Include(localRect());  // drawn (to nothing) where it stands, so Draw warns of the name
  return true;
}

}  // namespace ink
