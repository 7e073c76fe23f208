/*
 * Derives world values by walking up the parents on each call; nothing is cached, so local fields
 * can be written directly.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace ink {

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Mat4 Transform::LocalToWorld() const {
  Mat4 m = LocalMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  return LocalToWorld().MultiplyPoint({0, 0, 0});
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  // LocalMatrix adds layoutOffset back, so it is taken out here.
  localPosition = (p ? p->InverseTransformPoint(world) : world) - layoutOffset;
}

float Transform::rotationZ() const {
  float r = localRotationZ;
  for (Transform* p = parent(); p; p = p->parent()) r += p->localRotationZ;
  return r;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  // Multiplies axis by axis and ignores rotation, so skew from rotated, unevenly scaled parents is
  // lost.
  for (Transform* p = parent(); p; p = p->parent())
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

}  // namespace ink
