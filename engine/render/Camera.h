#pragma once
// Camera: an orthographic view along +z from its object's position. Screen points are pixels
// with the origin at the lower-left corner; a screen point's z is the distance in front of the
// camera. The main camera is the one on the object tagged "MainCamera".
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ink {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float orthographicSize = 1;  // half the visible height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor = Color::Black();

  // The framebuffer's size when a compositor runs, else the size set here.
  int pixelWidth() const;
  int pixelHeight() const;
  void SetPixelSize(int w, int h) {
    pixelWidth_ = w;
    pixelHeight_ = h;
  }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Through the screen point along the view, starting farClipPlane behind the camera so that it
  // meets everything the camera shows, whatever its depth (screen.z is not used).
  Ray ScreenPointToRay(Vec3 screen) const;
  // Draws the scene now (the compositor's frame), for reads of the screen outside the loop.
  void Render();

  // The camera on the object tagged "MainCamera" in the current scene, or null.
  static Camera* main();
  static Camera* MainOf(const Scene& scene);

  // World -> screen points (pixels, origin lower-left; z = distance in front of the camera).
  Mat4 WorldToScreenMatrix() const;
  // The same for a camera at position with z rotation (degrees), for a frame with no camera.
  static Mat4 ScreenMatrix(Vec3 position, float rotationZ, float orthographicSize, int width,
                           int height);

 private:
  int pixelWidth_ = 540, pixelHeight_ = 960;
};

}  // namespace ink
