#pragma once
// UIRoot: scales its object so the 720 x 1280 layout page (origin at its centre, y up) fits the
// main camera's view, letterboxed: the page's height fills the view when the window is at least
// 9:16 wide, otherwise its width fills the view. Everything of the UI sits below it in layout
// units. It refits every frame, so a resized window keeps the page fitted.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ink {

class Camera;
class Scene;

class UIRoot : public Component {
 public:
  static constexpr float kPageWidth = 720;
  static constexpr float kPageHeight = 1280;

  Ref<Camera> camera;  // empty: the main camera

  // World units per layout unit for a view of pixelWidth x pixelHeight pixels whose height
  // shows 2 * orthographicSize world units.
  static float FitScale(int pixelWidth, int pixelHeight, float orthographicSize = 1);
  // What a view of pixelWidth x pixelHeight pixels shows, in layout units, centred on the page:
  // the page itself at 9:16, taller than the page in a taller window, wider in a wider one.
  static Vec2 ViewSize(int pixelWidth, int pixelHeight);
  // The root of the scene's UI, or null.
  static UIRoot* Find(const Scene& scene);

  // Fits the page to the camera's current pixel size.
  void Apply();
  // ViewSize of the camera's current pixel size.
  Vec2 viewSize() const;
  Vec2 LayoutToScreen(Vec2 layout) const;
  Vec2 ScreenToLayout(Vec2 screen) const;

  void OnEnable() override { Apply(); }
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  Camera* Cam() const;
};

}  // namespace ink
