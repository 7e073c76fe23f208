// Stamps and lines of stamps. The circle is written span by span (one row of the circle at a
// time) instead of cell by cell over its bounding square; every pixel of the circle is visited
// once either way, so the bytes are the same.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/paint/CanvasPainter.h"
#include "game/paint/PaintMath.h"

namespace inkvale {

using namespace paintmath;

namespace {

// Largest m with m * m <= v (v >= 0).
int64_t ISqrt(int64_t v) {
  int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (m > 0 && m * m > v) --m;
  while ((m + 1) * (m + 1) <= v) ++m;
  return m;
}

// Calls row(py, x0, x1) for every row of the circle of radius r around (cx, cy) that lies
// inside 0 <= px < boundW, 0 <= py < boundH, with the run x0..x1 (inclusive) clipped to it.
// A cell (dx, dy) with dx, dy in -r..r-1 belongs to the circle when dx^2 + dy^2 < r^2, so the
// row at dy runs from -m to m with m the largest integer with m^2 <= r^2 - dy^2 - 1; halfWidths
// holds m for |dy| = 0 .. r-1 when it has r entries, else m is worked out per row.
template <class Row>
void ForEachCircleRow(int cx, int cy, int r, int boundW, int boundH,
                      const std::vector<int>& halfWidths, Row&& row) {
  const int64_t x = cx, y = cy, rr = static_cast<int64_t>(r) * r;
  if (x + r <= 0 || y + r <= 0 || x - r >= boundW || y - r >= boundH) return;
  // dy = -r has no cells (dx^2 < 0), so the rows run from -r + 1 to r - 1.
  const int64_t dyFrom = std::max<int64_t>(-r + 1, -y);
  const int64_t dyTo = std::min<int64_t>(r - 1, boundH - 1 - y);
  const bool table = halfWidths.size() == static_cast<size_t>(r);
  for (int64_t dy = dyFrom; dy <= dyTo; ++dy) {
    const int64_t m =
        table ? halfWidths[static_cast<size_t>(dy < 0 ? -dy : dy)] : ISqrt(rr - dy * dy - 1);
    const int64_t x0 = std::max<int64_t>(x - m, 0);
    const int64_t x1 = std::min<int64_t>(x + m, boundW - 1);
    if (x0 <= x1) row(static_cast<int>(y + dy), static_cast<int>(x0), static_cast<int>(x1));
  }
}

#if !defined(__SSE2__)
using V4f = float __attribute__((vector_size(16)));
using V4i = int32_t __attribute__((vector_size(16)));
using V4b = uint8_t __attribute__((vector_size(4)));

// One pixel's four channels blended at once: the same single-precision steps, lane by lane.
inline void BlendPixel(uint8_t* p, V4f ink, V4f t) {
  V4b bytes;
  std::memcpy(&bytes, p, 4);
  const V4f o = __builtin_convertvector(bytes, V4f);
  const V4f d = ink - o;
  const V4f r = o + d * t;
  const V4b out = __builtin_convertvector(__builtin_convertvector(r, V4i), V4b);
  std::memcpy(p, &out, 4);
}
#endif

#if defined(__SSE2__)
// The integer form on four pixels, in 16-bit lanes: each old byte with the rule's low byte
// below it, times the scale (the high half kept), plus the offset, shifted down by 8. The rule
// keeps every step within 16 bits.
inline __m128i BlendFourInteger(__m128i bytes, __m128i low, __m128i scale, __m128i offset) {
  const __m128i lo = _mm_unpacklo_epi8(low, bytes), hi = _mm_unpackhi_epi8(low, bytes);
  const __m128i rl = _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(lo, scale), offset), 8);
  const __m128i rh = _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(hi, scale), offset), 8);
  return _mm_packus_epi16(rl, rh);
}

inline __m128i BlendFourFloat(__m128i bytes, __m128 ink, __m128 t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo16 = _mm_unpacklo_epi8(bytes, zero), hi16 = _mm_unpackhi_epi8(bytes, zero);
  __m128i q[4] = {_mm_unpacklo_epi16(lo16, zero), _mm_unpackhi_epi16(lo16, zero),
                  _mm_unpacklo_epi16(hi16, zero), _mm_unpackhi_epi16(hi16, zero)};
  for (__m128i& v : q) {
    const __m128 o = _mm_cvtepi32_ps(v);
    const __m128 d = _mm_sub_ps(ink, o);
    v = _mm_cvttps_epi32(_mm_add_ps(o, _mm_mul_ps(d, t)));
  }
  return _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
}

// All ones in the lanes of the four lock slots at m whose first byte is 1.
inline __m128i MarkedLanes(const uint8_t* m) {
  const __m128i slots = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  return _mm_cmpeq_epi32(_mm_and_si128(slots, _mm_set1_epi32(0xff)), _mm_set1_epi32(1));
}

// Blends the n pixels at p with blend4, which maps four pixels' bytes to their new bytes: four
// at a time, then two, then one. With Lock, only pixels whose lock slot (from m on) is marked.
template <bool Lock, class Blend4>
inline void BlendRun(uint8_t* p, const uint8_t* m, int n, Blend4&& blend4) {
  for (; n >= 4; n -= 4, p += 16) {
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i out = blend4(old);
    if constexpr (Lock) {
      const __m128i keep = MarkedLanes(m);
      out = _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, old));
      m += 16;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
  }
  if (n >= 2) {
    const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    __m128i out = blend4(old);
    if constexpr (Lock) {
      const __m128i keep = _mm_setr_epi32(m[0] == 1 ? -1 : 0, m[4] == 1 ? -1 : 0, 0, 0);
      out = _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, old));
      m += 8;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), out);
    n -= 2, p += 8;
  }
  if constexpr (Lock) {
    if (n == 1 && *m != 1) return;
  }
  if (n == 1) {
    int32_t word;
    std::memcpy(&word, p, 4);
    word = _mm_cvtsi128_si32(blend4(_mm_cvtsi32_si128(word)));
    std::memcpy(p, &word, 4);
  }
}
#endif

// The integer form for one channel value.
inline uint8_t BlendInteger(uint8_t old, uint8_t low, uint16_t scale, uint16_t offset) {
  const uint32_t inner = (static_cast<uint32_t>(old << 8 | low) * scale) >> 16;
  return static_cast<uint8_t>((inner + offset) >> 8);
}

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

void CanvasPainter::SetPatternBrushBytes(std::vector<uint8_t> bytes) {
  patternBrushBytes_ = std::move(bytes);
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
  const bool lock = useLockArea;
  if (lock && !LockUsable()) return;
  uint8_t* const px = pixels.data();
  const uint8_t* const mask = lockMaskPixels.data();
  const int w = texWidth;

  if (!useAdditiveColors) {
    const uint32_t ink = Pack(paintColor);
    ForEachCircleRow(x, y, r, w, texHeight, CircleTable(r), [&](int py, int x0, int x1) {
      const size_t rowStart = static_cast<size_t>(py) * w;
      Pixel32* out = reinterpret_cast<Pixel32*>(px) + rowStart;
      if (!lock) {
        std::fill(out + x0, out + x1 + 1, ink);
      } else {
        for (int i = x0; i <= x1; ++i)
          if (mask[(rowStart + i) * 4] == 1) out[i] = ink;
      }
    });
    return;
  }

  const float strength = brushAlphaStrength;
  const float t = Clamp01(strength * (static_cast<float>(paintColor.a) / 255.0f));
  const float tA = Clamp01(paintColor.a == 255 ? strength : 0.0f);
  const BlendRule& rule = BlendRuleFor(t, tA);
#if defined(__SSE2__)
  const uint16_t* k = rule.scale;
  const uint16_t* b = rule.offset;
  const __m128i scale = _mm_setr_epi16(k[0], k[1], k[2], k[3], k[0], k[1], k[2], k[3]);
  const __m128i offset = _mm_setr_epi16(b[0], b[1], b[2], b[3], b[0], b[1], b[2], b[3]);
  const uint8_t* l = rule.low;
  const __m128i low = _mm_setr_epi8(l[0], l[1], l[2], l[3], l[0], l[1], l[2], l[3], l[0], l[1],
                                    l[2], l[3], l[0], l[1], l[2], l[3]);
  const __m128 ink4 = _mm_setr_ps(paintColor.r, paintColor.g, paintColor.b, paintColor.a);
  const __m128 t4 = _mm_setr_ps(t, t, t, tA);
  auto rows = [&](auto lockOn, auto blend4) {
    ForEachCircleRow(x, y, r, w, texHeight, CircleTable(r), [&](int py, int x0, int x1) {
      const size_t at = (static_cast<size_t>(py) * w + x0) * 4;
      BlendRun<decltype(lockOn)::value>(px + at, lockOn ? mask + at : nullptr, x1 - x0 + 1, blend4);
    });
  };
  auto integer = [&](__m128i v) { return BlendFourInteger(v, low, scale, offset); };
  auto floats = [&](__m128i v) { return BlendFourFloat(v, ink4, t4); };
  if (rule.integer)
    lock ? rows(std::true_type{}, integer) : rows(std::false_type{}, integer);
  else
    lock ? rows(std::true_type{}, floats) : rows(std::false_type{}, floats);
#else
  const V4f ink = {static_cast<float>(paintColor.r), static_cast<float>(paintColor.g),
                   static_cast<float>(paintColor.b), static_cast<float>(paintColor.a)};
  const V4f tv = {t, t, t, tA};
  ForEachCircleRow(x, y, r, w, texHeight, CircleTable(r), [&](int py, int x0, int x1) {
    const size_t rowStart = static_cast<size_t>(py) * w;
    for (int i = x0; i <= x1; ++i) {
      const size_t at = (rowStart + i) * 4;
      if (lock && mask[at] != 1) continue;
      uint8_t* p = px + at;
      if (rule.integer) {
        for (int c = 0; c < 4; ++c)
          p[c] = BlendInteger(p[c], rule.low[c], rule.scale[c], rule.offset[c]);
      } else {
        BlendPixel(p, ink, tv);
      }
    }
  });
#endif
}

namespace {

constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;

// What the integer form of the pattern stamp reads and writes. Each function below copies the
// fields it needs into locals first: stores through the canvas may alias anything they reach
// through a pointer, and locals keep the loops free of reloads.
struct PatternRows {
  Pixel32* canvas;      // pixel 0 of the canvas
  const uint8_t* lock;  // the lock slots, or null when the lock is off
  const uint8_t* pat;   // the pattern, column by column
  int w;                // canvas width
  int pw, ph;           // pattern width and height
  int64_t cells;        // pw * ph
  uint32_t ink;         // the ink's colour with alpha 0
};

// The ink with the pattern's alpha where it is not 0, the old pixel where it is: chosen
// without a branch, since design edges make alpha 0 hard to predict.
inline void PutPatternPixel(Pixel32* out, uint32_t ink, uint32_t alpha) {
  const uint32_t keep = alpha == 0 ? ~0u : 0u;
  *out = (*out & keep) | ((ink | (alpha << kAlphaShift)) & ~keep);
}

// The cell (in pixels) that canvas pixel (x0, py) samples. The sample index is (a + b * W) * 4
// taken modulo the pattern's byte length, with a = py mod W and b = x0 (below W); modulo
// W * H that is a + (x0 mod H) * W, already below W * H. The remainders are plain copies for
// square patterns (py and x0 lie below both sides).
inline int64_t PatternCell(int py, int x0, int pw, int ph) {
  const int64_t a = py < pw ? py : py % pw;
  return a + static_cast<int64_t>(x0 < ph ? x0 : x0 % ph) * pw;
}

// One row of the stamp, or a part of one: x0..x1 on row py, pixel by pixel. The cells of a row
// lie one pattern column apart; where they run past the pattern's end they wrap to its start.
template <bool Lock>
void PatternRowScalar(const PatternRows& s, int py, int x0, int x1) {
  const size_t rowStart = static_cast<size_t>(py) * s.w;
  Pixel32* const out = s.canvas + rowStart;
  const uint8_t* const lock = s.lock;
  const uint8_t* const pat = s.pat;
  const int64_t pw = s.pw, cells = s.cells;
  const uint32_t ink = s.ink;
  int64_t t = PatternCell(py, x0, s.pw, s.ph);
  if (t + static_cast<int64_t>(x1 - x0) * pw < cells) {
    // No wrap along this run (always so for square and tall patterns): a plain stride.
    const uint8_t* alphaAt = pat + static_cast<size_t>(t) * 4 + 3;
    const size_t stride = static_cast<size_t>(pw) * 4;
    for (int i = x0; i <= x1; ++i, alphaAt += stride) {
      if (Lock && lock[(rowStart + i) * 4] != 1) continue;
      PutPatternPixel(out + i, ink, *alphaAt);
    }
    return;
  }
  for (int i = x0; i <= x1; ++i) {
    const uint32_t alpha = pat[static_cast<size_t>(t) * 4 + 3];
    t += pw;
    if (t >= cells) t -= cells;
    if (Lock && lock[(rowStart + i) * 4] != 1) continue;
    PutPatternPixel(out + i, ink, alpha);
  }
}

#if defined(__SSE2__)
// Four pixels a store: the new words where the pattern's alpha is not 0, the old ones where it
// is.
inline void PutPatternFour(Pixel32* at, __m128i inkWords, __m128i alphas) {
  const __m128i keep = _mm_cmpeq_epi32(alphas, _mm_setzero_si128());
  const __m128i words = _mm_or_si128(inkWords, alphas);
  __m128i* q = reinterpret_cast<__m128i*>(at);
  const __m128i old = _mm_loadu_si128(q);
  _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, words)));
}

// The same row without the lock, four pixels at a time where the run does not wrap; the rest
// pixel by pixel.
void PatternRowSse2(const PatternRows& s, int py, int x0, int x1) {
  const int64_t t = PatternCell(py, x0, s.pw, s.ph);
  if (x1 - x0 < 3 || t + static_cast<int64_t>(x1 - x0) * s.pw >= s.cells) {
    PatternRowScalar<false>(s, py, x0, x1);
    return;
  }
  Pixel32* const out = s.canvas + static_cast<size_t>(py) * s.w;
  const __m128i inkWords = _mm_set1_epi32(static_cast<int32_t>(s.ink));
  const uint8_t* alphaAt = s.pat + static_cast<size_t>(t) * 4 + 3;
  const size_t stride = static_cast<size_t>(s.pw) * 4;
  int i = x0;
  for (; i + 3 <= x1; i += 4, alphaAt += 4 * stride) {
    const __m128i alphas =
        _mm_setr_epi32(alphaAt[0], alphaAt[stride], alphaAt[2 * stride], alphaAt[3 * stride]);
    PutPatternFour(out + i, inkWords, _mm_slli_epi32(alphas, kAlphaShift));
  }
  if (i <= x1) PatternRowScalar<false>(s, py, i, x1);
}

// Two rows at once, where row py + 1 samples the cells right after row py's (a + 1 stays below
// W and no cell index wraps): one 8-byte load then gives both rows' pattern words for a column,
// so the shared part of the two rows needs half the loads. Without the lock.
void PatternRowPair(const PatternRows& s, int py, int x0a, int x1a, int x0b, int x1b) {
  const int c0 = std::max(x0a, x0b), c1 = std::min(x1a, x1b);
  const int64_t a = py < s.pw ? py : py % s.pw;
  const int64_t t = PatternCell(py, c0, s.pw, s.ph);
  if (a + 1 >= s.pw || c1 - c0 < 3 || t + static_cast<int64_t>(c1 - c0) * s.pw + 1 >= s.cells) {
    PatternRowSse2(s, py, x0a, x1a);
    PatternRowSse2(s, py + 1, x0b, x1b);
    return;
  }
  if (x0a < c0) PatternRowSse2(s, py, x0a, c0 - 1);
  if (x0b < c0) PatternRowSse2(s, py + 1, x0b, c0 - 1);
  Pixel32* const outA = s.canvas + static_cast<size_t>(py) * s.w;
  Pixel32* const outB = outA + s.w;
  const __m128i inkWords = _mm_set1_epi32(static_cast<int32_t>(s.ink));
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int32_t>(0xffu << kAlphaShift));
  const uint8_t* cell = s.pat + static_cast<size_t>(t) * 4;
  const size_t stride = static_cast<size_t>(s.pw) * 4;
  int i = c0;
  for (; i + 3 <= c1; i += 4) {
    // Column by column down the pattern, one stride a load.
    const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cell));
    cell += stride;
    const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cell));
    cell += stride;
    const __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cell));
    cell += stride;
    const __m128i p3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cell));
    cell += stride;
    const __m128i c01 = _mm_unpacklo_epi32(p0, p1), c23 = _mm_unpacklo_epi32(p2, p3);
    PutPatternFour(outA + i, inkWords, _mm_and_si128(_mm_unpacklo_epi64(c01, c23), alphaBits));
    PutPatternFour(outB + i, inkWords, _mm_and_si128(_mm_unpackhi_epi64(c01, c23), alphaBits));
  }
  if (i <= c1) {
    PatternRowScalar<false>(s, py, i, c1);
    PatternRowScalar<false>(s, py + 1, i, c1);
  }
  if (c1 < x1a) PatternRowSse2(s, py, c1 + 1, x1a);
  if (c1 < x1b) PatternRowSse2(s, py + 1, c1 + 1, x1b);
}
#endif

}  // namespace

void CanvasPainter::DrawPatternCircle(int x, int y) {
  const int r = brushSize;
  // With additive colours the pattern stamp writes nothing at all.
  if (r <= 0 || useAdditiveColors || !CanvasReady()) return;
  const int pw = customPatternWidth, ph = customPatternHeight;
  if (pw <= 0 || ph <= 0 || patternBrushBytes_.empty()) return;
  const bool lock = useLockArea;
  if (lock && !LockUsable()) return;
  // The pattern's size bounds the stamp; a pattern larger than the canvas is cut to it.
  const int boundW = std::min(pw, texWidth), boundH = std::min(ph, texHeight);

  // While W * (W + H) <= 2^23 every float step of the sample index is exact (the quotients stay
  // far enough below the next integer), so integer arithmetic gives the same index. Larger or
  // unusual patterns take the float form.
  const int64_t pw64 = pw, cells = pw64 * ph;
  const bool exactInIntegers = patternBrushBytes_.size() == static_cast<size_t>(cells) * 4 &&
                               pw64 * (pw64 + ph) <= (int64_t{1} << 23);
  if (!exactInIntegers) {
    PatternCircleFloat(x, y, boundW, boundH);
    return;
  }

  const PatternRows s{reinterpret_cast<Pixel32*>(pixels.data()),
                      lock ? lockMaskPixels.data() : nullptr,
                      patternBrushBytes_.data(),
                      texWidth,
                      pw,
                      ph,
                      cells,
                      Pack({paintColor.r, paintColor.g, paintColor.b, 0})};
  const std::vector<int>& table = CircleTable(r);
  if (lock) {
    ForEachCircleRow(x, y, r, boundW, boundH, table,
                     [&](int py, int x0, int x1) { PatternRowScalar<true>(s, py, x0, x1); });
    return;
  }
#if defined(__SSE2__)
  // Rows held back one at a time, so that each can be paired with the next.
  bool held = false;
  int heldY = 0, heldX0 = 0, heldX1 = 0;
  ForEachCircleRow(x, y, r, boundW, boundH, table, [&](int py, int x0, int x1) {
    if (held && py == heldY + 1) {
      PatternRowPair(s, heldY, heldX0, heldX1, x0, x1);
      held = false;
      return;
    }
    if (held) PatternRowSse2(s, heldY, heldX0, heldX1);
    held = true, heldY = py, heldX0 = x0, heldX1 = x1;
  });
  if (held) PatternRowSse2(s, heldY, heldX0, heldX1);
#else
  ForEachCircleRow(x, y, r, boundW, boundH, table,
                   [&](int py, int x0, int x1) { PatternRowScalar<false>(s, py, x0, x1); });
#endif
}

// The sample index worked out in single precision, step by step as it is defined, for the
// patterns where integers could round differently.
void CanvasPainter::PatternCircleFloat(int x, int y, int boundW, int boundH) {
  uint8_t* const px = pixels.data();
  const uint8_t* const mask = lockMaskPixels.data();
  const uint8_t* const pat = patternBrushBytes_.data();
  const size_t patLen = patternBrushBytes_.size();
  const bool lock = useLockArea;
  const int w = texWidth;
  const uint8_t ir = paintColor.r, ig = paintColor.g, ib = paintColor.b;
  const float wf = static_cast<float>(customPatternWidth), lf = static_cast<float>(patLen);
  ForEachCircleRow(x, y, brushSize, boundW, boundH, CircleTable(brushSize),
                   [&](int py, int x0, int x1) {
                     const size_t rowStart = static_cast<size_t>(py) * w;
                     const float a = Repeat(static_cast<float>(py), wf);
                     for (int i = x0; i <= x1; ++i) {
                       const size_t pos = (rowStart + i) * 4;
                       if (lock && mask[pos] != 1) continue;
                       const float b = Repeat(static_cast<float>(i), wf);
                       const float bw = b * wf;
                       const float cell = a + bw;
                       const int64_t idx = static_cast<int64_t>(Repeat(cell * 4.0f, lf));
                       if (idx < 0 || static_cast<size_t>(idx) + 3 >= patLen) continue;
                       const uint8_t alpha = pat[idx + 3];
                       if (alpha == 0) continue;
                       uint8_t* p = px + pos;
                       p[0] = ir, p[1] = ig, p[2] = ib, p[3] = alpha;
                     }
                   });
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
