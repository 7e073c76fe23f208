/*
 * Turns the pointer's state into calls on PointerHandler components. DispatchPointer finds one hit
 * object with Raycast and uses it for the whole step, sending hover, press, drag, release and
 * click in that order. Raycast gathers the colliders the ray meets, drops those clipped away and
 * lets Topmost choose by draw order, not by distance. Between frames the pressed and hovered
 * objects are kept as weak Refs, because handlers may destroy them.
 */
#include "engine/ui/UIEvents.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipGroup.h"
#include "engine/render/Compositor.h"
#include "engine/render/Graphic.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace ink {

namespace {

// The range test comes first because shifting a 32-bit int by a negative count or by 32 and more
// is undefined.
bool InMask(int layer, int mask) {
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1);
}

// A point is cut away when a ClipGroup at or above the object leaves it outside its rectangle
// or over a clear pixel of its clip picture: what cannot be seen cannot be tapped.
bool Clipped(const SceneObject& obj, Vec3 worldPoint) {
  for (const SceneObject* o = &obj; o; o = o->parent()) {
    auto* clip = o->GetComponent<ClipGroup>();
    if (!clip || !clip->enabled()) continue;
    Rect r = clip->EffectiveRect();
    // An empty rectangle cuts nothing away here, and skipping it also keeps the divisions below
    // from dividing by zero.
    if (r.width <= 0 || r.height <= 0) continue;
    Vec2 p = o->transform().InverseTransformPoint(worldPoint).xy();
    if (!r.Contains(p)) return true;
    if (const Texture* tex = clip->clipTexture.get();
        tex && tex->width() > 0 && tex->height() > 0) {
      // Maps the point to a pixel of the clip picture: with r.x = -50, width 100 and a picture 200
      // wide, p.x = 0 gives pixel 100.
      int x = int((p.x - r.x) / r.width * float(tex->width()));
      int y = int((p.y - r.y) / r.height * float(tex->height()));
      // A point on or rounded to the far edge would give an index equal to the size, one past the
      // last pixel.
      if (x >= tex->width()) x = tex->width() - 1;
      if (y >= tex->height()) y = tex->height() - 1;
      if (tex->AlphaAt(x, y) == 0) return true;
    }
  }
  return false;
}

// A rank left at -1 means the walk in Topmost never reached the object; it loses to any reached
// one, whose rank is at least -0.5.
struct Candidate {
  SceneObject* obj;
  double rank = -1;
  int order = -1;  // hierarchy pre-order
};

// Ranks the hit objects by when they are drawn: an object's own graphics give its place in
// the draw order; one without graphics sits just above the graphic drawn before it in the
// hierarchy. Ties go to the later object in the hierarchy.
SceneObject* Topmost(const Scene& scene, std::vector<Candidate>& hits) {
  std::unordered_map<const SceneObject*, int> drawn;
  std::vector<Graphic*> order = ComputeDrawOrder(scene);
  // An object with several graphics keeps the index of its last one, since later entries overwrite
  // earlier ones.
  for (int i = 0; i < int(order.size()); ++i) drawn[&order[i]->object()] = i;
  std::unordered_map<const SceneObject*, Candidate*> wanted;
  for (auto& h : hits) wanted[h.obj] = &h;

  double last = -1;
  int index = 0;
  // Roots and children are pushed in reverse, so the stack pops them in hierarchy order.
  std::vector<const SceneObject*> stack(scene.roots().rbegin(), scene.roots().rend());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object leaves out its whole subtree, as its children are never pushed.
    if (!o->activeInHierarchy()) continue;
    auto d = drawn.find(o);
    // The half step fits between two graphics: after a graphic drawn at 3, an object without one
    // gets 3.5, above 3 but below 4. Several such objects in a row share 3.5, and order decides
    // among them.
    double rank = d != drawn.end() ? double(d->second) : last + 0.5;
    if (d != drawn.end()) last = rank;
    if (auto w = wanted.find(o); w != wanted.end()) {
      w->second->rank = rank;
      w->second->order = index;
    }
    ++index;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }

  Candidate* best = &hits.front();
  for (auto& h : hits)
    if (h.rank > best->rank || (h.rank == best->rank && h.order > best->order)) best = &h;
  return best->obj;
}

}  // namespace

Camera* UIEvents::MainCamera(const Scene& scene) {
  return Camera::MainOf(scene);
}

SceneObject* UIEvents::Raycast(const Scene& scene, Vec2 screen) const {
  Camera* cam = MainCamera(scene);
  if (!cam) return nullptr;
  Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
  std::vector<Candidate> hits;
  for (Collider* c : scene.FindComponents<Collider>()) {
    if (!c->enabled() || c->isTrigger) continue;
    SceneObject& o = c->object();
    if (!InMask(o.layer(), eventMask)) continue;
    RaycastHit hit;
    if (!c->Raycast(ray, std::numeric_limits<float>::infinity(), hit)) continue;
    if (Clipped(o, hit.point)) continue;
    hits.push_back({&o});
  }
  if (hits.empty()) return nullptr;
  // A single hit needs no ranking, which saves computing the draw order.
  if (hits.size() == 1) return hits.front().obj;
  return Topmost(scene, hits);
}

Vec2 UIEvents::ScreenPointOf(const SceneObject& obj) {
  Vec3 local{0, 0, 0};
  if (auto* box = obj.GetComponent<BoxCollider>())
    local = box->center;
  else if (auto* w = obj.GetComponent<Widget>())
    local = w->localCenter();
  Vec3 world = obj.transform().TransformPoint(local);
  Camera* cam = MainCamera(obj.scene());
  return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}

void UIEvents::Send(SceneObject* obj, Kind kind, const PointerEvent& e) {
  if (!obj) return;
  // Handlers may destroy their object or others: hold weak handles and check each one.
  std::vector<Ref<Component>> targets;
  for (auto& c : obj->components())
    if (dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets) {
    // Checked again before each call, so a component that an earlier handler disabled gets no
    // event.
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    switch (kind) {
      case Kind::Press:
        h->OnPointerPress(e);
        break;
      case Kind::Release:
        h->OnPointerRelease(e);
        break;
      case Kind::Click:
        h->OnPointerClick(e);
        break;
      case Kind::Drag:
        h->OnPointerDrag(e);
        break;
    }
  }
}

void UIEvents::SendHover(SceneObject* obj, bool over) {
  if (!obj) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : obj->components())
    if (dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled())
      dynamic_cast<PointerHandler*>(c)->OnPointerHover(over);
}

void UIEvents::SetHover(SceneObject* obj) {
  if (hovered_.get() == obj) return;
  Ref<SceneObject> old = hovered_;
  // Set before any handler runs, so hovered() already gives the new object. It is read again for
  // the second call, because the leave handlers may have destroyed that object.
  hovered_ = obj;
  SendHover(old.get(), false);
  SendHover(hovered_.get(), true);
}

void UIEvents::DispatchPointer(Scene& scene) {
  Input* input = scene.GetModule<Input>();
  if (!input) return;
  // Hit tests need this frame's page scale (the window may have been resized).
  for (UIRoot* root : scene.FindComponents<UIRoot>()) root->Apply();

  const Vec2 pos = input->pointer();
  Ref<SceneObject> hit = Raycast(scene, pos);

  // holding_ is still the previous frame's state here: on the release frame hover stays limited to
  // the pressed object, and another object under the pointer is hovered a frame later.
  SetHover(holding_ ? (hit == pressed_.get() ? hit.get() : nullptr) : hit.get());

  if (input->pointerDown()) {
    holding_ = true;
    pressed_ = hit;
    pressPosition_ = lastPosition_ = pos;
    travelled_ = false;
    Send(pressed_.get(), Kind::Press, {pos, {0, 0}, pos});
  }
  // No drag is sent on the press frame, as lastPosition_ has just been set to pos.
  if (holding_ && !(pos == lastPosition_)) {
    PointerEvent e{pos, pos - lastPosition_, pressPosition_};
    lastPosition_ = pos;
    // Once set, this stays until the next press, so a finger that wanders off and returns still
    // gives no click. Measuring in layout units keeps the slop alike at any window size: in a 360
    // x 640 window, 12 pixels are 24 units and exceed it.
    if (!travelled_) {
      UIRoot* root = UIRoot::Find(scene);
      const Vec2 a = root ? root->ScreenToLayout(pressPosition_) : pressPosition_;
      const Vec2 b = root ? root->ScreenToLayout(pos) : pos;
      travelled_ = Distance(a, b) > kTapSlop;
    }
    Send(pressed_.get(), Kind::Drag, e);
  }
  if (input->pointerUp() && holding_) {
    holding_ = false;
    Ref<SceneObject> was = pressed_;
    pressed_.reset();
    PointerEvent e{pos, {0, 0}, pressPosition_};
    Send(was.get(), Kind::Release, e);
    // The release handlers may have destroyed the object; was is then null and no click follows.
    if (was && hit.get() == was.get() && !travelled_) Send(was.get(), Kind::Click, e);
  }
}

}  // namespace ink
