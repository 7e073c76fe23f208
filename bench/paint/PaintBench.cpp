// The paint engine's speed, side by side with peers run in the same process:
// - fills against OpenCV's cv::floodFill (4-connectivity, the RGBA8 canvas seen as one 32-bit
//   channel), with a memset of the same bytes as the floor;
// - circle and pattern stamps against pixman compositing the same dab at the same positions;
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

void SetUpStampPainter(CanvasPainter& p, Stamp kind) {
  p.texWidth = p.texHeight = kCanvas;
  p.pixels.assign(kCanvas * kCanvas * 4, 0);
  p.brushSize = kRadius;
  p.paintColor = {255, 0, 0, 255};
  p.useAdditiveColors = kind == Stamp::Blended || kind == Stamp::BlendedUneven;
  if (kind == Stamp::BlendedUneven) p.brushAlphaStrength = 0.3f;
  if (kind == Stamp::Pattern) {
    p.customPatternWidth = p.customPatternHeight = kCanvas;
    p.patternBrushBytes.assign(kCanvas * kCanvas * 4, 0);
    for (int x = 0; x < kCanvas; ++x)
      for (int y = 0; y < kCanvas; ++y) {
        uint8_t* b = &p.patternBrushBytes[(static_cast<size_t>(x) * kCanvas + y) * 4];
        b[0] = b[1] = b[2] = 128;
        b[3] = PatternAlpha(x, y);
      }
  }
}

void RunOurStamps(CanvasPainter& p, Stamp kind) {
  for (auto [x, y] : StampPositions()) {
    if (kind == Stamp::Pattern)
      p.DrawPatternCircle(x, y);
    else
      p.DrawCircle(x, y);
  }
}

void BM_OurStamp(benchmark::State& state, Stamp kind) {
  CanvasPainter p;
  SetUpStampPainter(p, kind);
  for (auto _ : state) {
    RunOurStamps(p, kind);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kStamps);
}

struct PixmanDab {
  std::vector<uint32_t> canvas = std::vector<uint32_t>(kCanvas * kCanvas, 0);
  std::vector<uint8_t> circleBits, patternBits;
  pixman_image_t *dst = nullptr, *ink = nullptr, *circle = nullptr, *pattern = nullptr;
  pixman_region32_t region;
  Stamp kind;

  explicit PixmanDab(Stamp k) : kind(k) {
    const int side = 2 * kRadius, stride = side;  // 48: a multiple of 4
    circleBits.assign(static_cast<size_t>(side) * side, 0);
    std::vector<pixman_box32_t> boxes;
    for (int dy = -kRadius; dy < kRadius; ++dy) {
      int m = -1;
      for (int dx = -kRadius; dx < kRadius; ++dx)
        if (dx * dx + dy * dy < kRadius * kRadius) {
          circleBits[static_cast<size_t>(dy + kRadius) * stride + dx + kRadius] = 255;
          m = std::max(m, dx);
        }
      if (m >= 0) boxes.push_back({-m, dy, m + 1, dy + 1});
    }
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCanvas, kCanvas, canvas.data(), kCanvas * 4);
    // Premultiplied: the blended dab is the ink at half strength.
    const uint16_t a =
        kind == Stamp::Blended ? 0x8000 : (kind == Stamp::BlendedUneven ? 0x4ccd : 0xffff);
    const pixman_color_t c{a, 0, 0, a};
    ink = pixman_image_create_solid_fill(&c);
    circle = pixman_image_create_bits(PIXMAN_a8, side, side,
                                      reinterpret_cast<uint32_t*>(circleBits.data()), stride);
    patternBits.assign(kCanvas * kCanvas, 0);
    for (int y = 0; y < kCanvas; ++y)
      for (int x = 0; x < kCanvas; ++x) patternBits[y * kCanvas + x] = PatternAlpha(x, y);
    pattern = pixman_image_create_bits(PIXMAN_a8, kCanvas, kCanvas,
                                       reinterpret_cast<uint32_t*>(patternBits.data()), kCanvas);
  }
  ~PixmanDab() {
    pixman_image_unref(dst);
    pixman_image_unref(ink);
    pixman_image_unref(circle);
    pixman_image_unref(pattern);
    pixman_region32_fini(&region);
  }
  void Stamp1(int x, int y) {
    const int x0 = x - kRadius, y0 = y - kRadius, side = 2 * kRadius;
    switch (kind) {
      case Stamp::Blended:
      case Stamp::BlendedUneven:
        pixman_image_composite32(PIXMAN_OP_OVER, ink, circle, dst, 0, 0, 0, 0, x0, y0, side, side);
        break;
      case Stamp::Overwrite:
        pixman_image_composite32(PIXMAN_OP_SRC, ink, circle, dst, 0, 0, 0, 0, x0, y0, side, side);
        break;
      case Stamp::Pattern:
        pixman_region32_translate(&region, x, y);
        pixman_image_set_clip_region32(dst, &region);
        pixman_image_composite32(PIXMAN_OP_SRC, ink, pattern, dst, 0, 0, x0, y0, x0, y0, side,
                                 side);
        pixman_region32_translate(&region, -x, -y);
        break;
    }
  }
  void RunAll() {
    for (auto [x, y] : StampPositions()) Stamp1(x, y);
  }
};

void BM_PixmanStamp(benchmark::State& state, Stamp kind) {
  PixmanDab dab(kind);
  for (auto _ : state) {
    dab.RunAll();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kStamps);
}

// Each dab's footprint on a clear canvas, summed over the first positions: the pixels whose
// alpha became non-zero, ours and pixman's, and the largest channel difference between our
// straight pixels and pixman's premultiplied ones converted back (none is expected for the
// opaque inks; the half-strength blend rounds differently by design).
struct StampCheck {
  size_t ours = 0, pixman = 0;
  int maxDiff = 0;
};
StampCheck CheckStamps(Stamp kind) {
  CanvasPainter p;
  SetUpStampPainter(p, kind);
  PixmanDab dab(kind);
  StampCheck c;
  const auto& positions = StampPositions();
  for (size_t k = 0; k < 500; ++k) {
    const auto [x, y] = positions[k];
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    std::fill(dab.canvas.begin(), dab.canvas.end(), 0);
    if (kind == Stamp::Pattern)
      p.DrawPatternCircle(x, y);
    else
      p.DrawCircle(x, y);
    dab.Stamp1(x, y);
    for (size_t i = 0; i < dab.canvas.size(); ++i) {
      uint8_t q[4];
      std::memcpy(q, &dab.canvas[i], 4);
      const uint8_t* o = &p.pixels[i * 4];
      c.ours += o[3] != 0;
      c.pixman += q[3] != 0;
      if (kind != Stamp::Blended && kind != Stamp::BlendedUneven && q[3] != 0) {
        for (int ch = 0; ch < 3; ++ch) {
          const int straight = (q[ch] * 255 + q[3] / 2) / q[3];
          c.maxDiff = std::max(c.maxDiff, std::abs(straight - o[ch]));
        }
        c.maxDiff = std::max(c.maxDiff, std::abs(q[3] - o[3]));
      }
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

struct Result {
  double nsPerIteration = 0;  // of the fastest repetition
  std::vector<double> allNs;  // every repetition's
  double itemsPerSecond = 0;
  std::map<std::string, double> counters;
};

class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, Result> results;
  void ReportRuns(const std::vector<Run>& runs) override {
    // The fastest repetition of each: the least disturbed by whatever else the machine runs.
    for (const Run& r : runs) {
      if (r.iterations == 0 || r.run_type != Run::RT_Iteration) continue;
      const double ns = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
      auto [it, fresh] = results.try_emplace(r.run_name.function_name);
      Result& out = it->second;
      out.allNs.push_back(ns);
      if (!fresh && out.nsPerIteration <= ns) continue;
      out.nsPerIteration = ns;
      for (auto& [k, c] : r.counters) out.counters[k] = c.value;
      if (auto c = r.counters.find("items_per_second"); c != r.counters.end())
        out.itemsPerSecond = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Every benchmark runs several short repetitions; the ratios take the fastest of each side,
// and the spread lines show how far the repetitions ranged.
constexpr int kRepetitions = 9;
template <class... Args>
void Register(const std::string& name, Args&&... args) {
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(0.2)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(false);
}

}  // namespace

int main(int argc, char** argv) {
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
    Register(std::string("stamp/ours/") + name, BM_OurStamp, kind);
    Register(std::string("stamp/pixman/") + name, BM_PixmanStamp, kind);
  }
  Register("stroke/frame", BM_StrokeFrame);
  Register("stroke/paint-only", BM_StrokeFramePaintOnly);

  // Repetitions of ours and of the peers are interleaved in random order, so that a busy spell
  // on a shared machine does not fall on one side of a comparison only (a flag given on the
  // command line wins).
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i)
    given = given || std::strstr(argv[i], "--benchmark_enable_random_interleaving") == argv[i];
  if (!given) args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& r = reporter.results;
  auto has = [&](const std::string& k) { return r.count(k) > 0; };

  std::printf("\ncores: %u hardware threads; every benchmark runs on one\n",
              std::thread::hardware_concurrency());
  std::vector<std::string> ratios, spreads;
  char line[256];
  // One ratio, from the fastest repetition of each side, with the range both sides ran in.
  auto compare = [&](const std::string& name, const std::string& ours, const std::string& peer) {
    const Result &a = r[ours], &b = r[peer];
    std::snprintf(line, sizeof line, "ratio %s %.2f", name.c_str(),
                  a.nsPerIteration / b.nsPerIteration);
    ratios.push_back(line);
    auto range = [](const std::vector<double>& v) {
      return std::minmax_element(v.begin(), v.end());
    };
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      const size_t n = v.size();
      return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    auto [aLo, aHi] = range(a.allNs);
    auto [bLo, bHi] = range(b.allNs);
    std::snprintf(line, sizeof line,
                  "spread %-36s ours %.0f-%.0f us, peer %.0f-%.0f us over %zu and %zu runs; "
                  "ratio of the medians %.2f",
                  name.c_str(), *aLo / 1000, *aHi / 1000, *bLo / 1000, *bHi / 1000, a.allNs.size(),
                  b.allNs.size(), median(a.allNs) / median(b.allNs));
    spreads.push_back(line);
  };
  for (const FillCanvas& c : FillCanvases()) {
    const std::string ours = "fill/ours/" + c.name, thr = "fill/ours-threshold/" + c.name,
                      cv = "fill/opencv/" + c.name, floor = "fill/memset/" + c.name;
    if (!has(ours) || !has(cv)) continue;
    auto nsPerPixel = [&](const std::string& k) {
      return r[k].itemsPerSecond > 0 ? 1e9 / r[k].itemsPerSecond : 0.0;
    };
    const FillCheck& check = FillChecks()[c.name];
    std::printf(
        "fill %-22s ns/px: ours %.3f, threshold %.3f, opencv %.3f, memset %.3f; filled: ours %zu, "
        "threshold %zu, opencv %zu %s\n",
        c.name.c_str(), nsPerPixel(ours), has(thr) ? nsPerPixel(thr) : 0.0, nsPerPixel(cv),
        has(floor) ? nsPerPixel(floor) : 0.0, check.ours, check.oursThreshold, check.opencv,
        check.ours == check.opencv && (!has(thr) || check.oursThreshold == check.opencv)
            ? "(same)"
            : "(MISMATCH)");
    compare("floodfill-" + c.name, ours, cv);
    if (has(thr)) compare("floodfill-threshold-" + c.name, thr, cv);
  }
  if (!ratios.empty())
    std::printf(
        "fill peers: OpenCV's exact 4-connected fill of the same canvas (one 32-bit channel). "
        "It is the peer of the threshold fill too: cv::floodFill takes loDiff/upDiff only on 1- "
        "or 3-channel images, not on 4-channel RGBA, and the exact fill does less than ours "
        "(no tolerance test, no lock mask)\n");
  for (auto [name, kind] : stamps) {
    const std::string ours = std::string("stamp/ours/") + name,
                      px = std::string("stamp/pixman/") + name;
    if (!has(ours) || !has(px)) continue;
    const StampCheck check = CheckStamps(kind);
    std::printf(
        "stamp %-17s ns/stamp: ours %.0f, pixman %.0f; painted pixels of 500 dabs: ours %zu, "
        "pixman %zu %s; largest channel difference %d\n",
        name, r[ours].nsPerIteration / kStamps, r[px].nsPerIteration / kStamps, check.ours,
        check.pixman, check.ours == check.pixman ? "(same)" : "(MISMATCH)", check.maxDiff);
    compare(std::string("stamp-") + name, ours, px);
  }
  for (const char* k : {"stroke/frame", "stroke/paint-only"})
    if (has(k))
      std::printf("%s: %.1f us per frame, %.1f allocations per frame\n", k,
                  r[k].nsPerIteration / 1000, r[k].counters["allocs_per_frame"]);
  for (const std::string& s : spreads) std::printf("%s\n", s.c_str());
  for (const std::string& s : ratios) std::printf("%s\n", s.c_str());
  benchmark::Shutdown();
  return 0;
}
