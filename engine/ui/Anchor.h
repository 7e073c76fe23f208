#pragma once
// The window's shape around the page. UIRoot fits the 720 x 1280 page into the window; a window
// of another shape shows more than the page: room above and below it on a tall phone, beside it
// in landscape. These components put a screen's parts into that room, and leave everything as
// it is in a window of the page's own shape (9:16).
//
//   Anchor    keeps a bar at the window's top or bottom edge, as far from it as from the page's.
//   FillView  grows a background or an overlay over the whole window.
//   PageClip  keeps its subtree inside the page's column when the window is wider
//             than the page, so the sides show the screen's background and nothing else.
//
// Each refits when it is shown and after every frame's updates, so a resized window or a tween
// that moves the object keeps it right; hit tests go through the same transforms. They work in
// layout units below the UIRoot and assume nothing between is turned.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ClipGroup.h"

namespace ink {

class Anchor : public Component {
 public:
  enum class Edge { Top, Bottom };
  Edge edge = Edge::Top;

  void Apply();
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

class FillView : public Component {
 public:
  // A picture keeps its proportions and covers the window (cut at the window's edges); a plain
  // fill stretches. Either never shrinks below the size it was built with.
  bool keepAspect = false;

  void Apply();
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  bool measured_ = false;
  Vec2 base_;
};

// A rectangle clip group whose rectangle follows the page's column (none in a window of the
// page's shape or taller, where it only groups its subtree, drawn exactly as without it).
class PageClip : public ClipGroup {
 public:
  void Apply();
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

}  // namespace ink
