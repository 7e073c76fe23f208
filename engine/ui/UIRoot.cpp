/*
 * Fits the layout page to the camera by one uniform scale on this object's transform. FitScale and
 * ViewSize choose between height and width by the same comparison and must stay in step.
 * LayoutToScreen and ScreenToLayout go through that transform, so after a resize they are right
 * only once Apply has run.
 */
#include "engine/ui/UIRoot.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEvents.h"

namespace ink {

float UIRoot::FitScale(int pixelWidth, int pixelHeight, float orthographicSize) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return 2 * orthographicSize / kPageHeight;
  float worldHeight = 2 * orthographicSize;
  float aspect = float(pixelWidth) / float(pixelHeight);
  // With orthographicSize 1, a 540 x 1200 view has aspect 0.45, and 0.45 * 1280 = 576 is under
  // 720, so the width decides: 2 * 0.45 / 720 = 0.00125.
  if (aspect * kPageHeight >= kPageWidth) return worldHeight / kPageHeight;
  return worldHeight * aspect / kPageWidth;  // narrower than the page: fit its width
}

Vec2 UIRoot::ViewSize(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return {kPageWidth, kPageHeight};
  // As FitScale decides, and exact at 9:16 (540 * 1280 / 960 is 720 to the last bit), so a
  // window of the page's shape sees the page and nothing moves.
  const float w = float(pixelWidth), h = float(pixelHeight);
  if (w / h * kPageHeight >= kPageWidth) return {w * kPageHeight / h, kPageHeight};
  // The same 540 x 1200 view shows 720 x 1600 layout units.
  return {kPageWidth, h * kPageWidth / w};
}

Vec2 UIRoot::viewSize() const {
  Camera* cam = Cam();
  if (!cam) return {kPageWidth, kPageHeight};
  return ViewSize(cam->pixelWidth(), cam->pixelHeight());
}

UIRoot* UIRoot::Find(const Scene& scene) {
  return scene.FindComponent<UIRoot>();
}

Camera* UIRoot::Cam() const {
  if (Camera* c = camera.get()) return c;
  return UIEvents::MainCamera(scene());
}

void UIRoot::Apply() {
  Camera* cam = Cam();
  if (!cam) return;
  float s = FitScale(cam->pixelWidth(), cam->pixelHeight(), cam->orthographicSize);
  transform().localScale = {s, s, s};
}

Vec2 UIRoot::LayoutToScreen(Vec2 layout) const {
  Camera* cam = Cam();
  if (!cam) return layout;
  return cam->WorldToScreenPoint(transform().TransformPoint({layout.x, layout.y, 0})).xy();
}

Vec2 UIRoot::ScreenToLayout(Vec2 screen) const {
  Camera* cam = Cam();
  if (!cam) return screen;
  // The z distance from the camera to the page, so the point lands in the page's plane.
  float depth = transform().position().z - cam->transform().position().z;
  return transform()
      .InverseTransformPoint(cam->ScreenToWorldPoint({screen.x, screen.y, depth}))
      .xy();
}

}  // namespace ink
