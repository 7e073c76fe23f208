// The real studio scene, as the game builds it, at 540 x 960:
//
//  - a frame while the player inks (zoomed in, a locked stencil, the machine held and moving a
//    few pixels a frame, the canvas uploaded every frame), drawn by the compositor and by the
//    same frame made directly with pixman_image_composite32 (every picture premultiplied once per
//    version, each draw one composite with its transform, filter and tint, the girl's group in a
//    layer masked by her picture, the labels' text pre-rendered for the peer);
//  - the studio's entry, from the release of the tap on a girl to the first studio frame drawn,
//    against the floor of decoding the pictures that frame shows (her picture and the background;
//    no thumbnail shows before a chooser opens).
//
//  - the road's inking frames: tests/scene/road.txt played on the game, and on every frame in
//    which the machine is held (two tattoos inked) the compositor's frame timed, then the same
//    frame made by the direct pixman peer timed; three plays, the fastest sums kept.
//
// Ends with "ratio compositor-real-studio <ours over pixman>", "ratio studio-entry <ours over
// decoding>" and "ratio road-inking-vs-pixman <ours over pixman on the road's inking frames>".
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/SceneScriptHost.h"
#include "app/Script.h"
#include "bench/BenchFlags.h"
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
    g.TapStudio("TattooColorGrid/6");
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

  PixmanPeer() : fb(size_t(kWidth) * kHeight), layerBits(size_t(kWidth) * kHeight) {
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
    const uint8_t* s = t.data().data();
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        const uint8_t* p = s + (size_t(t.height() - 1 - y) * t.width() + x) * 4;
        uint32_t a = p[3];
        auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        b.px[size_t(y) * t.width() + x] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
      }
    return b;
  }

  // The part src (texture pixels, origin lower-left; empty: all) of t over dest, tinted.
  void Picture(pixman_image_t* to, const Texture& t, const Rect& dest, Rect src, Color tint,
               const cairo_matrix_t& d) {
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
    int box[4];
    Box(d, dest, box);
    if (box[2] > box[0] && box[3] > box[1])
      pixman_image_composite32(PIXMAN_OP_OVER, img, mask, to, box[0], box[1], box[0], box[1],
                               box[0], box[1], box[2] - box[0], box[3] - box[1]);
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
    auto ch = [&](float v) { return uint16_t(std::clamp(v * c.a, 0.0f, 1.0f) * 65535); };
    pixman_color_t pc = {ch(c.r), ch(c.g), ch(c.b), uint16_t(std::clamp(c.a, 0.0f, 1.0f) * 65535)};
    pixman_rectangle16_t rect = {int16_t(box[0]), int16_t(box[1]), uint16_t(box[2] - box[0]),
                                 uint16_t(box[3] - box[1])};
    if (box[2] > box[0] && box[3] > box[1])
      pixman_image_fill_rectangles(PIXMAN_OP_OVER, to, &pc, 1, &rect);
  }

  // The label's text as the game draws it, rendered once per place and text, then composited.
  void Text(pixman_image_t* to, Label& l, const cairo_matrix_t& d) {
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
    int box[4];
    Box(d, l.localRect(), box);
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

  void Frame(const Scene& scene) {
    pixman_color_t black = {0, 0, 0, 0xffff}, clear = {0, 0, 0, 0};
    pixman_rectangle16_t all = {0, 0, kWidth, kHeight};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &black, 1, &all);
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

void CompareFrames(const Compositor& c, const std::vector<uint32_t>& fb) {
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
  std::printf("peer frame vs ours: %d of %d pixels differ by more than 8\n", off, kWidth * kHeight);
}

Game* g_game;
Inking* g_inking;
PixmanPeer* g_peer;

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
Entry* g_entry;

void BM_StudioEntry(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Vec2 p = UIEvents::ScreenPointOf(*g_entry->Girl());
    g_entry->g.input().QueuePointerPress(p);
    g_entry->g.scene.Step(kStep);
    g_entry->g.input().QueuePointerRelease(p);
    state.ResumeTiming();
    // The release opens the studio; its set-up runs and its first frame is drawn.
    g_entry->g.scene.Step(kStep);
    g_entry->g.compositor->Render(g_entry->g.scene);
    benchmark::DoNotOptimize(g_entry->g.compositor->pixels());
    state.PauseTiming();
    const bool opened = g_entry->g.nav().NavigationStackPeek() == GameState::InkvalePanel;
    g_entry->g.nav().PopMenu();
    g_entry->g.scene.Step(kStep);
    g_entry->g.compositor->Render(g_entry->g.scene);
    if (!opened) {
      state.SkipWithError("the tap did not open the studio");
      break;
    }
    state.ResumeTiming();
  }
}

void BM_DecodeStudioPictures(benchmark::State& state) {
  const auto root = g_entry->g.scene.GetModule<Assets>()->root();
  for (auto _ : state) {
    TexturePtr girl = LoadPng(root / (inkvale::assets::GirlPath(0) + ".png"));
    TexturePtr bg = LoadPng(root / (inkvale::assets::BackgroundPath("1") + ".png"));
    benchmark::DoNotOptimize(girl.get());
    benchmark::DoNotOptimize(bg.get());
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

  RoadHost(Game& game, PixmanPeer& p)
      : SceneScriptHost(game.scene, std::nullopt), g(game), peer(p) {}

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
    benchmark::DoNotOptimize(g.compositor->pixels());
    benchmark::DoNotOptimize(peer.fb.data());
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
  auto reg = [&](const char* name, void (*fn)(benchmark::State&)) {
    defaults.Apply(benchmark::RegisterBenchmark(name, fn), 0.5, 5)->Unit(benchmark::kMillisecond);
  };
  reg("BM_CompositorRealStudio", BM_CompositorRealStudio);
  reg("BM_PixmanRealStudio", BM_PixmanRealStudio);
  reg("BM_StudioEntry", BM_StudioEntry);
  reg("BM_DecodeStudioPictures", BM_DecodeStudioPictures);
}

class Recorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        double t = r.GetAdjustedRealTime();
        auto [it, fresh] = ms.emplace(r.run_name.function_name, t);
        if (!fresh) it->second = std::min(it->second, t);
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  RegisterAll(inkbench::Defaults(argc, argv));
  benchmark::Initialize(&argc, argv);
  Recorder rec;
  // One scene at a time: the game's single instances belong to the scene they were found in.
  {
    Game game;
    Inking inking(game);
    PixmanPeer peer;
    g_game = &game;
    g_inking = &inking;
    g_peer = &peer;
    for (int k = 0; k < 30; ++k) {
      inking.Move();
      game.compositor->Render(game.scene);
    }
    peer.Frame(game.scene);
    CompareFrames(*game.compositor, peer.fb);
    benchmark::RunSpecifiedBenchmarks(&rec, "RealStudio");
  }
  {
    Entry entry;
    g_entry = &entry;
    benchmark::RunSpecifiedBenchmarks(&rec, "StudioEntry|DecodeStudioPictures");
  }
  benchmark::Shutdown();

  // The road: whole plays, not a benchmark loop, since its frames come once each per play.
  double roadOurs = 0, roadPeer = 0, roadP95 = 0;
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
    for (int play = 0; play < 3; ++play) {
      Game game;
      PixmanPeer peer;
      RoadHost host(game, peer);
      inkvale::app::ScriptResult r = inkvale::app::RunScript(road.script, host);
      if (r.exitCode != 0 || host.inkingFrames == 0) {
        std::fprintf(stderr, "the road did not play: %s\n", r.error.c_str());
        return 1;
      }
      std::sort(host.oursEach.begin(), host.oursEach.end());
      const double p95 = host.oursEach[size_t(std::ceil(0.95 * double(host.oursEach.size()))) - 1];
      std::printf(
          "road play %d: %ld inking frames, ours %.2f ms (p95 %.3f ms a frame), pixman direct %.2f "
          "ms\n",
          play + 1, host.inkingFrames, host.oursMs, p95, host.peerMs);
      if (play == 0 || host.oursMs < roadOurs) {
        roadOurs = host.oursMs;
        roadP95 = p95;
      }
      if (play == 0 || host.peerMs < roadPeer) roadPeer = host.peerMs;
      roadFrames = host.inkingFrames;
    }
  }

  const double ours = rec.ms["BM_CompositorRealStudio"], pix = rec.ms["BM_PixmanRealStudio"],
               enter = rec.ms["BM_StudioEntry"], decode = rec.ms["BM_DecodeStudioPictures"];
  if (!(ours > 0 && pix > 0 && enter > 0 && decode > 0)) return 1;
  std::printf(
      "real studio frame while inking %dx%d, fastest of 5: ours %.3f ms, pixman direct %.3f ms\n",
      kWidth, kHeight, ours, pix);
  std::printf("studio entry %.3f ms, decoding her picture and the background %.3f ms\n", enter,
              decode);
  std::printf(
      "road inking frames %dx%d (%ld), fastest of 3 plays: ours %.2f ms (p95 %.3f ms a frame), "
      "pixman direct %.2f ms\n",
      kWidth, kHeight, roadFrames, roadOurs, roadP95, roadPeer);
  std::printf("ratio compositor-real-studio %.3f\n", ours / pix);
  std::printf("ratio studio-entry %.2f\n", enter / decode);
  std::printf("ratio road-inking-vs-pixman %.3f\n", roadOurs / roadPeer);
  return 0;
}
