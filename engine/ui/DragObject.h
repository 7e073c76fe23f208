#pragma once
// DragObject: while the finger that pressed its object moves, moves the target (its own object
// unless set) by the same amount, converted into the target's parent space, so the target stays
// under the finger whatever the scale and rotation above it. It follows only while this
// component is enabled and its object has an enabled (non-trigger) collider: disabling either
// pins the target at once, also in the middle of a drag.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace ink {

class SceneObject;

class DragObject : public Component, public PointerHandler {
 public:
  Ref<SceneObject> target;  // empty: this object

  bool canDrag() const;
  // Moves the target as a finger moving from one screen point to the other would.
  void DragBy(Vec2 fromScreen, Vec2 toScreen);

  void OnPointerDrag(const PointerEvent& e) override;
};

}  // namespace ink
