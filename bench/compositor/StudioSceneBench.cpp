// The real studio scene, as the game builds it, at 540 x 960:
//
//  - a frame while the player inks (zoomed in, a locked stencil, the machine held and moving a
//    few pixels a frame, the canvas uploaded every frame), drawn by the compositor and by the
//    same frame made directly with pixman_image_composite32 (each draw one composite with its
//    transform, filter and tint, the girl's group in a layer masked by her picture, the labels'
//    text pre-rendered for the peer). Two peers: the full one clears and draws the whole frame
//    and premultiplies every picture once per version with a plain loop; the boxed one does
//    the work ours does, drawing only the boxes ours redrew (clipped to them, skipping the
//    graphics outside them) and premultiplying with the compositor's own conversion;
//  - the studio's cold entry: a fresh game on the selection screen each repetition, from the
//    release of the tap on a girl to the first studio frame drawn, against decoding the very
//    pictures that entry decoded;
//  - the road's inking frames: tests/scene/road.txt played on the game, and on every frame in
//    which the machine is held (two tattoos inked) the compositor's frame timed, then the same
//    frame made by each peer timed; three plays (or --benchmark_repetitions), the fastest sums
//    kept.
//
// Ends with "ratio compositor-real-studio-vs-full-pixman", "...-vs-boxed-pixman" (ours over
// each peer), "ratio studio-entry-cold-vs-its-decode" and "ratio road-inking-vs-full-pixman",
// "ratio road-inking-vs-boxed-pixman" (the road's inking frames, ours over each peer).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/SceneScriptHost.h"
#include "app/Script.h"
#include "bench/BenchFlags.h"
#include "bench/Pictures.h"
#include "bench/Recorder.h"
#include "engine/assets/Assets.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipGroup.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/internal/Bounds.h"
#include "engine/render/internal/SurfaceCache.h"
#include "engine/services/Gallery.h"
#include "engine/services/Links.h"
#include "engine/services/Notifications.h"
#include "engine/services/Share.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "game/common/AssetPaths.h"
#include "game/paint/TattooPaint.h"
#include "game/scene/GameScene.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/studio/TattooMakingPanel.h"

using namespace ink;
using inkvale::GameState;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kStep = 1.0f / 60.0f;

// The compositor, drawing only when the bench asks, so a frame's game steps stay out of the time.
struct QuietCompositor : Compositor {
  QuietCompositor() : Compositor(kWidth, kHeight) {}
  void Draw(Scene&) override {}
};

struct Game {
  Scene scene;
  QuietCompositor* compositor;

  Game() {
    scene.AddModule<Random>(1);
    scene.AddModule<WallClock>(scene, WallClock::Follows::GameTime);
    scene.AddModule<PreferenceStore>();
    scene.AddModule<RecordingNotifications>();
    scene.AddModule<Input>();
    scene.AddModule<Assets>();
    scene.AddModule<UIEvents>();
    scene.AddModule<Physics>();
    scene.AddModule<NullAudio>();
    compositor = &scene.AddModule<QuietCompositor>();
    scene.AddModule<RecordingLinks>();
    scene.AddModule<RecordingGallery>();
    scene.AddModule<DesktopShare>();
    inkvale::BuildGameScene(scene);
    scene.Step(kStep);
  }
  Input& input() { return *scene.GetModule<Input>(); }
  inkvale::GameNavigationController& nav() {
    return *inkvale::GameNavigationController::Instance();
  }
  SceneObject* Live(GameState g, const char* path) { return nav().FindInLive(g, path); }
  Vec2 Screen(Vec2 layout) { return UIRoot::Find(scene)->LayoutToScreen(layout); }
  void Tap(SceneObject* o) {
    Vec2 p = UIEvents::ScreenPointOf(*o);
    input().QueuePointerPress(p);
    scene.Step(kStep);
    input().QueuePointerRelease(p);
    scene.Step(kStep);
  }
  void TapStudio(const char* path) { Tap(Live(GameState::InkvalePanel, path)); }
};

// --- the studio while the player inks

struct Inking {
  Game& g;
  Vec2 grip;
  long frame = 0;

  explicit Inking(Game& game) : g(game) {
    inkvale::GameManager::Instance()->selectedCharacterIndex = 0;
    g.nav().PushPanel(GameState::InkvalePanel);
    g.scene.Step(kStep);
    g.TapStudio("Girl/UpperTattooContainer");
    g.TapStudio("ToolsGrid/DesignButton");
    g.TapStudio("TattooGrid/Categories/HeartsTattoos");
    g.TapStudio("TattooGrid/HeartsTattoosGrid/Scroll/Items/1");
    g.TapStudio("AdjustGrid/LockButton");
    g.TapStudio("ToolsGrid/ColorButton");
    g.TapStudio("TattooColorGrid/Teal");
    for (int i = 0; i < 240; ++i) g.scene.Step(kStep);  // hints gone, nothing pulses
    // The needle onto the stencil, then held.
    SceneObject* machine = g.Live(GameState::InkvalePanel, "MachinePanel/TattooMachine");
    machine->transform().localPosition = {-10, 157, 0};
    grip = UIEvents::ScreenPointOf(*machine);
    g.input().QueuePointerPress(grip);
    g.scene.Step(kStep);
  }
  // One frame of the machine moving back and forth over the stencil: the game's work, not timed.
  void Move() {
    ++frame;
    float t = float(frame % 120) / 120.0f;
    float x = 60 * std::sin(t * 6.2831853f);
    float y = 40 * std::cos(t * 12.566371f);
    g.input().QueuePointerMove(grip + Vec2{x, y});
    g.scene.Step(kStep);
  }
};

// Local units -> framebuffer pixels (y down), as the compositor maps a graphic.
cairo_matrix_t Device(const SceneObject& o) {
  const Camera* cam = Camera::MainOf(o.scene());
  Mat4 flip = Mat4::Translation({0, float(kHeight), 0}) * Mat4::Scale({1, -1, 1});
  Mat4 w = flip * cam->WorldToScreenMatrix() * o.transform().LocalToWorld();
  cairo_matrix_t m;
  cairo_matrix_init(&m, w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.m[3][0], w.m[3][1]);
  return m;
}

bool SameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 &&
         a.y0 == b.y0;
}

void Box(const cairo_matrix_t& d, const Rect& r, int box[4]) {
  const auto [x0, y0, x1, y1] = TransformedBounds(d, r.x, r.y, r.x + r.width, r.y + r.height);
  box[0] = std::max(0, int(std::floor(x0)));
  box[1] = std::max(0, int(std::floor(y0)));
  box[2] = std::min(kWidth, int(std::ceil(x1)));
  box[3] = std::min(kHeight, int(std::ceil(y1)));
}

// The same frame made with pixman directly, from the compositor's own draw order.
struct PixmanPeer {
  struct Bits {
    uint64_t version = 0;
    std::vector<uint32_t> px;  // premultiplied, row 0 at the top
  };
  struct LabelText {
    cairo_matrix_t m{};
    std::string text;
    cairo_surface_t* surface = nullptr;
  };
  std::vector<uint32_t> fb, layerBits;
  pixman_image_t* dst;
  pixman_image_t* layer;
  std::map<const Texture*, Bits> bits;
  std::map<const Label*, LabelText> labels;
  // The boxed peer converts with the compositor's own code; the full one with a plain loop.
  bool compositorsConversion = false;
  // While a boxed frame is drawn: the boxes, as the clip of both images; else null.
  const pixman_region32_t* region = nullptr;

  explicit PixmanPeer(bool boxed = false)
      : fb(size_t(kWidth) * kHeight),
        layerBits(size_t(kWidth) * kHeight),
        compositorsConversion(boxed) {
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, fb.data(), kWidth * 4);
    layer =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, layerBits.data(), kWidth * 4);
  }
  ~PixmanPeer() {
    for (auto& [l, t] : labels)
      if (t.surface) cairo_surface_destroy(t.surface);
    pixman_image_unref(layer);
    pixman_image_unref(dst);
  }

  // Premultiplied once per version of the texture, as the compositor keeps its copies.
  Bits& Premultiplied(const Texture& t) {
    Bits& b = bits[&t];
    if (b.version == t.version() && !b.px.empty()) return b;
    b.version = t.version();
    b.px.resize(size_t(t.width()) * t.height());
    // A picture held only in the form the compositor draws from is already these bytes.
    if (t.form() == PixelForm::Premultiplied) {
      std::memcpy(b.px.data(), t.data().data(), b.px.size() * 4);
      return b;
    }
    if (compositorsConversion) {
      TextureSurfaceCache::Convert(t.data().data(), t.width(), t.height(),
                                   reinterpret_cast<uint8_t*>(b.px.data()), t.width() * 4,
                                   Color32{255, 255, 255, 255});
      return b;
    }
    inkbench::PremultipliedRows(t, b.px.data());
    return b;
  }

  // Whether a box lies wholly outside a boxed frame's boxes (never on a full frame).
  bool Outside(const int box[4]) const {
    if (box[2] <= box[0] || box[3] <= box[1]) return true;
    if (!region) return false;
    pixman_box32_t b = {box[0], box[1], box[2], box[3]};
    return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(region), &b) ==
           PIXMAN_REGION_OUT;
  }

  // The part src (texture pixels, origin lower-left; empty: all) of t over dest, tinted.
  void Picture(pixman_image_t* to, const Texture& t, const Rect& dest, Rect src, Color tint,
               const cairo_matrix_t& d) {
    int box[4];
    Box(d, dest, box);
    if (Outside(box)) return;
    if (src.width <= 0 || src.height <= 0) src = {0, 0, float(t.width()), float(t.height())};
    Bits& b = Premultiplied(t);
    const int sx0 = int(src.x), sw = int(src.width), sh = int(src.height);
    const int top = t.height() - int(src.y) - sh;  // the part's first row, top-down
    pixman_image_t* img = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, sw, sh, b.px.data() + size_t(top) * t.width() + sx0, t.width() * 4);
    cairo_matrix_t inv = d, pat, m;
    cairo_matrix_invert(&inv);
    const double kx = sw / dest.width, ky = sh / dest.height;
    cairo_matrix_init(&pat, kx, 0, 0, -ky, -dest.x * kx, (dest.y + dest.height) * ky);
    cairo_matrix_multiply(&m, &inv, &pat);
    pixman_f_transform f = {{{m.xx, m.xy, m.x0}, {m.yx, m.yy, m.y0}, {0, 0, 1}}};
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &f);
    pixman_image_set_transform(img, &fixed);
    pixman_image_set_filter(
        img, t.filterMode == FilterMode::Point ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
        nullptr, 0);
    pixman_image_t* mask = Tint(tint);
    pixman_image_composite32(PIXMAN_OP_OVER, img, mask, to, box[0], box[1], box[0], box[1], box[0],
                             box[1], box[2] - box[0], box[3] - box[1]);
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(img);
  }

  // A solid mask multiplying each channel (component alpha), or none for plain white.
  static pixman_image_t* Tint(Color c) {
    if (c.r >= 1 && c.g >= 1 && c.b >= 1 && c.a >= 1) return nullptr;
    auto ch = [](float v) { return uint16_t(std::clamp(v, 0.0f, 1.0f) * 65535); };
    pixman_color_t pc = {uint16_t(ch(c.r) * c.a), uint16_t(ch(c.g) * c.a), uint16_t(ch(c.b) * c.a),
                         ch(c.a)};
    pixman_image_t* m = pixman_image_create_solid_fill(&pc);
    pixman_image_set_component_alpha(m, true);
    return m;
  }

  void Fill(pixman_image_t* to, const Rect& r, Color c, const cairo_matrix_t& d) {
    int box[4];
    Box(d, r, box);
    if (Outside(box)) return;
    auto ch = [&](float v) { return uint16_t(std::clamp(v * c.a, 0.0f, 1.0f) * 65535); };
    pixman_color_t pc = {ch(c.r), ch(c.g), ch(c.b), uint16_t(std::clamp(c.a, 0.0f, 1.0f) * 65535)};
    pixman_rectangle16_t rect = {int16_t(box[0]), int16_t(box[1]), uint16_t(box[2] - box[0]),
                                 uint16_t(box[3] - box[1])};
    if (box[2] > box[0] && box[3] > box[1])
      pixman_image_fill_rectangles(PIXMAN_OP_OVER, to, &pc, 1, &rect);
  }

  // The label's text as the game draws it, rendered once per place and text, then composited.
  void Text(pixman_image_t* to, Label& l, const cairo_matrix_t& d) {
    int box[4];
    Box(d, l.localRect(), box);
    if (Outside(box)) return;
    LabelText& t = labels[&l];
    if (!t.surface || !SameMatrix(t.m, d) || t.text != l.text) {
      if (t.surface) cairo_surface_destroy(t.surface);
      t.m = d;
      t.text = l.text;
      t.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
      cairo_t* cr = cairo_create(t.surface);
      cairo_set_matrix(cr, &d);
      DrawContext ctx(cr, 1);
      l.Draw(ctx);
      cairo_destroy(cr);
      cairo_surface_flush(t.surface);
    }
    pixman_image_t* img = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, kWidth, kHeight,
        reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(t.surface)),
        cairo_image_surface_get_stride(t.surface));
    if (box[2] > box[0] && box[3] > box[1])
      pixman_image_composite32(PIXMAN_OP_OVER, img, nullptr, to, box[0], box[1], 0, 0, box[0],
                               box[1], box[2] - box[0], box[3] - box[1]);
    pixman_image_unref(img);
  }

  void Draw(pixman_image_t* to, Graphic& g) {
    const cairo_matrix_t d = Device(g.object());
    if (auto* s = dynamic_cast<SpriteWidget*>(&g)) {
      if (const Sprite* sp = s->sprite(); sp && s->atlas && s->atlas->texture)
        Picture(to, *s->atlas->texture, s->localRect(), sp->uv, s->color, d);
    } else if (auto* t = dynamic_cast<TextureWidget*>(&g)) {
      if (t->mainTexture) Picture(to, *t->mainTexture, t->localRect(), t->uvRect, t->color, d);
    } else if (auto* l = dynamic_cast<Label*>(&g)) {
      Text(to, *l, d);
    } else if (auto* r = dynamic_cast<RectWidget*>(&g)) {
      Fill(to, r->localRect(), r->color, d);
    } else if (auto* m = dynamic_cast<MeshRenderer*>(&g)) {
      auto* filter = m->object().GetComponent<MeshFilter>();
      TexturePtr tex = m->material ? m->material->mainTexture() : nullptr;
      if (!tex || !filter || !filter->sharedMesh || filter->sharedMesh->vertices.size() != 4)
        return;
      const auto& v = filter->sharedMesh->vertices;  // a quad: its corners span the picture
      Rect r{v[0].x, v[0].y, v[2].x - v[0].x, v[2].y - v[0].y};
      if (r.width < 0) r = {v[2].x, r.y, -r.width, r.height};
      if (r.height < 0) r = {r.x, v[2].y, r.width, -r.height};
      Picture(to, *tex, r, {}, m->color, d);
    }
  }

  static const ClipGroup* ClipOf(const Graphic& g) {
    for (const SceneObject* o = &g.object(); o; o = o->parent())
      if (auto* c = o->GetComponent<ClipGroup>(); c && c->enabled()) return c;
    return nullptr;
  }

  // The whole frame, or with boxes (a boxed frame) only those boxes: both images clipped to
  // them, the boxes cleared, and only the graphics that reach into them drawn.
  void Frame(const Scene& scene, const std::vector<PixelBox>* boxes = nullptr) {
    pixman_color_t black = {0, 0, 0, 0xffff};
    pixman_region32_t clip;
    if (boxes) {
      std::vector<pixman_box32_t> rects;
      for (const PixelBox& b : *boxes)
        if (!b.empty()) rects.push_back({b.x0, b.y0, b.x1, b.y1});
      if (rects.empty()) return;  // ours drew nothing either
      pixman_region32_init_rects(&clip, rects.data(), int(rects.size()));
      pixman_image_set_clip_region32(dst, &clip);
      pixman_image_set_clip_region32(layer, &clip);
      region = &clip;
    }
    pixman_rectangle16_t all = {0, 0, kWidth, kHeight};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &black, 1, &all);
    DrawAll(scene);
    if (boxes) {
      pixman_image_set_clip_region32(dst, nullptr);
      pixman_image_set_clip_region32(layer, nullptr);
      pixman_region32_fini(&clip);
      region = nullptr;
    }
  }

  void DrawAll(const Scene& scene) {
    pixman_color_t clear = {0, 0, 0, 0};
    std::vector<Graphic*> order = ComputeDrawOrder(scene);
    for (size_t i = 0; i < order.size(); ++i) {
      const ClipGroup* clip = ClipOf(*order[i]);
      if (!clip || !clip->clipTexture) {
        Draw(dst, *order[i]);
        continue;
      }
      // The group's run of graphics into the layer, then the layer through her picture.
      const cairo_matrix_t cd = Device(clip->object());
      int box[4];
      Box(cd, clip->EffectiveRect(), box);
      if (Outside(box)) {  // the whole group lies outside a boxed frame's boxes
        while (i + 1 < order.size() && ClipOf(*order[i + 1]) == clip) ++i;
        continue;
      }
      pixman_rectangle16_t b = {int16_t(box[0]), int16_t(box[1]), uint16_t(box[2] - box[0]),
                                uint16_t(box[3] - box[1])};
      pixman_image_fill_rectangles(PIXMAN_OP_SRC, layer, &clear, 1, &b);
      for (; i < order.size() && ClipOf(*order[i]) == clip; ++i) Draw(layer, *order[i]);
      --i;
      // The mask: her picture laid over the group's rectangle, as a picture composited IN.
      const Texture& m = *clip->clipTexture;
      Bits& mb = Premultiplied(m);
      pixman_image_t* maskImg = pixman_image_create_bits(PIXMAN_a8r8g8b8, m.width(), m.height(),
                                                         mb.px.data(), m.width() * 4);
      cairo_matrix_t inv = cd, pat, t;
      cairo_matrix_invert(&inv);
      const Rect r = clip->EffectiveRect();
      const double kx = m.width() / r.width, ky = m.height() / r.height;
      cairo_matrix_init(&pat, kx, 0, 0, -ky, -r.x * kx, (r.y + r.height) * ky);
      cairo_matrix_multiply(&t, &inv, &pat);
      pixman_f_transform f = {{{t.xx, t.xy, t.x0}, {t.yx, t.yy, t.y0}, {0, 0, 1}}};
      pixman_transform_t fixed;
      pixman_transform_from_pixman_f_transform(&fixed, &f);
      pixman_image_set_transform(maskImg, &fixed);
      pixman_image_set_filter(maskImg, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      if (box[2] > box[0] && box[3] > box[1])
        pixman_image_composite32(PIXMAN_OP_OVER, layer, maskImg, dst, box[0], box[1], box[0],
                                 box[1], box[0], box[1], box[2] - box[0], box[3] - box[1]);
      pixman_image_unref(maskImg);
    }
  }
};

// How many pixels of a peer's frame differ from ours by more than 8 in a channel (labels are
// drawn by another path, so some do); a peer that differs on more than 5 % draws something
// else, and its ratio means nothing.
bool CompareFrames(const char* what, const Compositor& c, const std::vector<uint32_t>& fb) {
  int off = 0;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* a = reinterpret_cast<const uint32_t*>(c.pixels() + size_t(y) * c.stride());
    for (int x = 0; x < kWidth; ++x) {
      int d = 0;
      for (int k = 0; k < 32; k += 8)
        d = std::max(
            d, std::abs(int((a[x] >> k) & 255) - int((fb[size_t(y) * kWidth + x] >> k) & 255)));
      off += d > 8;
    }
  }
  std::printf("%s vs ours: %d of %d pixels differ by more than 8%s\n", what, off, kWidth * kHeight,
              off * 20 > kWidth * kHeight ? " (MISMATCH)" : "");
  return off * 20 <= kWidth * kHeight;
}

Game* g_game;
Inking* g_inking;
PixmanPeer* g_peer;
PixmanPeer* g_boxedPeer;

void BM_CompositorRealStudio(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    g_inking->Move();
    state.ResumeTiming();
    g_game->compositor->Render(g_game->scene);
    benchmark::DoNotOptimize(g_game->compositor->pixels());
  }
}

void BM_PixmanRealStudio(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    g_inking->Move();
    state.ResumeTiming();
    g_peer->Frame(g_game->scene);
    benchmark::DoNotOptimize(g_peer->fb.data());
  }
}

// The boxed peer's frame: the boxes come from our frame of the same moment, drawn untimed.
void BM_BoxedPixmanRealStudio(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    g_inking->Move();
    g_game->compositor->Render(g_game->scene);
    const std::vector<PixelBox> boxes = g_game->compositor->lastRedraw();
    state.ResumeTiming();
    g_boxedPeer->Frame(g_game->scene, &boxes);
    benchmark::DoNotOptimize(g_boxedPeer->fb.data());
  }
}

// The share of the frame ours redrew on its last frame.
double RedrawnShare(const Compositor& c) {
  long area = 0;
  for (const PixelBox& b : c.lastRedraw()) area += b.area();
  return double(area) / (double(kWidth) * kHeight);
}

// --- the studio's entry

struct Entry {
  Game g;
  Entry() {
    // The front door: consent given, the main menu, the selection screen.
    g.nav().PushPanel(GameState::MainMenu);
    g.nav().PushPanel(GameState::SelectionPanel);
    g.scene.Step(kStep);
    g.compositor->Render(g.scene);
  }
  SceneObject* Girl() { return g.Live(GameState::SelectionPanel, "Girls/0"); }
};
// Every picture name under the assets' root ("TatooGirls/Girl-0").
std::vector<std::string> PictureNames(const std::filesystem::path& root) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".png")
      names.push_back(std::filesystem::relative(it->path(), root).replace_extension().string());
  return names;
}

// The pictures the first entry decoded: cached after it and not before, in every repetition.
std::set<std::string> g_entryDecodes;
bool g_entryDecodesKnown = false;
// Where the entries' time went, summed over every timed entry: the frame that runs the
// studio's set-up, and the drawing of its first frame.
double g_entrySetUpMs = 0, g_entryDrawMs = 0;
long g_entries = 0;

// The first entry into the studio of a game that has never shown it: a fresh game on the
// selection screen each repetition (built untimed), so nothing the studio shows is decoded yet.
void BM_StudioEntryCold(benchmark::State& state) {
  std::optional<Entry> entry;
  std::vector<std::string> names;
  for (auto _ : state) {
    state.PauseTiming();
    entry.reset();  // one game at a time: the single instances belong to their scene
    entry.emplace();
    Assets& assets = *entry->g.scene.GetModule<Assets>();
    if (names.empty()) names = PictureNames(assets.root());
    std::set<std::string> before;
    for (const std::string& n : names)
      if (assets.IsCached(n)) before.insert(n);
    Vec2 p = UIEvents::ScreenPointOf(*entry->Girl());
    entry->g.input().QueuePointerPress(p);
    entry->g.scene.Step(kStep);
    entry->g.input().QueuePointerRelease(p);
    state.ResumeTiming();
    // The release opens the studio; its set-up runs and its first frame is drawn.
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    entry->g.scene.Step(kStep);
    const auto t1 = Clock::now();
    entry->g.compositor->Render(entry->g.scene);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(entry->g.compositor->pixels());
    state.PauseTiming();
    g_entrySetUpMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    g_entryDrawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    ++g_entries;
    if (entry->g.nav().NavigationStackPeek() != GameState::InkvalePanel) {
      state.SkipWithError("the tap did not open the studio");
      break;
    }
    std::set<std::string> decoded;
    for (const std::string& n : names)
      if (assets.IsCached(n) && !before.count(n)) decoded.insert(n);
    if (g_entryDecodesKnown && decoded != g_entryDecodes) {
      state.SkipWithError("two entries decoded different pictures");
      break;
    }
    g_entryDecodes = decoded;
    g_entryDecodesKnown = true;
    state.ResumeTiming();
  }
}

// Decoding the pictures the cold entry decoded, each from its file.
void BM_DecodeEntryPictures(benchmark::State& state) {
  const std::filesystem::path root = Assets().root();
  std::string error;
  for (auto _ : state)
    for (const std::string& n : g_entryDecodes) {
      TexturePtr t = LoadPng(root / (n + ".png"), error);
      benchmark::DoNotOptimize(t.get());
    }
}

// --- the road's inking frames

// Plays the road's script on a Game: the compositor draws every frame, and on the frames where
// the player inks, its frame and the peer's same frame are timed.
struct RoadHost : inkvale::app::SceneScriptHost {
  Game& g;
  PixmanPeer& peer;
  long inkingFrames = 0;
  double oursMs = 0, peerMs = 0;
  std::vector<double> oursEach;

  PixmanPeer& boxed;
  double boxedMs = 0, redrawnShare = 0;

  RoadHost(Game& game, PixmanPeer& p, PixmanPeer& b)
      : SceneScriptHost(game.scene, std::nullopt), g(game), peer(p), boxed(b) {}

  void StepFrame() override {
    SceneScriptHost::StepFrame();  // the game's frame; the quiet compositor draws nothing
    auto* panel =
        dynamic_cast<inkvale::TattooMakingPanel*>(g.nav().LivePanel(GameState::InkvalePanel));
    if (!panel || !panel->machineHeld()) {
      g.compositor->Render(g.scene);
      return;
    }
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    g.compositor->Render(g.scene);
    auto t1 = Clock::now();
    peer.Frame(g.scene);
    auto t2 = Clock::now();
    boxed.Frame(g.scene, &g.compositor->lastRedraw());
    auto t3 = Clock::now();
    benchmark::DoNotOptimize(g.compositor->pixels());
    benchmark::DoNotOptimize(peer.fb.data());
    benchmark::DoNotOptimize(boxed.fb.data());
    redrawnShare += RedrawnShare(*g.compositor);
    boxedMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    ++inkingFrames;
    const double ours = std::chrono::duration<double, std::milli>(t1 - t0).count();
    oursMs += ours;
    oursEach.push_back(ours);
    peerMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  // The road's pictures and dumps are the road test's business.
  bool SaveScreenshot(const std::filesystem::path&, std::string&) override { return true; }
  bool DumpScene(const std::filesystem::path&, std::string&) override { return true; }
};

// Repeated, and the fastest repetition kept: the machine is shared and a slow repetition says
// more about the neighbours than about the code.
void RegisterAll(const inkbench::Defaults& defaults) {
  auto reg = [&](const char* name, void (*fn)(benchmark::State&), double minTime = 0.5) {
    defaults.Apply(benchmark::RegisterBenchmark(name, fn), minTime, 5)
        ->Unit(benchmark::kMillisecond);
  };
  reg("BM_CompositorRealStudio", BM_CompositorRealStudio);
  reg("BM_PixmanRealStudio", BM_PixmanRealStudio);
  reg("BM_BoxedPixmanRealStudio", BM_BoxedPixmanRealStudio);
  // Each repetition builds a fresh game per entry, untimed, so a shorter timed span will do.
  reg("BM_StudioEntryCold", BM_StudioEntryCold, 0.2);
  reg("BM_DecodeEntryPictures", BM_DecodeEntryPictures);
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  RegisterAll(inkbench::Defaults(argc, argv));
  // The road plays three times, or as many as --benchmark_repetitions asks for (at least once).
  const int plays = std::max(1, inkbench::GivenInt(argc, argv, "benchmark_repetitions", 3));
  benchmark::Initialize(&argc, argv);
  inkbench::Recorder rec;
  // One scene at a time: the game's single instances belong to the scene they were found in.
  {
    Game game;
    Inking inking(game);
    PixmanPeer peer, boxed(true);
    g_game = &game;
    g_inking = &inking;
    g_peer = &peer;
    g_boxedPeer = &boxed;
    game.compositor->Render(game.scene);
    boxed.Frame(game.scene);
    for (int k = 0; k < 30; ++k) {
      inking.Move();
      game.compositor->Render(game.scene);
      boxed.Frame(game.scene, &game.compositor->lastRedraw());
    }
    peer.Frame(game.scene);
    std::printf("ours redrew %.1f%% of the last frame\n", 100 * RedrawnShare(*game.compositor));
    const bool same =
        CompareFrames("full peer's frame", *game.compositor, peer.fb) &
        CompareFrames("boxed peer's frame after 30 boxed frames", *game.compositor, boxed.fb);
    if (!same) {
      std::fprintf(stderr, "studio_scene_bench: a peer's frame is not ours\n");
      return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&rec, "RealStudio");
  }
  // The decode needs the pictures the entries decoded, so it runs after them.
  benchmark::RunSpecifiedBenchmarks(&rec, "StudioEntryCold");
  benchmark::RunSpecifiedBenchmarks(&rec, "DecodeEntryPictures");
  benchmark::Shutdown();

  // The road: whole plays, not a benchmark loop, since its frames come once each per play.
  double roadOurs = 0, roadPeer = 0, roadBoxed = 0, roadP95 = 0, roadShare = 0;
  long roadFrames = 0;
  {
    // Its screenshots are the road test's business: the host never writes them, so their
    // folders need not exist where the bench runs.
    inkvale::app::ScriptParse road =
        inkvale::app::LoadScript(INKVALE_ROAD_SCRIPT, inkvale::app::ScriptOutputs::Ignored);
    if (!road.ok()) {
      std::fprintf(stderr, "%s\n", road.error.c_str());
      return 1;
    }
    for (int play = 0; play < plays; ++play) {
      Game game;
      PixmanPeer peer, boxed(true);
      RoadHost host(game, peer, boxed);
      inkvale::app::ScriptResult r = inkvale::app::RunScript(road.script, host);
      if (r.exitCode != 0 || host.inkingFrames == 0) {
        std::fprintf(stderr, "the road did not play: %s\n", r.error.c_str());
        return 1;
      }
      std::sort(host.oursEach.begin(), host.oursEach.end());
      const double p95 = host.oursEach[size_t(std::ceil(0.95 * double(host.oursEach.size()))) - 1];
      std::printf(
          "road play %d: %ld inking frames, ours %.2f ms (p95 %.3f ms a frame), full pixman %.2f "
          "ms, boxed pixman %.2f ms\n",
          play + 1, host.inkingFrames, host.oursMs, p95, host.peerMs, host.boxedMs);
      if (play == 0 || host.oursMs < roadOurs) {
        roadOurs = host.oursMs;
        roadP95 = p95;
      }
      if (play == 0 || host.peerMs < roadPeer) roadPeer = host.peerMs;
      if (play == 0 || host.boxedMs < roadBoxed) roadBoxed = host.boxedMs;
      roadShare = host.redrawnShare / double(host.inkingFrames);
      roadFrames = host.inkingFrames;
    }
  }

  const double ours = rec.Fastest("BM_CompositorRealStudio"),
               pix = rec.Fastest("BM_PixmanRealStudio"),
               boxedPix = rec.Fastest("BM_BoxedPixmanRealStudio"),
               enter = rec.Fastest("BM_StudioEntryCold"),
               decode = rec.Fastest("BM_DecodeEntryPictures");
  if (!(ours > 0 && pix > 0 && boxedPix > 0 && enter > 0 && decode > 0)) return 1;
  std::printf(
      "real studio frame while inking %dx%d, fastest of 5: ours %.3f ms, full pixman %.3f ms, "
      "boxed pixman %.3f ms\n",
      kWidth, kHeight, ours, pix, boxedPix);
  std::string pictures;
  for (const std::string& n : g_entryDecodes) pictures += " " + n;
  std::printf("studio cold entry %.3f ms, decoding the %zu pictures it decoded (%s) %.3f ms\n",
              enter, g_entryDecodes.size(), pictures.c_str() + (pictures.empty() ? 0 : 1), decode);
  if (g_entries > 0)
    std::printf(
        "an entry on average (%ld timed): %.3f ms in the frame of the studio's set-up, "
        "%.3f ms drawing its first frame\n",
        g_entries, g_entrySetUpMs / double(g_entries), g_entryDrawMs / double(g_entries));
  std::printf(
      "road inking frames %dx%d (%ld, ours redrawing %.1f%% of a frame on average), fastest of %d "
      "plays: ours %.2f ms (p95 %.3f ms a frame), full pixman %.2f ms, boxed pixman %.2f ms\n",
      kWidth, kHeight, roadFrames, 100 * roadShare, plays, roadOurs, roadP95, roadPeer, roadBoxed);
  std::printf("ratio compositor-real-studio-vs-full-pixman %.3f\n", ours / pix);
  std::printf("ratio compositor-real-studio-vs-boxed-pixman %.3f\n", ours / boxedPix);
  std::printf("ratio studio-entry-cold-vs-its-decode %.2f\n", enter / decode);
  std::printf("ratio road-inking-vs-full-pixman %.3f\n", roadOurs / roadPeer);
  std::printf("ratio road-inking-vs-boxed-pixman %.3f\n", roadOurs / roadBoxed);
  return 0;
}
