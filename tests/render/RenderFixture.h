#pragma once
// A headless scene with a compositor and a main camera that shows one world unit as one
// pixel, origin at the framebuffer's centre; plus a plain picture graphic.
#include <functional>
#include <ostream>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphic.h"
#include "engine/render/Texture.h"
#include "support/Frames.h"

namespace ink {
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace ink

namespace ink::testing {

using ink::test::kStep;

struct RenderScene {
  Scene scene;
  Compositor& compositor;
  Camera* camera;

  explicit RenderScene(int w = 100, int h = 100) : compositor(scene.AddModule<Compositor>(w, h)) {
    SceneObject* o = scene.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().localPosition = {0, 0, -10};
    camera = o->AddComponent<Camera>();
    camera->orthographicSize = h / 2.0f;
    camera->backgroundColor = Color::Black();
  }
  Color32 At(int x, int y) const { return compositor.GetPixel(x, y); }
};

// Draws its texture over rect (local units), or fills rect with its colour without one.
struct Sprite : Graphic {
  TexturePtr tex;
  Rect rect;
  Rect src;
  Sprite() = default;
  Sprite(TexturePtr t, Rect r) : tex(std::move(t)), rect(r) {}
  void Draw(DrawContext& ctx) override {
    if (tex)
      ctx.DrawTexture(*tex, rect, color, src);
    else
      ctx.FillRect(rect, color);
  }
};

inline TexturePtr MakeTexture(int w, int h, const std::function<Color32(int, int)>& f,
                              FilterMode filter = FilterMode::Point) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color32 c = f(x, y);
      uint8_t* p = &t->mutableData()[(size_t(y) * w + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  t->filterMode = filter;
  t->Apply();
  return t;
}

inline TexturePtr Solid(int w, int h, Color32 c) {
  return MakeTexture(w, h, [c](int, int) { return c; });
}

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

}  // namespace ink::testing
