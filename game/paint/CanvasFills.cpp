// Flood fills and area locks. Each is told as a breadth-first walk over single pixels; here they
// run as a span fill (whole runs of a row at a time), which takes exactly the same pixels:
//
// - A pixel's acceptance never changes during a fill. The exact fill's painted pixels hold the
//   ink, which differs from the start colour; in the other fills a pixel is refused once
//   marked, and an unmarked pixel has not been painted yet, so it still holds what it held.
//   The region is therefore the 4-connected set of accepted pixels around the start, whatever
//   the order of the walk.
// - The start pixel is taken only when a neighbour takes it back, that is when the region has
//   more than one pixel. A lone start pixel is left alone.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "game/paint/CanvasPainter.h"
#include "game/paint/PaintMath.h"

namespace inkvale {

using namespace paintmath;

namespace {

// Fills the 4-connected region of pixels for which inside(index) holds, starting at (sx, sy),
// calling take(firstIndex, count) once per run. Pixel indices are y * w + x. The seed-fill of
// Heckbert (Graphics Gems, 1990): every span on the stack remembers the row it came from, so
// a child row is only scanned where its parent could not already have reached.
template <class Inside, class Take, class RunRight>
void SpanFill(int w, int h, int sx, int sy, std::vector<CanvasPainter::FillSpan>& stack,
              Inside&& inside, Take&& take, RunRight&& runRight) {
  stack.clear();
  auto push = [&](int y, int x0, int x1, int dy) {
    const int ny = y + dy;
    if (ny >= 0 && ny < h) stack.push_back({y, x0, x1, dy});
  };
  push(sy, sx, sx, 1);
  push(sy + 1, sx, sx, -1);  // the seed row itself, as a child of the row above
  while (!stack.empty()) {
    const CanvasPainter::FillSpan s = stack.back();
    stack.pop_back();
    const int dy = s.dy, y = s.y + dy, x1 = s.x0, x2 = s.x1;
    const size_t row = static_cast<size_t>(y) * w;
    int x = x1, left = 0;
    bool inRun = false;
    if (inside(row + x1)) {
      int xl = x1 - 1;
      while (xl >= 0 && inside(row + xl)) --xl;
      left = xl + 1;
      if (left < x1) push(y, left, x1 - 1, -dy);  // the run leaks past the parent on the left
      x = x1 + 1;
      inRun = true;
    } else {
      x = x1 + 1;
    }
    for (;;) {
      if (inRun) {
        x += runRight(row + x, w - x);
        take(row + left, x - left);
        push(y, left, x - 1, dy);
        if (x > x2 + 1) push(y, x2 + 1, x - 1, -dy);  // leaks past the parent on the right
        ++x;                                          // x itself was refused (or is the edge)
      }
      while (x <= x2 && !inside(row + x)) ++x;
      if (x > x2) break;
      left = x;
      inRun = true;
    }
  }
}

template <class Inside, class Take>
void SpanFill(int w, int h, int sx, int sy, std::vector<CanvasPainter::FillSpan>& stack,
              Inside&& inside, Take&& take) {
  SpanFill(w, h, sx, sy, stack, inside, take, [&](size_t i, int n) {
    int k = 0;
    while (k < n && inside(i + k)) ++k;
    return k;
  });
}

// How many pixels from index i on (at most n) equal s, or lie within the tolerance: the
// long runs of a fill are found four pixels at a time.
int RunOfEqual(const uint8_t* px, size_t i, int n, uint32_t s) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i s4 = _mm_set1_epi32(static_cast<int32_t>(s));
  for (; k + 4 <= n; k += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + (i + k) * 4));
    const int eq = _mm_movemask_epi8(_mm_cmpeq_epi32(v, s4));
    if (eq != 0xffff) return k + std::countr_one(static_cast<unsigned>(eq)) / 4;
  }
#endif
  for (; k < n && Load32(px + (i + k) * 4) == s; ++k) {
  }
  return k;
}

// Whether any in-canvas neighbour of (x, y) is accepted: otherwise the start stays alone and
// the fill takes nothing.
template <class Inside>
bool AnyNeighbour(int w, int h, int x, int y, Inside&& inside) {
  const size_t i = static_cast<size_t>(y) * w + x;
  return (y - 1 >= 0 && inside(i - w)) || (x + 1 < w && inside(i + 1)) ||
         (x - 1 >= 0 && inside(i - 1)) || (y + 1 < h && inside(i + w));
}

// Marks a run in a freshly zeroed lock mask: whole slots (1, 0, 0, 0) at once.
inline void MarkRun(uint8_t* marks, size_t i, int n) {
  static const uint32_t kMarked = [] {
    const uint8_t b[4] = {1, 0, 0, 0};
    return Load32(b);
  }();
  Pixel32* m = reinterpret_cast<Pixel32*>(marks) + i;
  std::fill(m, m + n, kMarked);
}

// Per byte of a 32-bit word: high bit set where the byte is not zero.
inline uint32_t NonZeroBytes(uint32_t v) {
  return (((v & 0x7f7f7f7fu) + 0x7f7f7f7fu) | v) & 0x80808080u;
}

inline bool Within(uint8_t a, uint8_t b, int tolerance) {
  return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= tolerance;
}
// |p[c] - s[c]| <= tolerance for all four channels, as one unsigned range test per channel
// (p - lo, wrapped to a byte, is at most hi - lo exactly when lo <= p <= hi), without branches.
struct Tolerance {
  uint8_t lo[4], span[4];
  Tolerance(const uint8_t* s, int tolerance) {
    for (int c = 0; c < 4; ++c) {
      const int lower = std::max(0, s[c] - tolerance), upper = std::min(255, s[c] + tolerance);
      lo[c] = static_cast<uint8_t>(lower);
      span[c] = static_cast<uint8_t>(upper - lower);
    }
  }
  // Bit c set where channel c passes.
  unsigned Channels(const uint8_t* p) const {
    return (static_cast<uint8_t>(p[0] - lo[0]) <= span[0]) |
           (static_cast<uint8_t>(p[1] - lo[1]) <= span[1]) << 1 |
           (static_cast<uint8_t>(p[2] - lo[2]) <= span[2]) << 2 |
           (static_cast<uint8_t>(p[3] - lo[3]) <= span[3]) << 3;
  }
  // How many pixels from p on (at most n) pass.
  int Run(const uint8_t* p, int n) const {
    int k = 0;
#if defined(__SSE2__)
    int32_t loWord, spanWord;
    std::memcpy(&loWord, lo, 4);
    std::memcpy(&spanWord, span, 4);
    const __m128i lo4 = _mm_set1_epi32(loWord), span4 = _mm_set1_epi32(spanWord);
    for (; k + 4 <= n; k += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k * 4));
      const __m128i d = _mm_sub_epi8(v, lo4);
      const int ok = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, span4), d));
      if (ok != 0xffff) return k + std::countr_one(static_cast<unsigned>(ok)) / 4;
    }
#endif
    for (; k < n && (*this)(p + k * 4); ++k) {
    }
    return k;
  }
  bool operator()(const uint8_t* p) const {
    return (static_cast<uint8_t>(p[0] - lo[0]) <= span[0]) &
           (static_cast<uint8_t>(p[1] - lo[1]) <= span[1]) &
           (static_cast<uint8_t>(p[2] - lo[2]) <= span[2]) &
           (static_cast<uint8_t>(p[3] - lo[3]) <= span[3]);
  }
};

}  // namespace

bool CanvasPainter::CompareThreshold(uint8_t a, uint8_t b) const {
  return Within(a, b, paintThreshold);
}

void CanvasPainter::ResetLockMask() {
  const size_t n = static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight) * 4;
  if (lockMaskPixels.size() == n)
    std::fill(lockMaskPixels.begin(), lockMaskPixels.end(), 0);
  else
    lockMaskPixels.assign(n, 0);
}

void CanvasPainter::RunFloodFill(int x, int y) {
  if (!useThreshold) {
    if (!useMaskLayerOnly)
      FloodFill(x, y);
    else
      FloodFillMaskOnly(x, y);
  } else {
    if (!useMaskLayerOnly)
      FloodFillWithTreshold(x, y);
    else
      FloodFillMaskOnlyWithThreshold(x, y);
  }
}

void CanvasPainter::CreateAreaLockMask(int x, int y) {
  if (!useThreshold) {
    if (!useMaskLayerOnly)
      LockAreaFill(x, y);
    else
      LockAreaFillMaskOnly(x, y);
  } else {
    if (!useMaskLayerOnly)
      LockMaskFillWithThreshold(x, y);
    else
      LockAreaFillWithThresholdMaskOnly(x, y);
  }
}

namespace {

bool Outside(int x, int y, int w, int h) {
  return x < 0 || y < 0 || x >= w || y >= h;
}

// A mask fill needs a mask of the canvas's size; without one it leaves everything as it was.
bool MaskReady(const std::vector<uint8_t>& mask, int w, int h) {
  if (mask.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return true;
  static bool told = false;
  if (!told) {
    ink::Log::Warning("Mask fill skipped: no mask image of the canvas's size was read");
    told = true;
  }
  return false;
}

}  // namespace

void CanvasPainter::FloodFill(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  uint8_t* const px = pixels.data();
  const uint8_t* start = px + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && IsOpaqueBlack(start)) return;
  const uint32_t s = Load32(start), ink = Pack(paintColor);
  if (s == ink) return;
  Pixel32* const p32 = reinterpret_cast<Pixel32*>(px);
  auto inside = [&](size_t i) { return p32[i] == s; };
  if (!AnyNeighbour(w, h, x, y, inside)) return;
  SpanFill(
      w, h, x, y, fillStack_, inside,
      [&](size_t i, int n) { std::fill(p32 + i, p32 + i + n, ink); },
      [&](size_t i, int n) { return RunOfEqual(px, i, n, s); });
}

void CanvasPainter::FloodFillWithTreshold(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  uint8_t* const px = pixels.data();
  uint8_t s[4];
  std::memcpy(s, px + (static_cast<size_t>(y) * w + x) * 4, 4);
  if (!canDrawOnBlack && IsOpaqueBlack(s)) return;
  const uint32_t ink = Pack(paintColor);
  if (Load32(s) == ink) return;
  ResetLockMask();
  const int tol = paintThreshold;
  Pixel32* const p32 = reinterpret_cast<Pixel32*>(px);
  uint8_t* const marks = lockMaskPixels.data();
  auto take = [&](size_t i, int n) {
    std::fill(p32 + i, p32 + i + n, ink);
    MarkRun(marks, i, n);
  };
  const uint8_t inkBytes[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  const Tolerance near(s, tol);
  if (!near(inkBytes)) {
    // Painted pixels hold the ink, which the test refuses: the marks need not be read.
    auto inside = [&](size_t i) { return near(px + i * 4); };
    if (AnyNeighbour(w, h, x, y, inside))
      SpanFill(w, h, x, y, fillStack_, inside, take,
               [&](size_t i, int n) { return near.Run(px + i * 4, n); });
  } else {
    auto inside = [&](size_t i) { return marks[i * 4] == 0 && near(px + i * 4); };
    if (AnyNeighbour(w, h, x, y, inside)) SpanFill(w, h, x, y, fillStack_, inside, take);
  }
}

void CanvasPainter::FloodFillMaskOnly(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  const uint8_t* const mask = maskPixels.data();
  const uint8_t* start = mask + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && start[3] == 0) return;
  const uint32_t s = Load32(start), ink = Pack(paintColor);
  ResetLockMask();
  Pixel32* const p32 = reinterpret_cast<Pixel32*>(pixels.data());
  const Pixel32* const m32 = reinterpret_cast<const Pixel32*>(mask);
  uint8_t* const marks = lockMaskPixels.data();
  auto inside = [&](size_t i) { return marks[i * 4] == 0 && m32[i] == s; };
  if (!AnyNeighbour(w, h, x, y, inside)) return;
  SpanFill(w, h, x, y, fillStack_, inside, [&](size_t i, int n) {
    std::fill(p32 + i, p32 + i + n, ink);
    MarkRun(marks, i, n);
  });
}

void CanvasPainter::FloodFillMaskOnlyWithThreshold(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  const uint8_t* const mask = maskPixels.data();
  uint8_t s[4];
  std::memcpy(s, mask + (static_cast<size_t>(y) * w + x) * 4, 4);
  // This fill refuses a start where the mask is visible, unlike the exact mask fill.
  if (!canDrawOnBlack && s[3] != 0) return;
  const uint32_t ink = Pack(paintColor);
  if (Load32(s) == ink) return;
  ResetLockMask();
  const int tol = paintThreshold;
  Pixel32* const p32 = reinterpret_cast<Pixel32*>(pixels.data());
  uint8_t* const marks = lockMaskPixels.data();
  const Tolerance near(s, tol);
  auto inside = [&](size_t i) { return marks[i * 4] == 0 && near(mask + i * 4); };
  if (!AnyNeighbour(w, h, x, y, inside)) return;
  SpanFill(w, h, x, y, fillStack_, inside, [&](size_t i, int n) {
    std::fill(p32 + i, p32 + i + n, ink);
    MarkRun(marks, i, n);
  });
}

namespace {

// Runs a lock fill: marks the accepted region around (x, y) read from source (the canvas or
// the mask); accept(pixelBytes) tells a pixel that may join.
template <class Accept>
void MarkRegion(std::vector<uint8_t>& marksBuf, const uint8_t* source, int w, int h, int x, int y,
                std::vector<CanvasPainter::FillSpan>& stack, Accept&& accept) {
  uint8_t* const marks = marksBuf.data();
  auto inside = [&](size_t i) { return marks[i * 4] == 0 && accept(source + i * 4); };
  if (!AnyNeighbour(w, h, x, y, inside)) return;
  SpanFill(w, h, x, y, stack, inside, [&](size_t i, int n) { MarkRun(marks, i, n); });
}

}  // namespace

void CanvasPainter::LockAreaFill(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  const uint8_t* start = pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && IsOpaqueBlack(start)) return;
  const uint32_t s = Load32(start), ink = Pack(paintColor);
  ResetLockMask();
  // Each channel must equal the start's or the ink's: no byte may differ from both.
  MarkRegion(lockMaskPixels, pixels.data(), w, h, x, y, fillStack_, [&](const uint8_t* p) {
    const uint32_t v = Load32(p);
    return (NonZeroBytes(v ^ s) & NonZeroBytes(v ^ ink)) == 0;
  });
}

void CanvasPainter::LockAreaFillMaskOnly(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  const uint8_t* start = maskPixels.data() + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && IsOpaqueBlack(start)) return;
  const uint32_t s = Load32(start), ink = Pack(paintColor);
  ResetLockMask();
  MarkRegion(lockMaskPixels, maskPixels.data(), w, h, x, y, fillStack_, [&](const uint8_t* p) {
    const uint32_t v = Load32(p);
    return (NonZeroBytes(v ^ s) & NonZeroBytes(v ^ ink)) == 0;
  });
}

void CanvasPainter::LockMaskFillWithThreshold(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  uint8_t s[4];
  std::memcpy(s, pixels.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
  if (!canDrawOnBlack && IsOpaqueBlack(s)) return;
  const uint8_t ink[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  const int tol = paintThreshold;
  ResetLockMask();
  const Tolerance nearStart(s, tol), nearInk(ink, tol);
  MarkRegion(lockMaskPixels, pixels.data(), w, h, x, y, fillStack_, [&](const uint8_t* p) {
    return (nearStart.Channels(p) | nearInk.Channels(p)) == 0xfu;
  });
}

void CanvasPainter::LockAreaFillWithThresholdMaskOnly(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  uint8_t s[4];
  std::memcpy(s, maskPixels.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
  if (!canDrawOnBlack && IsOpaqueBlack(s)) return;
  const int tol = paintThreshold;
  ResetLockMask();
  const Tolerance near(s, tol);
  MarkRegion(lockMaskPixels, maskPixels.data(), w, h, x, y, fillStack_,
             [&](const uint8_t* p) { return near(p); });
}

}  // namespace inkvale
