// CanvasPainter against the plain reference on many random canvases, patterns, brushes, inks,
// thresholds and points: both must leave exactly the same pixels and lock mask.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/paint/CanvasPainter.h"
#include "paint/ReferencePaint.h"

using inkvale::CanvasPainter;
using Vectors = CanvasPainter::Vectors;

namespace {

// Each width the stamps have a form for; one the processor lacks runs the next narrower form.
constexpr Vectors kEveryWidth[] = {Vectors::Avx512, Vectors::Avx2, Vectors::Sse2};

const char* WidthName(Vectors v) {
  return v == Vectors::Avx512 ? "AVX-512" : v == Vectors::Avx2 ? "AVX2" : "SSE2";
}

struct Rng {
  std::mt19937 gen;
  explicit Rng(uint32_t seed) : gen(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(gen); }
  uint8_t Byte() { return static_cast<uint8_t>(Int(0, 255)); }
};

ink::Color32 RandomColor(Rng& rng) {
  return {rng.Byte(), rng.Byte(), rng.Byte(), rng.Chance(0.5) ? uint8_t{255} : rng.Byte()};
}

// A canvas of a few colours grown into regions (each pixel often repeats its left or lower
// neighbour), with near-copies of the colours so that tolerant fills have edges to find.
std::vector<uint8_t> RegionCanvas(Rng& rng, int w, int h, std::vector<ink::Color32>& palette) {
  palette.clear();
  const int k = rng.Int(1, 4);
  for (int i = 0; i < k; ++i) {
    ink::Color32 c = RandomColor(rng);
    if (rng.Chance(0.15)) c = {0, 0, 0, 255};
    if (rng.Chance(0.1)) c = {0, 0, 0, 0};
    palette.push_back(c);
  }
  if (rng.Chance(0.5)) {
    ink::Color32 near = palette[0];
    near.r = static_cast<uint8_t>(std::clamp(near.r + rng.Int(-20, 20), 0, 255));
    near.a = static_cast<uint8_t>(std::clamp(near.a + rng.Int(-20, 20), 0, 255));
    palette.push_back(near);
  }
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  const double stick = rng.Chance(0.5) ? 0.85 : 0.4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      if (x > 0 && rng.Chance(stick))
        std::copy(p - 4, p, p);
      else if (y > 0 && rng.Chance(stick))
        std::copy(p - 4 * w, p - 4 * w + 4, p);
      else {
        ink::Color32 c = palette[static_cast<size_t>(rng.Int(0, int(palette.size()) - 1))];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
  return px;
}

refpaint::State RandomState(Rng& rng, int maxSide = 40) {
  refpaint::State s;
  s.texWidth = rng.Int(1, maxSide);
  s.texHeight = rng.Int(1, maxSide);
  std::vector<ink::Color32> palette;
  s.pixels = RegionCanvas(rng, s.texWidth, s.texHeight, palette);
  std::vector<ink::Color32> maskPalette;
  s.maskPixels = RegionCanvas(rng, s.texWidth, s.texHeight, maskPalette);
  s.paintColor = rng.Chance(0.4) ? palette[static_cast<size_t>(rng.Int(0, int(palette.size()) - 1))]
                                 : RandomColor(rng);
  s.brushSize =
      rng.Chance(0.1) ? rng.Int(0, 2) : rng.Int(0, std::max(s.texWidth, s.texHeight) / 2 + 4);
  s.useAdditiveColors = rng.Chance(0.5);
  const float strengths[] = {0.5f, 1.0f, 0.0f, 0.25f, 1.7f, -0.3f, 0.013f};
  s.brushAlphaStrength = rng.Chance(0.5) ? 0.5f : strengths[rng.Int(0, 6)];
  if (rng.Chance(0.3)) s.brushAlphaStrength = static_cast<float>(rng.Int(0, 1000)) / 997.0f;
  s.paintThreshold = rng.Chance(0.2) ? 0 : (rng.Chance(0.2) ? 255 : rng.Byte());
  s.canDrawOnBlack = rng.Chance(0.6);
  s.useLockArea = rng.Chance(0.35);
  if (s.useLockArea && rng.Chance(0.9)) {
    s.lockMaskPixels.assign(s.pixels.size(), 0);
    for (size_t i = 0; i < s.lockMaskPixels.size(); i += 4)
      s.lockMaskPixels[i] = rng.Chance(0.6) ? 1 : (rng.Chance(0.5) ? 0 : 2);
  }
  // Pattern: at most the canvas's size; sometimes square, sometimes wide or tall.
  s.customPatternWidth = rng.Int(1, s.texWidth);
  s.customPatternHeight =
      rng.Chance(0.3) ? std::min(s.customPatternWidth, s.texHeight) : rng.Int(1, s.texHeight);
  s.patternBrushBytes.resize(static_cast<size_t>(s.customPatternWidth) * s.customPatternHeight * 4);
  for (size_t i = 0; i < s.patternBrushBytes.size(); ++i)
    s.patternBrushBytes[i] = (i % 4 == 3 && rng.Chance(0.3)) ? 0 : rng.Byte();
  // Brush: narrower than the canvas and at least a pixel shorter.
  if (s.texWidth >= 2 && s.texHeight >= 2) {
    s.customBrushWidth = rng.Int(1, s.texWidth - 1);
    s.customBrushHeight = rng.Int(1, s.texHeight - 1);
    s.customBrushBytes.resize(static_cast<size_t>(s.customBrushWidth) * s.customBrushHeight * 4);
    for (size_t i = 0; i < s.customBrushBytes.size(); ++i)
      s.customBrushBytes[i] = (i % 4 == 3 && rng.Chance(0.3)) ? 0 : rng.Byte();
    s.customBrushWidthHalf = static_cast<int>(s.customBrushWidth * 0.5f);
    s.texWidthMinusCustomBrushWidth = s.texWidth - s.customBrushWidth;
    s.texHeightMinusCustomBrushHeight = s.texHeight - s.customBrushHeight;
  }
  s.useCustomBrushAlpha = rng.Chance(0.5);
  return s;
}

void Mirror(const refpaint::State& s, CanvasPainter& p) {
  p.pixels = s.pixels;
  p.maskPixels = s.maskPixels;
  p.lockMaskPixels = s.lockMaskPixels;
  p.texWidth = s.texWidth;
  p.texHeight = s.texHeight;
  p.paintColor = s.paintColor;
  p.brushSize = s.brushSize;
  p.useAdditiveColors = s.useAdditiveColors;
  p.brushAlphaStrength = s.brushAlphaStrength;
  p.useLockArea = s.useLockArea;
  p.paintThreshold = s.paintThreshold;
  p.canDrawOnBlack = s.canDrawOnBlack;
  p.SetPatternBrushBytes(s.patternBrushBytes);
  p.customPatternWidth = s.customPatternWidth;
  p.customPatternHeight = s.customPatternHeight;
  p.customBrushBytes = s.customBrushBytes;
  p.customBrushWidth = s.customBrushWidth;
  p.customBrushHeight = s.customBrushHeight;
  p.customBrushWidthHalf = s.customBrushWidthHalf;
  p.texWidthMinusCustomBrushWidth = s.texWidthMinusCustomBrushWidth;
  p.texHeightMinusCustomBrushHeight = s.texHeightMinusCustomBrushHeight;
  p.useCustomBrushAlpha = s.useCustomBrushAlpha;
}

enum class Op {
  Circle,
  Pattern,
  Brush,
  LineCircle,
  LinePattern,
  LineBrush,
  Fill,
  FillThreshold,
  FillMask,
  FillMaskThreshold,
  Lock,
  LockMask,
  LockThreshold,
  LockThresholdMask,
  Count
};
const char* kOpNames[] = {"DrawCircle",
                          "DrawPatternCircle",
                          "DrawCustomBrush",
                          "DrawLine",
                          "DrawLineWithPattern",
                          "DrawLineWithBrush",
                          "FloodFill",
                          "FloodFillWithTreshold",
                          "FloodFillMaskOnly",
                          "FloodFillMaskOnlyWithThreshold",
                          "LockAreaFill",
                          "LockAreaFillMaskOnly",
                          "LockMaskFillWithThreshold",
                          "LockAreaFillWithThresholdMaskOnly"};

void Run(Op op, refpaint::State& s, CanvasPainter& p, int x, int y, ink::Vec2 a, ink::Vec2 b) {
  switch (op) {
    case Op::Circle:
      refpaint::DrawCircle(s, x, y), p.DrawCircle(x, y);
      break;
    case Op::Pattern:
      refpaint::DrawPatternCircle(s, x, y), p.DrawPatternCircle(x, y);
      break;
    case Op::Brush:
      if (s.customBrushHeight > 0) refpaint::DrawCustomBrush(s, x, y), p.DrawCustomBrush(x, y);
      break;
    case Op::LineCircle:
      refpaint::DrawLine(s, a, b, refpaint::Stamp::Circle), p.DrawLine(a, b);
      break;
    case Op::LinePattern:
      refpaint::DrawLine(s, a, b, refpaint::Stamp::Pattern), p.DrawLineWithPattern(a, b);
      break;
    case Op::LineBrush:
      if (s.customBrushHeight > 0)
        refpaint::DrawLine(s, a, b, refpaint::Stamp::Brush), p.DrawLineWithBrush(a, b);
      break;
    case Op::Fill:
      refpaint::FloodFill(s, x, y), p.FloodFill(x, y);
      break;
    case Op::FillThreshold:
      refpaint::FloodFillWithTreshold(s, x, y), p.FloodFillWithTreshold(x, y);
      break;
    case Op::FillMask:
      refpaint::FloodFillMaskOnly(s, x, y), p.FloodFillMaskOnly(x, y);
      break;
    case Op::FillMaskThreshold:
      refpaint::FloodFillMaskOnlyWithThreshold(s, x, y), p.FloodFillMaskOnlyWithThreshold(x, y);
      break;
    case Op::Lock:
      refpaint::LockAreaFill(s, x, y), p.LockAreaFill(x, y);
      break;
    case Op::LockMask:
      refpaint::LockAreaFillMaskOnly(s, x, y), p.LockAreaFillMaskOnly(x, y);
      break;
    case Op::LockThreshold:
      refpaint::LockMaskFillWithThreshold(s, x, y), p.LockMaskFillWithThreshold(x, y);
      break;
    case Op::LockThresholdMask:
      refpaint::LockAreaFillWithThresholdMaskOnly(s, x, y),
          p.LockAreaFillWithThresholdMaskOnly(x, y);
      break;
    case Op::Count:
      break;
  }
}

// Runs random sessions: each a fresh random state and a sequence of operations drawn from ops,
// so marks left by fills are read by later stamps. Stops at the first difference.
void RunSessions(uint32_t seed, int sessions, std::initializer_list<Op> ops, int maxSide = 40) {
  Rng rng(seed);
  const std::vector<Op> choice(ops);
  for (int session = 0; session < sessions; ++session) {
    refpaint::State s = RandomState(rng, maxSide);
    CanvasPainter p;
    Mirror(s, p);
    const int steps = rng.Int(1, 6);
    for (int step = 0; step < steps; ++step) {
      const Op op = choice[static_cast<size_t>(rng.Int(0, int(choice.size()) - 1))];
      const int margin = s.brushSize + 3;
      const int x =
          rng.Chance(0.85) ? rng.Int(0, s.texWidth - 1) : rng.Int(-margin, s.texWidth + margin);
      const int y =
          rng.Chance(0.85) ? rng.Int(0, s.texHeight - 1) : rng.Int(-margin, s.texHeight + margin);
      const ink::Vec2 a{x + rng.Int(0, 99) / 100.0f, y + rng.Int(0, 99) / 100.0f};
      const ink::Vec2 b{static_cast<float>(rng.Int(-margin, s.texWidth + margin)) + 0.5f,
                        static_cast<float>(rng.Int(-margin, s.texHeight + margin))};
      if (rng.Chance(0.2)) s.paintColor = p.paintColor = RandomColor(rng);
      Run(op, s, p, x, y, a, b);
      const std::string where = std::string(kOpNames[int(op)]) + " at (" + std::to_string(x) +
                                ", " + std::to_string(y) + "), session " + std::to_string(session) +
                                " step " + std::to_string(step);
      ASSERT_EQ(p.pixels, s.pixels) << where;
      ASSERT_EQ(p.lockMaskPixels, s.lockMaskPixels) << where;
    }
  }
}

}  // namespace

TEST(PaintDifferential, StampsMatchTheReference) {
  RunSessions(101, 1500, {Op::Circle, Op::Pattern, Op::Brush});
}

TEST(PaintDifferential, LinesMatchTheReference) {
  RunSessions(202, 500, {Op::LineCircle, Op::LinePattern, Op::LineBrush});
}

TEST(PaintDifferential, FloodFillsMatchTheReference) {
  RunSessions(303, 2500, {Op::Fill, Op::FillThreshold, Op::FillMask, Op::FillMaskThreshold});
}

TEST(PaintDifferential, LockFillsMatchTheReference) {
  RunSessions(404, 2500, {Op::Lock, Op::LockMask, Op::LockThreshold, Op::LockThresholdMask});
}

// Fills leave marks that the stamps read, stamps change what the fills see next.
TEST(PaintDifferential, MixedSessionsMatchTheReference) {
  RunSessions(505, 1500,
              {Op::Circle, Op::Pattern, Op::LineCircle, Op::Fill, Op::FillThreshold, Op::FillMask,
               Op::Lock, Op::LockThreshold, Op::LockThresholdMask});
}

// Larger canvases give long spans, many leaks around obstacles and deep work lists.
TEST(PaintDifferential, LargeCanvasFillsMatchTheReference) {
  RunSessions(606, 60, {Op::Fill, Op::FillThreshold, Op::Lock, Op::LockThreshold}, 200);
}

// The blended circle takes a faster form per ink and strength where it can prove the same
// bytes; random canvases hold few colours, so here every old byte value meets the blend.
TEST(PaintDifferential, BlendedCircleMatchesTheReferenceForEveryOldByte) {
  struct Ink {
    ink::Color32 color;
    float strength;
  } inks[] = {
      {{255, 0, 0, 255}, 0.5f},      {{0, 0, 255, 128}, 0.5f},   {{17, 200, 99, 255}, 0.3f},
      {{255, 255, 255, 1}, 0.75f},   {{3, 250, 128, 254}, 1.0f}, {{90, 45, 180, 255}, 1e-5f},
      {{128, 128, 128, 77}, 0.013f}, {{0, 0, 0, 0}, 0.9f},       {{201, 7, 33, 255}, 2.5f},
  };
  constexpr int kSide = 64;  // 4096 pixels: every byte value in every channel, many times
  for (const Vectors width : kEveryWidth)
    for (const Ink& ink : inks) {
      refpaint::State s;
      s.texWidth = s.texHeight = kSide;
      s.pixels.resize(kSide * kSide * 4);
      for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = static_cast<uint8_t>((i * 37 + i / 1024 * 11) & 255);
      s.paintColor = ink.color;
      s.brushAlphaStrength = ink.strength;
      s.useAdditiveColors = true;
      s.brushSize = kSide;  // centred, the circle covers the whole canvas
      CanvasPainter p;
      Mirror(s, p);
      p.widestVectors = width;
      refpaint::DrawCircle(s, kSide / 2, kSide / 2);
      p.DrawCircle(kSide / 2, kSide / 2);
      ASSERT_EQ(p.pixels, s.pixels) << "ink " << int(ink.color.r) << "," << int(ink.color.g) << ","
                                    << int(ink.color.b) << "," << int(ink.color.a) << " strength "
                                    << ink.strength << ", " << WidthName(width) << " vectors";
    }
}

// The circle and pattern stamps take a different form for each vector width and for
// radii with and without a table of the circle's lanes; every form must give the reference's
// bytes, on canvases whose edges cut the stamp's box and with the lock on or off.
TEST(PaintDifferential, StampsMatchTheReferenceInEveryForm) {
  Rng rng(707);
  const int radii[] = {1, 2, 5, 8, 16, 17, 24, 31, 33, 64, 256, 257, 300};
  for (int session = 0; session < 400; ++session) {
    refpaint::State start = RandomState(rng, 70);
    start.brushSize = radii[rng.Int(0, std::size(radii) - 1)];
    const bool pattern = rng.Chance(0.5);
    if (pattern) start.useAdditiveColors = false;
    if (pattern && rng.Chance(0.25)) {
      // A byte length that does not match the pattern's size: the sample index then wraps at
      // another length, worked out in floats as it is defined.
      const int cells = start.customPatternWidth * start.customPatternHeight;
      const int delta =
          rng.Chance(0.5) || cells == 1 ? rng.Int(1, 3) : -rng.Int(1, std::min(3, cells - 1));
      start.patternBrushBytes.resize(static_cast<size_t>(cells + delta) * 4, 200);
    }
    const uint32_t seed = rng.gen();
    for (const Vectors width : kEveryWidth) {
      Rng steps(seed);
      refpaint::State s = start;
      CanvasPainter p;
      Mirror(s, p);
      p.widestVectors = width;
      for (int step = 0; step < 3; ++step) {
        const int margin = s.brushSize + 3;
        const int x = steps.Int(-margin, s.texWidth + margin);
        const int y = steps.Int(-margin, s.texHeight + margin);
        if (steps.Chance(0.3)) s.paintColor = p.paintColor = RandomColor(steps);
        if (pattern) {
          refpaint::DrawPatternCircle(s, x, y);
          p.DrawPatternCircle(x, y);
        } else {
          refpaint::DrawCircle(s, x, y);
          p.DrawCircle(x, y);
        }
        ASSERT_EQ(p.pixels, s.pixels)
            << (pattern ? "pattern" : "circle") << ", " << WidthName(width) << " vectors, radius "
            << s.brushSize << " at (" << x << ", " << y << "), session " << session << " step "
            << step;
      }
    }
  }
}
