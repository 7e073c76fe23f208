#include <gtest/gtest.h>

#include "render/RenderFixture.h"

using namespace ink;
using namespace ink::testing;

namespace {
void ExpectVec(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}
}  // namespace

// Camera at (1, 2, -10), half height 2 units over 100 pixels: 25 pixels a unit, (1, 2) at
// the centre (100, 50) of a 200 x 100 framebuffer.
TEST(Camera, WorldAndScreenBothWays) {
  RenderScene rs(200, 100);
  rs.camera->transform().localPosition = {1, 2, -10};
  rs.camera->orthographicSize = 2;
  struct Case {
    Vec3 world, screen;
  } cases[] = {
      {{1, 2, 0}, {100, 50, 10}},
      {{2, 3, 5}, {125, 75, 15}},
      {{-3, 0, -10}, {0, 0, 0}},
      {{5, 4, 0}, {200, 100, 10}},
  };
  for (const Case& c : cases) {
    ExpectVec(rs.camera->WorldToScreenPoint(c.world), c.screen);
    ExpectVec(rs.camera->ScreenToWorldPoint(c.screen), c.world);
  }
}

TEST(Camera, TurnedCameraTurnsTheView) {
  RenderScene rs(200, 100);
  rs.camera->orthographicSize = 2;
  rs.camera->transform().localRotationZ = 90;
  // A point one unit right of the camera is one unit below the view's centre.
  ExpectVec(rs.camera->WorldToScreenPoint({1, 0, 0}), {100, 25, 10});
  ExpectVec(rs.camera->ScreenToWorldPoint({100, 25, 10}), {1, 0, 0});
}

TEST(Camera, RayStartsBehindEverythingTheCameraShowsAndLooksAlongZ) {
  RenderScene rs(200, 100);
  rs.camera->transform().localPosition = {1, 2, -10};
  rs.camera->orthographicSize = 2;
  rs.camera->nearClipPlane = 0.3f;
  rs.camera->farClipPlane = 100;
  Ray ray = rs.camera->ScreenPointToRay({125, 75, 0});
  // Far behind the camera, so an object at the camera's own depth (or behind it) is met too.
  ExpectVec(ray.origin, {2, 3, -110});
  ExpectVec(ray.direction, {0, 0, 1});
  ExpectVec(ray.GetPoint(110), {2, 3, 0});
}

TEST(Camera, PixelSizeFollowsTheFramebuffer) {
  RenderScene rs(200, 100);
  EXPECT_EQ(rs.camera->pixelWidth(), 200);
  EXPECT_EQ(rs.camera->pixelHeight(), 100);
  rs.compositor.Resize(300, 150);
  EXPECT_EQ(rs.camera->pixelWidth(), 300);

  Scene bare;  // no compositor: the size set on the camera
  auto* cam = bare.CreateObject("Cam")->AddComponent<Camera>();
  cam->SetPixelSize(64, 32);
  EXPECT_EQ(cam->pixelWidth(), 64);
  EXPECT_EQ(cam->pixelHeight(), 32);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
  Scene s;
  auto* other = s.CreateObject("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  SceneObject* tagged = s.CreateObject("Main");
  tagged->SetTag("MainCamera");
  auto* cam = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  tagged->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)other;
}

TEST(Camera, RenderDrawsAFrameOnDemand) {
  RenderScene rs;
  auto* s =
      rs.scene.CreateObject("Pic")->AddComponent<Sprite>(Solid(1, 1, kRed), Rect{-1, -1, 2, 2});
  rs.camera->Render();
  EXPECT_EQ(rs.compositor.framesRendered(), 1);
  EXPECT_EQ(rs.At(50, 50), kRed);
  s->tex = Solid(1, 1, kGreen);
  rs.camera->Render();
  EXPECT_EQ(rs.compositor.framesRendered(), 2);
  EXPECT_EQ(rs.At(50, 50), kGreen);
}
