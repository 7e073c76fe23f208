#pragma once
// UIEvents: the pointer's way into the UI. In the frame's DispatchPointer step (after input is
// read, before Start and Update, so a handler run by a tap is seen by the same frame's updates)
// it casts a ray from the main camera through the pointer and takes the topmost object hit:
// among active objects with an enabled, non-trigger collider on a layer of eventMask, and not
// cut away by a ClipGroup above it, the one drawn last (the compositor's draw order; an object
// without a graphic of its own counts as drawn right after the graphic before it in the
// hierarchy). It then tells that object's PointerHandler components:
//   press   the pointer went down on it;
//   drag    the pointer moved while held (to the pressed object, wherever the pointer is);
//   release the pointer came up (to the pressed object);
//   click   after the release, when the pointer came up over the object it went down on;
//   hover   the pointer came over or left an object (while held: only the pressed one).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneModule.h"
#include "engine/ui/PointerHandler.h"

namespace ink {

class Camera;
class Scene;
class SceneObject;

class UIEvents : public SceneModule {
 public:
  int eventMask = ~0;  // layers (bit 1 << layer) that take pointer events
  // Layout units a finger may wander between press and release and still tap: one that went
  // further dragged or swiped, and its release is no click.
  static constexpr float kTapSlop = 20;

  void DispatchPointer(Scene& scene) override;

  // The object a tap at this screen point would reach, or null.
  SceneObject* Raycast(const Scene& scene, Vec2 screen) const;
  SceneObject* pressed() const { return pressed_.get(); }
  SceneObject* hovered() const { return hovered_.get(); }

  // Where on the screen an object's centre lies (its collider's centre, else its widget's,
  // else its position): the point a scripted "tap PATH" presses.
  static Vec2 ScreenPointOf(const SceneObject& obj);
  // The camera on the object tagged "MainCamera" in that scene, or null.
  static Camera* MainCamera(const Scene& scene);

 private:
  enum class Kind { Press, Release, Click, Drag };
  static void Send(SceneObject* obj, Kind kind, const PointerEvent& e);
  static void SendHover(SceneObject* obj, bool over);
  void SetHover(SceneObject* obj);

  Ref<SceneObject> pressed_;
  Ref<SceneObject> hovered_;
  bool holding_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  bool travelled_ = false;  // the finger went further than a tap's slop from its press
};

}  // namespace ink
