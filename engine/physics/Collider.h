#pragma once
// Colliders on layers, for ray casts (taps, the paint engine's needle) and triggers.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace ink {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
  Vec2 textureCoord;  // on a mesh collider: interpolated uv of the hit (exact on a quad)
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Ray against this collider in world space; fills hit on success. A ray that starts inside a
  // solid box, or runs parallel to a flat one, misses it.
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

  // A collider switched off or destroyed ends its trigger contacts at once.
  void OnDisable() override;
};

// A box in its object's local space (a flat rectangle when size.z is 0).
class BoxCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 0};
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  // The box's rectangle in the world's xy plane (its object's rotation and scale applied), corners
  // in order around it: lower-left, lower-right, upper-right, upper-left in local terms.
  void WorldCorners(Vec2 out[4]) const;
};

// Ray against the mesh's triangles (both faces); the hit's texture coordinate interpolates the
// mesh's uv.
class MeshCollider : public Collider {
 public:
  MeshPtr sharedMesh;  // taken from the object's MeshFilter when added, if it has one
  void OnCreate() override;
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace ink
