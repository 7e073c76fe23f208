/*
 * Judges a swipe by two points only, the press and the release, both in local units, so the path
 * between them does not matter.
 */
#include "engine/ui/SwipePager.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEvents.h"

namespace ink {

bool SwipePager::ToLocal(Vec2 screen, Vec2& local) const {
  Camera* cam = UIEvents::MainCamera(object().scene());
  if (!cam) return false;
  const Transform& tr = object().transform();
  // The z distance from camera to object, so the point lands in this object's plane.
  const float depth = tr.position().z - cam->transform().position().z;
  const Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
  local = tr.InverseTransformPoint(world).xy();
  return true;
}

void SwipePager::Update() {
  auto* input = scene().GetModule<Input>();
  if (!input) return;
  Vec2 at;
  if (input->pointerDown()) {
    // A press outside the window, or without a camera, clears tracking_, and its release is
    // ignored.
    tracking_ = ToLocal(input->pointer(), at) && window.Contains(at);
    start_ = at;
  }
  if (!input->pointerUp() || !tracking_) return;
  tracking_ = false;
  if (!ToLocal(input->pointer(), at)) return;
  const Vec2 d = at - start_;
  // With minSwipe 60, (-80, 30) calls next, while (-80, 90) and an exact diagonal do nothing.
  if (std::fabs(d.x) < minSwipe || std::fabs(d.x) <= std::fabs(d.y)) return;
  // A copy: the page turn may destroy this component along with its object.
  auto turn = d.x < 0 ? next : previous;
  if (turn) turn();
}

}  // namespace ink
