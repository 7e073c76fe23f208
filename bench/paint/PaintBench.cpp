// The paint engine's speed, side by side with peers run in the same process:
// - fills against OpenCV's cv::floodFill (4-connectivity, the RGBA8 canvas seen as one 32-bit
//   channel), with a memset of the same bytes as the floor;
// - circle and pattern stamps against pixman's fastest way to the same dab at the same positions
//   (for the pattern: a floor rather than the same work, a box copy of an ink-coloured pattern
//   image that reads no old pixel),
//   ours with the widest vectors the processor has, with AVX2 at most and with SSE2 only;
// - one stroke frame through the real scene (ray cast, pattern stamps, line, upload).
// The output ends with one "spread" line per comparison (the range each side's repetitions ran
// in) and then one "ratio <name> <ours over peer>" line per comparison, fastest against fastest.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFlags.h"
#include "bench/Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/paint/CanvasPainter.h"
#include "game/paint/TattooPaint.h"

// --- counting allocator: the stroke frame reports how many allocations it makes
static std::atomic<long> g_allocations{0};
// Out of line, so the compiler does not pair the inlined malloc and free with new and delete.
[[gnu::noinline]] static void* Acquire(size_t n) {
  return std::malloc(n ? n : 1);
}
[[gnu::noinline]] static void Release(void* p) {
  std::free(p);
}
void* operator new(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = Acquire(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}

namespace {

using inkvale::CanvasPainter;

uint32_t Pack(ink::Color32 c) {
  uint32_t v;
  const uint8_t b[4] = {c.r, c.g, c.b, c.a};
  std::memcpy(&v, b, 4);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Fill canvases

constexpr ink::Color32 kBackground{240, 236, 228, 255};
constexpr ink::Color32 kWall{30, 40, 50, 255};
constexpr ink::Color32 kInkA{200, 20, 30, 255};
constexpr ink::Color32 kInkB{20, 40, 200, 255};

struct FillCanvas {
  std::string name;
  int w, h, sx, sy;
  std::vector<uint8_t> pixels;
};

FillCanvas MakeCanvas(const std::string& kind, int w, int h) {
  FillCanvas c{
      kind + "-" + (w == h ? std::to_string(w) : std::to_string(w) + "x" + std::to_string(h)),
      w,
      h,
      w / 2,
      h / 2,
      {}};
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, Pack(kBackground));
  const uint32_t wall = Pack(kWall);
  if (kind == "obstacles") {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pct(0, 99);
    for (auto& v : px)
      if (pct(rng) < 3) v = wall;
  } else if (kind == "maze") {
    // Square rings every 4 pixels around the centre, each with a 2-pixel gap, the gaps
    // alternating between the top and the bottom: the fill winds through every ring.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int d = std::max(std::abs(x - c.sx), std::abs(y - c.sy));
        if (d == 0 || d % 4 != 0) continue;
        const int ring = d / 4;
        const bool gap = std::abs(x - c.sx) <= 1 && (ring % 2 ? y > c.sy : y < c.sy);
        if (!gap) px[static_cast<size_t>(y) * w + x] = wall;
      }
  }
  px[static_cast<size_t>(c.sy) * w + c.sx] = Pack(kBackground);
  c.pixels.resize(px.size() * 4);
  std::memcpy(c.pixels.data(), px.data(), c.pixels.size());
  return c;
}

std::vector<FillCanvas>& FillCanvases() {
  static std::vector<FillCanvas> all = [] {
    std::vector<FillCanvas> v;
    for (const char* kind : {"uniform", "obstacles", "maze"})
      for (auto [w, h] : {std::pair{256, 256}, {540, 960}, {1024, 1024}})
        v.push_back(MakeCanvas(kind, w, h));
    return v;
  }();
  return all;
}

size_t CountInk(const std::vector<uint8_t>& px, ink::Color32 ink) {
  const uint32_t v = Pack(ink);
  size_t n = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    uint32_t p;
    std::memcpy(&p, &px[i], 4);
    n += p == v;
  }
  return n;
}

struct FillCheck {
  size_t ours = 0, oursThreshold = 0, opencv = 0;
};
std::map<std::string, FillCheck>& FillChecks() {
  static std::map<std::string, FillCheck> m;
  return m;
}

enum class FillKind { Exact, Threshold };

void SetUpPainter(CanvasPainter& p, const FillCanvas& c) {
  p.texWidth = c.w;
  p.texHeight = c.h;
  p.pixels = c.pixels;
  p.paintThreshold = 8;
}

// Each iteration refills the region the previous one painted, in the other ink, so no canvas
// copy sits inside the timed loop.
void BM_OurFill(benchmark::State& state, const FillCanvas* c, FillKind kind) {
  CanvasPainter p;
  SetUpPainter(p, *c);
  p.paintColor = kInkA;
  kind == FillKind::Exact ? p.FloodFill(c->sx, c->sy) : p.FloodFillWithTreshold(c->sx, c->sy);
  const size_t filled = CountInk(p.pixels, kInkA);
  bool useA = false;
  for (auto _ : state) {
    p.paintColor = useA ? kInkA : kInkB;
    useA = !useA;
    if (kind == FillKind::Exact)
      p.FloodFill(c->sx, c->sy);
    else
      p.FloodFillWithTreshold(c->sx, c->sy);
    benchmark::ClobberMemory();
  }
  state.counters["filled"] = static_cast<double>(filled);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * filled));
  auto& check = FillChecks()[c->name];
  (kind == FillKind::Exact ? check.ours : check.oursThreshold) = filled;
}

void BM_OpenCvFill(benchmark::State& state, const FillCanvas* c) {
  cv::setNumThreads(1);
  std::vector<uint8_t> px = c->pixels;
  cv::Mat view(c->h, c->w, CV_32SC1, px.data());
  auto fill = [&](ink::Color32 ink) {
    int32_t v;
    const uint32_t u = Pack(ink);
    std::memcpy(&v, &u, 4);
    return cv::floodFill(view, cv::Point(c->sx, c->sy), cv::Scalar(v), nullptr, cv::Scalar(),
                         cv::Scalar(), 4);
  };
  const size_t filled = static_cast<size_t>(fill(kInkA));
  bool useA = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fill(useA ? kInkA : kInkB));
    useA = !useA;
    benchmark::ClobberMemory();
  }
  state.counters["filled"] = static_cast<double>(filled);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * filled));
  FillChecks()[c->name].opencv = filled;
}

void BM_MemsetFloor(benchmark::State& state, const FillCanvas* c) {
  CanvasPainter p;
  SetUpPainter(p, *c);
  p.paintColor = kInkA;
  p.FloodFill(c->sx, c->sy);
  const size_t filled = CountInk(p.pixels, kInkA);
  std::vector<uint8_t> buf(filled * 4);
  int v = 0;
  for (auto _ : state) {
    std::memset(buf.data(), v++ & 0xff, buf.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * filled));
}

// ---------------------------------------------------------------------------------------------
// Stamps

constexpr int kCanvas = 256, kRadius = 24, kStamps = 10000;
constexpr ink::Color32 kStampInk{255, 0, 0, 255};

const std::vector<std::pair<int, int>>& StampPositions() {
  static const std::vector<std::pair<int, int>> pos = [] {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> d(0, kCanvas - 1);
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < kStamps; ++i) v.push_back({d(rng), d(rng)});
    return v;
  }();
  return pos;
}

// A design-like pattern: bands and rings of ink with clear gaps, alpha from 90 to 255.
uint8_t PatternAlpha(int x, int y) {
  const int dx = x - 128, dy = y - 100;
  const int ring = (dx * dx + dy * dy) / 300;
  if (ring % 3 == 0 || ((x / 16 + y / 16) % 4 == 0)) return 0;
  return static_cast<uint8_t>(90 + (x * 7 + y * 3) % 166);
}

enum class Stamp { Blended, BlendedUneven, Overwrite, Pattern };

float Strength(Stamp kind) {
  return kind == Stamp::BlendedUneven ? 0.3f : 0.5f;
}

using Vectors = CanvasPainter::Vectors;

// The widths ours runs at, with the part of the name of its benchmarks and ratio lines.
struct Width {
  Vectors widest;
  const char* tag;  // "" for the widest the processor has, else "-sse2" or "-avx2"
};
constexpr Width kWidths[] = {
    {Vectors::Avx512, ""}, {Vectors::Avx2, "-avx2"}, {Vectors::Sse2, "-sse2"}};

void SetUpStampPainter(CanvasPainter& p, Stamp kind, Vectors widest) {
  p.widestVectors = widest;
  p.texWidth = p.texHeight = kCanvas;
  p.pixels.assign(kCanvas * kCanvas * 4, 0);
  p.brushSize = kRadius;
  p.paintColor = kStampInk;
  p.useAdditiveColors = kind == Stamp::Blended || kind == Stamp::BlendedUneven;
  p.brushAlphaStrength = Strength(kind);
  if (kind == Stamp::Pattern) {
    p.customPatternWidth = p.customPatternHeight = kCanvas;
    std::vector<uint8_t> bytes(kCanvas * kCanvas * 4, 0);
    for (int x = 0; x < kCanvas; ++x)
      for (int y = 0; y < kCanvas; ++y) {
        uint8_t* b = &bytes[(static_cast<size_t>(x) * kCanvas + y) * 4];
        b[0] = b[1] = b[2] = 128;
        b[3] = PatternAlpha(x, y);
      }
    p.SetPatternBrushBytes(std::move(bytes));
  }
}

void OurStamp(CanvasPainter& p, Stamp kind, int x, int y) {
  if (kind == Stamp::Pattern)
    p.DrawPatternCircle(x, y);
  else
    p.DrawCircle(x, y);
}

// widest: the widest vectors ours may take (AVX2 or SSE2 to stand for processors without
// AVX-512, or without AVX2 as well).
void BM_OurStamp(benchmark::State& state, Stamp kind, Vectors widest) {
  CanvasPainter p;
  SetUpStampPainter(p, kind, widest);
  for (auto _ : state) {
    for (auto [x, y] : StampPositions()) OurStamp(p, kind, x, y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kStamps);
}

// Each peer is pixman at its fastest for the same pixels (or, for the pattern, for a box copy
// that writes more than ours does):
// - PremultipliedOver: the blended dab held as a premultiplied image (the ink at the stamp's
//   strength inside the circle, 0 outside), composited with OVER. Our blend toward an opaque
//   ink is OVER of that dab on the canvas bytes read as premultiplied, so only the rounding
//   differs (ours truncates, pixman rounds);
// - InkMaskOver: the opaque ink through the circle's a8 mask with OVER, which leaves the box
//   corners outside the circle alone;
// - RowFills: pixman_fill over each row of the circle, clipped to the canvas as ours is;
// - CopyFloor: an image of the pattern in the ink's colour, canvas-shaped, copied with SRC
//   over the stamp's bounding box (it also writes the box's corners and the pattern's clear
//   cells, which ours keeps).
enum class Peer { PremultipliedOver, InkMaskOver, RowFills, CopyFloor };

struct PixmanDab {
  std::vector<uint32_t> canvas = std::vector<uint32_t>(kCanvas * kCanvas, 0);
  std::vector<uint8_t> circleBits;
  std::vector<uint32_t> dabBits, colouredBits;
  std::vector<std::pair<int, int>> rows;  // per dy from -r + 1: the half run -m..m
  pixman_image_t *dst = nullptr, *src = nullptr, *mask = nullptr;
  Peer peer;

  PixmanDab(Stamp kind, Peer p) : peer(p) {
    const int side = 2 * kRadius;
    circleBits.assign(static_cast<size_t>(side) * side, 0);
    dabBits.assign(static_cast<size_t>(side) * side, 0);
    // The dab's premultiplied bytes: pixman takes the top 8 bits of the 16-bit colour.
    const uint8_t a = static_cast<uint8_t>(Strength(kind) == 0.5f ? 0x80 : 0x4c);
    const uint32_t dabWord = Pack({a, 0, 0, a});
    for (int dy = -kRadius; dy < kRadius; ++dy) {
      int m = -1;
      for (int dx = -kRadius; dx < kRadius; ++dx)
        if (dx * dx + dy * dy < kRadius * kRadius) {
          const size_t at = static_cast<size_t>(dy + kRadius) * side + dx + kRadius;
          circleBits[at] = 255;
          dabBits[at] = dabWord;
          m = std::max(m, dx);
        }
      if (m >= 0) rows.push_back({dy, m});
    }
    dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCanvas, kCanvas, canvas.data(), kCanvas * 4);
    switch (peer) {
      case Peer::PremultipliedOver:
        src = pixman_image_create_bits(PIXMAN_a8b8g8r8, side, side, dabBits.data(), side * 4);
        break;
      case Peer::InkMaskOver: {
        const pixman_color_t c{0xffff, 0, 0, 0xffff};
        src = pixman_image_create_solid_fill(&c);
        mask = pixman_image_create_bits(PIXMAN_a8, side, side,
                                        reinterpret_cast<uint32_t*>(circleBits.data()), side);
        break;
      }
      case Peer::RowFills:
        break;
      case Peer::CopyFloor:
        colouredBits.resize(kCanvas * kCanvas);
        for (int y = 0; y < kCanvas; ++y)
          for (int x = 0; x < kCanvas; ++x)
            colouredBits[y * kCanvas + x] =
                Pack({kStampInk.r, kStampInk.g, kStampInk.b, PatternAlpha(x, y)});
        src = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCanvas, kCanvas, colouredBits.data(),
                                       kCanvas * 4);
        break;
    }
  }
  ~PixmanDab() {
    pixman_image_unref(dst);
    if (src) pixman_image_unref(src);
    if (mask) pixman_image_unref(mask);
  }
  PixmanDab(const PixmanDab&) = delete;
  PixmanDab& operator=(const PixmanDab&) = delete;

  void Stamp1(int x, int y) {
    const int x0 = x - kRadius, y0 = y - kRadius, side = 2 * kRadius;
    switch (peer) {
      case Peer::PremultipliedOver:
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x0, y0, side, side);
        break;
      case Peer::InkMaskOver:
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, x0, y0, side, side);
        break;
      case Peer::RowFills: {
        const uint32_t ink = Pack(kStampInk);
        for (auto [dy, m] : rows) {
          const int py = y + dy, a = std::max(x - m, 0), b = std::min(x + m, kCanvas - 1);
          if (py < 0 || py >= kCanvas || a > b) continue;
          pixman_fill(canvas.data(), kCanvas, 32, a, py, b - a + 1, 1, ink);
        }
        break;
      }
      case Peer::CopyFloor:
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, x0, y0, 0, 0, x0, y0, side,
                                 side);
        break;
    }
  }
};

void BM_PixmanStamp(benchmark::State& state, Stamp kind, Peer peer) {
  PixmanDab dab(kind, peer);
  for (auto _ : state) {
    for (auto [x, y] : StampPositions()) dab.Stamp1(x, y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kStamps);
}

// One dab at each of the first positions, ours and the peer's, each from the same painted
// canvas of random bytes, every pixel compared. The blended stamps may differ by the rounding
// of the two formulas (ours truncates old + (ink - old) * t in floats, pixman rounds
// s + d * (255 - sa) / 255 from an 8-bit dab): at most 1 in a channel. Every other stamp must
// match exactly, except that the pattern's box copy also writes the cells ours keeps; those
// are counted apart, and ours must have kept them.
struct StampCheck {
  size_t changed = 0;   // pixels our dabs changed
  size_t beyond = 0;    // pixels off by more than allowed
  size_t copyOnly = 0;  // pixels only the box copy wrote (ours kept the painted value)
  int maxDiff = 0, allowed = 0;
};
StampCheck CheckStamps(Stamp kind, Peer peer, Vectors widest) {
  CanvasPainter p;
  SetUpStampPainter(p, kind, widest);
  PixmanDab dab(kind, peer);
  std::vector<uint8_t> painted(p.pixels.size());
  std::mt19937 rng(77);
  for (uint8_t& b : painted) b = static_cast<uint8_t>(rng());
  StampCheck c;
  c.allowed = kind == Stamp::Blended || kind == Stamp::BlendedUneven ? 1 : 0;
  const auto& positions = StampPositions();
  for (size_t k = 0; k < 500; ++k) {
    const auto [x, y] = positions[k];
    p.pixels = painted;
    std::memcpy(dab.canvas.data(), painted.data(), painted.size());
    OurStamp(p, kind, x, y);
    dab.Stamp1(x, y);
    for (size_t i = 0; i < dab.canvas.size(); ++i) {
      uint8_t q[4];
      std::memcpy(q, &dab.canvas[i], 4);
      const uint8_t* o = &p.pixels[i * 4];
      const uint8_t* before = &painted[i * 4];
      c.changed += std::memcmp(o, before, 4) != 0;
      int d = 0;
      for (int ch = 0; ch < 4; ++ch) d = std::max(d, std::abs(q[ch] - o[ch]));
      if (d == 0) continue;
      if (peer == Peer::CopyFloor && std::memcmp(o, before, 4) == 0) {
        // Fine only where ours must keep the pixel: outside the circle or on a clear cell.
        const int dx = static_cast<int>(i % kCanvas) - x, dy = static_cast<int>(i / kCanvas) - y;
        if (dx * dx + dy * dy >= kRadius * kRadius || q[3] == 0) {
          ++c.copyOnly;
          continue;
        }
      }
      c.maxDiff = std::max(c.maxDiff, d);
      c.beyond += d > c.allowed;
    }
  }
  return c;
}

// ---------------------------------------------------------------------------------------------
// One stroke frame through the scene: machine moved 100 canvas pixels, pattern stamps at the
// point and along the line, one upload of the 256 x 256 canvas.

struct StrokeScene {
  ink::Scene scene;
  inkvale::TattooPaint* paint = nullptr;
  ink::SceneObject* machine = nullptr;
  ink::Camera* camera = nullptr;

  StrokeScene() {
    ink::Log::SetEcho(false);
    scene.AddModule<ink::Input>();
    auto* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().localPosition = {0, 0, -10};
    camera = camObj->AddComponent<ink::Camera>();
    camera->SetPixelSize(540, 960);
    auto* canvas = scene.CreateObject("Canvas");
    canvas->SetLayer(8);
    canvas->AddComponent<ink::MeshFilter>();
    canvas->AddComponent<ink::MeshRenderer>()->material =
        std::make_shared<ink::Material>("Canvas", std::vector<std::string>{"_MainTex"});
    machine = scene.CreateObject("Machine");
    auto* engine = scene.CreateObject("Paint");
    paint = engine->AddComponent<inkvale::TattooPaint>();
    paint->tattooObject = canvas;
    paint->paintMachine = machine;
    paint->paintLayerMask = 1 << 8;
    paint->drawMode = inkvale::DrawMode::Pattern;
    paint->useAdditiveColors = false;
    auto pattern = std::make_shared<ink::Texture>(256, 256);
    std::vector<ink::Color32> colours(256 * 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) colours[y * 256 + x] = {128, 128, 128, PatternAlpha(x, y)};
    pattern->SetPixels32(colours);
    paint->customPatterns = {pattern};
    paint->isInitialized = true;
    paint->InitializeEverything();
    paint->machinePressed = true;
    MoveMachineTo(20);
    scene.GetModule<ink::Input>()->QueuePointerPress({300, 500});
    scene.Step(1 / 60.f);
  }
  // Canvas pixel column x on the row through the middle (the quad starts at screen 142, 352).
  void MoveMachineTo(int canvasX) {
    machine->transform().localPosition =
        camera->ScreenToWorldPoint({142.0f + canvasX + 0.5f, 352.0f + 128.5f, 10});
  }
};

void BM_StrokeFrame(benchmark::State& state) {
  StrokeScene s;
  bool right = true;
  long allocations = 0;
  for (auto _ : state) {
    s.MoveMachineTo(right ? 120 : 20);
    right = !right;
    const long before = g_allocations.load(std::memory_order_relaxed);
    s.scene.Step(1 / 60.f);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The paint engine's own share of a frame: the same as above without the scene step, so the
// allocation count leaves out the engine layers (ray casts, camera look-ups).
void BM_StrokeFramePaintOnly(benchmark::State& state) {
  StrokeScene s;
  bool right = true;
  long allocations = 0;
  for (auto _ : state) {
    const ink::Vec2 from{right ? 20.5f : 120.5f, 128.5f}, to{right ? 120.5f : 20.5f, 128.5f};
    right = !right;
    const long before = g_allocations.load(std::memory_order_relaxed);
    s.paint->DrawPatternCircle(static_cast<int>(to.x), static_cast<int>(to.y));
    s.paint->DrawLineWithPattern(from, to);
    s.paint->textureNeedsUpdate = true;
    s.paint->UpdateTexture();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// ---------------------------------------------------------------------------------------------

// Every benchmark runs several short repetitions; the ratios take the fastest of each side,
// and the spread lines show how far the repetitions ranged.
constexpr int kRepetitions = 9;
const inkbench::Defaults* g_defaults;
template <class... Args>
void Register(const std::string& name, Args&&... args) {
  g_defaults
      ->Apply(benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...), 0.2,
              kRepetitions)
      ->Unit(benchmark::kMicrosecond)
      ->ReportAggregatesOnly(false);
}

// Each stamp against each of its peers, with the name of the ratio line.
struct StampRace {
  const char* ratio;
  const char* stamp;
  Stamp kind;
  Peer peer;
  const char* peerName;
  std::string PeerName() const { return std::string("stamp/pixman-") + peerName + "/" + stamp; }
};
const StampRace kStampRaces[] = {
    {"stamp-blended-vs-premultiplied-over", "blended-circle", Stamp::Blended,
     Peer::PremultipliedOver, "premultiplied-over"},
    {"stamp-blended-0.3-vs-premultiplied-over", "blended-circle-0.3", Stamp::BlendedUneven,
     Peer::PremultipliedOver, "premultiplied-over"},
    {"stamp-overwrite-vs-ink-mask-over", "overwrite-circle", Stamp::Overwrite, Peer::InkMaskOver,
     "ink-mask-over"},
    {"stamp-overwrite-vs-row-fills", "overwrite-circle", Stamp::Overwrite, Peer::RowFills,
     "row-fills"},
    {"stamp-pattern-vs-copy-floor", "pattern-circle", Stamp::Pattern, Peer::CopyFloor,
     "copy-floor"},
};

}  // namespace

int main(int argc, char** argv) {
  const inkbench::Defaults defaults(argc, argv);
  g_defaults = &defaults;
  for (const FillCanvas& c : FillCanvases()) {
    Register("fill/ours/" + c.name, BM_OurFill, &c, FillKind::Exact);
    Register("fill/ours-threshold/" + c.name, BM_OurFill, &c, FillKind::Threshold);
    Register("fill/opencv/" + c.name, BM_OpenCvFill, &c);
    Register("fill/memset/" + c.name, BM_MemsetFloor, &c);
  }
  const std::pair<const char*, Stamp> stamps[] = {{"blended-circle", Stamp::Blended},
                                                  {"blended-circle-0.3", Stamp::BlendedUneven},
                                                  {"overwrite-circle", Stamp::Overwrite},
                                                  {"pattern-circle", Stamp::Pattern}};
  for (auto [name, kind] : stamps) {
    for (const Width& width : kWidths)
      Register(std::string("stamp/ours") + width.tag + "/" + name, BM_OurStamp, kind, width.widest);
  }
  for (const StampRace& race : kStampRaces)
    Register(race.PeerName(), BM_PixmanStamp, race.kind, race.peer);
  Register("stroke/frame", BM_StrokeFrame);
  Register("stroke/paint-only", BM_StrokeFramePaintOnly);

  inkbench::Recorder rec;
  inkbench::RunInterleaved(argc, argv, rec);
  auto has = [&](const std::string& k) { return rec.Ran(k); };
  // Nanoseconds an iteration of the fastest repetition.
  auto ns = [&](const std::string& k) { return rec.Fastest(k) * 1e6; };

  std::printf("\ncores: %u hardware threads; every benchmark runs on one\n",
              std::thread::hardware_concurrency());
  std::vector<std::string> ratios, spreads;
  char line[256];
  // A peer that no longer draws what ours draws makes its ratio meaningless: the run fails.
  bool mismatch = false;
  auto Same = [&](bool same) {
    mismatch = mismatch || !same;
    return same ? "(same)" : "(MISMATCH)";
  };
  // One ratio, from the fastest repetition of each side, with the range both sides ran in.
  auto compare = [&](const std::string& name, const std::string& ours, const std::string& peer) {
    std::snprintf(line, sizeof line, "ratio %s %.2f", name.c_str(), ns(ours) / ns(peer));
    ratios.push_back(line);
    const std::vector<double>&a = rec.All(ours), &b = rec.All(peer);  // milliseconds
    auto [aLo, aHi] = std::minmax_element(a.begin(), a.end());
    auto [bLo, bHi] = std::minmax_element(b.begin(), b.end());
    std::snprintf(line, sizeof line,
                  "spread %-36s ours %.0f-%.0f us, peer %.0f-%.0f us over %zu and %zu runs; "
                  "ratio of the medians %.2f",
                  name.c_str(), *aLo * 1000, *aHi * 1000, *bLo * 1000, *bHi * 1000, a.size(),
                  b.size(), rec.Median(ours) / rec.Median(peer));
    spreads.push_back(line);
  };
  for (const FillCanvas& c : FillCanvases()) {
    const std::string ours = "fill/ours/" + c.name, thr = "fill/ours-threshold/" + c.name,
                      cv = "fill/opencv/" + c.name, floor = "fill/memset/" + c.name;
    if (!has(ours) || !has(cv)) continue;
    auto nsPerPixel = [&](const std::string& k) {
      const double perSecond = rec.Counter(k, "items_per_second");
      return perSecond > 0 ? 1e9 / perSecond : 0.0;
    };
    const FillCheck& check = FillChecks()[c.name];
    std::printf(
        "fill %-22s ns/px: ours %.3f, threshold %.3f, opencv %.3f, memset %.3f; filled: ours %zu, "
        "threshold %zu, opencv %zu %s\n",
        c.name.c_str(), nsPerPixel(ours), has(thr) ? nsPerPixel(thr) : 0.0, nsPerPixel(cv),
        has(floor) ? nsPerPixel(floor) : 0.0, check.ours, check.oursThreshold, check.opencv,
        Same(check.ours == check.opencv && (!has(thr) || check.oursThreshold == check.opencv)));
    compare("floodfill-" + c.name, ours, cv);
    if (has(thr)) compare("floodfill-threshold-" + c.name, thr, cv);
  }
  if (!ratios.empty())
    std::printf(
        "fill peers: OpenCV's exact 4-connected fill of the same canvas (one 32-bit channel). "
        "It is the peer of the threshold fill too: cv::floodFill takes loDiff/upDiff only on 1- "
        "or 3-channel images, not on 4-channel RGBA, and the exact fill does less than ours "
        "(no tolerance test, no lock mask)\n");
  for (const Width& width : kWidths)
    for (const StampRace& race : kStampRaces) {
      const std::string ours = std::string("stamp/ours") + width.tag + "/" + race.stamp,
                        peer = race.PeerName();
      if (!has(ours) || !has(peer)) continue;
      const StampCheck check = CheckStamps(race.kind, race.peer, width.widest);
      const std::string shown = *width.tag ? std::string(" (") + (width.tag + 1) + ")" : "";
      std::printf(
          "stamp %-18s%s vs %-20s ns/stamp: ours %.0f, peer %.0f; 500 dabs on a painted canvas: "
          "%zu pixels changed, largest channel difference %d (allowed %d), %zu pixels beyond it",
          race.stamp, shown.c_str(), race.peerName, ns(ours) / kStamps, ns(peer) / kStamps,
          check.changed, check.maxDiff, check.allowed, check.beyond);
      if (race.peer == Peer::CopyFloor)
        std::printf(", %zu written by the box copy only (corners and clear cells)", check.copyOnly);
      std::printf(" %s\n", Same(check.beyond == 0 && check.changed > 0));
      // The narrower lines: "stamp-pattern-vs-copy-floor" becomes
      // "stamp-pattern-sse2-vs-copy-floor" or "stamp-pattern-avx2-vs-copy-floor".
      std::string name = race.ratio;
      name.insert(name.find("-vs-"), width.tag);
      compare(name, ours, peer);
    }
  for (const char* k : {"stroke/frame", "stroke/paint-only"})
    if (has(k))
      std::printf("%s: %.1f us per frame, %.1f allocations per frame\n", k, ns(k) / 1000,
                  rec.Counter(k, "allocs_per_frame"));
  for (const std::string& s : spreads) std::printf("%s\n", s.c_str());
  for (const std::string& s : ratios) std::printf("%s\n", s.c_str());
  if (mismatch) std::fprintf(stderr, "paint_bench: a pixel check failed (MISMATCH above)\n");
  return mismatch ? 1 : 0;
}
