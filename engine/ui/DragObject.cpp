/*
 * Turns a screen movement into a shift of the target's local x and y: both screen points are
 * unprojected at the target's depth and their difference is added. The collider test looks at this
 * component's own object, even when the target is another.
 */
#include "engine/ui/DragObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEvents.h"

namespace ink {

bool DragObject::canDrag() const {
  if (!isActiveAndEnabled()) return false;
  for (Collider* c : object().GetComponents<Collider>())
    if (c->enabled() && !c->isTrigger) return true;
  return false;
}

void DragObject::DragBy(Vec2 fromScreen, Vec2 toScreen) {
  if (!canDrag()) return;
  SceneObject* t = target ? target.get() : &object();
  Camera* cam = UIEvents::MainCamera(object().scene());
  if (!cam) return;
  Transform& tr = t->transform();
  float depth = tr.position().z - cam->transform().position().z;
  Vec3 a = cam->ScreenToWorldPoint({fromScreen.x, fromScreen.y, depth});
  Vec3 b = cam->ScreenToWorldPoint({toScreen.x, toScreen.y, depth});
  if (Transform* p = tr.parent()) {
    // Both points go through the parent, so its position cancels out in the subtraction and only
    // scale and rotation count.
    a = p->InverseTransformPoint(a);
    b = p->InverseTransformPoint(b);
  }
  tr.localPosition.x += b.x - a.x;
  tr.localPosition.y += b.y - a.y;
}

void DragObject::OnPointerDrag(const PointerEvent& e) {
  DragBy(e.position - e.delta, e.position);
}

}  // namespace ink
