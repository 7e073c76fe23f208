// Stamps and lines of stamps, and the choice of each stamp's form: the widest the processor
// has, up to widestVectors. The circle is written row by row (span by span, or over its
// bounding box with the circle's cells as a mask) instead of cell by cell over its bounding
// square; every pixel of the circle is visited once either way, so the bytes are the same. The
// forms' inner loops live in the Stamps*.cpp files, one per vector width.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "game/paint/CanvasPainter.h"
#include "game/paint/PaintMath.h"
#include "game/paint/StampKernels.h"

namespace inkvale {

using namespace paintmath;
using stamps::AlphaOf;
using stamps::CircleRows;
using stamps::ForEachCircleRow;
using stamps::ISqrt;
using stamps::kAlphaShift;
using stamps::StampBox;

namespace {

#if defined(INKVALE_PAINT_WIDE_VECTORS)
bool Avx512Available() {
  static const bool available =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return available;
}

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

using Vectors = CanvasPainter::Vectors;

bool Avx512Chosen(Vectors widest) {
  return widest == Vectors::Avx512 && Avx512Available();
}

// AVX2 only where AVX-512 is not taken.
bool Avx2Chosen(Vectors widest) {
  return widest != Vectors::Sse2 && !Avx512Chosen(widest) && Avx2Available();
}
#endif

// Finds low, scale and offset for which the integer form gives bytes[old] for every old byte,
// with every step within 16 bits. The float blend moves old by a factor of about 1 - t, so
// only scales next to (1 - t) * 65536 are tried. False when none fits: the float form stays.
bool FitIntegerBlend(const uint8_t (&bytes)[256], float t, uint8_t& low, uint16_t& scale,
                     uint16_t& offset) {
  const int guess = std::clamp(static_cast<int>((1.0f - t) * 65536.0f + 0.5f), 0, 65535);
  for (int step = 0; step <= 8; ++step) {
    const int a = guess + (step & 1 ? -(step + 1) / 2 : step / 2);
    if (a < 0 || a > 65535) continue;
    for (const int l : {128, 0, 255}) {
      int lo = 0, hi = 65535, top = 0;
      for (int o = 0; o < 256 && lo <= hi; ++o) {
        const int inner =
            static_cast<int>((static_cast<uint32_t>(o << 8 | l) * static_cast<uint32_t>(a)) >> 16);
        top = std::max(top, inner);
        lo = std::max(lo, bytes[o] * 256 - inner);
        hi = std::min(hi, bytes[o] * 256 + 255 - inner);
      }
      if (lo <= hi && top + lo <= 65535) {
        low = static_cast<uint8_t>(l);
        scale = static_cast<uint16_t>(a);
        offset = static_cast<uint16_t>(lo);
        return true;
      }
    }
  }
  return false;
}

// Row py of the plane, for the patterns whose sample index integers give exactly. The index is
// (a + b * W) * 4 taken modulo the pattern's byte length, with a = py mod W and b = px (below
// W); modulo W * H the cells of a row are a, a + W, a + 2W, ..., wrapping at W * H.
void PlaneRowInIntegers(uint32_t* out, int n, int py, const uint8_t* pat, int pw, int64_t cells,
                        uint32_t ink) {
  int64_t t = py < pw ? py : py % pw;
  for (int i = 0; i < n; ++i) {
    const uint32_t alpha = pat[static_cast<size_t>(t) * 4 + 3];
    out[i] = alpha ? ink | alpha << kAlphaShift : 0;
    t += pw;
    if (t >= cells) t -= cells;
  }
}

// The same row with the sample index worked out in single precision, step by step as it is
// defined, for the patterns where integers could round differently. An index off the pattern
// keeps the pixel, as alpha 0 does.
void PlaneRowInFloats(uint32_t* out, int n, int py, const uint8_t* pat, size_t patLen, int pw,
                      uint32_t ink) {
  const float wf = static_cast<float>(pw), lf = static_cast<float>(patLen);
  const float a = Repeat(static_cast<float>(py), wf);
  for (int i = 0; i < n; ++i) {
    const float b = Repeat(static_cast<float>(i), wf);
    const float bw = b * wf;
    const float cell = a + bw;
    const int64_t idx = static_cast<int64_t>(Repeat(cell * 4.0f, lf));
    const bool on = idx >= 0 && static_cast<size_t>(idx) + 3 < patLen;
    const uint32_t alpha = on ? pat[idx + 3] : 0;
    out[i] = alpha ? ink | alpha << kAlphaShift : 0;
  }
}

}  // namespace

const std::vector<int>& CanvasPainter::CircleTable(int r) {
  // Kept per radius: rebuilt only when the brush size changes, and not at all for radii so
  // large that a table would cost more than it saves.
  constexpr int kLargestTabled = 4096;
  if (r > kLargestTabled) {
    circleHalfWidths_.clear();
    return circleHalfWidths_;
  }
  if (circleHalfWidths_.size() != static_cast<size_t>(r)) {
    circleHalfWidths_.resize(static_cast<size_t>(r));
    const int64_t rr = static_cast<int64_t>(r) * r;
    for (int k = 0; k < r; ++k)
      circleHalfWidths_[k] = static_cast<int>(ISqrt(rr - int64_t{k} * k - 1));
  }
  return circleHalfWidths_;
}

const uint16_t* CanvasPainter::CircleSpanBits(int r) {
  if (r > kLargestSpanBits) return nullptr;
  if (circleSpanBitsRadius_ != r) {
    // One word more a row than the box needs, so that any 16 lanes can be read as two words.
    const int side = 2 * r, steps = (side + 15) / 16 + 1;
    circleSpanBits_.assign(static_cast<size_t>(side) * steps, 0);
    const std::vector<int>& half = CircleTable(r);
    for (int dy = -r + 1; dy < r; ++dy) {
      const int m = half[static_cast<size_t>(dy < 0 ? -dy : dy)];
      uint16_t* row = circleSpanBits_.data() + static_cast<size_t>(dy + r) * steps;
      for (int c = r - m; c <= r + m; ++c) row[c / 16] |= static_cast<uint16_t>(1u << (c % 16));
    }
    circleSpanBitsRadius_ = r;
  }
  return circleSpanBits_.data();
}

const uint32_t* CanvasPainter::CircleLaneWords(int r) {
  if (r > kLargestLaneWords) return nullptr;
  if (circleLaneWordsRadius_ != r) {
    const int side = 2 * r;
    circleLaneWords_.assign(static_cast<size_t>(side) * side, 0);
    const std::vector<int>& half = CircleTable(r);
    for (int dy = -r + 1; dy < r; ++dy) {
      const int m = half[static_cast<size_t>(dy < 0 ? -dy : dy)];
      uint32_t* row = circleLaneWords_.data() + static_cast<size_t>(dy + r) * side;
      std::fill(row + r - m, row + r + m + 1, ~0u);
    }
    circleLaneWordsRadius_ = r;
  }
  return circleLaneWords_.data();
}

const CanvasPainter::BlendRule& CanvasPainter::BlendRuleFor(float t, float tA) {
  uint32_t tBits, tABits;
  std::memcpy(&tBits, &t, 4);
  std::memcpy(&tABits, &tA, 4);
  const uint32_t ink = Pack(paintColor);
  BlendRule& rule = blendRule_;
  if (rule.known && rule.ink == ink && rule.t == tBits && rule.tA == tABits) return rule;
  rule = BlendRule{ink, tBits, tABits, true, true, {}, {}, {}};
  const uint8_t inkBytes[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  for (int c = 0; c < 4 && rule.integer; ++c) {
    const float tc = c == 3 ? tA : t;
    uint8_t bytes[256];
    for (int o = 0; o < 256; ++o) bytes[o] = Blend(static_cast<uint8_t>(o), inkBytes[c], tc);
    rule.integer = FitIntegerBlend(bytes, tc, rule.low[c], rule.scale[c], rule.offset[c]);
  }
  return rule;
}

bool CanvasPainter::CanvasReady() const {
  return texWidth > 0 && texHeight > 0 &&
         pixels.size() >= static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight) * 4;
}

// A lock mask left over from a canvas of another size cannot say anything about this one: the
// stamps then treat every pixel as unmarked, as when no mask exists.
bool CanvasPainter::LockUsable() const {
  return lockMaskPixels.size() ==
         static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight) * 4;
}

void CanvasPainter::DrawCircle(int x, int y) {
  const int r = brushSize;
  if (r <= 0 || !CanvasReady()) return;
  if (useLockArea && !LockUsable()) return;
  uint8_t* const px = pixels.data();
  const uint8_t* const slots = useLockArea ? lockMaskPixels.data() : nullptr;
  const int w = texWidth;
  const CircleRows rows(x, y, r, w, texHeight, CircleTable(r));
  if (rows.dyFrom > rows.dyTo) return;

  if (!useAdditiveColors) {
    const uint32_t ink = Pack(paintColor);
    Pixel32* const canvas = reinterpret_cast<Pixel32*>(px);
#if defined(INKVALE_PAINT_WIDE_VECTORS)
    if (Avx512Chosen(widestVectors)) {
      const StampBox box(rows, x, r, w, CircleSpanBits(r));
      if (box.bits) {
        const size_t at = box.py0 * w + box.bx0;
        stamps::avx512::FillBox(canvas + at, slots ? slots + at * 4 : nullptr, w, box, ink);
        return;
      }
    } else if (Avx2Chosen(widestVectors)) {
      stamps::avx2::FillRows(rows, canvas, w, slots, ink);
      return;
    }
#endif
    ForEachCircleRow(rows, [&](int py, int x0, int x1) {
      const size_t rowStart = static_cast<size_t>(py) * w;
      Pixel32* out = canvas + rowStart;
      if (!slots) {
        std::fill(out + x0, out + x1 + 1, ink);
      } else {
        for (int i = x0; i <= x1; ++i)
          if (slots[(rowStart + i) * 4] == 1) out[i] = ink;
      }
    });
    return;
  }

  const float strength = brushAlphaStrength;
  const float t = Clamp01(strength * (static_cast<float>(paintColor.a) / 255.0f));
  const float tA = Clamp01(paintColor.a == 255 ? strength : 0.0f);
  const BlendRule& rule = BlendRuleFor(t, tA);
  const stamps::BlendSteps steps{rule.integer,
                                 rule.low,
                                 rule.scale,
                                 rule.offset,
                                 {paintColor.r, paintColor.g, paintColor.b, paintColor.a},
                                 t,
                                 tA};
#if defined(INKVALE_PAINT_WIDE_VECTORS)
  if (rule.integer && Avx512Chosen(widestVectors)) {
    const StampBox box(rows, x, r, w, CircleSpanBits(r));
    if (box.bits) {
      const size_t at = box.py0 * w + box.bx0;
      stamps::avx512::BlendBox(reinterpret_cast<Pixel32*>(px) + at,
                               slots ? slots + at * 4 : nullptr, w, box, steps);
      return;
    }
  }
  if (rule.integer && Avx2Chosen(widestVectors)) {
    stamps::avx2::BlendRows(rows, px, w, slots, steps);
    return;
  }
#endif
  stamps::BlendRows(rows, px, w, slots, steps);
}

void CanvasPainter::BuildPatternPlaneRow(int py) {
  PatternPlane& plane = patternPlane_;
  plane.rowReady[static_cast<size_t>(py)] = 1;
  --plane.rowsLeft;
  uint32_t* row = plane.words.data() + static_cast<size_t>(py) * plane.w;
  const int pw = plane.pw;
  const int64_t cells = static_cast<int64_t>(pw) * plane.ph;
  const size_t patLen = patternBrushBytes_.size();
  // While W * (W + H) <= 2^23 every float step of the sample index is exact (the quotients stay
  // far enough below the next integer), so integer arithmetic gives the same index.
  if (patLen == static_cast<size_t>(cells) * 4 && int64_t{pw} * (pw + plane.ph) <= (1 << 23))
    PlaneRowInIntegers(row, plane.w, py, patternBrushBytes_.data(), pw, cells, plane.ink);
  else
    PlaneRowInFloats(row, plane.w, py, patternBrushBytes_.data(), patLen, pw, plane.ink);
}

void CanvasPainter::DrawPatternCircle(int x, int y) {
  const int r = brushSize;
  // With additive colours the pattern stamp writes nothing at all.
  if (r <= 0 || useAdditiveColors || !CanvasReady()) return;
  const int pw = customPatternWidth, ph = customPatternHeight;
  if (pw <= 0 || ph <= 0 || patternBrushBytes_.empty()) return;
  if (useLockArea && !LockUsable()) return;
  // The pattern's size bounds the stamp; a pattern larger than the canvas is cut to it.
  const int boundW = std::min(pw, texWidth), boundH = std::min(ph, texHeight);

  // What the stamp writes depends on the pixel's place, the pattern and the ink only, so it is
  // worked out once into a canvas-shaped plane and the stamp copies rows of it.
  const uint32_t ink = Pack({paintColor.r, paintColor.g, paintColor.b, 0});
  PatternPlane& plane = patternPlane_;
  if (!plane.known || plane.ink != ink || plane.pw != pw || plane.ph != ph || plane.w != boundW ||
      plane.h != boundH) {
    plane.known = true;
    plane.ink = ink, plane.pw = pw, plane.ph = ph, plane.w = boundW, plane.h = boundH;
    plane.words.resize(static_cast<size_t>(boundW) * boundH);
    plane.rowReady.assign(static_cast<size_t>(boundH), 0);
    plane.rowsLeft = boundH;
  }

  const CircleRows rows(x, y, r, boundW, boundH, CircleTable(r));
  if (rows.dyFrom > rows.dyTo) return;
  if (plane.rowsLeft > 0)
    for (int64_t py = rows.y + rows.dyFrom; py <= rows.y + rows.dyTo; ++py)
      if (!plane.rowReady[static_cast<size_t>(py)]) BuildPatternPlaneRow(static_cast<int>(py));

  Pixel32* const canvas = reinterpret_cast<Pixel32*>(pixels.data());
  const uint32_t* const words = plane.words.data();
  const uint8_t* const slots = useLockArea ? lockMaskPixels.data() : nullptr;
  const int w = texWidth;
#if defined(INKVALE_PAINT_WIDE_VECTORS)
  if (Avx512Chosen(widestVectors)) {
    const StampBox box(rows, x, r, boundW, CircleSpanBits(r));
    if (box.bits) {
      const size_t at = box.py0 * w + box.bx0;
      stamps::avx512::PatternBox(canvas + at, words + box.py0 * boundW + box.bx0,
                                 slots ? slots + at * 4 : nullptr, w, boundW, box);
    } else {
      stamps::avx512::PatternStamp(rows, canvas, w, words, boundW, slots, box.bx0, box.n);
    }
    return;
  }
  if (Avx2Chosen(widestVectors)) {
    stamps::avx2::PatternRows(rows, canvas, w, words, boundW, slots);
    return;
  }
#endif
#if defined(__SSE2__)
  if (const uint32_t* lanes = CircleLaneWords(r)) {
    const StampBox box(rows, x, r, boundW, nullptr);
    const size_t at = box.py0 * w + box.bx0;
    stamps::PatternBox(canvas + at, words + box.py0 * boundW + box.bx0,
                       slots ? slots + at * 4 : nullptr, w, boundW, box.rows,
                       lanes + (rows.dyFrom + r) * 2 * r + box.c0, 2 * r, box.n);
    return;
  }
#endif
  stamps::PatternRows(rows, canvas, w, words, boundW, slots);
}

void CanvasPainter::SetPatternBrushBytes(std::vector<uint8_t> bytes) {
  patternBrushBytes_ = std::move(bytes);
  patternPlane_.known = false;
}

void CanvasPainter::DrawCustomBrush(int px, int py) {
  const int64_t h = customBrushWidthHalf, bw = customBrushWidth, bh = customBrushHeight;
  int64_t startX = px - h;
  if (startX < 0)
    startX = 0;
  else if (startX + bw >= texWidth)
    startX = texWidthMinusCustomBrushWidth;
  // Row 0 is never written by the brush: a placement at or below it starts on row 1.
  int64_t startY = py - h;
  if (startY <= 0)
    startY = 1;
  else if (startY + bh >= texHeight)
    startY = texHeightMinusCustomBrushHeight;

  if (bh < 1 || bw < 1 || !CanvasReady()) return;
  if (customBrushBytes.size() < static_cast<size_t>(bw * bh * 4)) return;

  const uint8_t* brush = customBrushBytes.data();
  uint8_t* const canvas = pixels.data();
  const float strength = brushAlphaStrength;
  const float inkT = strength * (static_cast<float>(paintColor.a) / 255.0f);
  for (int64_t i = 0; i < bh; ++i) {
    const int64_t cy = startY + i;
    if (cy < 0 || cy >= texHeight) continue;  // only a brush outside the stated limits gets here
    for (int64_t j = 0; j < bw; ++j) {
      const int64_t cx = startX + j;
      if (cx < 0 || cx >= texWidth) continue;
      const uint8_t* b = brush + (i * bw + j) * 4;
      const uint8_t alpha = b[3];
      if (alpha == 0) continue;
      uint8_t* p = canvas + (cy * texWidth + cx) * 4;
      if (useAdditiveColors) {
        // With the brush's own alpha the byte value itself (0..255) scales the strength.
        const float t = useCustomBrushAlpha ? static_cast<float>(alpha) * strength : inkT;
        for (int c = 0; c < 4; ++c) p[c] = Blend(p[c], b[c], t);
      } else {
        std::memcpy(p, b, 4);
      }
    }
  }
}

void CanvasPainter::DrawPoint(int pixel) {
  if (pixel < 0 || static_cast<size_t>(pixel) + 4 > pixels.size()) return;
  uint8_t* p = pixels.data() + pixel;
  p[0] = paintColor.r;
  p[1] = paintColor.g;
  p[2] = paintColor.b;
  p[3] = paintColor.a;
}

void CanvasPainter::DrawPoint(int x, int y) {
  if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return;
  const size_t pos = (static_cast<size_t>(y) * texWidth + x) * 4;
  if (pos + 4 > pixels.size()) return;
  DrawPoint(static_cast<int>(pos));
}

namespace {

// Bresenham's line from start to end (truncated to integers), stamping at every (half + 1)-th
// pixel visited, the start being the first.
template <class Stamp>
void WalkLine(ink::Vec2 start, ink::Vec2 end, int brushSize, Stamp&& stamp) {
  int64_t x0 = TruncToInt(start.x), y0 = TruncToInt(start.y);
  const int64_t x1 = TruncToInt(end.x), y1 = TruncToInt(end.y);
  const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx - dy;
  const int half = brushSize >> 1;
  int counter = 0;
  for (;;) {
    if (++counter > half) {
      stamp(static_cast<int>(x0), static_cast<int>(y0));
      counter = 0;
    }
    const bool atEnd = x0 == x1 && y0 == y1;
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
    if (atEnd) break;
  }
}

}  // namespace

void CanvasPainter::DrawLine(ink::Vec2 start, ink::Vec2 end) {
  WalkLine(start, end, brushSize, [this](int x, int y) { DrawCircle(x, y); });
}

void CanvasPainter::DrawLineWithBrush(ink::Vec2 start, ink::Vec2 end) {
  WalkLine(start, end, brushSize, [this](int x, int y) { DrawCustomBrush(x, y); });
}

void CanvasPainter::DrawLineWithPattern(ink::Vec2 start, ink::Vec2 end) {
  WalkLine(start, end, brushSize, [this](int x, int y) { DrawPatternCircle(x, y); });
}

}  // namespace inkvale
