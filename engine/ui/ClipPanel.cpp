/*
 * Carries two opposite corners of the widget's rectangle through world space into this panel's
 * local space, and takes its picture along as the clip.
 */
#include "engine/ui/ClipPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Widget.h"

namespace ink {

void ClipPanel::ClipTo(const TextureWidget& widget) {
  clipTexture = widget.mainTexture;
  Rect r = widget.localRect();
  const Transform& from = widget.object().transform();
  Vec3 a = transform().InverseTransformPoint(from.TransformPoint({r.x, r.y, 0}));
  Vec3 b =
      transform().InverseTransformPoint(from.TransformPoint({r.x + r.width, r.y + r.height, 0}));
  // A mirrored scale can swap the corners; min and abs keep the size positive.
  clipRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace ink
