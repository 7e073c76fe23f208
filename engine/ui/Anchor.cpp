#include "engine/ui/Anchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace ink {

namespace {

// The UIRoot above from (null when there is none), and how many layout units one local unit of
// from is: the scales of the objects between, from included.
UIRoot* RootAbove(SceneObject* from, float& layoutPerLocal) {
  layoutPerLocal = 1;
  for (SceneObject* o = from; o; o = o->parent()) {
    if (auto* root = o->GetComponent<UIRoot>()) return root;
    layoutPerLocal *= o->transform().localScale.y;
  }
  return nullptr;
}

}  // namespace

void Anchor::Apply() {
  float scale = 1;
  UIRoot* root = RootAbove(object().parent(), scale);
  if (!root || scale == 0) return;
  const float room = std::max(0.0f, (root->viewSize().y - UIRoot::kPageHeight) / 2) / scale;
  transform().layoutOffset.y = edge == Edge::Top ? room : -room;
}

void FillView::Apply() {
  auto* widget = object().GetComponent<Widget>();
  float scale = 1;
  UIRoot* root = RootAbove(&object(), scale);
  if (!widget || !root || scale == 0) return;
  if (!measured_) {
    base_ = {widget->width, widget->height};
    measured_ = true;
  }
  if (base_.x <= 0 || base_.y <= 0) return;
  const Vec2 view = root->viewSize();
  const Vec2 seen{view.x / std::abs(scale), view.y / std::abs(scale)};
  Vec2 size;
  if (keepAspect) {
    const float k = std::max({1.0f, seen.x / base_.x, seen.y / base_.y});
    size = {base_.x * k, base_.y * k};
  } else {
    size = {std::max(base_.x, seen.x), std::max(base_.y, seen.y)};
  }
  if (size.x != widget->width || size.y != widget->height) ui::SetSize(*widget, size.x, size.y);
}

void PageClip::Apply() {
  float scale = 1;
  UIRoot* root = RootAbove(&object(), scale);
  if (!root) return;
  const Vec2 view = root->viewSize();
  Rect want;
  if (view.x > UIRoot::kPageWidth) {
    // The page's column over the window's whole height, in this object's own units.
    const Mat4 toLocal = transform().WorldToLocal() * root->transform().LocalToWorld();
    const Vec3 a = toLocal.MultiplyPoint({-UIRoot::kPageWidth / 2, -view.y / 2, 0});
    const Vec3 b = toLocal.MultiplyPoint({UIRoot::kPageWidth / 2, view.y / 2, 0});
    want = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  clipRect = want;
}

}  // namespace ink
