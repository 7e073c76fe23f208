/*
 * Keeps the window still by shifting the clip against the panel's displacement from its resting
 * origin, which is captured on first use unless ResetOrigin ran earlier.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/SceneObject.h"

namespace ink {

void ScrollView::Start() {
  if (!haveOrigin_) ResetOrigin();
  UpdateClip();
}

void ScrollView::ResetOrigin() {
  origin_ = transform().localPosition;
  haveOrigin_ = true;
}

void ScrollView::MoveRelative(Vec3 delta) {
  if (!haveOrigin_) ResetOrigin();
  transform().localPosition = transform().localPosition + delta;
  UpdateClip();
}

void ScrollView::UpdateClip() {
  if (viewRect.width <= 0 || viewRect.height <= 0) return;
  if (!haveOrigin_) ResetOrigin();
  Vec3 moved = transform().localPosition - origin_;
  Vec3 s = transform().localScale;
  // Parent units become local ones: moved by -400 at scale 2, dx is -200 and the clip shifts by
  // +200.
  float dx = s.x != 0 ? moved.x / s.x : 0;
  float dy = s.y != 0 ? moved.y / s.y : 0;
  clipRect = {viewRect.x - dx, viewRect.y - dy, viewRect.width, viewRect.height};
}

}  // namespace ink
