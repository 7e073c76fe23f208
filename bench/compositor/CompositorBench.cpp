// The compositor on a studio-like frame at 540 x 960, side by side with the same draws made
// directly with pixman_image_composite32 (same transforms, filters and mask), and with a
// memcpy of the framebuffer's bytes as the floor. Three frames: still (nothing changed),
// moving (every picture moved by a fraction of a pixel) and inking (the stencil canvas
// re-uploaded and the machine moved, over the girl and the background). A still frame draws
// nothing on either side, so what it measures is the cost of finding that nothing changed,
// against a copy of the frame; a moving frame is drawn whole by both. The inking frame's fair
// peer (pixman drawing only the boxes ours redrew) is in the studio bench, on the real scene.
// Repetitions of every side are interleaved at random and timed by the wall clock; the pixels
// of every kind of frame are first compared with those of a pixman peer (the same draws, also
// with a cache of resampled pictures as ours has). Ends with one "ratio" line per comparison.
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

#include "bench/BenchFlags.h"
#include "bench/Pictures.h"
#include "bench/Recorder.h"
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

using inkbench::Picture;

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
    // The stencil being inked has a canvas of its own; the machine follows the finger.
    canvas = Make(256, 256, [&](int x, int y) {
      const uint8_t* p = stencil->data().data() + (size_t(y) * 256 + x) * 4;
      return Color32{p[0], p[1], p[2], p[3]};
    });
    auto machine = Make(120, 200, [](int x, int y) {
      float dx = std::max(std::fabs(x + 0.5f - 60) - 40, 0.0f);
      float dy = std::max(std::fabs(y + 0.5f - 100) - 80, 0.0f);
      return Color32{uint8_t(70 + x), 70, uint8_t(90 + y / 2),
                     Edge(std::sqrt(dx * dx + dy * dy) - 18)};
    });

    Add(root, "Background", {0, 0}, 0, 1, background, false);
    SceneObject* girlGroup = scene.CreateObject("Girl", root);
    girlGroup->transform().localPosition = {60, 0, 0};
    girlClip = girlGroup->AddComponent<ClipGroup>();
    girlClip->clipTexture = girl;
    Add(girlGroup, "Picture", {0, 0}, 0, 1, girl, true);
    Add(girlGroup, "Stencil0", {-60, 300}, 20, 1.2f, canvas, true);
    Add(girlGroup, "Stencil1", {80, 0}, -35, 0.9f, stencil, true);
    Add(girlGroup, "Stencil2", {-40, -320}, 60, 1.5f, stencil, true);
    for (int i = 0; i < 30; ++i)
      Add(root, "Button", {-300.0f + 120 * (i % 6), -560.0f + 110 * (i / 6)}, 0, 1, button, false);
    for (int i = 0; i < 10; ++i)
      Add(root, "Label", {-200.0f + 400 * (i % 2), 600.0f - 60 * (i / 2)}, 0, 1, label, false);
    machineIndex = items.size();
    Add(root, "Machine", {40, 260}, 0, 1, machine, false);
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

  // A frame of inking: a dab of ink on the stencil's canvas, uploaded again, and the machine a
  // little further along; everything else where Move(0) put it.
  void Ink(long frame) {
    Move(0);
    const int cx = 40 + int(frame * 7 % 176), cy = 40 + int(frame * 3 % 176);
    uint8_t* p = canvas->mutableData().data();
    for (int y = cy - 6; y <= cy + 6; ++y)
      for (int x = cx - 6; x <= cx + 6; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 36) {
          uint8_t* q = p + (size_t(y) * 256 + x) * 4;
          q[0] = uint8_t(120 + frame % 100);
          q[1] = 30;
          q[2] = 60;
          q[3] = 255;
        }
    canvas->Apply();
    const float d = float(frame % 61) * 0.7f;
    items[machineIndex].graphic->transform().localPosition = {base[machineIndex].x + d,
                                                              base[machineIndex].y - d / 2, 0};
  }
  std::vector<Vec2> base;
  TexturePtr canvas;
  size_t machineIndex = 0;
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

// The same frame drawn with pixman directly: every picture premultiplied once (again when its
// texture is applied again), each draw one composite with its transform and bilinear filter;
// the clip panel's pictures go into a layer (cleared over the clip's box) that is composited
// with the clip picture as its mask. With the cache, a picture (or the mask) drawn with the same
// transform and pixels as on the frame before is blitted from a copy resampled then, as ours.
struct PixmanPeer {
  // A resampled copy of one draw and what it was made from.
  struct Copy {
    pixman_image_t* image = nullptr;
    int box[4] = {};
    pixman_transform_t t{};
    uint64_t version = 0;
    bool seen = false;  // drawn on the frame before with t and version
    bool made = false;
  };
  struct Draw {
    const Texture* tex;
    pixman_image_t* src;
    bool clipped;
    int box[4];
    pixman_transform_t t;
    Copy copy;
  };
  struct Bits {
    std::vector<uint32_t> pixels;
    uint64_t version = 0;
  };
  std::vector<uint32_t> fb, layerBits;
  pixman_image_t* dst;
  pixman_image_t* layer;
  pixman_image_t* mask;
  const Texture* maskTex;
  pixman_transform_t maskT;
  Copy maskCopy;
  int clipBox[4] = {};
  std::map<const Texture*, Bits> bits;
  std::vector<pixman_image_t*> images;
  std::vector<Draw> draws;

  // Premultiplies t into its bits when they are older than its pixels.
  void Refresh(const Texture& t) {
    Bits& b = bits[&t];
    if (b.version == t.version()) return;
    b.version = t.version();
    b.pixels.resize(size_t(t.width()) * t.height());
    inkbench::PremultipliedRows(t, b.pixels.data());
  }

  pixman_image_t* Image(const Texture& t) {
    Refresh(t);
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, t.width(), t.height(),
                                                   bits[&t].pixels.data(), t.width() * 4);
    images.push_back(img);
    return img;
  }

  // dest pixels -> picture pixels for a picture laid over rect under device matrix d.
  static pixman_transform_t Transform(const cairo_matrix_t& d, const Rect& r, int w, int h) {
    cairo_matrix_t inv = d, pat, t;
    cairo_matrix_invert(&inv);
    double sx = w / r.width, sy = h / r.height;
    cairo_matrix_init(&pat, sx, 0, 0, -sy, -r.x * sx, (r.y + r.height) * sy);
    cairo_matrix_multiply(&t, &inv, &pat);
    pixman_f_transform f = {{{t.xx, t.xy, t.x0}, {t.yx, t.yy, t.y0}, {0, 0, 1}}};
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &f);
    return fixed;
  }
  static void Sampling(pixman_image_t* img, const pixman_transform_t& t) {
    pixman_image_set_transform(img, &t);
    pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(img, PIXMAN_REPEAT_NONE);
  }

  // The picture's footprint with the half texel of bilinear bleed, in whole pixels.
  static void Footprint(const cairo_matrix_t& d, const Rect& r, int w, int h, int box[4]) {
    const double ex = 0.5 * r.width / w, ey = 0.5 * r.height / h;
    const auto [x0, y0, x1, y1] =
        TransformedBounds(d, r.x - ex, r.y - ey, r.x + r.width + ex, r.y + r.height + ey);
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
    maskTex = st.girlClip->clipTexture.get();
    mask = Image(*maskTex);
    for (const Item& it : st.items)
      draws.push_back({it.graphic->tex.get(), Image(*it.graphic->tex), it.clipped, {}, {}, {}});
    Place(st);
  }
  ~PixmanPeer() {
    for (Draw& d : draws)
      if (d.copy.image) pixman_image_unref(d.copy.image);
    if (maskCopy.image) pixman_image_unref(maskCopy.image);
    for (auto* i : images) pixman_image_unref(i);
    pixman_image_unref(layer);
    pixman_image_unref(dst);
  }

  // Transforms, boxes and pixels from where the scene's objects are now.
  void Place(const Studio& st) {
    cairo_matrix_t clipM = DeviceMatrix(st, st.girlClip->object());
    const Rect clipR = st.girlClip->EffectiveRect();
    maskT = Transform(clipM, clipR, maskTex->width(), maskTex->height());
    Footprint(clipM, clipR, maskTex->width(), maskTex->height(), clipBox);
    for (size_t i = 0; i < st.items.size(); ++i) {
      const Picture& p = *st.items[i].graphic;
      Refresh(*p.tex);
      cairo_matrix_t d = DeviceMatrix(st, p.object());
      draws[i].t = Transform(d, p.rect, p.tex->width(), p.tex->height());
      Footprint(d, p.rect, p.tex->width(), p.tex->height(), draws[i].box);
    }
  }

  static void Composite(pixman_image_t* src, pixman_image_t* msk, pixman_image_t* to,
                        const int box[4]) {
    int w = box[2] - box[0], h = box[3] - box[1];
    if (w > 0 && h > 0)
      pixman_image_composite32(PIXMAN_OP_OVER, src, msk, to, box[0], box[1], box[0], box[1], box[0],
                               box[1], w, h);
  }

  // The copy to blit for a draw with transform t of pixels of the given version, made when the
  // same draw was made on the frame before; null: draw directly.
  static pixman_image_t* CopyFor(Copy& c, pixman_image_t* src, const pixman_transform_t& t,
                                 uint64_t version, const int box[4], pixman_format_code_t format) {
    const bool same = c.seen && c.version == version && std::memcmp(&c.t, &t, sizeof t) == 0 &&
                      std::equal(box, box + 4, c.box);
    if (same && c.made) return c.image;
    c.seen = true;
    c.made = false;
    c.t = t;
    c.version = version;
    std::copy(box, box + 4, c.box);
    if (!same) return nullptr;
    const int w = box[2] - box[0], h = box[3] - box[1];
    if (w <= 0 || h <= 0) return nullptr;
    if (c.image) pixman_image_unref(c.image);
    c.image = pixman_image_create_bits(format, w, h, nullptr, 0);
    Sampling(src, t);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, c.image, box[0], box[1], 0, 0, 0, 0, w,
                             h);
    c.made = true;
    return c.image;
  }

  void DrawOne(Draw& d, pixman_image_t* to, bool cached) {
    pixman_image_t* copy =
        cached ? CopyFor(d.copy, d.src, d.t, bits[d.tex].version, d.box, PIXMAN_a8r8g8b8) : nullptr;
    if (copy) {
      const int w = d.box[2] - d.box[0], h = d.box[3] - d.box[1];
      pixman_image_composite32(PIXMAN_OP_OVER, copy, nullptr, to, 0, 0, 0, 0, d.box[0], d.box[1], w,
                               h);
      return;
    }
    Sampling(d.src, d.t);
    Composite(d.src, nullptr, to, d.box);
  }

  void Frame(bool cached) {
    pixman_color_t black = {0, 0, 0, 0xffff}, clear = {0, 0, 0, 0};
    pixman_rectangle16_t all = {0, 0, kWidth, kHeight};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &black, 1, &all);
    for (size_t i = 0; i < draws.size(); ++i) {
      if (!draws[i].clipped) {
        DrawOne(draws[i], dst, cached);
        continue;
      }
      pixman_rectangle16_t b = {int16_t(clipBox[0]), int16_t(clipBox[1]),
                                uint16_t(clipBox[2] - clipBox[0]),
                                uint16_t(clipBox[3] - clipBox[1])};
      pixman_image_fill_rectangles(PIXMAN_OP_SRC, layer, &clear, 1, &b);
      for (; i < draws.size() && draws[i].clipped; ++i) DrawOne(draws[i], layer, cached);
      --i;
      int w = clipBox[2] - clipBox[0], h = clipBox[3] - clipBox[1];
      pixman_image_t* mc =
          cached ? CopyFor(maskCopy, mask, maskT, bits[maskTex].version, clipBox, PIXMAN_a8)
                 : nullptr;
      if (mc) {
        pixman_image_composite32(PIXMAN_OP_OVER, layer, mc, dst, clipBox[0], clipBox[1], 0, 0,
                                 clipBox[0], clipBox[1], w, h);
      } else {
        Sampling(mask, maskT);
        pixman_image_composite32(PIXMAN_OP_OVER, layer, mask, dst, clipBox[0], clipBox[1],
                                 clipBox[0], clipBox[1], clipBox[0], clipBox[1], w, h);
      }
    }
  }
};

Studio* g_studio;
PixmanPeer* g_peer;
long g_inkFrame = 0;

// The still frame: what the player sees while choosing, or inking elsewhere. Nothing changed,
// so nothing is drawn: the time is that of finding so.
void Still() {
  g_studio->Move(0);
  g_studio->compositor.Render(g_studio->scene);  // whatever the last benchmark left changed
  g_peer->Place(*g_studio);
}

void BM_CompositorStill(benchmark::State& state) {
  Still();
  for (auto _ : state) {
    g_studio->compositor.Render(g_studio->scene);
    benchmark::DoNotOptimize(g_studio->compositor.pixels());
  }
}

// Every picture moved since the last frame: no copy can be reused, by either side.
void BM_CompositorMoving(benchmark::State& state) {
  long frame = 0;
  for (auto _ : state) {
    g_studio->Move(++frame);
    g_studio->compositor.Render(g_studio->scene);
    benchmark::DoNotOptimize(g_studio->compositor.pixels());
  }
}

void BM_PixmanMoving(benchmark::State& state) {
  long frame = 0;
  for (auto _ : state) {
    g_studio->Move(++frame);
    g_peer->Place(*g_studio);
    g_peer->Frame(false);
    benchmark::DoNotOptimize(g_peer->fb.data());
  }
}

// The inking frame: ours redraws the changed boxes (timed for the record; its peer is the
// studio bench's boxed pixman).
void BM_CompositorInking(benchmark::State& state) {
  for (auto _ : state) {
    g_studio->Ink(++g_inkFrame);
    g_studio->compositor.Render(g_studio->scene);
    benchmark::DoNotOptimize(g_studio->compositor.pixels());
  }
}

void BM_MemcpyFramebuffer(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kWidth) * kHeight * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

// How far a peer's frame is from ours: it must draw the same picture to be a fair peer. The
// two fix pixman's transform to 16.16 a little differently, which moves a bilinear weight by
// a step on some pixels.
void CompareFrames(const char* what, const uint8_t* ours, int stride,
                   const std::vector<uint32_t>& fb) {
  int worst = 0, off = 0;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* a = reinterpret_cast<const uint32_t*>(ours + size_t(y) * stride);
    for (int x = 0; x < kWidth; ++x) {
      int d = 0;
      for (int k = 0; k < 32; k += 8)
        d = std::max(
            d, std::abs(int((a[x] >> k) & 255) - int((fb[size_t(y) * kWidth + x] >> k) & 255)));
      worst = std::max(worst, d);
      off += d > 2;
    }
  }
  std::printf("%s: %d of %d pixels differ by more than 2, at most by %d\n", what, off,
              kWidth * kHeight, worst);
}

// Our frame against a fresh compositor's full redraw of the same scene: must be none.
long DifferFromFullRedraw(Studio& st) {
  Compositor full(kWidth, kHeight);
  full.Render(st.scene);
  long n = 0;
  for (int y = 0; y < kHeight; ++y)
    n += std::memcmp(st.compositor.pixels() + size_t(y) * st.compositor.stride(),
                     full.pixels() + size_t(y) * full.stride(), size_t(kWidth) * 4) != 0;
  return n;
}

// False when ours no longer draws what a full redraw draws.
bool CheckPixels(Studio& st, PixmanPeer& peer) {
  st.Move(0);
  st.compositor.Render(st.scene);
  peer.Place(st);
  peer.Frame(false);
  CompareFrames("still frame, pixman direct vs ours", st.compositor.pixels(),
                st.compositor.stride(), peer.fb);
  peer.Frame(true);
  peer.Frame(true);  // from its copies now
  CompareFrames("still frame, cached pixman vs ours", st.compositor.pixels(),
                st.compositor.stride(), peer.fb);
  for (long f = 1; f <= 3; ++f) {
    st.Move(f * 31);
    st.compositor.Render(st.scene);
    peer.Place(st);
    peer.Frame(false);
  }
  CompareFrames("moving frame, pixman direct vs ours", st.compositor.pixels(),
                st.compositor.stride(), peer.fb);
  long partial = 0, rows = 0;
  for (long f = 1; f <= 8; ++f) {
    st.Ink(++g_inkFrame);
    st.compositor.Render(st.scene);
    partial += st.compositor.lastRedraw().size() != 1 ||
               st.compositor.lastRedraw()[0].area() != long(kWidth) * kHeight;
    rows += DifferFromFullRedraw(st);
    peer.Place(st);
    peer.Frame(true);
  }
  CompareFrames("inking frame, cached pixman vs ours", st.compositor.pixels(),
                st.compositor.stride(), peer.fb);
  long area = 0;
  for (const PixelBox& b : st.compositor.lastRedraw()) area += b.area();
  std::printf(
      "inking frames: %ld of 8 redrawn in parts (the last one %.1f%% of the framebuffer); rows "
      "differing from a full redraw: %ld%s\n",
      partial, 100.0 * double(area) / (double(kWidth) * kHeight), rows,
      rows ? " (MISMATCH)" : " (same)");
  return rows == 0;
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  Studio studio;
  PixmanPeer peer(studio);
  g_studio = &studio;
  g_peer = &peer;
  if (!CheckPixels(studio, peer)) {
    std::fprintf(stderr, "compositor_bench: the inking frames differ from a full redraw\n");
    return 1;
  }

  const inkbench::Defaults defaults(argc, argv);
  auto reg = [&](const char* name, auto fn, auto... args) {
    defaults.Apply(benchmark::RegisterBenchmark(name, fn, args...), 0.2, 9)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  };
  reg("compositor/still", BM_CompositorStill);
  reg("compositor/moving", BM_CompositorMoving);
  reg("pixman/moving", BM_PixmanMoving);
  reg("compositor/inking", BM_CompositorInking);
  reg("memcpy/framebuffer", BM_MemcpyFramebuffer);

  inkbench::Recorder rec;
  inkbench::RunInterleaved(argc, argv, rec);

  const char* names[] = {"compositor/still", "compositor/moving", "pixman/moving",
                         "compositor/inking", "memcpy/framebuffer"};
  for (const char* n : names)
    if (!(rec.Fastest(n) > 0)) return 1;
  for (const char* n : names)
    std::printf("%-22s fastest %.3f ms, median %.3f ms of %zu repetitions\n", n, rec.Fastest(n),
                rec.Median(n), rec.All(n).size());
  auto ratio = [&](const char* name, const char* ours, const char* peer) {
    std::printf("ratio %s %.2f\n", name, rec.Fastest(ours) / rec.Fastest(peer));
  };
  ratio("still-frame-decision-vs-frame-copy", "compositor/still", "memcpy/framebuffer");
  ratio("compositor-studio-frame-moving", "compositor/moving", "pixman/moving");
  ratio("compositor-studio-frame-moving-over-memcpy", "compositor/moving", "memcpy/framebuffer");
  return 0;
}
