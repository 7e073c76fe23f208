#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Compositor.h"

namespace ink {

namespace {
constexpr float kMinOrthographicSize = 1e-6f;

// The camera's frame in the world: position and rotation; scale does not change the view.
Mat4 CameraToWorld(Vec3 position, float rotationZ) {
  return Mat4::Translation(position) * Mat4::RotationZ(rotationZ);
}

Mat4 CameraToScreen(float orthographicSize, int width, int height) {
  float k = float(height) / (2 * std::max(orthographicSize, kMinOrthographicSize));
  Mat4 m = Mat4::Scale({k, k, 1});
  m.m[3][0] = width / 2.0f;
  m.m[3][1] = height / 2.0f;
  return m;
}
}  // namespace

int Camera::pixelWidth() const {
  if (auto* c = scene().GetModule<Compositor>()) return c->width();
  return pixelWidth_;
}

int Camera::pixelHeight() const {
  if (auto* c = scene().GetModule<Compositor>()) return c->height();
  return pixelHeight_;
}

Mat4 Camera::ScreenMatrix(Vec3 position, float rotationZ, float orthographicSize, int width,
                          int height) {
  return CameraToScreen(orthographicSize, width, height) *
         CameraToWorld(position, rotationZ).Inverse();
}

Mat4 Camera::WorldToScreenMatrix() const {
  return ScreenMatrix(transform().position(), transform().rotationZ(), orthographicSize,
                      pixelWidth(), pixelHeight());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToScreenMatrix().MultiplyPoint(world);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Mat4 toWorld = CameraToWorld(transform().position(), transform().rotationZ()) *
                 CameraToScreen(orthographicSize, pixelWidth(), pixelHeight()).Inverse();
  return toWorld.MultiplyPoint(screen);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  // The compositor draws everything whatever its depth, so a ray through a screen point must
  // reach everything drawn there: it starts farClipPlane behind the camera, not at the near
  // plane (a panel hung at the camera's own depth would be drawn but never tapped).
  Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, -farClipPlane});
  Vec3 forward = CameraToWorld({}, transform().rotationZ()).MultiplyVector({0, 0, 1});
  return {origin, forward.Normalized()};
}

void Camera::Render() {
  if (auto* c = scene().GetModule<Compositor>()) c->Render(scene());
}

Camera* Camera::MainOf(const Scene& scene) {
  for (SceneObject* o : scene.FindObjectsWithTag("MainCamera"))
    if (auto* cam = o->GetComponent<Camera>(); cam && cam->enabled()) return cam;
  return nullptr;
}

Camera* Camera::main() {
  Scene* s = Scene::Current();
  return s ? MainOf(*s) : nullptr;
}

}  // namespace ink
