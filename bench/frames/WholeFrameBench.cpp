// Frames that redraw (nearly) the whole page, which are the slow frames of a run: a full-page
// translucent dimmer fading in over a menu, a popup growing in over the dimmed menu, and a
// change of screen (every picture replaced). Ours against the same frames drawn directly with
// pixman over the very damage boxes our compositor redrew (recorded frame by frame on a first
// pass): the background cleared, then every picture composited with its transform and
// bilinear filter, the dimmer as a solid fill. Pictures are held premultiplied, as the game
// loads them. Repetitions of both sides are interleaved at random and timed by the wall clock;
// ends with one "ratio" line per kind of frame.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchFlags.h"
#include "bench/Pictures.h"
#include "bench/Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphic.h"

using namespace ink;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kCycle = 30;  // frames before a kind of frame repeats itself

using inkbench::Picture;

struct Fill : Graphic {
  Rect rect;
  void Draw(DrawContext& ctx) override { ctx.FillRect(rect, color); }
  bool Summarize(DrawSummary& s) const override {
    s.Add(color);
    s.Add(rect);
    s.Include(rect);
    return true;
  }
};

// A picture of soft shapes over a gradient, held premultiplied as the game's pictures are.
TexturePtr Make(int w, int h, int seed, bool opaque) {
  auto t = std::make_shared<Texture>(w, h);
  uint8_t* p = t->mutableData().data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 4) {
      const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
      const float d = std::sqrt(dx * dx + dy * dy);
      const uint8_t a = opaque ? 255 : uint8_t(std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f) * 255);
      p[0] = uint8_t((x * 3 + seed * 40) & 0xff);
      p[1] = uint8_t((y * 2 + seed * 70) & 0xff);
      p[2] = uint8_t(((x + y) + seed * 20) & 0xff);
      p[3] = a;
      if (a == 0) p[0] = p[1] = p[2] = 0;
    }
  t->filterMode = FilterMode::Bilinear;
  t->Apply();
  // Straight colour under partial alpha may not survive premultiplying: round it first.
  std::vector<Color32> px = t->GetPixels32();
  for (Color32& c : px)
    if (c.a > 0 && c.a < 255) {
      auto trip = [&c](uint8_t v) {
        const uint32_t m = (uint32_t(v) * c.a + 127) / 255;
        return uint8_t(std::min<uint32_t>(255, (m * 255 + c.a / 2) / c.a));
      };
      c = {trip(c.r), trip(c.g), trip(c.b), c.a};
    }
  t->SetPixels32(px);
  t->Apply();
  if (!t->Premultiply()) std::fprintf(stderr, "a bench picture stayed straight\n");
  return t;
}

// A menu page: its background and a few buttons; a second page for the screen change; a
// dimmer and a popup over them.
struct Page {
  Scene scene;
  Compositor& compositor;
  std::vector<Picture*> menu, other;
  Fill* dimmer;
  Picture* popup;

  Page() : compositor(scene.AddModule<Compositor>(kWidth, kHeight)) {
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().localPosition = {0, 0, -10};
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = kHeight / 2.0f;
    c->backgroundColor = Color::Black();
    auto picture = [this](std::vector<Picture*>& into, TexturePtr tex, Rect r, int depth) {
      auto* g = scene.CreateObject("Picture")->AddComponent<Picture>();
      g->tex = std::move(tex);
      g->rect = r;
      g->depth = depth;
      into.push_back(g);
      return g;
    };
    const float w = kWidth, h = kHeight;
    picture(menu, Make(720, 1280, 1, true), {-w / 2, -h / 2, w, h}, 0);
    picture(other, Make(720, 1280, 2, true), {-w / 2, -h / 2, w, h}, 0);
    for (int i = 0; i < 6; ++i) {
      const Rect r{-200.0f + 140.0f * float(i % 3), -250.0f + 160.0f * float(i / 3), 96, 96};
      picture(menu, Make(128, 128, 3 + i, false), r, 1);
      picture(other, Make(128, 128, 9 + i, false), {r.x + 20, r.y + 300, 96, 96}, 1);
    }
    dimmer = scene.CreateObject("Dimmer")->AddComponent<Fill>();
    dimmer->rect = {-w / 2, -h / 2, w, h};
    dimmer->depth = 2;
    std::vector<Picture*> popups;
    popup = picture(popups, Make(600, 700, 20, false), {}, 3);
    Set("menu", 0);
  }

  void Show(const std::vector<Picture*>& set, bool on) {
    for (Picture* p : set) p->object().SetActive(on);
  }
  // Frame i of a kind: "dimmer" fades in over 0.25 s, "popup" grows from 0.6 to 1 over the
  // dimmed menu, "screen" swaps the two pages every frame.
  void Set(const std::string& kind, int i) {
    const float t = float(i % kCycle) / float(kCycle - 1);
    const bool second = kind == "screen" && i % 2;
    Show(menu, !second);
    Show(other, second);
    dimmer->object().SetActive(kind != "screen");
    dimmer->color = {0, 0, 0, kind == "dimmer" ? 0.6f * t : 0.6f};
    popup->object().SetActive(kind == "popup");
    const float s = 0.6f + 0.4f * t;
    popup->rect = {-300 * s, -350 * s, 600 * s, 700 * s};
  }
};

// The same frames straight onto pixman images, over the boxes our frame redrew.
struct PixmanPeer {
  std::vector<uint32_t> fb;
  pixman_image_t* dst;
  std::map<const Texture*, pixman_image_t*> images;
  explicit PixmanPeer() : fb(size_t(kWidth) * kHeight) {
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, fb.data(), kWidth * 4);
  }
  ~PixmanPeer() {
    for (auto& [t, img] : images) pixman_image_unref(img);
    pixman_image_unref(dst);
  }
  pixman_image_t* Image(const Texture& t) {
    pixman_image_t*& img = images[&t];
    if (!img)
      img = pixman_image_create_bits(
          PIXMAN_a8r8g8b8, t.width(), t.height(),
          const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(t.data().data())), t.width() * 4);
    return img;
  }
  static void DeviceRect(const Rect& r, double& x0, double& y0, double& w, double& h) {
    x0 = r.x + kWidth / 2.0;
    y0 = kHeight / 2.0 - (r.y + r.height);
    w = r.width;
    h = r.height;
  }
  void Draw(Page& page, const std::vector<PixelBox>& boxes) {
    const pixman_color_t black{0, 0, 0, 0xffff};
    for (const PixelBox& b : boxes) {
      pixman_box32_t box{b.x0, b.y0, b.x1, b.y1};
      pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &black, 1, &box);
      auto over = [&](Graphic* g) {
        if (!g->object().activeSelf()) return;
        if (auto* p = dynamic_cast<Picture*>(g)) {
          double x0, y0, w, h;
          DeviceRect(p->rect, x0, y0, w, h);
          const int ix0 = std::max(b.x0, int(std::floor(x0))),
                    iy0 = std::max(b.y0, int(std::floor(y0)));
          const int ix1 = std::min(b.x1, int(std::ceil(x0 + w))),
                    iy1 = std::min(b.y1, int(std::ceil(y0 + h)));
          if (ix0 >= ix1 || iy0 >= iy1) return;
          pixman_image_t* img = Image(*p->tex);
          const double sx = p->tex->width() / w, sy = p->tex->height() / h;
          pixman_f_transform_t f = {{{sx, 0, -x0 * sx}, {0, sy, -y0 * sy}, {0, 0, 1}}};
          pixman_transform_t t;
          pixman_transform_from_pixman_f_transform(&t, &f);
          pixman_image_set_transform(img, &t);
          pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
          pixman_image_composite32(PIXMAN_OP_OVER, img, nullptr, dst, ix0, iy0, 0, 0, ix0, iy0,
                                   ix1 - ix0, iy1 - iy0);
        } else if (auto* f = dynamic_cast<Fill*>(g)) {
          const uint16_t a = uint16_t(std::lround(f->color.a * 0xffff));
          const pixman_color_t c{0, 0, 0, a};
          pixman_image_fill_boxes(PIXMAN_OP_OVER, dst, &c, 1, &box);
        }
      };
      for (Picture* p : page.menu) over(p);
      for (Picture* p : page.other) over(p);
      over(page.dimmer);
      over(page.popup);
    }
  }
};

Page* g_page;
PixmanPeer* g_peer;
std::map<std::string, std::vector<std::vector<PixelBox>>> g_boxes;  // kind -> frame -> boxes

// Our compositor's first pass over a cycle of each kind: the boxes it redrew, for the peer.
void Record(const std::string& kind) {
  auto& frames = g_boxes[kind];
  g_page->Set(kind, kCycle - 1);
  g_page->compositor.Render(g_page->scene);
  for (int i = 0; i < kCycle; ++i) {
    g_page->Set(kind, i);
    g_page->compositor.Render(g_page->scene);
    frames.push_back(g_page->compositor.lastRedraw());
  }
}

void BM_Ours(benchmark::State& state, std::string kind) {
  int i = 0;
  g_page->Set(kind, kCycle - 1);
  g_page->compositor.Render(g_page->scene);
  for (auto _ : state) {
    g_page->Set(kind, i++ % kCycle);
    g_page->compositor.Render(g_page->scene);
  }
}

void BM_Pixman(benchmark::State& state, std::string kind) {
  int i = 0;
  const auto& frames = g_boxes[kind];
  for (auto _ : state) {
    const int k = i++ % kCycle;
    g_page->Set(kind, k);
    g_peer->Draw(*g_page, frames[size_t(k)]);
    benchmark::DoNotOptimize(g_peer->fb.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  Page page;
  PixmanPeer peer;
  g_page = &page;
  g_peer = &peer;
  const char* kinds[] = {"dimmer", "popup", "screen"};
  for (const char* k : kinds) Record(k);
  for (const char* k : kinds) {
    long area = 0;
    for (const auto& f : g_boxes[k])
      for (const PixelBox& b : f) area += b.area();
    std::printf("%-7s redraws %.0f %% of the page a frame\n", k,
                100.0 * double(area) / (double(kCycle) * kWidth * kHeight));
  }
  const inkbench::Defaults defaults(argc, argv);
  for (const char* k : kinds) {
    for (const char* side : {"ours", "pixman"}) {
      const std::string name = std::string(side) + "/" + k;
      auto* b = std::string(side) == "ours"
                    ? benchmark::RegisterBenchmark(name.c_str(), BM_Ours, std::string(k))
                    : benchmark::RegisterBenchmark(name.c_str(), BM_Pixman, std::string(k));
      defaults.Apply(b->Unit(benchmark::kMillisecond)->UseRealTime(), 0.1, 5);
    }
  }
  inkbench::Recorder rec;
  inkbench::RunInterleaved(argc, argv, rec);
  for (const char* k : kinds) {
    const double ours = rec.Fastest(std::string("ours/") + k);
    const double theirs = rec.Fastest(std::string("pixman/") + k);
    if (!(ours > 0) || !(theirs > 0)) return 1;
    std::printf("ratio whole-frame-%s-vs-pixman %.2f\n", k, ours / theirs);
  }
  return 0;
}
