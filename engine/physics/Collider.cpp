#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace ink {

namespace {

// Ray against the parallelogram p0 + a*e1 + b*e2 (a, b in 0..1, or a triangle when triangle is
// set: a + b <= 1), both faces. On a hit gives the ray parameter t >= 0 and a, b.
// Written as Moller-Trumbore: for a ray along z the products with the zero components vanish
// exactly, so a hit on a corner or an edge's midpoint comes out exact.
bool RayPatch(const Ray& ray, Vec3 p0, Vec3 e1, Vec3 e2, bool triangle, float& t, float& a,
              float& b) {
  constexpr float kEdge = 1e-6f;  // closes the seam between a quad's two triangles
  Vec3 p = ray.direction.Cross(e2);
  float det = e1.Dot(p);
  float scale = e1.Magnitude() * e2.Magnitude() * ray.direction.Magnitude();
  if (!(std::fabs(det) > 1e-7f * scale)) return false;  // parallel, or a degenerate patch
  float inv = 1.0f / det;
  Vec3 s = ray.origin - p0;
  a = s.Dot(p) * inv;
  if (a < -kEdge || a > 1 + kEdge) return false;
  Vec3 q = s.Cross(e1);
  b = ray.direction.Dot(q) * inv;
  if (b < -kEdge || b > 1 + kEdge) return false;
  if (triangle && a + b > 1 + kEdge) return false;
  t = e2.Dot(q) * inv;
  if (!(t >= 0)) return false;
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  b = b < 0 ? 0 : (b > 1 ? 1 : b);
  if (triangle && a + b > 1) {
    float sum = a + b;
    a /= sum;
    b /= sum;
  }
  return true;
}

}  // namespace

void Collider::OnDisable() {
  if (auto* p = scene().GetModule<Physics>()) p->ColliderGone(*this);
}

void BoxCollider::WorldCorners(Vec2 out[4]) const {
  Mat4 m = transform().LocalToWorld();
  float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const Vec3 local[4] = {{center.x - hx, center.y - hy, center.z},
                         {center.x + hx, center.y - hy, center.z},
                         {center.x + hx, center.y + hy, center.z},
                         {center.x - hx, center.y + hy, center.z}};
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint(local[i]).xy();
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  Mat4 m = transform().LocalToWorld();
  float dirLen = ray.direction.Magnitude();
  if (!(dirLen > 0)) return false;
  float t;
  if (size.z == 0) {
    Vec3 p0 = m.MultiplyPoint({center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.z});
    Vec3 e1 = m.MultiplyVector({size.x, 0, 0});
    Vec3 e2 = m.MultiplyVector({0, size.y, 0});
    float a, b;
    if (!RayPatch(ray, p0, e1, e2, false, t, a, b)) return false;
  } else {
    // A solid box: slabs in the box's own space. The map is affine, so the ray parameter there
    // is the same as in the world.
    Vec3 ax = m.MultiplyVector({1, 0, 0}), ay = m.MultiplyVector({0, 1, 0}),
         az = m.MultiplyVector({0, 0, 1});
    if (ax.Dot(ay.Cross(az)) == 0) return false;  // flattened by its scale
    Mat4 inv = m.Inverse();
    Vec3 o = inv.MultiplyPoint(ray.origin), d = inv.MultiplyVector(ray.direction);
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z};
    const float cc[3] = {center.x, center.y, center.z};
    const float hc[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f,
                         std::fabs(size.z) * 0.5f};
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
      float lo = cc[i] - hc[i], hi = cc[i] + hc[i];
      if (dc[i] == 0) {
        if (oc[i] < lo || oc[i] > hi) return false;
        continue;
      }
      float t0 = (lo - oc[i]) / dc[i], t1 = (hi - oc[i]) / dc[i];
      if (t0 > t1) std::swap(t0, t1);
      tNear = std::max(tNear, t0);
      tFar = std::min(tFar, t1);
    }
    if (tNear > tFar || tNear < 0) return false;  // missed, behind, or starting inside
    t = tNear;
  }
  float distance = t * dirLen;
  if (distance > maxDistance) return false;
  hit.collider = const_cast<BoxCollider*>(this);
  hit.point = ray.GetPoint(t);
  hit.distance = distance;
  hit.textureCoord = {0, 0};
  return true;
}

void MeshCollider::OnCreate() {
  if (sharedMesh) return;
  if (auto* filter = object().GetComponent<MeshFilter>()) sharedMesh = filter->sharedMesh;
}

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (!sharedMesh) return false;
  const Mesh& mesh = *sharedMesh;
  float dirLen = ray.direction.Magnitude();
  if (!(dirLen > 0)) return false;
  Mat4 m = transform().LocalToWorld();
  const int nv = static_cast<int>(mesh.vertices.size());
  bool found = false;
  float bestT = 0, bestA = 0, bestB = 0;
  int best = -1;
  for (size_t k = 0; k + 2 < mesh.triangles.size(); k += 3) {
    int i0 = mesh.triangles[k], i1 = mesh.triangles[k + 1], i2 = mesh.triangles[k + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) continue;
    Vec3 v0 = m.MultiplyPoint(mesh.vertices[i0]);
    Vec3 e1 = m.MultiplyPoint(mesh.vertices[i1]) - v0;
    Vec3 e2 = m.MultiplyPoint(mesh.vertices[i2]) - v0;
    float t, a, b;
    if (!RayPatch(ray, v0, e1, e2, true, t, a, b)) continue;
    if (t * dirLen > maxDistance || (found && t >= bestT)) continue;
    found = true;
    bestT = t;
    bestA = a;
    bestB = b;
    best = static_cast<int>(k);
  }
  if (!found) return false;
  hit.collider = const_cast<MeshCollider*>(this);
  hit.point = ray.GetPoint(bestT);
  hit.distance = bestT * dirLen;
  hit.textureCoord = {0, 0};
  int i0 = mesh.triangles[best], i1 = mesh.triangles[best + 1], i2 = mesh.triangles[best + 2];
  const int nuv = static_cast<int>(mesh.uv.size());
  if (i0 < nuv && i1 < nuv && i2 < nuv) {
    Vec2 uv0 = mesh.uv[i0], uv1 = mesh.uv[i1], uv2 = mesh.uv[i2];
    float w = 1.0f - bestA - bestB;
    hit.textureCoord = {uv0.x * w + uv1.x * bestA + uv2.x * bestB,
                        uv0.y * w + uv1.y * bestA + uv2.y * bestB};
  }
  return true;
}

}  // namespace ink
