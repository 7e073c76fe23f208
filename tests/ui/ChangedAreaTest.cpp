// Redrawing only what changed must leave exactly the picture a full redraw leaves: random
// scenes of every kind of graphic, changed at random frame after frame, drawn both ways (the
// tracked compositor redraws boxes and blits still pictures from placed copies; the fresh one
// draws everything whole and directly).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Worker.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/internal/SurfaceCache.h"
#include "engine/ui/ClipPanel.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/Widget.h"

using namespace ink;

namespace {

constexpr int kW = 160, kH = 240;

// The camera every scene here is seen through: the whole kW x kH frame.
Camera* AddMainCamera(Scene& scene) {
  SceneObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().localPosition = {0, 0, -10};
  auto* c = cam->AddComponent<Camera>();
  c->orthographicSize = kH / 2.0f;
  return c;
}

TexturePtr RandomPicture(std::mt19937& rng, int w, int h) {
  auto t = std::make_shared<Texture>(w, h);
  std::vector<Color32> px(size_t(w) * h);
  const int kind = int(rng() % 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t a = kind == 0   ? 255
                  : kind == 1 ? uint8_t((x * 255) / std::max(1, w - 1))
                              : uint8_t(((x + y) % 3) * 120);
      px[size_t(y) * w + x] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), a};
    }
  t->SetPixels32(px);
  t->filterMode = rng() % 4 == 0 ? FilterMode::Point : FilterMode::Bilinear;
  t->wrapMode = rng() % 5 == 0 ? WrapMode::Repeat : WrapMode::Clamp;
  t->Apply();
  return t;
}

struct World {
  Scene scene;
  Compositor& tracked = scene.AddModule<Compositor>(kW, kH);
  std::unique_ptr<Compositor> full;  // a fresh one each frame: nothing kept from before
  std::mt19937 rng;
  std::vector<SceneObject*> objects;
  std::vector<TexturePtr> pictures;
  SpriteAtlasPtr atlas;

  explicit World(uint32_t seed) : rng(seed) {
    Camera* c = AddMainCamera(scene);
    c->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    for (int i = 0; i < 4; ++i)
      pictures.push_back(RandomPicture(rng, 2 + int(rng() % 30), 2 + int(rng() % 30)));
    auto sheet = RandomPicture(rng, 8, 8);
    atlas = SpriteAtlas::FromJson(
        "atlas", sheet,
        R"({"sprites": {"a": {"x": 0, "y": 0, "w": 4, "h": 4}, "b": {"x": 4, "y": 2, "w": 4, "h": 6}}})");
    for (int i = 0; i < 24; ++i) Create();
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  template <class T>
  T& Pick(std::vector<T>& v) {
    return v[rng() % v.size()];
  }
  Color RandomColor() { return {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), Uniform(0.3f, 1)}; }

  void Place(SceneObject* o) {
    Transform& t = o->transform();
    t.localPosition = {Uniform(-70, 70), Uniform(-110, 110), 0};
    t.localRotationZ = rng() % 3 == 0 ? Uniform(-180, 180) : 0;
    float s = rng() % 4 == 0 ? Uniform(0.5f, 3) : 1;
    t.localScale = {s, s, 1};
  }

  void Create() {
    SceneObject* parent = objects.empty() || rng() % 3 == 0 ? nullptr : Pick(objects);
    SceneObject* o = scene.CreateObject("o" + std::to_string(objects.size()), parent);
    Place(o);
    if (parent) o->transform().localPosition = o->transform().localPosition * 0.3f;
    Widget* w = nullptr;
    switch (rng() % 9) {
      case 0:
      case 1:
        w = o->AddComponent<RectWidget>();
        break;
      case 2:
      case 3: {
        auto* tw = o->AddComponent<TextureWidget>();
        tw->mainTexture = Pick(pictures);
        if (rng() % 3 == 0) tw->uvRect = {0.5f, 1, 1.5f, float(tw->mainTexture->height()) / 2};
        w = tw;
        break;
      }
      case 4: {
        auto* sw = o->AddComponent<SpriteWidget>();
        sw->atlas = atlas;
        sw->spriteName = rng() % 2 ? "a" : "b";
        w = sw;
        break;
      }
      case 5: {
        auto* l = o->AddComponent<Label>();
        l->text = rng() % 2 ? "Ink me" : "Tattoo studio\nopen";
        l->fontSize = Uniform(8, 20);
        l->wrap = rng() % 2;
        w = l;
        break;
      }
      case 6: {
        auto* clip = o->AddComponent<ClipPanel>();
        if (rng() % 2)
          clip->SetClipTexture(Pick(pictures));
        else
          clip->clipRect = {-20, -15, 40, 30};
        break;
      }
      case 7:
        o->AddComponent<AlphaGroup>()->alpha = Uniform(0.2f, 1);
        break;
      case 8: {
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->material = std::make_shared<Material>();
        if (rng() % 2) mr->material->SetTexture("_MainTex", Pick(pictures));
        o->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad(Uniform(5, 40), Uniform(5, 40));
        break;
      }
    }
    if (w) {
      w->width = Uniform(4, 60);
      w->height = Uniform(4, 60);
      w->color = RandomColor();
      w->depth = int(rng() % 3);
    }
    objects.push_back(o);
  }

  // One random change of the kinds a game makes; returns what it did.
  std::string Change() {
    SceneObject* o = Pick(objects);
    Transform& t = o->transform();
    switch (rng() % 14) {
      case 0:
        t.localPosition = t.localPosition + Vec3{Uniform(-8, 8), Uniform(-8, 8), 0};
        return "move " + o->name();
      case 1:
        t.localRotationZ += Uniform(-30, 30);
        return "turn " + o->name();
      case 2:
        o->SetActive(!o->activeSelf());
        return "show/hide " + o->name();
      case 3:
        if (auto* g = o->GetComponent<Graphic>()) g->color = RandomColor();
        return "colour " + o->name();
      case 4: {
        TexturePtr& p = Pick(pictures);
        p->SetPixel(int(rng() % p->width()), int(rng() % p->height()), RandomColor());
        p->Apply();
        return "texture pixel";
      }
      case 5:
        Pick(pictures)->Apply();
        return "texture applied again";
      case 6:
        if (auto* l = o->GetComponent<Label>()) l->text = "n" + std::to_string(rng() % 1000);
        return "text " + o->name();
      case 7:
        if (auto* a = o->GetComponent<AlphaGroup>()) a->alpha = Uniform(0, 1);
        if (auto* c = o->GetComponent<ClipPanel>())
          c->clipRect = {Uniform(-30, 0), Uniform(-30, 0), Uniform(0, 50), Uniform(0, 50)};
        return "group " + o->name();
      case 8:
        if (auto* tw = o->GetComponent<TextureWidget>()) tw->mainTexture = Pick(pictures);
        if (auto* sw = o->GetComponent<SpriteWidget>()) sw->spriteName = rng() % 2 ? "a" : "b";
        return "retexture " + o->name();
      case 9:
        if (auto* g = o->GetComponent<Graphic>()) g->depth = int(rng() % 3);
        return "depth " + o->name();
      case 10:
        if (auto* g = o->GetComponent<Graphic>()) g->SetEnabled(!g->enabled());
        return "enable " + o->name();
      case 11: {
        float s = Uniform(0.5f, 2.5f);
        t.localScale = {s, s, 1};
        return "scale " + o->name();
      }
      case 12:
        Create();
        return "create";
      default:
        return "nothing";
    }
  }

  // Both framebuffers, every pixel; the first difference described.
  std::string Differences() const {
    for (int y = 0; y < kH; ++y) {
      const auto* a =
          reinterpret_cast<const uint32_t*>(tracked.pixels() + size_t(y) * tracked.stride());
      const auto* b =
          reinterpret_cast<const uint32_t*>(full->pixels() + size_t(y) * full->stride());
      for (int x = 0; x < kW; ++x)
        if (a[x] != b[x]) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "pixel (%d, %d) from the top: %08x tracked, %08x full", x,
                        y, a[x], b[x]);
          return buf;
        }
    }
    return "";
  }
};

}  // namespace

TEST(ChangedAreas, RandomScenesAndChangesMatchAFullRedrawPixelForPixel) {
  int idle = 0, frames = 0, partial = 0;
  size_t placed = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    World w(seed);
    std::string log;
    for (int frame = 0; frame < 60; ++frame) {
      const int changes = int(w.rng() % 4);  // none on about a quarter of the frames
      for (int i = 0; i < changes; ++i) log += w.Change() + "; ";
      const uint64_t before = w.tracked.changeCount();
      w.scene.Step(1.0f / 60);  // draws the tracked compositor
      w.full = std::make_unique<Compositor>(kW, kH);
      w.full->Render(w.scene);
      ++frames;
      const auto& boxes = w.tracked.lastRedraw();
      partial += !boxes.empty() && !(boxes.size() == 1 && boxes[0].area() == long(kW) * kH);
      placed = std::max(placed, w.tracked.surfaces().placedCount());
      if (boxes.empty()) {
        ++idle;
        EXPECT_EQ(w.tracked.changeCount(), before);
      } else {
        EXPECT_EQ(w.tracked.changeCount(), before + 1);
      }
      const std::string diff = w.Differences();
      ASSERT_EQ(diff, "") << "seed " << seed << ", frame " << frame << " after: " << log;
      log.clear();
    }
  }
  // The comparison means something only if frames with nothing to draw happened often.
  // The comparison means something only if frames with nothing to draw, frames redrawn in
  // parts and pictures blitted from placed copies all happened often.
  EXPECT_GT(idle, frames / 10);
  EXPECT_GT(partial, frames / 5);
  EXPECT_GT(placed, 8u);
}

// Uploading a picture again redraws only around the texels that changed (the inking frame's
// canvas), and nothing when none did; the frame still matches a full redraw. The canvas is a
// widget or a quad mesh (the stencil's), the mesh also mirrored so that its picture runs
// right to left.
TEST(ChangedAreas, AnUploadRedrawsOnlyAroundTheTexelsThatChanged) {
  enum class Form { Widget, Mesh, MirroredMesh };
  for (Form form : {Form::Widget, Form::Mesh, Form::MirroredMesh}) {
    SCOPED_TRACE(int(form));
    World w(99);
    auto canvas = std::make_shared<Texture>(64, 64);
    std::vector<Color32> px(64 * 64, Color32{30, 40, 50, 200});
    canvas->SetPixels32(px);
    canvas->Apply();
    SceneObject* o = w.scene.CreateObject("Canvas");
    o->transform().localRotationZ = 30;
    o->transform().localScale = {1.5f, 1.5f, 1};
    if (form == Form::Widget) {
      auto* tw = o->AddComponent<TextureWidget>();
      tw->mainTexture = canvas;
      tw->width = tw->height = 64;
    } else {
      auto* mr = o->AddComponent<MeshRenderer>();
      mr->material = std::make_shared<Material>();
      mr->material->SetTexture("_MainTex", canvas);
      MeshPtr quad = Mesh::Quad(64, 64);
      if (form == Form::MirroredMesh)
        for (Vec2& t : quad->uv) t.x = 1 - t.x;
      o->AddComponent<MeshFilter>()->sharedMesh = quad;
    }
    w.scene.Step(1.0f / 60);
    w.scene.Step(1.0f / 60);
    // Texel (20, 30) lies left of the middle: where it shows depends on the form's map.
    canvas->SetPixel(20, 30, Color{1, 0, 0, 1});
    canvas->Apply();
    w.scene.Step(1.0f / 60);
    long area = 0;
    for (const PixelBox& b : w.tracked.lastRedraw()) area += b.area();
    // One texel is 1.5 pixels; with a texel of bleed and the box padding, turned: about 10 x 10.
    EXPECT_GT(area, 0);
    EXPECT_LE(area, 200);
    w.full = std::make_unique<Compositor>(kW, kH);
    w.full->Render(w.scene);
    EXPECT_EQ(w.Differences(), "");
    canvas->Apply();  // the same pixels again
    w.scene.Step(1.0f / 60);
    EXPECT_TRUE(w.tracked.lastRedraw().empty());
  }
}

// A burst of particles flying apart redraws around each particle, not the box around them
// all, and every frame still matches a full redraw.
TEST(ChangedAreas, ParticlesFlyingApartRedrawAroundEachParticle) {
  for (bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    World w(7);
    auto* e = w.scene.CreateObject("Sparkles")->AddComponent<ParticleEmitter>(3);
    e->lifetime = 2;
    e->speed = 90;
    e->speedSpread = 0.1f;
    e->size = 4;
    if (textured) e->texture = w.pictures[0];
    w.scene.Step(1.0f / 60);
    e->Emit(6);
    long largest = 0;
    for (int frame = 0; frame < 50; ++frame) {
      w.scene.Step(1.0f / 60);
      long area = 0;
      for (const PixelBox& b : w.tracked.lastRedraw()) area += b.area();
      largest = std::max(largest, area);
      w.full = std::make_unique<Compositor>(kW, kH);
      w.full->Render(w.scene);
      ASSERT_EQ(w.Differences(), "") << "frame " << frame;
    }
    // Six squares of 4 units (plus a texel of bleed), each moving 1.5 units a frame,
    // padded: under 6 x 12 x 12 pixels, where the box around the ring grows past half
    // the screen (a whole redraw).
    EXPECT_LT(largest, 6 * 12 * 12);
  }
}

// Two dots moving apart from each other under a see-through page-wide dimmer: two boxes to
// redraw, each of which would fill the whole dimmer again; they are drawn in one pass (the box
// around them) and copied out each alone, with the bytes of a full redraw.
TEST(ChangedAreas, BoxesUnderADimmerShareOnePassWithTheBytesOfAFullRedraw) {
  World w(3);
  SceneObject* dots[2];
  for (int i = 0; i < 2; ++i) {
    dots[i] = w.scene.CreateObject("Dot" + std::to_string(i));
    auto* r = dots[i]->AddComponent<RectWidget>();
    r->width = r->height = 6;
    r->color = {1, 0.5f, 0, 1};
    dots[i]->transform().localPosition = {i ? 25.0f : -25.0f, 10, 0};
  }
  auto* dimmer = w.scene.CreateObject("Dimmer")->AddComponent<RectWidget>();
  dimmer->width = kW;
  dimmer->height = kH;
  dimmer->color = {0, 0, 0, 0.6f};
  w.scene.Step(1.0f / 60);
  const uint64_t before = w.tracked.sharedPasses();
  for (int frame = 0; frame < 6; ++frame) {
    for (SceneObject* d : dots) d->transform().localPosition.x += 1.5f;
    w.scene.Step(1.0f / 60);
    EXPECT_EQ(w.tracked.lastRedraw().size(), 2u) << "frame " << frame;
    w.full = std::make_unique<Compositor>(kW, kH);
    w.full->Render(w.scene);
    ASSERT_EQ(w.Differences(), "") << "frame " << frame;
  }
  EXPECT_EQ(w.tracked.sharedPasses(), before + 6);
}

// --show-redraw tints what a frame redraws because something changed; the frame after redraws
// the tint away without tinting it again, so a whole frame does not keep the page tinted and
// an idle page settles to no redraw and the full redraw's picture.
TEST(ChangedAreas, ShownRedrawsSettleOnceNothingChanges) {
  World w(5);
  w.tracked.SetShowRedraw(true);
  SceneObject* o = w.scene.CreateObject("Dot");
  o->AddComponent<RectWidget>()->width = 6;
  o->GetComponent<RectWidget>()->height = 6;
  auto redrawn = [&] {
    long area = 0;
    for (const PixelBox& b : w.tracked.lastRedraw()) area += b.area();
    return area;
  };
  auto tinted = [&](int x, int y) {  // framebuffer pixel from the top-left, against a full redraw
    w.full = std::make_unique<Compositor>(kW, kH);
    w.full->Render(w.scene);
    const size_t at = size_t(y) * w.tracked.stride() + size_t(x) * 4;
    return std::memcmp(w.tracked.pixels() + at, w.full->pixels() + at, 4) != 0;
  };
  w.scene.Step(1.0f / 60);  // the first frame: whole, and tinted whole
  EXPECT_EQ(redrawn(), long(kW) * kH);
  EXPECT_TRUE(tinted(2, 2));
  w.scene.Step(1.0f / 60);  // the tint is redrawn away, and not tinted again
  EXPECT_EQ(redrawn(), long(kW) * kH);
  EXPECT_EQ(w.Differences(), "");
  w.scene.Step(1.0f / 60);
  EXPECT_EQ(redrawn(), 0);
  o->transform().localPosition = {10, 0, 0};  // a small change: only around it is tinted
  w.scene.Step(1.0f / 60);
  EXPECT_GT(redrawn(), 0);
  EXPECT_LT(redrawn(), 40 * 40);
  EXPECT_TRUE(tinted(kW / 2 + 10, kH / 2));
  EXPECT_FALSE(tinted(2, 2));
  w.scene.Step(1.0f / 60);
  EXPECT_GT(redrawn(), 0);
  EXPECT_EQ(w.Differences(), "");
  w.scene.Step(1.0f / 60);
  EXPECT_EQ(redrawn(), 0);
}

// A page under a full-page dimmer fading in, then a popup growing and turning over it, while
// small things under the dimmer keep changing: frames start from the backdrop (the page as
// drawn up to the first large change) and still match a full redraw, pixel for pixel; the
// backdrop is taken again only when its place moves, and a new background colour or a large
// change under it drops it.
TEST(ChangedAreas, FramesStartedFromTheBackdropMatchAFullRedraw) {
  for (uint32_t seed : {3u, 11u}) {
    SCOPED_TRACE(seed);
    World w(seed);
    SceneObject* page = w.scene.CreateObject("Page");
    auto* pic = page->AddComponent<TextureWidget>();
    pic->mainTexture = w.pictures[0];
    pic->width = kW;
    pic->height = kH;
    pic->depth = -1;
    auto* dimmer = w.scene.CreateObject("Dimmer")->AddComponent<RectWidget>();
    dimmer->width = kW;
    dimmer->height = kH;
    dimmer->depth = 5;
    SceneObject* popup = w.scene.CreateObject("Popup");
    auto* panel = popup->AddComponent<TextureWidget>();
    panel->mainTexture = w.pictures[1];
    panel->width = 100;
    panel->height = 120;
    panel->depth = 6;
    auto* badge = w.scene.CreateObject("Badge", popup)->AddComponent<SpriteWidget>();
    badge->atlas = w.atlas;
    badge->spriteName = "b";
    badge->width = badge->height = 30;
    badge->depth = 7;
    popup->SetActive(false);
    SceneObject* small = w.scene.CreateObject("Small");
    auto* dot = small->AddComponent<RectWidget>();
    dot->width = dot->height = 8;
    dot->color = {1, 0.5f, 0, 1};

    for (int frame = 0; frame < 90; ++frame) {
      if (frame < 15) dimmer->color = {0, 0, 0, 0.04f * float(frame)};
      if (frame == 15) popup->SetActive(true);
      if (frame >= 15 && frame < 30) {
        const float s = 0.6f + 0.4f * float(frame - 15) / 14;
        popup->transform().localScale = {s, s, 1};
      }
      if (frame >= 30) popup->transform().localRotationZ += 7;
      if (frame % 3 == 0) small->transform().localPosition = {float(frame % 40) - 20, -60, 0};
      if (frame == 50) page->transform().localPosition = {3, 0, 0};  // large, under the place
      if (frame == 70) Camera::MainOf(w.scene)->backgroundColor = {1, 0, 0, 1};
      w.scene.Step(1.0f / 60);
      w.full = std::make_unique<Compositor>(kW, kH);
      w.full->Render(w.scene);
      ASSERT_EQ(w.Differences(), "") << "frame " << frame;
    }
    EXPECT_GT(w.tracked.backdropStarts(), 60u);
    // Taken after the fade's first frame, the grow's and the turn's, and after the page and
    // the background moved: a few times, not every frame.
    EXPECT_GE(w.tracked.backdropsTaken(), 3u);
    EXPECT_LE(w.tracked.backdropsTaken(), 8u);
  }
}

// A popup covering most of the frame grows over a dimmed page while a dot under the dimmer
// moves: each frame is redrawn from the backdrop only inside the box around the popup, its
// opaque panel drawn without first copying what it hides, and matches a full redraw. A
// translucent badge over the popup's edge, drawn after it and unchanged, would be drawn twice
// outside that box: such frames are redrawn whole.
TEST(ChangedAreas, AGrowingPopupIsRedrawnOnlyInsideItsBox) {
  // Opaque but for a two-texel rim fading out, as a panel's picture is.
  constexpr int kPw = 24, kPh = 30;
  auto panelPicture = std::make_shared<Texture>(kPw, kPh);
  std::vector<Color32> px(size_t(kPw) * kPh);
  std::mt19937 rng(5);
  for (int y = 0; y < kPh; ++y)
    for (int x = 0; x < kPw; ++x) {
      const int rim = std::min({x, y, kPw - 1 - x, kPh - 1 - y});
      px[size_t(y) * kPw + x] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()),
                                 uint8_t(rim >= 2 ? 255 : 60 + 80 * rim)};
    }
  panelPicture->SetPixels32(px);
  panelPicture->Apply();

  for (bool badgeOverTheEdge : {false, true}) {
    SCOPED_TRACE(badgeOverTheEdge);
    World w(7);
    for (SceneObject* o : w.objects) o->SetActive(false);
    auto* page = w.scene.CreateObject("Page")->AddComponent<TextureWidget>();
    page->mainTexture = w.pictures[0];
    page->width = kW;
    page->height = kH;
    page->depth = -1;
    SceneObject* under = w.scene.CreateObject("Under");
    auto* dot = under->AddComponent<RectWidget>();
    dot->width = dot->height = 6;
    dot->color = {1, 0.5f, 0, 1};
    auto* dimmer = w.scene.CreateObject("Dimmer")->AddComponent<RectWidget>();
    dimmer->width = kW;
    dimmer->height = kH;
    dimmer->color = {0, 0, 0, 0.6f};
    dimmer->depth = 5;
    SceneObject* popup = w.scene.CreateObject("Popup");
    auto* panel = popup->AddComponent<TextureWidget>();
    panel->mainTexture = panelPicture;
    panel->width = 130;
    panel->height = 190;
    panel->depth = 6;
    auto* title = w.scene.CreateObject("Title", popup)->AddComponent<Label>();
    title->text = "Rate us";
    title->fontSize = 18;
    title->depth = 7;
    SceneObject* badge = w.scene.CreateObject("Badge");
    badge->transform().localPosition = {62, 90, 0};
    auto* mark = badge->AddComponent<RectWidget>();
    mark->width = mark->height = 20;
    mark->color = {0.2f, 1, 0.3f, 0.5f};
    mark->depth = 8;
    badge->SetActive(badgeOverTheEdge);
    popup->SetActive(false);

    const uint64_t before = w.tracked.partWholes();
    for (int frame = 0; frame < 40; ++frame) {
      if (frame == 4) popup->SetActive(true);
      if (frame >= 4 && frame < 24) {
        const float t = float(frame - 4) / 19;
        const float s = 0.6f + 0.4f * t + 0.15f * std::sin(3.14159f * t);  // overshoots
        popup->transform().localScale = {s, s, 1};
      }
      if (frame % 3 == 0) under->transform().localPosition = {float(frame % 30) - 15, -100, 0};
      w.scene.Step(1.0f / 60);
      w.full = std::make_unique<Compositor>(kW, kH);
      w.full->Render(w.scene);
      ASSERT_EQ(w.Differences(), "") << "frame " << frame;
    }
    if (badgeOverTheEdge) {
      EXPECT_EQ(w.tracked.partWholes(), before);
    } else {
      EXPECT_GE(w.tracked.partWholes() - before, 12u);
    }
  }
}

// A popup over a page opens (its dimmer fades in: a backdrop is taken), closes, and opens
// again: the frame the popup closes in redraws where it was from the backdrop, whose
// screen-size buffer then goes at once, not a while later (a picture saved of that frame is
// copied after it); every frame still matches a full redraw.
TEST(ChangedAreas, APopupsBackdropIsLetGoWhenThePopupCloses) {
  World w(5);
  auto* page = w.scene.CreateObject("Page")->AddComponent<TextureWidget>();
  page->mainTexture = w.pictures[0];
  page->width = kW;
  page->height = kH;
  SceneObject* popup = w.scene.CreateObject("Popup");
  auto* dimmer = popup->AddComponent<RectWidget>();
  dimmer->width = kW;
  dimmer->height = kH;
  dimmer->depth = 5;
  popup->SetActive(false);
  auto step = [&](int frame) {
    w.scene.Step(1.0f / 60);
    w.full = std::make_unique<Compositor>(kW, kH);
    w.full->Render(w.scene);
    ASSERT_EQ(w.Differences(), "") << "frame " << frame;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    popup->SetActive(true);
    for (int frame = 0; frame < 12; ++frame) {
      dimmer->color = {0, 0, 0, 0.05f * float(frame)};
      step(frame);
    }
    EXPECT_TRUE(w.tracked.holdsBackdrop());
    const uint64_t starts = w.tracked.backdropStarts();
    popup->SetActive(false);
    step(12);  // where the popup was is redrawn from the copy
    EXPECT_EQ(w.tracked.backdropStarts(), starts + 1);
    EXPECT_FALSE(w.tracked.holdsBackdrop());
    step(13);
  }
  EXPECT_EQ(w.tracked.backdropsTaken(), 2u);
}

// A dot moving inside a clip picture's layer is redrawn in parts: the scratch buffer and the
// layer are held while that goes on, let go after a few still frames, and made again (with the
// same pixels as a full redraw) when the dot moves again.
TEST(ChangedAreas, IdleScratchAndClipLayersAreLetGo) {
  World w(7);
  SceneObject* clip = w.scene.CreateObject("Clip");
  // Small enough to take no backdrop (a large change would).
  clip->AddComponent<ClipPanel>()->SetClipTexture(RandomPicture(w.rng, 40, 40));
  auto* dot = w.scene.CreateObject("Dot", clip)->AddComponent<RectWidget>();
  dot->width = dot->height = 4;
  dot->color = {1, 0.5f, 0, 1};
  dot->depth = 9;
  auto step = [&](int frame) {
    w.scene.Step(1.0f / 60);
    w.full = std::make_unique<Compositor>(kW, kH);
    w.full->Render(w.scene);
    ASSERT_EQ(w.Differences(), "") << "frame " << frame;
  };
  int frame = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 6; ++i, ++frame) {
      dot->object().transform().localPosition = {float(i % 3) - 1, float(round), 0};
      step(frame);
    }
    EXPECT_EQ(w.tracked.lastRedraw().size(), 1u);
    EXPECT_LT(w.tracked.lastRedraw()[0].area(), kW * kH / 4);
    EXPECT_EQ(w.tracked.screenBuffers(), 3);  // the framebuffer, the scratch, the layer
    for (int i = 0; i < 3; ++i) step(frame++);
    EXPECT_EQ(w.tracked.screenBuffers(), 3);
    for (int i = 0; i < 5; ++i) step(frame++);
    EXPECT_EQ(w.tracked.screenBuffers(), 1);
  }
}

// A frame redrawn in parts cannot tell whether a picture it did not draw is still on screen, so
// it keeps its copies; a frame drawn whole can, and lets go of the copies of what has left.
TEST(ChangedAreas, AWholeRedrawLetsGoOfTheCopiesOfPicturesNoLongerShown) {
  Scene scene;
  Compositor& screen = scene.AddModule<Compositor>(kW, kH);
  AddMainCamera(scene);
  std::mt19937 rng(5);
  auto picture = [&](float x, float y) {
    SceneObject* o = scene.CreateObject("Picture");
    o->transform().localPosition = {x, y, 0};
    o->transform().localScale = {1.7f, 1.7f, 1};
    auto* tw = o->AddComponent<TextureWidget>();
    tw->mainTexture = RandomPicture(rng, 12, 12);
    tw->width = tw->height = 12;
    return o;
  };
  picture(-30.4f, 40.3f);
  SceneObject* goes = picture(30.4f, -40.3f);
  const TextureSurfaceCache& copies = screen.surfaces();
  auto frame = [&] {
    scene.Step(1.0f / 60);
    return std::vector<uint8_t>(screen.pixels(), screen.pixels() + size_t(screen.stride()) * kH);
  };
  screen.SetFullRedraw(true);  // still pictures get their placed copies on frame two
  frame();
  frame();
  ASSERT_EQ(copies.placedCount(), 2u);
  ASSERT_EQ(copies.size(), 2u);

  screen.SetFullRedraw(false);
  frame();
  goes->SetActive(false);
  const std::vector<uint8_t> without = frame();
  ASSERT_EQ(screen.lastRedraw().size(), 1u);
  EXPECT_LT(screen.lastRedraw()[0].area(), long(kW) * kH / 4);  // only where it was
  EXPECT_EQ(copies.placedCount(), 2u);

  screen.SetFullRedraw(true);
  EXPECT_EQ(frame(), without);
  EXPECT_EQ(copies.placedCount(), 1u);
  EXPECT_EQ(copies.size(), 1u);

  // Shown again, it is drawn and placed anew.
  goes->SetActive(true);
  frame();
  frame();
  EXPECT_EQ(copies.placedCount(), 2u);
}

// A dimmer fading in over a still, scaled page shown a while: the frame that takes the
// backdrop draws the page beneath it a second time, but every later frame starts from the
// copy, so the page gets no copy resampled at screen size (a second screen's worth of memory
// for nothing, as the camera's flash over the final screen made of the girl and her backdrop).
TEST(ChangedAreas, WhatLiesUnderANewBackdropGetsNoPlacedCopy) {
  World w(6);
  for (SceneObject* o : w.objects) o->SetActive(false);
  SceneObject* page = w.scene.CreateObject("Page");
  page->transform().localScale = {1.5f, 1.5f, 1};
  auto* pic = page->AddComponent<TextureWidget>();
  pic->mainTexture = RandomPicture(w.rng, 30, 40);
  pic->mainTexture->filterMode = FilterMode::Bilinear;
  pic->mainTexture->wrapMode = WrapMode::Clamp;
  pic->width = kW / 1.5f;
  pic->height = kH / 1.5f;
  auto* dimmer = w.scene.CreateObject("Dimmer")->AddComponent<RectWidget>();
  dimmer->width = kW;
  dimmer->height = kH;
  dimmer->depth = 5;
  dimmer->color = {0, 0, 0, 0};
  for (int frame = 0; frame < 40; ++frame) w.scene.Step(1.0f / 60);  // drawn once, then still
  for (int frame = 0; frame < 10; ++frame) {
    dimmer->color = {0, 0, 0, 0.05f * float(frame + 1)};
    w.scene.Step(1.0f / 60);
    w.full = std::make_unique<Compositor>(kW, kH);
    w.full->Render(w.scene);
    ASSERT_EQ(w.Differences(), "") << "frame " << frame;
  }
  EXPECT_GE(w.tracked.backdropStarts(), 7u);
  EXPECT_EQ(w.tracked.surfaces().placedCount(), 0u);
}

// A small box redrawn over a large still picture (a dot moving over a page) resamples that box
// each frame; a copy of the whole picture resampled in place, a screen's worth of memory for a
// page, is made only once frames draw a good part of it.
TEST(ChangedAreas, APlacedCopyIsMadeOnlyOfAPictureDrawnOverMuchOfIt) {
  World w(9);
  for (SceneObject* o : w.objects) o->SetActive(false);
  SceneObject* page = w.scene.CreateObject("Page");
  page->transform().localScale = {1.3f, 1.3f, 1};
  auto* pic = page->AddComponent<TextureWidget>();
  pic->mainTexture = RandomPicture(w.rng, 30, 40);
  pic->width = kW / 1.3f;
  pic->height = kH / 1.3f;
  auto* dot = w.scene.CreateObject("Dot")->AddComponent<RectWidget>();
  dot->width = dot->height = 6;
  dot->depth = 1;
  const TextureSurfaceCache& copies = w.tracked.surfaces();
  for (int frame = 0; frame < 8; ++frame) {
    dot->object().transform().localPosition = {float(frame % 3), 0, 0};
    w.scene.Step(1.0f / 60);
    w.full = std::make_unique<Compositor>(kW, kH);
    w.full->Render(w.scene);
    ASSERT_EQ(w.Differences(), "") << "frame " << frame;
    // The first frame is drawn whole: the page is asked for once, and never again whole.
    if (frame > 0) {
      ASSERT_LT(w.tracked.lastRedraw().at(0).area(), long(kW) * kH / 4);
    }
  }
  EXPECT_EQ(copies.placedCount(), 0u);
  w.tracked.SetFullRedraw(true);
  for (int frame = 0; frame < 2; ++frame) w.scene.Step(1.0f / 60);
  EXPECT_EQ(copies.placedCount(), 1u);
}

// A picture replaced by another (the studio's backdrop) and let go takes its placed copy with
// it, though the frames since were redrawn in parts, not whole from nothing.
TEST(ChangedAreas, APictureLetGoTakesItsPlacedCopyWithIt) {
  Scene scene;
  Compositor& screen = scene.AddModule<Compositor>(kW, kH);
  AddMainCamera(scene);
  std::mt19937 rng(5);
  SceneObject* o = scene.CreateObject("Backdrop");
  o->transform().localScale = {1.7f, 1.7f, 1};
  auto* pic = o->AddComponent<TextureWidget>();
  pic->mainTexture = RandomPicture(rng, 12, 12);
  pic->width = pic->height = 12;
  SceneObject* dot = scene.CreateObject("Dot");
  dot->AddComponent<RectWidget>()->width = 3;
  const TextureSurfaceCache& copies = screen.surfaces();
  screen.SetFullRedraw(true);
  for (int frame = 0; frame < 2; ++frame) scene.Step(1.0f / 60);
  ASSERT_EQ(copies.placedCount(), 1u);
  screen.SetFullRedraw(false);
  pic->mainTexture = RandomPicture(rng, 12, 12);
  for (int frame = 0; frame < 4; ++frame) {
    dot->transform().localPosition.x = float(frame);  // later frames redrawn in parts
    scene.Step(1.0f / 60);
  }
  EXPECT_EQ(copies.placedCount(), 1u);
}

// A still picture zoomed to a new size and held there (the studio's girl): its copy at the new
// size is resampled on the worker, and the copy at the old size goes at the first frame after
// the new one was asked for, before it comes, not beside it.
TEST(ChangedAreas, APlacedCopyLeftByAZoomGoesBeforeTheNextComes) {
  Scene scene;
  scene.AddModule<WorkerModule>(/*lockstep=*/true);
  Compositor& screen = scene.AddModule<Compositor>(kW, kH);
  AddMainCamera(scene);
  std::mt19937 rng(8);
  SceneObject* o = scene.CreateObject("Girl");
  o->transform().localScale = {1.7f, 1.7f, 1};
  auto* pic = o->AddComponent<TextureWidget>();
  pic->mainTexture = RandomPicture(rng, 12, 12);
  pic->mainTexture->filterMode = FilterMode::Bilinear;
  pic->mainTexture->wrapMode = WrapMode::Clamp;
  ASSERT_TRUE(pic->mainTexture->Premultiply());  // as decoded pictures are: made on the worker
  pic->width = pic->height = 40;
  // A shade over most of her, changing every frame: she is redrawn in parts each frame.
  auto* shade = scene.CreateObject("Shade")->AddComponent<RectWidget>();
  shade->width = shade->height = 50;
  shade->depth = 1;
  int frame = 0;
  auto step = [&] {
    shade->color = {1, 1, 1, 0.2f + 0.1f * float(frame++ % 2)};
    scene.Step(1.0f / 60);
  };
  const TextureSurfaceCache& copies = screen.surfaces();
  for (int f = 0; f < 6; ++f) step();
  ASSERT_EQ(copies.placedCount(), 1u);
  ASSERT_LT(screen.lastRedraw().at(0).area(), long(kW) * kH / 2);
  o->transform().localScale = {2.1f, 2.1f, 1};
  bool asked = false;
  for (int f = 0; f < 6 && copies.placedOffFrame() < 2; ++f) {
    step();
    if (asked) {  // the new copy came; the old one went before it
      EXPECT_EQ(copies.placedCount(), 1u) << "frame " << f;
    }
    asked = copies.placedOnTheirWay() == 1;
  }
  EXPECT_EQ(copies.placedOffFrame(), 2u);
  EXPECT_EQ(copies.placedCount(), 1u);
}

// A change wholly under an opaque card drawn later needs no redraw; one in the card's rounded
// corner, inside its box but where it is see-through, does. Drawn as an atlas part, a whole
// picture and a fill (the corner dot's box there reaches past the fill's edge); every frame matches
// a full redraw, and after the card goes the change under it shows.
TEST(ChangedAreas, ChangesUnderAnOpaqueCardAreNotRedrawnAndShowAtItsCorners) {
  // A 40 x 48 card with corners rounded by 8 texels, on a sheet beside other texels.
  constexpr int kSheetW = 56, kSheetH = 52, kCardW = 40, kCardH = 48, kRadius = 8;
  auto sheet = std::make_shared<Texture>(kSheetW, kSheetH);
  std::vector<Color32> px(size_t(kSheetW) * kSheetH, Color32{0, 0, 0, 0});
  std::mt19937 rng(9);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x) {
      const int cx = x - 2, cy = y - 2;  // the card starts at (2, 2)
      bool in = cx >= 0 && cy >= 0 && cx < kCardW && cy < kCardH;
      const int dx = std::max({kRadius - cx, cx - (kCardW - 1 - kRadius), 0});
      const int dy = std::max({kRadius - cy, cy - (kCardH - 1 - kRadius), 0});
      if (dx * dx + dy * dy > kRadius * kRadius) in = false;
      px[size_t(y) * kSheetW + x] =
          in ? Color32{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255}
             : Color32{uint8_t(rng()), 0, 0, uint8_t(rng() % 200)};
    }
  sheet->SetPixels32(px);
  sheet->Apply();
  auto atlas = SpriteAtlas::FromJson(
      "cards", sheet, R"({"sprites": {"card": {"x": 2, "y": 2, "w": 40, "h": 48}}})");
  auto whole = std::make_shared<Texture>(kCardW, kCardH);
  std::vector<Color32> card(size_t(kCardW) * kCardH);
  for (int y = 0; y < kCardH; ++y)
    for (int x = 0; x < kCardW; ++x)
      card[size_t(y) * kCardW + x] = px[size_t(y + 2) * kSheetW + x + 2];
  whole->SetPixels32(card);
  whole->Apply();

  enum Kind { kPart, kWhole, kFill };
  for (auto [kind, dimmerDepth] : {std::pair{kPart, 1}, {kWhole, 1}, {kFill, 1}, {kPart, 4}}) {
    SCOPED_TRACE(int(kind) * 10 + dimmerDepth);
    World w(4);
    for (SceneObject* o : w.objects) o->SetActive(false);
    auto* page = w.scene.CreateObject("Page")->AddComponent<TextureWidget>();
    page->mainTexture = w.pictures[0];
    page->width = kW;
    page->height = kH;
    page->depth = -2;
    SceneObject* under = w.scene.CreateObject("Under");
    auto* dot = under->AddComponent<RectWidget>();
    dot->width = dot->height = 10;
    dot->color = {1, 0.5f, 0, 1};
    dot->depth = -1;
    SceneObject* corner = w.scene.CreateObject("Corner");
    corner->transform().localPosition = {-46, 56, 0};  // inside the card's box, see-through
    auto* cornerDot = corner->AddComponent<RectWidget>();
    cornerDot->width = cornerDot->height = 4;
    cornerDot->color = {0, 1, 0, 1};
    cornerDot->depth = -1;
    // A dimmer fading in between them: the later frames start from a copy of what lies under
    // it, which the change under the card leaves out of date until the card goes.
    auto* dimmer = w.scene.CreateObject("Dimmer")->AddComponent<RectWidget>();
    dimmer->width = kW;
    dimmer->height = kH;
    dimmer->depth = dimmerDepth;  // 4: over the card, which the copy then holds
    SceneObject* top = w.scene.CreateObject("Card");
    Widget* cardWidget = nullptr;
    if (kind == kPart) {
      auto* sw = top->AddComponent<SpriteWidget>();
      sw->atlas = atlas;
      sw->spriteName = "card";
      cardWidget = sw;
    } else if (kind == kWhole) {
      auto* tw = top->AddComponent<TextureWidget>();
      tw->mainTexture = whole;
      cardWidget = tw;
    } else {
      auto* rw = top->AddComponent<RectWidget>();
      rw->color = {0.9f, 0.8f, 0.7f, 1};
      cardWidget = rw;
    }
    cardWidget->width = 100;
    cardWidget->height = 120;
    cardWidget->depth = 3;

    for (int frame = 0; frame < 60; ++frame) {
      const float pulse = 1 + 0.1f * float(frame % 10);
      if (frame < 48) under->transform().localScale = {pulse, pulse, 1};  // stops before it shows
      if (frame < 6 || (frame >= 44 && frame < 47))
        dimmer->color = {0, 0, 0, 0.05f * float(frame % 10)};
      if (frame >= 20 && frame < 40) corner->transform().localScale = {pulse, pulse, 1};
      if (frame == 50) top->SetActive(false);
      w.scene.Step(1.0f / 60);
      w.full = std::make_unique<Compositor>(kW, kH);
      w.full->Render(w.scene);
      ASSERT_EQ(w.Differences(), "") << "frame " << frame;
      if (frame > 7 && frame < 20) {
        EXPECT_TRUE(w.tracked.lastRedraw().empty()) << "frame " << frame;
      }
      if (kind != kFill && frame > 20 && frame < 40) {
        EXPECT_FALSE(w.tracked.lastRedraw().empty()) << "frame " << frame;
      }
    }
    EXPECT_GT(w.tracked.backdropStarts(), 3u);
  }
}
