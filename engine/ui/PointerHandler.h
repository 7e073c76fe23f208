#pragma once
// What the UI's event system (UIEvents) tells the components of the object under the finger.
// A component that wants pointer notices derives from PointerHandler as well as Component; every
// enabled handler on the object receives them.
#include "engine/core/Math.h"

namespace ink {

struct PointerEvent {
  Vec2 position;       // screen pixels, origin lower-left
  Vec2 delta;          // movement since the previous notice (drag)
  Vec2 pressPosition;  // where the press began
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The finger went down on this object.
  virtual void OnPointerPress(const PointerEvent&) {}
  // The finger that went down on this object came up, wherever it is now.
  virtual void OnPointerRelease(const PointerEvent&) {}
  // Press and release both on this object: a tap. Comes after the release.
  virtual void OnPointerClick(const PointerEvent&) {}
  // The finger that went down on this object moved.
  virtual void OnPointerDrag(const PointerEvent&) {}
  // The pointer came over (true) or left (false) this object.
  virtual void OnPointerHover(bool) {}
};

}  // namespace ink
