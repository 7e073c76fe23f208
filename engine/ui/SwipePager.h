#pragma once
// SwipePager: a finger swiping sideways across a window turns a page. A press that starts inside
// the window (this object's local units) and comes up at least minSwipe further left or right,
// more sideways than up or down, calls next (swiped to the left) or previous (to the right). It
// only watches the pointer, so the buttons under the finger keep their own taps (a swipe is not
// a tap: UIEvents gives no click to a press that travelled).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ink {

class SwipePager : public Component {
 public:
  Rect window;          // where a swipe may start, local units
  float minSwipe = 60;  // local units the finger must travel sideways
  std::function<void()> next, previous;

  void Update() override;
  void OnDisable() override { tracking_ = false; }

 private:
  // The screen point in this object's local units; false without a camera.
  bool ToLocal(Vec2 screen, Vec2& local) const;

  bool tracking_ = false;
  Vec2 start_;
};

}  // namespace ink
