#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ink {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  Scene* s = Scene::Current();
  return s && Raycast(*s, ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  bool found = false;
  float best = maxDistance;
  // Walks the scene in place: the paint engine casts every frame and must not allocate.
  scene.ForEachComponent<Collider>([&](Collider& c) {
    if (!c.enabled()) return;
    int layer = c.object().layer();
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return;
    RaycastHit h;
    // Ties go to the collider made first.
    if (c.Raycast(ray, best, h) && (!found || h.distance < best)) {
      hit = h;
      best = h.distance;
      found = true;
    }
  });
  return found;
}

namespace {

// Separating axes: the normals of the two rectangles' edges (parallelograms under a skewing
// parent); touching counts as apart.
bool Separated(const Vec2 a[4], const Vec2 b[4], const Vec2 owner[4]) {
  for (int e = 0; e < 2; ++e) {
    Vec2 edge = owner[e + 1] - owner[e];
    Vec2 axis{-edge.y, edge.x};
    if (axis.x == 0 && axis.y == 0) continue;
    float minA = std::numeric_limits<float>::infinity(), maxA = -minA;
    float minB = minA, maxB = -minA;
    for (int i = 0; i < 4; ++i) {
      float pa = a[i].x * axis.x + a[i].y * axis.y;
      float pb = b[i].x * axis.x + b[i].y * axis.y;
      minA = std::min(minA, pa);
      maxA = std::max(maxA, pa);
      minB = std::min(minB, pb);
      maxB = std::max(maxB, pb);
    }
    if (maxA <= minB || maxB <= minA) return true;
  }
  return false;
}

}  // namespace

bool Physics::Overlap(const BoxCollider& a, const BoxCollider& b) {
  Vec2 ca[4], cb[4];
  a.WorldCorners(ca);
  b.WorldCorners(cb);
  return !Separated(ca, cb, ca) && !Separated(ca, cb, cb);
}

bool Physics::InContact(const BoxCollider* a, const BoxCollider* b) const {
  for (auto& p : pairs_)
    if (p.ka == a && p.kb == b && p.a.get() == a && p.b.get() == b) return true;
  return false;
}

void Physics::Deliver(Notice n, const Ref<BoxCollider>& a, const Ref<BoxCollider>& b) {
  // Each side hears of the other; the callbacks may change the scene, so hold handles only.
  for (int side = 0; side < 2; ++side) {
    const Ref<BoxCollider>& self = side == 0 ? a : b;
    const Ref<BoxCollider>& other = side == 0 ? b : a;
    if (!self || !other) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : self->object().components()) targets.emplace_back(c.get());
    for (auto& r : targets) {
      Component* c = r.get();
      BoxCollider* o = other.get();
      if (!c || !o) continue;
      switch (n) {
        case Notice::Enter:
          c->OnTriggerEnter(*o);
          break;
        case Notice::Stay:
          c->OnTriggerStay(*o);
          break;
        case Notice::Exit:
          c->OnTriggerExit(*o);
          break;
      }
    }
  }
}

void Physics::StepPhysics(Scene& scene) {
  if (shutDown_) return;
  std::vector<BoxCollider*> boxes;
  for (BoxCollider* b : scene.FindComponents<BoxCollider>())
    if (b->isActiveAndEnabled()) boxes.push_back(b);
  // A stable order inside each pair, whatever the order of the scene's list.
  std::sort(boxes.begin(), boxes.end(), [](const BoxCollider* x, const BoxCollider* y) {
    return x->instanceId() < y->instanceId();
  });
  bool anyTrigger = std::any_of(boxes.begin(), boxes.end(), [](auto* b) { return b->isTrigger; });
  std::vector<std::array<Vec2, 4>> corners(anyTrigger ? boxes.size() : 0);
  for (size_t i = 0; i < corners.size(); ++i) boxes[i]->WorldCorners(corners[i].data());

  // Only pairs with a trigger count: walk the triggers against every box, each pair once.
  std::vector<Pair> now;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i]->isTrigger) continue;
    for (size_t j = 0; j < boxes.size(); ++j) {
      if (j == i || (j < i && boxes[j]->isTrigger)) continue;
      const Vec2* ci = corners[i].data();
      const Vec2* cj = corners[j].data();
      if (Separated(ci, cj, ci) || Separated(ci, cj, cj)) continue;
      size_t lo = std::min(i, j), hi = std::max(i, j);
      now.push_back(
          {Ref<BoxCollider>(boxes[lo]), Ref<BoxCollider>(boxes[hi]), boxes[lo], boxes[hi]});
    }
  }
  std::sort(now.begin(), now.end(), [](const Pair& x, const Pair& y) {
    return x.ka->instanceId() != y.ka->instanceId() ? x.ka->instanceId() < y.ka->instanceId()
                                                    : x.kb->instanceId() < y.kb->instanceId();
  });

  struct Pending {
    Notice notice;
    Pair pair;
  };
  std::vector<Pending> pending;
  // Exits first, so a box that leaves one contact for another ends the old one before the new.
  for (auto& old : pairs_) {
    bool still = std::any_of(now.begin(), now.end(),
                             [&](const Pair& p) { return p.ka == old.ka && p.kb == old.kb; });
    if (!still && old.a && old.b) pending.push_back({Notice::Exit, old});
  }
  for (auto& p : now) pending.push_back({InContact(p.ka, p.kb) ? Notice::Stay : Notice::Enter, p});
  pairs_ = now;

  for (auto& e : pending) {
    // A callback may have switched a box off (its exit has then been sent) or destroyed it.
    if (e.notice != Notice::Exit && !InContact(e.pair.ka, e.pair.kb)) continue;
    Deliver(e.notice, e.pair.a, e.pair.b);
  }
}

void Physics::ColliderGone(Collider& c) {
  if (shutDown_) return;
  std::vector<Pair> ended;
  std::erase_if(pairs_, [&](const Pair& p) {
    bool mine = p.ka == &c || p.kb == &c;
    if (mine) ended.push_back(p);
    return mine || !p.a || !p.b;
  });
  for (auto& p : ended) Deliver(Notice::Exit, p.a, p.b);
}

void Physics::Shutdown(Scene&) {
  shutDown_ = true;
  pairs_.clear();
}

}  // namespace ink
