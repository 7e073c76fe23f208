// Flood fills and area locks. Each is told as a breadth-first walk over single pixels; here they
// run as a span fill (whole runs of a row at a time) over a bitmap of the pixels the fill
// accepts, which takes exactly the same pixels:
//
// - A pixel's acceptance never changes during a fill. The exact fill's painted pixels hold the
//   ink, which differs from the start colour; in the other fills a pixel is refused once
//   marked, and an unmarked pixel has not been painted yet, so it still holds what it held.
//   The region is therefore the 4-connected set of accepted pixels around the start, whatever
//   the order of the walk. So acceptance is read once per pixel, from the buffer as the fill
//   found it, 64 pixels to a word, and the walk runs on bits; the lock mask is written
//   afterwards in one pass, row by row.
// - The start pixel is taken only when a neighbour takes it back, that is when the region has
//   more than one pixel. A lone start pixel is left alone.
#include <algorithm>
#include <array>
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

// --- acceptance rules: each tells one pixel (the 4 bytes at p) and, with SSE2, four pixels at
// once (all ones in every 32-bit lane that passes)

#if defined(__SSE2__)
// All ones in each 32-bit lane whose four bytes are all ones.
inline __m128i AllFour(__m128i bytes) {
  return _mm_cmpeq_epi32(bytes, _mm_set1_epi32(-1));
}
inline __m128i Splat(uint32_t v) {
  return _mm_set1_epi32(static_cast<int32_t>(v));
}
#endif

// Per byte of a 32-bit word: high bit set where the byte is not zero.
inline uint32_t NonZeroBytes(uint32_t v) {
  return (((v & 0x7f7f7f7fu) + 0x7f7f7f7fu) | v) & 0x80808080u;
}

// The pixel equals s, all four bytes.
struct SameWord {
  uint32_t s;
  bool operator()(const uint8_t* p) const { return Load32(p) == s; }
#if defined(__SSE2__)
  __m128i Lanes(__m128i v) const {
    return _mm_cmpeq_epi32(v, Splat(s));
  }
#endif
};

// Every channel equals the one of a or the one of b.
struct EitherWord {
  uint32_t a, b;
  bool operator()(const uint8_t* p) const {
    const uint32_t v = Load32(p);
    return (NonZeroBytes(v ^ a) & NonZeroBytes(v ^ b)) == 0;
  }
#if defined(__SSE2__)
  __m128i Lanes(__m128i v) const {
    return AllFour(_mm_or_si128(_mm_cmpeq_epi8(v, Splat(a)), _mm_cmpeq_epi8(v, Splat(b))));
  }
#endif
};

inline bool Within(uint8_t a, uint8_t b, int tolerance) {
  return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= tolerance;
}

// |p[c] - s[c]| <= tolerance for all four channels, as one unsigned range test per channel
// (p - lo, wrapped to a byte, is at most hi - lo exactly when lo <= p <= hi), without branches.
struct Near {
  uint8_t lo[4], span[4];
  uint32_t loWord, spanWord;
  Near(const uint8_t* s, int tolerance) {
    for (int c = 0; c < 4; ++c) {
      const int lower = std::max(0, s[c] - tolerance), upper = std::min(255, s[c] + tolerance);
      lo[c] = static_cast<uint8_t>(lower);
      span[c] = static_cast<uint8_t>(upper - lower);
    }
    loWord = Load32(lo);
    spanWord = Load32(span);
  }
  // Bit c set where channel c passes.
  unsigned Channels(const uint8_t* p) const {
    return (static_cast<uint8_t>(p[0] - lo[0]) <= span[0]) |
           (static_cast<uint8_t>(p[1] - lo[1]) <= span[1]) << 1 |
           (static_cast<uint8_t>(p[2] - lo[2]) <= span[2]) << 2 |
           (static_cast<uint8_t>(p[3] - lo[3]) <= span[3]) << 3;
  }
  bool operator()(const uint8_t* p) const {
    return (static_cast<uint8_t>(p[0] - lo[0]) <= span[0]) &
           (static_cast<uint8_t>(p[1] - lo[1]) <= span[1]) &
           (static_cast<uint8_t>(p[2] - lo[2]) <= span[2]) &
           (static_cast<uint8_t>(p[3] - lo[3]) <= span[3]);
  }
#if defined(__SSE2__)
  // All ones in each byte whose channel passes.
  __m128i Bytes(__m128i v) const {
    const __m128i d = _mm_sub_epi8(v, Splat(loWord));
    return _mm_cmpeq_epi8(_mm_min_epu8(d, Splat(spanWord)), d);
  }
  __m128i Lanes(__m128i v) const {
    return AllFour(Bytes(v));
  }
#endif
};

// Every channel is near the one of a or the one of b.
struct NearEither {
  Near a, b;
  bool operator()(const uint8_t* p) const { return (a.Channels(p) | b.Channels(p)) == 0xfu; }
#if defined(__SSE2__)
  __m128i Lanes(__m128i v) const {
    return AllFour(_mm_or_si128(a.Bytes(v), b.Bytes(v)));
  }
#endif
};

// Bit i set where pixel i of the n (at most 64) from p passes.
template <class Rule>
uint64_t AcceptBits(const Rule& rule, const uint8_t* p, int n) {
  uint64_t bits = 0;
  int i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p + i * 4);
    const unsigned m0 = _mm_movemask_ps(_mm_castsi128_ps(rule.Lanes(_mm_loadu_si128(q))));
    const unsigned m1 = _mm_movemask_ps(_mm_castsi128_ps(rule.Lanes(_mm_loadu_si128(q + 1))));
    const unsigned m2 = _mm_movemask_ps(_mm_castsi128_ps(rule.Lanes(_mm_loadu_si128(q + 2))));
    const unsigned m3 = _mm_movemask_ps(_mm_castsi128_ps(rule.Lanes(_mm_loadu_si128(q + 3))));
    bits |= static_cast<uint64_t>(m0 | m1 << 4 | m2 << 8 | m3 << 12) << i;
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
    bits |= static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(rule.Lanes(v)))) << i;
  }
#endif
  for (; i < n; ++i) bits |= static_cast<uint64_t>(rule(p + i * 4)) << i;
  return bits;
}

// The fill's bits, kept by the painter between fills: for each row, whether the walk has
// reached it, and two bitmaps, the pixels still open (accepted and not yet taken) and the
// pixels taken.
struct FillScratch {
  std::vector<uint64_t>& words;
  std::vector<uint8_t>& touched;
  std::vector<CanvasPainter::FillSpan>& stack;
};

// What a fill took: the rows it reached and, for those, one bit per taken pixel.
struct Taken {
  const uint64_t* bits;
  const uint8_t* touched;
  int w, h, perRow;
};

template <class Rule>
class FillBits {
 public:
  FillBits(const uint8_t* source, int w, int h, const Rule& rule, FillScratch scratch)
      : source_(source), w_(w), h_(h), perRow_((w + 63) / 64), rule_(rule) {
    cells_ = static_cast<size_t>(perRow_) * static_cast<size_t>(h);
    if (scratch.words.size() < 2 * cells_) scratch.words.resize(2 * cells_);
    if (scratch.touched.size() < static_cast<size_t>(h))
      scratch.touched.resize(static_cast<size_t>(h));
    std::fill(scratch.touched.begin(), scratch.touched.begin() + h, uint8_t{0});
    open_ = scratch.words.data();
    touched_ = scratch.touched.data();
  }

  int Width() const { return w_; }
  Taken Result() const { return {open_ + cells_, touched_, w_, h_, perRow_}; }

  // Row y's open bits, worked out when first asked for.
  uint64_t* Row(int y) {
    uint64_t* row = open_ + static_cast<size_t>(y) * perRow_;
    if (!touched_[y]) {
      touched_[y] = 1;
      const uint8_t* p = source_ + static_cast<size_t>(y) * w_ * 4;
      for (int k = 0, x = 0; k < perRow_; ++k, x += 64) {
        row[k] = AcceptBits(rule_, p + static_cast<size_t>(x) * 4, std::min(64, w_ - x));
        row[cells_ + k] = 0;
      }
    }
    return row;
  }

  // First open x' in x..last of a row, or last + 1 when there is none.
  static int NextOpen(const uint64_t* row, int x, int last) {
    if (x > last) return x;
    int k = x >> 6;
    const int kLast = last >> 6;
    uint64_t z = row[k] & (~uint64_t{0} << (x & 63));
    while (z == 0) {
      if (++k > kLast) return last + 1;
      z = row[k];
    }
    const int found = k * 64 + std::countr_zero(z);
    return found <= last ? found : last + 1;
  }

  // One past the last pixel of the open run that holds x (bits past the width are clear).
  int RunEnd(const uint64_t* row, int x) const {
    int k = x >> 6;
    uint64_t z = ~row[k] & (~uint64_t{0} << (x & 63));
    while (z == 0) {
      if (++k == perRow_) return w_;
      z = ~row[k];
    }
    return k * 64 + std::countr_zero(z);
  }

  // The first pixel of the open run that holds x.
  static int RunStart(const uint64_t* row, int x) {
    int k = x >> 6;
    uint64_t z = ~row[k] & ((uint64_t{1} << (x & 63)) - 1);  // the open bits below x refused
    while (z == 0) {
      if (--k < 0) return 0;
      z = ~row[k];
    }
    return k * 64 + 64 - std::countl_zero(z);
  }

  // Takes the pixels l..r-1 of a row: closed, and recorded as taken.
  void Take(uint64_t* row, int l, int r) const {
    uint64_t* taken = row + cells_;
    int k = l >> 6;
    const int kEnd = (r - 1) >> 6;
    const uint64_t from = ~uint64_t{0} << (l & 63);
    const uint64_t through = ~uint64_t{0} >> (63 - ((r - 1) & 63));
    if (k == kEnd) {
      row[k] &= ~(from & through);
      taken[k] |= from & through;
      return;
    }
    row[k] &= ~from;
    taken[k] |= from;
    for (++k; k < kEnd; ++k) {
      row[k] = 0;
      taken[k] = ~uint64_t{0};
    }
    row[kEnd] &= ~through;
    taken[kEnd] |= through;
  }

 private:
  const uint8_t* source_;
  int w_, h_, perRow_;
  size_t cells_ = 0;
  const Rule& rule_;
  uint64_t* open_ = nullptr;  // then, cells_ words on, the taken bits
  uint8_t* touched_ = nullptr;
};

// Takes the 4-connected region of open pixels around (sx, sy), calling take(firstIndex, count)
// once per run; pixel indices are y * w + x. The seed fill of Heckbert
// (Graphics Gems, 1990): every span on the stack remembers the row it came from, so a child row
// is only scanned where its parent could not already have reached.
template <class Rule, class Take>
void SpanFill(FillBits<Rule>& bits, int h, int sx, int sy,
              std::vector<CanvasPainter::FillSpan>& stackBuf, Take&& take) {
  using Span = CanvasPainter::FillSpan;
  const int w = bits.Width();
  // The work list in locals, so that they stay in registers while take writes pixels; it grows
  // in the painter's buffer and keeps its size for later fills.
  if (stackBuf.size() < 64) stackBuf.resize(64);
  Span* base = stackBuf.data();
  Span* top = base;
  Span* end = base + stackBuf.size();
  auto push = [&](int y, int x0, int x1, int dy) {
    if (top == end) {
      const size_t used = static_cast<size_t>(top - base);
      stackBuf.resize(stackBuf.size() * 2);
      base = stackBuf.data();
      top = base + used;
      end = base + stackBuf.size();
    }
    *top++ = {y, x0, x1, dy};
  };
  auto inRange = [h](int y, int dy) { return y + dy >= 0 && y + dy < h; };
  if (inRange(sy, 1)) push(sy, sx, sx, 1);
  // The seed row itself comes first, as a child of the row below.
  Span s{sy + 1, sx, sx, -1};
  for (;;) {
    const int dy = s.dy, y = s.y + dy, x1 = s.x0, x2 = s.x1;
    uint64_t* row = bits.Row(y);
    // The child of the last run found is walked next without a trip through the list.
    bool chained = false;
    Span next{};
    for (int x = bits.NextOpen(row, x1, x2); x <= x2;) {
      // Only a run found at x1 can reach left past the parent; later ones start where found.
      const int left = x == x1 ? bits.RunStart(row, x) : x;
      const int right = bits.RunEnd(row, x);  // one past the run
      bits.Take(row, left, right);
      take(static_cast<size_t>(y) * w + left, right - left);
      if (left < x1 && inRange(y, -dy)) push(y, left, x1 - 1, -dy);  // leaks past the parent
      if (right - 1 > x2 && inRange(y, -dy)) push(y, x2 + 1, right - 1, -dy);
      if (chained) push(next.y, next.x0, next.x1, next.dy);
      chained = inRange(y, dy);
      next = {y, left, right - 1, dy};
      x = bits.NextOpen(row, right + 1, x2);  // right itself was refused
    }
    if (chained) {
      s = next;
    } else {
      if (top == base) break;
      s = *--top;
    }
  }
}

// Writes v over n >= 1 pixels. Most runs of a winding region are a few pixels long: those take
// three single stores, the rest four pixels a store, the last store overlapping the one before.
inline void FillRun(Pixel32* p, int n, uint32_t v) {
#if defined(__SSE2__)
  if (n >= 4) {
    const __m128i v4 = Splat(v);
    for (int i = 0; i + 4 < n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), v4);
    return;
  }
  p[0] = v;
  p[n >> 1] = v;
  p[n - 1] = v;
#else
  std::fill(p, p + n, v);
#endif
}

// Whether any in-canvas neighbour of (x, y) is accepted: otherwise the start stays alone and
// the fill takes nothing.
template <class Rule>
bool AnyNeighbour(const uint8_t* source, int w, int h, int x, int y, const Rule& rule) {
  const uint8_t* p = source + (static_cast<size_t>(y) * w + x) * 4;
  const size_t row = static_cast<size_t>(w) * 4;
  return (y - 1 >= 0 && rule(p - row)) || (x + 1 < w && rule(p + 4)) ||
         (x - 1 >= 0 && rule(p - 4)) || (y + 1 < h && rule(p + row));
}

// Takes the region that rule accepts in source around (x, y), when the start has an accepted
// neighbour, and tells whether it did. A row's acceptance is read before any of its pixels is
// taken, so take may paint the source.
template <class Rule, class Take>
bool FillRegion(const uint8_t* source, int w, int h, int x, int y, const Rule& rule,
                FillScratch scratch, Taken& taken, Take&& take) {
  if (!AnyNeighbour(source, w, h, x, y, rule)) return false;
  FillBits<Rule> bits(source, w, h, rule, scratch);
  if (!((bits.Row(y)[x >> 6] >> (x & 63)) & 1u)) return false;
  SpanFill(bits, h, x, y, scratch.stack, take);
  taken = bits.Result();
  return true;
}

// Leaves a fresh lock mask, of the canvas's size, marking exactly the taken pixels with slots
// (1, 0, 0, 0); written once, row by row, in place of clearing the mask and marking each run.
void WriteMarks(std::vector<uint8_t>& marksBuf, const Taken& t) {
  const size_t n = static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
  if (marksBuf.size() != n) marksBuf.assign(n, 0);
  static const uint32_t kMarked = [] {
    const uint8_t b[4] = {1, 0, 0, 0};
    return Load32(b);
  }();
#if defined(__SSE2__)
  // The four slots for each 4-bit group of taken bits.
  struct alignas(16) Group {
    uint32_t slot[4];
  };
  static const std::array<Group, 16> kGroups = [] {
    std::array<Group, 16> g{};
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 4; ++j) g[i].slot[j] = (i >> j) & 1 ? kMarked : 0;
    return g;
  }();
#endif
  Pixel32* const m32 = reinterpret_cast<Pixel32*>(marksBuf.data());
  for (int y = 0; y < t.h; ++y) {
    Pixel32* const row = m32 + static_cast<size_t>(y) * t.w;
    if (!t.touched[y]) {
      std::fill(row, row + t.w, 0u);
      continue;
    }
    const uint64_t* bits = t.bits + static_cast<size_t>(y) * t.perRow;
    for (int k = 0; k < t.perRow; ++k) {
      const uint64_t b = bits[k];
      Pixel32* const at = row + k * 64;
      const int count = std::min(64, t.w - k * 64);
      if (b == 0) {
        std::fill(at, at + count, 0u);
        continue;
      }
      int i = 0;
#if defined(__SSE2__)
      for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(at + i),
            _mm_load_si128(reinterpret_cast<const __m128i*>(kGroups[(b >> i) & 15].slot)));
#endif
      for (; i < count; ++i) at[i] = (b >> i) & 1 ? kMarked : 0u;
    }
  }
}

// The marking fills: marks the region taken in a fresh lock mask, painting it with the ink when
// one is given. Tells false, leaving everything as it was, when nothing was taken.
template <class Rule>
bool MarkingFill(CanvasPainter& p, const uint8_t* source, int x, int y, const Rule& rule,
                 FillScratch scratch, const uint32_t* ink) {
  Taken taken{};
  Pixel32* const p32 = reinterpret_cast<Pixel32*>(p.pixels.data());
  const bool took = ink ? FillRegion(source, p.texWidth, p.texHeight, x, y, rule, scratch, taken,
                                     [&, v = *ink](size_t i, int n) { FillRun(p32 + i, n, v); })
                        : FillRegion(source, p.texWidth, p.texHeight, x, y, rule, scratch, taken,
                                     [](size_t, int) {});
  if (!took) return false;
  WriteMarks(p.lockMaskPixels, taken);
  return true;
}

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

void CanvasPainter::FloodFill(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  uint8_t* const px = pixels.data();
  const uint8_t* start = px + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && IsOpaqueBlack(start)) return;
  const uint32_t s = Load32(start), ink = Pack(paintColor);
  if (s == ink) return;
  Taken taken{};
  Pixel32* const p32 = reinterpret_cast<Pixel32*>(px);
  FillRegion(px, w, h, x, y, SameWord{s}, {fillBits_, fillBitsKnown_, fillStack_}, taken,
             [&](size_t i, int n) { FillRun(p32 + i, n, ink); });
}

void CanvasPainter::FloodFillWithTreshold(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  uint8_t s[4];
  std::memcpy(s, pixels.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
  if (!canDrawOnBlack && IsOpaqueBlack(s)) return;
  const uint32_t ink = Pack(paintColor);
  if (Load32(s) == ink) return;
  if (!MarkingFill(*this, pixels.data(), x, y, Near(s, paintThreshold),
                   {fillBits_, fillBitsKnown_, fillStack_}, &ink))
    ResetLockMask();
}

void CanvasPainter::FloodFillMaskOnly(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  const uint8_t* start = maskPixels.data() + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && start[3] == 0) return;
  const uint32_t ink = Pack(paintColor);
  if (!MarkingFill(*this, maskPixels.data(), x, y, SameWord{Load32(start)},
                   {fillBits_, fillBitsKnown_, fillStack_}, &ink))
    ResetLockMask();
}

void CanvasPainter::FloodFillMaskOnlyWithThreshold(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  uint8_t s[4];
  std::memcpy(s, maskPixels.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
  // This fill refuses a start where the mask is visible, unlike the exact mask fill.
  if (!canDrawOnBlack && s[3] != 0) return;
  const uint32_t ink = Pack(paintColor);
  if (Load32(s) == ink) return;
  if (!MarkingFill(*this, maskPixels.data(), x, y, Near(s, paintThreshold),
                   {fillBits_, fillBitsKnown_, fillStack_}, &ink))
    ResetLockMask();
}

void CanvasPainter::LockAreaFill(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  const uint8_t* start = pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && IsOpaqueBlack(start)) return;
  // Each channel must equal the start's or the ink's: no byte may differ from both.
  if (!MarkingFill(*this, pixels.data(), x, y, EitherWord{Load32(start), Pack(paintColor)},
                   {fillBits_, fillBitsKnown_, fillStack_}, nullptr))
    ResetLockMask();
}

void CanvasPainter::LockAreaFillMaskOnly(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  const uint8_t* start = maskPixels.data() + (static_cast<size_t>(y) * w + x) * 4;
  if (!canDrawOnBlack && IsOpaqueBlack(start)) return;
  if (!MarkingFill(*this, maskPixels.data(), x, y, EitherWord{Load32(start), Pack(paintColor)},
                   {fillBits_, fillBitsKnown_, fillStack_}, nullptr))
    ResetLockMask();
}

void CanvasPainter::LockMaskFillWithThreshold(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady()) return;
  uint8_t s[4];
  std::memcpy(s, pixels.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
  if (!canDrawOnBlack && IsOpaqueBlack(s)) return;
  const uint8_t ink[4] = {paintColor.r, paintColor.g, paintColor.b, paintColor.a};
  // Each channel near the start's or near the ink's.
  if (!MarkingFill(*this, pixels.data(), x, y,
                   NearEither{Near(s, paintThreshold), Near(ink, paintThreshold)},
                   {fillBits_, fillBitsKnown_, fillStack_}, nullptr))
    ResetLockMask();
}

void CanvasPainter::LockAreaFillWithThresholdMaskOnly(int x, int y) {
  const int w = texWidth, h = texHeight;
  if (Outside(x, y, w, h) || !CanvasReady() || !MaskReady(maskPixels, w, h)) return;
  uint8_t s[4];
  std::memcpy(s, maskPixels.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
  if (!canDrawOnBlack && IsOpaqueBlack(s)) return;
  if (!MarkingFill(*this, maskPixels.data(), x, y, Near(s, paintThreshold),
                   {fillBits_, fillBitsKnown_, fillStack_}, nullptr))
    ResetLockMask();
}

}  // namespace inkvale
