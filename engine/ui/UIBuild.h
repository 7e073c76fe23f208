#pragma once
// Small builders for UI trees, shared by the game's scene files and the UI kit's tests: a widget
// of a size at a point, with its collider fitted to it, and a button on it.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace ink::ui {

// Gives a widget a new size and refits its object's box collider (if any) to it, so taps keep
// landing exactly where the widget shows. minTap, when larger, widens the collider (never the
// picture) to a comfortable touch target.
inline void SetSize(Widget& w, float width, float height, float minTap = 0) {
  w.width = width;
  w.height = height;
  w.FitCollider();
  if (auto* box = w.object().GetComponent<BoxCollider>()) {
    if (box->size.x < minTap) box->size.x = minTap;
    if (box->size.y < minTap) box->size.y = minTap;
  }
}

// A child object named name at (x, y) of its parent (a scene root when parent is null).
inline SceneObject* AddObject(Scene& scene, const std::string& name, SceneObject* parent, Vec3 at) {
  auto* o = scene.CreateObject(name, parent);
  o->transform().localPosition = at;
  return o;
}

// A widget of w x h layout units at (x, y) under parent; with a box collider fitted to it when
// tappable.
template <class W = Widget>
W* AddWidget(Scene& scene, const std::string& name, SceneObject* parent, Vec2 at, Vec2 size,
             bool tappable = false) {
  auto* o = AddObject(scene, name, parent, {at.x, at.y, 0});
  auto* widget = o->template AddComponent<W>();
  if (tappable) o->AddComponent<BoxCollider>();
  SetSize(*widget, size.x, size.y);
  return widget;
}

// A tappable widget (as AddWidget) with a button on it.
template <class W = Widget>
Button* AddButton(Scene& scene, const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
  auto* w = AddWidget<W>(scene, name, parent, at, size, true);
  return w->object().template AddComponent<Button>();
}

}  // namespace ink::ui
