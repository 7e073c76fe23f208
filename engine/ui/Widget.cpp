/*
 * Drawing, the draw summary and the tap collider are all worked out from the same width, height
 * and pivot, so they cover the same rectangle.
 */
#include "engine/ui/Widget.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/DrawContext.h"

namespace ink {

void Widget::FitCollider() {
  auto* box = object().GetComponent<BoxCollider>();
  if (!box) return;
  // With pivot (0, 0), a 200 x 100 widget gets its centre at (100, 50). The box keeps its own
  // depth, since a widget has none to give.
  box->center = localCenter();
  box->size = {width, height, box->size.z};
}

void RectWidget::Draw(DrawContext& ctx) {
  ctx.FillRect(localRect(), color);
}

bool RectWidget::Summarize(DrawSummary& s) const {
  s.IncludeFill(localRect(), color);
  return true;
}

void TextureWidget::MakePixelPerfect() {
  if (!mainTexture) return;
  // Both sides must be positive; otherwise the texture's full size is used.
  bool part = uvRect.width > 0 && uvRect.height > 0;
  width = part ? uvRect.width : float(mainTexture->width());
  height = part ? uvRect.height : float(mainTexture->height());
}

void TextureWidget::Draw(DrawContext& ctx) {
  if (!mainTexture) return;
  ctx.DrawTexture(*mainTexture, localRect(), color, uvRect);
}

bool TextureWidget::Summarize(DrawSummary& s) const {
  s.Add(color);
  if (mainTexture) s.IncludePicture(*mainTexture, localRect(), uvRect, color);
  return true;
}

}  // namespace ink
