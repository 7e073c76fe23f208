// The stamps' sixteen-pixel forms for processors with AVX-512 (F and BW): the overwriting
// circle, the blended circle's integer form and the pattern stamp, over the stamp's bounding
// box with the circle's lanes table as the store mask.
#include "game/paint/StampKernels.h"

#if defined(INKVALE_PAINT_WIDE_VECTORS)
#include <immintrin.h>

#define INKVALE_AVX512_TARGET __attribute__((target("avx512f,avx512bw")))

namespace inkvale::stamps::avx512 {

namespace {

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

// The blended circle's integer form, 16 pixels a step over the stamp's box: rows rows of n
// pixels from out, the box's columns c0 .. c0 + n - 1, bits the circle's lanes (rowWords
// words a row). Only the circle's pixels (and with Lock the marked ones) are read and written.
template <bool Lock>
INKVALE_AVX512_TARGET void BlendBoxAvx512(Pixel32* out, const uint8_t* slots, size_t w,
                                          int64_t rows, const uint16_t* bits, int rowWords, int c0,
                                          int n, const uint8_t* low, const uint16_t* scale,
                                          const uint16_t* offset) {
  auto quad = [](const uint16_t* v) {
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

}  // namespace

void FillBox(Pixel32* out, const uint8_t* slots, size_t w, const StampBox& box, uint32_t ink) {
  if (slots)
    FillBoxAvx512<true>(out, slots, w, box.rows, box.bits, box.rowWords, box.c0, box.n, ink);
  else
    FillBoxAvx512<false>(out, nullptr, w, box.rows, box.bits, box.rowWords, box.c0, box.n, ink);
}

void BlendBox(Pixel32* out, const uint8_t* slots, size_t w, const StampBox& box,
              const BlendSteps& steps) {
  if (slots)
    BlendBoxAvx512<true>(out, slots, w, box.rows, box.bits, box.rowWords, box.c0, box.n, steps.low,
                         steps.scale, steps.offset);
  else
    BlendBoxAvx512<false>(out, nullptr, w, box.rows, box.bits, box.rowWords, box.c0, box.n,
                          steps.low, steps.scale, steps.offset);
}

void PatternBox(Pixel32* out, const uint32_t* words, const uint8_t* slots, size_t w, size_t planeW,
                const StampBox& box) {
  if (slots)
    PatternBoxAvx512<true>(out, words, slots, w, planeW, box.rows, box.bits, box.rowWords, box.c0,
                           box.n);
  else
    PatternBoxAvx512<false>(out, words, nullptr, w, planeW, box.rows, box.bits, box.rowWords,
                            box.c0, box.n);
}

void PatternStamp(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane, int planeW,
                  const uint8_t* slots, int bx0, int n) {
  if (slots)
    PatternStampAvx512<true>(rows, canvas, w, plane, planeW, slots, bx0, n);
  else
    PatternStampAvx512<false>(rows, canvas, w, plane, planeW, nullptr, bx0, n);
}

}  // namespace inkvale::stamps::avx512
#endif
