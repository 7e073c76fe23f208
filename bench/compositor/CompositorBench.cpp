// The compositor on a studio-like frame at 540 x 960, side by side with the same draws made
// directly with pixman_image_composite32 (same transforms, filters and mask) and with a
// memcpy of the framebuffer's bytes as the floor. Ends with one "ratio" line per comparison.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipGroup.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphic.h"
#include "engine/render/internal/Bounds.h"

using namespace ink;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Draws a whole picture over a rectangle: what a texture widget does.
struct Picture : Graphic {
  TexturePtr tex;
  Rect rect;
  void Draw(DrawContext& ctx) override { ctx.DrawTexture(*tex, rect, color); }
};

TexturePtr Make(int w, int h, auto f) {
  auto t = std::make_shared<Texture>(w, h);
  uint8_t* p = t->mutableData().data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 4) {
      Color32 c = f(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  t->filterMode = FilterMode::Bilinear;
  t->Apply();
  return t;
}

uint8_t Edge(float d) {  // antialiased coverage of a shape edge at signed distance d
  return uint8_t(std::clamp(0.5f - d, 0.0f, 1.0f) * 255);
}

struct Item {
  Picture* graphic;
  bool clipped;
};

// The studio's layout: a 720 x 1280 page under a UI root that fits it to the window.
struct Studio {
  Scene scene;
  Compositor& compositor = scene.AddModule<Compositor>(kWidth, kHeight);
  SceneObject* camera;
  ClipGroup* girlClip;
  std::vector<Item> items;  // in draw order

  Studio() {
    camera = scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<Camera>()->orthographicSize = 1;
    SceneObject* root = scene.CreateObject("UI Root");
    float s = 2.0f / 1280;
    root->transform().localScale = {s, s, s};

    auto background = Make(720, 1280, [](int x, int y) {
      return Color32{uint8_t(40 + x / 6), uint8_t(60 + y / 8), 150, 255};
    });
    auto girl = Make(512, 1280, [](int x, int y) {
      float dx = (x + 0.5f - 256) / 200, dy = (y + 0.5f - 640) / 620;
      float d = (std::sqrt(dx * dx + dy * dy) - 1) * 200;
      return Color32{230, uint8_t(180 + y % 40), 160, Edge(d)};
    });
    auto stencil = Make(256, 256, [](int x, int y) {
      float dx = x + 0.5f - 128, dy = y + 0.5f - 128;
      float r = std::sqrt(dx * dx + dy * dy);
      float ring = std::fabs(r - 90) - 18;
      return Color32{20, 20, 20, uint8_t(std::max(Edge(ring), Edge(r - 30)))};
    });
    auto button = Make(96, 96, [](int x, int y) {
      float dx = std::max(std::fabs(x + 0.5f - 48) - 36, 0.0f);
      float dy = std::max(std::fabs(y + 0.5f - 48) - 36, 0.0f);
      return Color32{250, uint8_t(120 + x), 90, Edge(std::sqrt(dx * dx + dy * dy) - 10)};
    });
    auto label = MakeLabel();

    Add(root, "Background", {0, 0}, 0, 1, background, false);
    SceneObject* girlGroup = scene.CreateObject("Girl", root);
    girlGroup->transform().localPosition = {60, 0, 0};
    girlClip = girlGroup->AddComponent<ClipGroup>();
    girlClip->clipTexture = girl;
    Add(girlGroup, "Picture", {0, 0}, 0, 1, girl, true);
    Add(girlGroup, "Stencil0", {-60, 300}, 20, 1.2f, stencil, true);
    Add(girlGroup, "Stencil1", {80, 0}, -35, 0.9f, stencil, true);
    Add(girlGroup, "Stencil2", {-40, -320}, 60, 1.5f, stencil, true);
    for (int i = 0; i < 30; ++i)
      Add(root, "Button", {-300.0f + 120 * (i % 6), -560.0f + 110 * (i / 6)}, 0, 1, button, false);
    for (int i = 0; i < 10; ++i)
      Add(root, "Label", {-200.0f + 400 * (i % 2), 600.0f - 60 * (i / 2)}, 0, 1, label, false);
  }

  void Add(SceneObject* parent, const char* name, Vec2 pos, float rot, float scale, TexturePtr tex,
           bool clipped) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->transform().localPosition = {pos.x, pos.y, 0};
    o->transform().localRotationZ = rot;
    o->transform().localScale = {scale, scale, 1};
    auto* p = o->AddComponent<Picture>();
    p->tex = tex;
    p->rect = {-tex->width() / 2.0f, -tex->height() / 2.0f, float(tex->width()),
               float(tex->height())};
    items.push_back({p, clipped});
    base.push_back(pos);
  }

  // A label's text drawn once into a picture, as a label's cached text would be.
  static TexturePtr MakeLabel() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 28);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 8, 30);
    cairo_show_text(cr, "Tattoo Studio");
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const uint8_t* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    auto t = Make(200, 40, [&](int x, int y) {
      uint32_t p = reinterpret_cast<const uint32_t*>(d + (39 - y) * stride)[x];
      uint8_t a = p >> 24;
      return Color32{255, 255, 255, a};
    });
    cairo_surface_destroy(s);
    return t;
  }

  // Moves every picture by a fraction of a pixel that differs each frame, as while the player
  // drags and zooms: nothing sits where it sat the frame before.
  void Move(long frame) {
    float d = float(frame % 97) * 0.113f;
    for (size_t i = 0; i < items.size(); ++i) {
      Transform& t = items[i].graphic->transform();
      t.localPosition = {base[i].x + d, base[i].y - d, 0};
    }
  }
  std::vector<Vec2> base;
};

// Local units -> framebuffer pixels, the compositor's matrix for an object.
cairo_matrix_t DeviceMatrix(const Studio& st, const SceneObject& o) {
  Mat4 flip = Mat4::Translation({0, float(kHeight), 0}) * Mat4::Scale({1, -1, 1});
  Mat4 w = flip * Camera::ScreenMatrix(st.camera->transform().position(), 0, 1, kWidth, kHeight) *
           o.transform().LocalToWorld();
  cairo_matrix_t m;
  cairo_matrix_init(&m, w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.m[3][0], w.m[3][1]);
  return m;
}

// The same frame drawn with pixman directly: every picture premultiplied once, each draw one
// composite with its transform and bilinear filter; the clip panel's pictures go into a layer
// (cleared over the clip's box) that is composited with the clip picture as its mask.
struct PixmanPeer {
  struct Draw {
    pixman_image_t* src;
    bool clipped;
    int box[4];
  };
  std::vector<uint32_t> fb, layerBits;
  pixman_image_t* dst;
  pixman_image_t* layer;
  pixman_image_t* mask;
  int clipBox[4] = {};
  std::map<const Texture*, std::vector<uint32_t>> bits;
  std::vector<pixman_image_t*> images;
  std::vector<Draw> draws;

  pixman_image_t* Image(const Texture& t) {
    auto& b = bits[&t];
    if (b.empty()) {
      b.resize(size_t(t.width()) * t.height());
      const uint8_t* s = t.data().data();
      for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
          const uint8_t* p = s + (size_t(t.height() - 1 - y) * t.width() + x) * 4;
          uint32_t a = p[3];
          auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
          b[size_t(y) * t.width() + x] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
        }
    }
    pixman_image_t* img =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, t.width(), t.height(), b.data(), t.width() * 4);
    images.push_back(img);
    return img;
  }

  // dest pixels -> picture pixels for a picture laid over rect under device matrix d.
  static void SetTransform(pixman_image_t* img, const cairo_matrix_t& d, const Rect& r, int w,
                           int h) {
    cairo_matrix_t inv = d, pat, t;
    cairo_matrix_invert(&inv);
    double sx = w / r.width, sy = h / r.height;
    cairo_matrix_init(&pat, sx, 0, 0, -sy, -r.x * sx, (r.y + r.height) * sy);
    cairo_matrix_multiply(&t, &inv, &pat);
    pixman_f_transform f = {{{t.xx, t.xy, t.x0}, {t.yx, t.yy, t.y0}, {0, 0, 1}}};
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &f);
    pixman_image_set_transform(img, &fixed);
    pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(img, PIXMAN_REPEAT_NONE);
  }

  // The picture's own footprint, no filter bleed: a picture whose edges fall on whole pixels
  // then samples inside itself only, which pixman serves on its fastest paths.
  static void Footprint(const cairo_matrix_t& d, const Rect& r, int box[4]) {
    const auto [x0, y0, x1, y1] = TransformedBounds(d, r.x, r.y, r.x + r.width, r.y + r.height);
    box[0] = std::max(0, int(std::floor(x0)));
    box[1] = std::max(0, int(std::floor(y0)));
    box[2] = std::min(kWidth, int(std::ceil(x1)));
    box[3] = std::min(kHeight, int(std::ceil(y1)));
  }

  explicit PixmanPeer(const Studio& st)
      : fb(size_t(kWidth) * kHeight), layerBits(size_t(kWidth) * kHeight) {
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, fb.data(), kWidth * 4);
    layer =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, layerBits.data(), kWidth * 4);
    mask = Image(*st.girlClip->clipTexture);
    for (const Item& it : st.items) draws.push_back({Image(*it.graphic->tex), it.clipped, {}});
    Place(st);
  }
  ~PixmanPeer() {
    for (auto* i : images) pixman_image_unref(i);
    pixman_image_unref(layer);
    pixman_image_unref(dst);
  }

  // Transforms and boxes from where the scene's objects are now.
  void Place(const Studio& st) {
    const Texture& clipTex = *st.girlClip->clipTexture;
    cairo_matrix_t clipM = DeviceMatrix(st, st.girlClip->object());
    SetTransform(mask, clipM, st.girlClip->EffectiveRect(), clipTex.width(), clipTex.height());
    Footprint(clipM, st.girlClip->EffectiveRect(), clipBox);
    for (size_t i = 0; i < st.items.size(); ++i) {
      const Picture& p = *st.items[i].graphic;
      cairo_matrix_t d = DeviceMatrix(st, p.object());
      SetTransform(draws[i].src, d, p.rect, p.tex->width(), p.tex->height());
      Footprint(d, p.rect, draws[i].box);
    }
  }

  static void Composite(pixman_image_t* src, pixman_image_t* msk, pixman_image_t* to,
                        const int box[4]) {
    int w = box[2] - box[0], h = box[3] - box[1];
    if (w > 0 && h > 0)
      pixman_image_composite32(PIXMAN_OP_OVER, src, msk, to, box[0], box[1], box[0], box[1], box[0],
                               box[1], w, h);
  }

  void Frame() {
    pixman_color_t black = {0, 0, 0, 0xffff}, clear = {0, 0, 0, 0};
    pixman_rectangle16_t all = {0, 0, kWidth, kHeight};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &black, 1, &all);
    for (size_t i = 0; i < draws.size(); ++i) {
      if (!draws[i].clipped) {
        Composite(draws[i].src, nullptr, dst, draws[i].box);
        continue;
      }
      pixman_rectangle16_t b = {int16_t(clipBox[0]), int16_t(clipBox[1]),
                                uint16_t(clipBox[2] - clipBox[0]),
                                uint16_t(clipBox[3] - clipBox[1])};
      pixman_image_fill_rectangles(PIXMAN_OP_SRC, layer, &clear, 1, &b);
      for (; i < draws.size() && draws[i].clipped; ++i)
        Composite(draws[i].src, nullptr, layer, draws[i].box);
      --i;
      int w = clipBox[2] - clipBox[0], h = clipBox[3] - clipBox[1];
      pixman_image_composite32(PIXMAN_OP_OVER, layer, mask, dst, clipBox[0], clipBox[1], clipBox[0],
                               clipBox[1], clipBox[0], clipBox[1], w, h);
    }
  }
};

Studio* g_studio;
PixmanPeer* g_peer;

// A frame of the studio as it stands (the player choosing, inking elsewhere): nothing moved
// since the last frame.
void BM_CompositorStudioFrame(benchmark::State& state) {
  g_studio->Move(0);
  for (auto _ : state) {
    g_studio->compositor.Render(g_studio->scene);
    benchmark::DoNotOptimize(g_studio->compositor.pixels());
  }
}

void BM_PixmanStudioFrame(benchmark::State& state) {
  g_studio->Move(0);
  g_peer->Place(*g_studio);
  for (auto _ : state) {
    g_peer->Frame();
    benchmark::DoNotOptimize(g_peer->fb.data());
  }
}

// Every picture moved since the last frame: no placed copy can be reused.
void BM_CompositorStudioFrameMoving(benchmark::State& state) {
  long frame = 0;
  for (auto _ : state) {
    g_studio->Move(++frame);
    g_studio->compositor.Render(g_studio->scene);
    benchmark::DoNotOptimize(g_studio->compositor.pixels());
  }
  g_studio->Move(0);
}

void BM_PixmanStudioFrameMoving(benchmark::State& state) {
  long frame = 0;
  for (auto _ : state) {
    g_studio->Move(++frame);
    g_peer->Place(*g_studio);
    g_peer->Frame();
    benchmark::DoNotOptimize(g_peer->fb.data());
  }
  g_studio->Move(0);
}

void BM_MemcpyFramebuffer(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kWidth) * kHeight * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

// Repeated, and the fastest repetition kept: the machine is shared and a slow repetition says
// more about the neighbours than about the code.
BENCHMARK(BM_CompositorStudioFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_PixmanStudioFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_CompositorStudioFrameMoving)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5);
BENCHMARK(BM_PixmanStudioFrameMoving)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_MemcpyFramebuffer)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5);

class Recorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;  // CPU time per iteration
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        double t = r.GetAdjustedCPUTime();
        auto [it, fresh] = ms.emplace(r.run_name.function_name, t);
        if (!fresh) it->second = std::min(it->second, t);
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

// How far the peer's frame is from ours: it must draw the same picture to be a fair peer.
void CompareFrames(const Compositor& c, const std::vector<uint32_t>& fb) {
  int worst = 0, off = 0;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* a = reinterpret_cast<const uint32_t*>(c.pixels() + size_t(y) * c.stride());
    for (int x = 0; x < kWidth; ++x) {
      int d = 0;
      for (int k = 0; k < 32; k += 8)
        d = std::max(
            d, std::abs(int((a[x] >> k) & 255) - int((fb[size_t(y) * kWidth + x] >> k) & 255)));
      worst = std::max(worst, d);
      off += d > 2;
    }
  }
  std::printf("peer frame vs ours: %d of %d pixels differ by more than 2, at most by %d\n", off,
              kWidth * kHeight, worst);
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  Studio studio;
  PixmanPeer peer(studio);
  g_studio = &studio;
  g_peer = &peer;
  studio.compositor.Render(studio.scene);
  peer.Frame();
  CompareFrames(studio.compositor, peer.fb);

  benchmark::Initialize(&argc, argv);
  Recorder rec;
  benchmark::RunSpecifiedBenchmarks(&rec);
  benchmark::Shutdown();

  double ours = rec.ms["BM_CompositorStudioFrame"], pix = rec.ms["BM_PixmanStudioFrame"],
         oursMoving = rec.ms["BM_CompositorStudioFrameMoving"],
         pixMoving = rec.ms["BM_PixmanStudioFrameMoving"], mem = rec.ms["BM_MemcpyFramebuffer"];
  if (!(ours > 0 && pix > 0 && oursMoving > 0 && pixMoving > 0 && mem > 0)) return 1;
  std::printf("studio frame %dx%d, fastest of 5: ours %.3f ms, pixman direct %.3f ms\n", kWidth,
              kHeight, ours, pix);
  std::printf("studio frame, everything moving: ours %.3f ms, pixman direct %.3f ms\n", oursMoving,
              pixMoving);
  std::printf("memcpy of the framebuffer's %d bytes: %.3f ms\n", kWidth * kHeight * 4, mem);
  std::printf("ratio compositor-studio-frame %.2f\n", ours / pix);
  std::printf("ratio compositor-studio-frame-moving %.2f\n", oursMoving / pixMoving);
  std::printf("ratio compositor-studio-frame-over-memcpy %.2f\n", ours / mem);
  std::printf("ratio compositor-studio-frame-moving-over-memcpy %.2f\n", oursMoving / mem);
  return 0;
}
