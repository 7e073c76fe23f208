#pragma once
// Position, z rotation (degrees, counter-clockwise) and scale of a scene object relative to its
// parent; world values go through the chain of parents.
#include "engine/core/Math.h"

namespace ink {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  Vec3 localPosition{0, 0, 0};
  float localRotationZ = 0;  // degrees
  Vec3 localScale{1, 1, 1};
  // Added to localPosition by the window-shape layout (engine/ui/Anchor.h), which moves a bar to
  // the window's edge; tweens, drags and handlers keep working on localPosition alone.
  Vec3 layoutOffset{0, 0, 0};

  SceneObject& object() const { return *owner_; }
  Transform* parent() const;

  Mat4 LocalMatrix() const {
    return Mat4::TRS(localPosition + layoutOffset, localRotationZ, localScale);
  }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }

  Vec3 position() const;  // world position
  void SetPosition(Vec3 world);
  float rotationZ() const;  // world z rotation in degrees
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }

 private:
  SceneObject* owner_;
};

}  // namespace ink
