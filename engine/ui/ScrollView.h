#pragma once
// ScrollView: a panel whose content moves behind a fixed window. It sits on the object that
// moves (paging springs its local position with SpringMotion); viewRect is the window in the
// panel's local units at its resting place, and the clip follows the motion backwards so the
// window stays where it is on screen while the content slides through it. The panel may be
// scaled but not turned.
#include "engine/core/Math.h"
#include "engine/ui/ClipPanel.h"

namespace ink {

class ScrollView : public ClipPanel {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted, Custom };

  Movement movement = Movement::Horizontal;
  Rect viewRect;  // the window, at the resting place; empty: no clipping

  // Moves the content by delta (parent units) and keeps the window in place.
  void MoveRelative(Vec3 delta);
  // Takes the current position as the resting place the window is measured from.
  void ResetOrigin();
  Vec3 origin() const { return origin_; }
  // Re-derives the clip from the current position.
  void UpdateClip();

  void Start() override;
  void LateUpdate() override { UpdateClip(); }

 private:
  Vec3 origin_{0, 0, 0};
  bool haveOrigin_ = false;
};

}  // namespace ink
