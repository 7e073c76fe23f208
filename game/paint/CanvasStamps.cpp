// Stamps and lines of stamps. The circle is written row by row (span by span, or over its
// bounding box with the circle's cells as a mask) instead of cell by cell over its bounding
// square; every pixel of the circle is visited once either way, so the bytes are the same.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The pattern stamp, the overwriting circle and the blended circle's integer form have
// 16-pixel forms for processors with AVX-512, and the pattern stamp and the overwriting circle
// 8-pixel forms for those with AVX2 only, chosen when they run. All are integer steps, so they
// give the same bytes as the narrower forms.
#define INKVALE_PAINT_WIDE_VECTORS 1
#define INKVALE_AVX512_TARGET __attribute__((target("avx512f,avx512bw")))
#define INKVALE_AVX2_TARGET __attribute__((target("avx2")))
#include <immintrin.h>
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

// The rows of the circle of radius r around (cx, cy) that lie inside 0 <= px < boundW,
// 0 <= py < boundH. A cell (dx, dy) with dx, dy in -r..r-1 belongs to the circle when
// dx^2 + dy^2 < r^2, so the row at dy runs from -m to m with m the largest integer with
// m^2 <= r^2 - dy^2 - 1; halfWidths holds m for |dy| = 0 .. r-1 when it has r entries, else m
// is worked out per row.
struct CircleRows {
  int64_t x, y, rr, dyFrom = 1, dyTo = 0;
  int64_t lastX;
  const int* table;

  CircleRows(int cx, int cy, int r, int boundW, int boundH, const std::vector<int>& halfWidths)
      : x(cx),
        y(cy),
        rr(static_cast<int64_t>(r) * r),
        lastX(boundW - 1),
        table(halfWidths.size() == static_cast<size_t>(r) ? halfWidths.data() : nullptr) {
    if (x + r <= 0 || y + r <= 0 || x - r >= boundW || y - r >= boundH) return;
    // dy = -r has no cells (dx^2 < 0), so the rows run from -r + 1 to r - 1.
    dyFrom = std::max<int64_t>(-r + 1, -y);
    dyTo = std::min<int64_t>(r - 1, boundH - 1 - y);
  }
  // Row dy's run x0..x1 (inclusive), clipped; false when nothing of it is left.
  bool Run(int64_t dy, int64_t& x0, int64_t& x1) const {
    const int64_t m = table ? table[dy < 0 ? -dy : dy] : ISqrt(rr - dy * dy - 1);
    x0 = std::max<int64_t>(x - m, 0);
    x1 = std::min<int64_t>(x + m, lastX);
    return x0 <= x1;
  }
};

// Calls row(py, x0, x1) for every row of the circle, with the run x0..x1 clipped.
template <class Row>
void ForEachCircleRow(int cx, int cy, int r, int boundW, int boundH,
                      const std::vector<int>& halfWidths, Row&& row) {
  const CircleRows rows(cx, cy, r, boundW, boundH, halfWidths);
  for (int64_t dy = rows.dyFrom; dy <= rows.dyTo; ++dy) {
    int64_t x0, x1;
    if (rows.Run(dy, x0, x1))
      row(static_cast<int>(rows.y + dy), static_cast<int>(x0), static_cast<int>(x1));
  }
}

// The part of a stamp's bounding box (columns x - r .. x + r - 1) that lies inside the
// bounds, row by row from the circle's first row inside them, with the rows of a lanes table
// (see CircleSpanBits) that go with it.
struct StampBox {
  size_t py0;            // first row
  int bx0, n;            // first column, columns
  int c0;                // the first column's place in the box
  int64_t rows;          // rows
  int rowWords;          // table words a row
  const uint16_t* bits;  // the first row's lanes

  StampBox(const CircleRows& c, int x, int r, int boundW, const uint16_t* table)
      : py0(static_cast<size_t>(c.y + c.dyFrom)),
        bx0(static_cast<int>(std::max<int64_t>(int64_t{x} - r, 0))),
        n(static_cast<int>(std::min<int64_t>(int64_t{x} + r - 1, boundW - 1)) - bx0 + 1),
        c0(static_cast<int>(bx0 - (int64_t{x} - r))),
        rows(c.dyTo - c.dyFrom + 1),
        rowWords((2 * r + 15) / 16 + 1),
        bits(table ? table + (c.dyFrom + r) * rowWords : nullptr) {}
};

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

// Lanes c0 + g .. c0 + g + 15 of a row of a circle's lanes table (g a multiple of 16).
struct TableLanes {
  unsigned first, shift;
  explicit TableLanes(int c0)
      : first(static_cast<unsigned>(c0) / 16), shift(static_cast<unsigned>(c0) % 16) {}
  __mmask16 operator()(const uint16_t* row, int g) const {
    const unsigned at = first + static_cast<unsigned>(g) / 16;
    const uint32_t pair = static_cast<uint32_t>(row[at + 1]) << 16 | row[at];
    return static_cast<__mmask16>(pair >> shift);
  }
};

// The lock slots' lanes of k that are marked (first byte 1).
INKVALE_AVX512_TARGET inline __mmask16 MarkedOf(__mmask16 k, const uint8_t* slots) {
  const __m512i slot = _mm512_maskz_loadu_epi32(k, slots);
  return _mm512_mask_cmpeq_epi32_mask(k, _mm512_and_si512(slot, _mm512_set1_epi32(0xff)),
                                      _mm512_set1_epi32(1));
}

// The overwriting circle, 16 pixels a step over the stamp's box (laid out as for
// BlendBoxAvx512): the ink's word into the circle's pixels, with Lock the marked ones only.
template <bool Lock>
INKVALE_AVX512_TARGET void FillBoxAvx512(Pixel32* out, const uint8_t* slots, size_t w, int64_t rows,
                                         const uint16_t* bits, int rowWords, int c0, int n,
                                         uint32_t ink) {
  const __m512i inks = _mm512_set1_epi32(static_cast<int32_t>(ink));
  const TableLanes lanes(c0);
  const __mmask16 lastLanes = static_cast<__mmask16>(n % 16 ? (1u << (n % 16)) - 1 : 0xffff);
  for (int64_t row = 0; row < rows; ++row, out += w, bits += rowWords) {
    for (int g = 0; g < n; g += 16) {
      __mmask16 k = lanes(bits, g);
      if (g + 16 > n) k &= lastLanes;
      if constexpr (Lock) k = MarkedOf(k, slots + (row * w + g) * 4);
      _mm512_mask_storeu_epi32(out + g, k, inks);
    }
  }
}

// Eight pixels of the overwriting circle: the ink, with Lock into the marked ones only.
template <bool Lock>
INKVALE_AVX2_TARGET inline void FillEight(Pixel32* out, const uint8_t* slots, __m256i inks) {
  __m256i* const p = reinterpret_cast<__m256i*>(out);
  if constexpr (Lock) {
    const __m256i slot = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots));
    const __m256i marked =
        _mm256_cmpeq_epi32(_mm256_and_si256(slot, _mm256_set1_epi32(0xff)), _mm256_set1_epi32(1));
    _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), inks, marked));
  } else {
    _mm256_storeu_si256(p, inks);
  }
}

// The overwriting circle run by run, 8 pixels a step, the last step overlapping the one
// before (a pixel written twice comes out the same); runs of fewer than 8 pixel by pixel.
template <bool Lock>
INKVALE_AVX2_TARGET void FillRowsAvx2(const CircleRows& rows, Pixel32* canvas, int w,
                                      const uint8_t* slots, uint32_t ink) {
  const __m256i inks = _mm256_set1_epi32(static_cast<int32_t>(ink));
  for (int64_t dy = rows.dyFrom; dy <= rows.dyTo; ++dy) {
    int64_t x0, x1;
    if (!rows.Run(dy, x0, x1)) continue;
    const size_t at = static_cast<size_t>(rows.y + dy) * w + static_cast<size_t>(x0);
    Pixel32* const out = canvas + at;
    const int n = static_cast<int>(x1 - x0 + 1);
    if (n < 8) {
      for (int i = 0; i < n; ++i)
        if (!Lock || slots[(at + i) * 4] == 1) out[i] = ink;
      continue;
    }
    const uint8_t* const runSlots = Lock ? slots + at * 4 : nullptr;
    for (int i = 0; i + 8 <= n; i += 8)
      FillEight<Lock>(out + i, Lock ? runSlots + i * 4 : nullptr, inks);
    if (n % 8) FillEight<Lock>(out + n - 8, Lock ? runSlots + (n - 8) * 4 : nullptr, inks);
  }
}

// The blended circle's integer form, 16 pixels a step over the stamp's box: rows rows of n
// pixels from out, the box's columns c0 .. c0 + n - 1, bits the circle's lanes (rowWords
// words a row). Only the circle's pixels (and with Lock the marked ones) are read and written.
template <bool Lock>
INKVALE_AVX512_TARGET void BlendBoxAvx512(Pixel32* out, const uint8_t* slots, size_t w,
                                          int64_t rows, const uint16_t* bits, int rowWords, int c0,
                                          int n, const uint8_t (&low)[4],
                                          const uint16_t (&scale)[4], const uint16_t (&offset)[4]) {
  auto quad = [](const uint16_t(&v)[4]) {
    return static_cast<long long>(v[0] | uint64_t{v[1]} << 16 | uint64_t{v[2]} << 32 |
                                  uint64_t{v[3]} << 48);
  };
  const __m512i lows = _mm512_set1_epi32(static_cast<int32_t>(low[0] | low[1] << 8 | low[2] << 16 |
                                                              static_cast<uint32_t>(low[3]) << 24));
  const __m512i scales = _mm512_set1_epi64(quad(scale)), offsets = _mm512_set1_epi64(quad(offset));
  const TableLanes lanes(c0);
  const __mmask16 lastLanes = static_cast<__mmask16>(n % 16 ? (1u << (n % 16)) - 1 : 0xffff);
  for (int64_t row = 0; row < rows; ++row, out += w, bits += rowWords) {
    for (int g = 0; g < n; g += 16) {
      __mmask16 k = lanes(bits, g);
      if (g + 16 > n) k &= lastLanes;
      if constexpr (Lock) k = MarkedOf(k, slots + (row * w + g) * 4);
      const __m512i old = _mm512_maskz_loadu_epi32(k, out + g);
      // As on four pixels: each old byte with the rule's low byte below it, times the scale
      // (the high half kept), plus the offset, shifted down by 8.
      const __m512i lo = _mm512_unpacklo_epi8(lows, old), hi = _mm512_unpackhi_epi8(lows, old);
      const __m512i rl =
          _mm512_srli_epi16(_mm512_add_epi16(_mm512_mulhi_epu16(lo, scales), offsets), 8);
      const __m512i rh =
          _mm512_srli_epi16(_mm512_add_epi16(_mm512_mulhi_epu16(hi, scales), offsets), 8);
      _mm512_mask_storeu_epi32(out + g, k, _mm512_packus_epi16(rl, rh));
    }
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
  const bool lock = useLockArea;
  if (lock && !LockUsable()) return;
  uint8_t* const px = pixels.data();
  const uint8_t* const mask = lockMaskPixels.data();
  const int w = texWidth;

  if (!useAdditiveColors) {
    const uint32_t ink = Pack(paintColor);
#if defined(INKVALE_PAINT_WIDE_VECTORS)
    if (Avx512Chosen(widestVectors)) {
      const CircleRows rows(x, y, r, w, texHeight, CircleTable(r));
      if (rows.dyFrom > rows.dyTo) return;
      const StampBox box(rows, x, r, w, CircleSpanBits(r));
      if (box.bits) {
        const size_t at = box.py0 * w + box.bx0;
        Pixel32* const out = reinterpret_cast<Pixel32*>(px) + at;
        if (lock)
          FillBoxAvx512<true>(out, mask + at * 4, w, box.rows, box.bits, box.rowWords, box.c0,
                              box.n, ink);
        else
          FillBoxAvx512<false>(out, nullptr, w, box.rows, box.bits, box.rowWords, box.c0, box.n,
                               ink);
        return;
      }
    } else if (Avx2Chosen(widestVectors)) {
      const CircleRows rows(x, y, r, w, texHeight, CircleTable(r));
      Pixel32* const canvas = reinterpret_cast<Pixel32*>(px);
      if (lock)
        FillRowsAvx2<true>(rows, canvas, w, mask, ink);
      else
        FillRowsAvx2<false>(rows, canvas, w, nullptr, ink);
      return;
    }
#endif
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
#if defined(INKVALE_PAINT_WIDE_VECTORS)
  if (rule.integer && Avx512Chosen(widestVectors)) {
    const CircleRows rows(x, y, r, w, texHeight, CircleTable(r));
    if (rows.dyFrom > rows.dyTo) return;
    const StampBox box(rows, x, r, w, CircleSpanBits(r));
    if (box.bits) {
      const size_t at = box.py0 * w + box.bx0;
      Pixel32* const out = reinterpret_cast<Pixel32*>(px) + at;
      if (lock)
        BlendBoxAvx512<true>(out, mask + at * 4, w, box.rows, box.bits, box.rowWords, box.c0, box.n,
                             rule.low, rule.scale, rule.offset);
      else
        BlendBoxAvx512<false>(out, nullptr, w, box.rows, box.bits, box.rowWords, box.c0, box.n,
                              rule.low, rule.scale, rule.offset);
      return;
    }
  }
#endif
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

inline uint32_t AlphaOf(uint32_t word) {
  return (word >> kAlphaShift) & 0xffu;
}

// Row py of the plane, for the patterns whose sample index integers give exactly. The index is
// (a + b * W) * 4 taken modulo the pattern's byte length, with a = py mod W and b = px (below
// W); modulo W * H the cells of a row are a, a + W, a + 2W, ..., wrapping at W * H.
void PlaneRowInIntegers(uint32_t* out, int n, int py, const uint8_t* pat, int pw, int64_t cells,
                        uint32_t ink) {
  int64_t t = py < pw ? py : py % pw;
  for (int i = 0; i < n; ++i) {
    out[i] = ink | static_cast<uint32_t>(pat[static_cast<size_t>(t) * 4 + 3]) << kAlphaShift;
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
    out[i] = on ? ink | static_cast<uint32_t>(pat[idx + 3]) << kAlphaShift : 0;
  }
}

// n pixels of a stamp row from the plane: each takes the plane's word unless that word's alpha
// is 0 (or, with Lock, its lock slot in slots is not marked), in which case it keeps its value.
// Writing a pixel twice gives the same result, so the last four may overlap the ones before.
template <bool Lock>
inline void CopyPatternRun(Pixel32* out, const uint32_t* words, const uint8_t* slots, int n) {
#if defined(__SSE2__)
  if (n >= 4) {
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int32_t>(0xffu << kAlphaShift));
    auto blend = [&](int i, __m128i old) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
      __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(w, alphaBits), _mm_setzero_si128());
      if constexpr (Lock)
        keep = _mm_or_si128(keep, _mm_xor_si128(MarkedLanes(slots + i * 4), _mm_set1_epi32(-1)));
      return _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, w));
    };
    auto at = [&](int i) { return reinterpret_cast<__m128i*>(out + i); };
    // The last four are read before the others are written: a load that straddles a store just
    // made stalls. The pixels they share come out the same either way, since a written pixel
    // takes the plane's word and a kept one was not written.
    const __m128i lastOld = _mm_loadu_si128(at(n - 4));
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(at(i), blend(i, _mm_loadu_si128(at(i))));
    if (i < n) _mm_storeu_si128(at(n - 4), blend(n - 4, lastOld));
    return;
  }
#endif
  for (int i = 0; i < n; ++i) {
    if (Lock && slots[i * 4] != 1) continue;
    const uint32_t w = words[i];
    // Chosen without a branch, since design edges make alpha 0 hard to predict.
    const uint32_t keep = AlphaOf(w) == 0 ? ~0u : 0u;
    out[i] = (out[i] & keep) | (w & ~keep);
  }
}

#if defined(INKVALE_PAINT_WIDE_VECTORS)
// The whole stamp, 16 pixels a step along each row of its bounding box (columns bx0 .. bx0 +
// n - 1): the pixels of the circle's run take the plane's word where its alpha is not 0 and,
// with Lock, their lock slot is marked. Every row of a box takes the same number of steps,
// which keeps the loop's branches predictable. The plane's rows must be worked out.
template <bool Lock>
INKVALE_AVX512_TARGET void PatternStampAvx512(const CircleRows& rows, Pixel32* canvas, int w,
                                              const uint32_t* plane, int planeW,
                                              const uint8_t* slots, int bx0, int n) {
  const __m512i alphaBits = _mm512_set1_epi32(static_cast<int32_t>(0xffu << kAlphaShift));
  for (int64_t dy = rows.dyFrom; dy <= rows.dyTo; ++dy) {
    int64_t x0, x1;
    if (!rows.Run(dy, x0, x1)) continue;
    const int64_t py = rows.y + dy;
    const size_t at = static_cast<size_t>(py) * w + bx0;
    Pixel32* const out = canvas + at;
    const uint32_t* const words = plane + static_cast<size_t>(py) * planeW + bx0;
    const int s0 = static_cast<int>(x0 - bx0), s1 = static_cast<int>(x1 - bx0);
    // The lanes of step g that lie in the circle's run.
    auto span = [&](int g) -> __mmask16 {
      const int lo = std::clamp(s0 - g, 0, 16), hi = std::clamp(s1 + 1 - g, 0, 16);
      return static_cast<__mmask16>((0xffffu << lo) & (0xffffu >> (16 - hi)));
    };
    for (int g = 0; g < n; g += 16) {
      __mmask16 k = span(g);
      if constexpr (Lock) k = MarkedOf(k, slots + (at + g) * 4);
      const __m512i v = _mm512_maskz_loadu_epi32(k, words + g);
      _mm512_mask_storeu_epi32(out + g, _mm512_mask_test_epi32_mask(k, v, alphaBits), v);
    }
  }
}

// The stamp from its lanes table: rows rows of n pixels from out (canvas) and words (plane),
// the box's columns c0 .. c0 + n - 1 (fewer than 2r where the canvas's edges cut it). bits
// holds each row's circle lanes, rowWords 16-bit words a row. Only the rows' start moves from
// one row to the next, and every row takes the same steps, so the branches stay predictable.
template <bool Lock>
INKVALE_AVX512_TARGET void PatternBoxAvx512(Pixel32* out, const uint32_t* words,
                                            const uint8_t* slots, size_t w, size_t planeW,
                                            int64_t rows, const uint16_t* bits, int rowWords,
                                            int c0, int n) {
  const __m512i alphaBits = _mm512_set1_epi32(static_cast<int32_t>(0xffu << kAlphaShift));
  const int whole = n / 16 * 16;
  const __mmask16 lastLanes = static_cast<__mmask16>((1u << (n % 16)) - 1);
  const TableLanes lanes(c0);
  for (int64_t row = 0; row < rows; ++row, out += w, words += planeW, bits += rowWords) {
    for (int g = 0; g < whole; g += 16) {
      __mmask16 k = lanes(bits, g);
      if constexpr (Lock) k = MarkedOf(k, slots + (row * w + g) * 4);
      const __m512i v = _mm512_loadu_si512(words + g);
      _mm512_mask_storeu_epi32(out + g, _mm512_mask_test_epi32_mask(k, v, alphaBits), v);
    }
    if (whole < n) {
      // Part of a step: the load masked too, so nothing past the box is read.
      __mmask16 k = lanes(bits, whole) & lastLanes;
      if constexpr (Lock) k = MarkedOf(k, slots + (row * w + whole) * 4);
      const __m512i v = _mm512_maskz_loadu_epi32(k, words + whole);
      _mm512_mask_storeu_epi32(out + whole, _mm512_mask_test_epi32_mask(k, v, alphaBits), v);
    }
  }
}

// Eight pixels of a stamp row, as CopyPatternRun takes them: old's pixels with the plane's
// words where their alpha is not 0 (and, with Lock, the lock slot is marked).
template <bool Lock>
INKVALE_AVX2_TARGET inline __m256i PatternEight(__m256i old, const uint32_t* words,
                                                const uint8_t* slots) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int32_t>(0xffu << kAlphaShift));
  __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(v, alphaBits), _mm256_setzero_si256());
  if constexpr (Lock) {
    const __m256i slot = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots));
    const __m256i marked =
        _mm256_cmpeq_epi32(_mm256_and_si256(slot, _mm256_set1_epi32(0xff)), _mm256_set1_epi32(1));
    keep = _mm256_or_si256(keep, _mm256_xor_si256(marked, _mm256_set1_epi32(-1)));
  }
  return _mm256_blendv_epi8(v, old, keep);
}

// The stamp run by run, 8 pixels a step, the last step overlapping the one before as in
// CopyPatternRun; runs of fewer than 8 go to it. Not over the box with AVX2's masked stores:
// on some processors those cost more than reading the circle's pixels and writing them back.
template <bool Lock>
INKVALE_AVX2_TARGET void PatternRowsAvx2(const CircleRows& rows, Pixel32* canvas, int w,
                                         const uint32_t* plane, int planeW, const uint8_t* slots) {
  for (int64_t dy = rows.dyFrom; dy <= rows.dyTo; ++dy) {
    int64_t x0, x1;
    if (!rows.Run(dy, x0, x1)) continue;
    const int64_t py = rows.y + dy;
    const size_t at = static_cast<size_t>(py) * w + static_cast<size_t>(x0);
    Pixel32* const out = canvas + at;
    const uint32_t* const words = plane + static_cast<size_t>(py) * planeW + x0;
    const uint8_t* const runSlots = Lock ? slots + at * 4 : nullptr;
    const int n = static_cast<int>(x1 - x0 + 1);
    if (n < 8) {
      CopyPatternRun<Lock>(out, words, runSlots, n);
      continue;
    }
    auto to = [out](int i) { return reinterpret_cast<__m256i*>(out + i); };
    const __m256i lastOld = _mm256_loadu_si256(to(n - 8));
    int i = 0;
    for (; i + 8 <= n; i += 8)
      _mm256_storeu_si256(to(i), PatternEight<Lock>(_mm256_loadu_si256(to(i)), words + i,
                                                    Lock ? runSlots + i * 4 : nullptr));
    if (i < n)
      _mm256_storeu_si256(to(n - 8), PatternEight<Lock>(lastOld, words + n - 8,
                                                        Lock ? runSlots + (n - 8) * 4 : nullptr));
  }
}
#endif

}  // namespace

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
  const bool lock = useLockArea;
  if (lock && !LockUsable()) return;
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
  const uint8_t* const slots = lockMaskPixels.data();
  const int w = texWidth;
#if defined(INKVALE_PAINT_WIDE_VECTORS)
  if (Avx512Chosen(widestVectors)) {
    const StampBox box(rows, x, r, boundW, CircleSpanBits(r));
    if (box.bits) {
      const size_t at = box.py0 * w + box.bx0;
      const uint32_t* from = words + box.py0 * boundW + box.bx0;
      if (lock)
        PatternBoxAvx512<true>(canvas + at, from, slots + at * 4, w, boundW, box.rows, box.bits,
                               box.rowWords, box.c0, box.n);
      else
        PatternBoxAvx512<false>(canvas + at, from, nullptr, w, boundW, box.rows, box.bits,
                                box.rowWords, box.c0, box.n);
    } else if (lock) {
      PatternStampAvx512<true>(rows, canvas, w, words, boundW, slots, box.bx0, box.n);
    } else {
      PatternStampAvx512<false>(rows, canvas, w, words, boundW, nullptr, box.bx0, box.n);
    }
    return;
  }
  if (Avx2Chosen(widestVectors)) {
    if (lock)
      PatternRowsAvx2<true>(rows, canvas, w, words, boundW, slots);
    else
      PatternRowsAvx2<false>(rows, canvas, w, words, boundW, nullptr);
    return;
  }
#endif
  for (int64_t dy = rows.dyFrom; dy <= rows.dyTo; ++dy) {
    int64_t x0, x1;
    if (!rows.Run(dy, x0, x1)) continue;
    const int64_t py = rows.y + dy;
    const size_t at = static_cast<size_t>(py) * w + static_cast<size_t>(x0);
    const uint32_t* const from = words + static_cast<size_t>(py) * boundW + x0;
    const int n = static_cast<int>(x1 - x0 + 1);
    if (lock)
      CopyPatternRun<true>(canvas + at, from, slots + at * 4, n);
    else
      CopyPatternRun<false>(canvas + at, from, nullptr, n);
  }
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
