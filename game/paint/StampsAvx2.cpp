// The stamps' eight-pixel forms for processors with AVX2 and without AVX-512: the overwriting
// circle, the pattern stamp and the blended circle's integer form, run by run.
#include "game/paint/StampKernels.h"

#if defined(INKVALE_PAINT_WIDE_VECTORS)
#include <immintrin.h>

#include <cstring>

#define INKVALE_AVX2_TARGET __attribute__((target("avx2")))

namespace inkvale::stamps::avx2 {

namespace {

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

// Eight pixels of a stamp row, as CopyPatternRun takes them: old's pixels with the plane's
// words where they are not 0 (and, with Lock, the lock slot is marked).
template <bool Lock>
INKVALE_AVX2_TARGET inline __m256i PatternEight(__m256i old, const uint32_t* words,
                                                const uint8_t* slots) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
  __m256i keep = _mm256_cmpeq_epi32(v, _mm256_setzero_si256());
  if constexpr (Lock) {
    const __m256i slot = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots));
    const __m256i marked =
        _mm256_cmpeq_epi32(_mm256_and_si256(slot, _mm256_set1_epi32(0xff)), _mm256_set1_epi32(1));
    keep = _mm256_or_si256(keep, _mm256_xor_si256(marked, _mm256_set1_epi32(-1)));
  }
  return _mm256_blendv_epi8(v, old, keep);
}

// The stamp run by run, 8 pixels a step, the last step overlapping the one before as in
// CopyPatternRun; runs of fewer than 8 go to it (the four-pixel form). Not over the box with AVX2's
// masked stores: on some processors those cost more than reading the circle's pixels and writing
// them back.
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
      CopyPatternRun(out, words, runSlots, n);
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

// The blended circle's integer form on eight pixels, as on four (see StampsSse2.cpp): each old
// byte with the rule's low byte below it, times the scale (the high half kept), plus the
// offset, shifted down by 8. Unpacking and packing both keep to each 128-bit half, so the
// pixels come back in their order.
INKVALE_AVX2_TARGET inline __m256i BlendEightInteger(__m256i bytes, __m256i low, __m256i scale,
                                                     __m256i offset) {
  const __m256i lo = _mm256_unpacklo_epi8(low, bytes), hi = _mm256_unpackhi_epi8(low, bytes);
  const __m256i rl = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(lo, scale), offset), 8);
  const __m256i rh = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(hi, scale), offset), 8);
  return _mm256_packus_epi16(rl, rh);
}

INKVALE_AVX2_TARGET inline __m128i BlendFourInteger(__m128i bytes, __m128i low, __m128i scale,
                                                    __m128i offset) {
  const __m128i lo = _mm_unpacklo_epi8(low, bytes), hi = _mm_unpackhi_epi8(low, bytes);
  const __m128i rl = _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(lo, scale), offset), 8);
  const __m128i rh = _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(hi, scale), offset), 8);
  return _mm_packus_epi16(rl, rh);
}

// The lanes of the lock slots at m whose first byte is 1, eight and four at a time.
INKVALE_AVX2_TARGET inline __m256i MarkedEight(const uint8_t* m) {
  const __m256i slot = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m));
  return _mm256_cmpeq_epi32(_mm256_and_si256(slot, _mm256_set1_epi32(0xff)), _mm256_set1_epi32(1));
}
INKVALE_AVX2_TARGET inline __m128i MarkedFour(__m128i slot) {
  return _mm_cmpeq_epi32(_mm_and_si128(slot, _mm_set1_epi32(0xff)), _mm_set1_epi32(1));
}

// Up to four pixels of the blended circle in a 128-bit step, with Lock only those whose slot
// (in slot) is marked.
template <bool Lock>
INKVALE_AVX2_TARGET inline __m128i BlendPart(__m128i old, __m128i slot, __m128i low, __m128i scale,
                                             __m128i offset) {
  const __m128i out = BlendFourInteger(old, low, scale, offset);
  if constexpr (Lock) return _mm_blendv_epi8(old, out, MarkedFour(slot));
  return out;
}

// The blended circle run by run: eight pixels a step, then four, two and one. A pixel must be
// blended once, so unlike the copying forms no step may overlap the one before.
template <bool Lock>
INKVALE_AVX2_TARGET void BlendRowsAvx2(const CircleRows& rows, uint8_t* canvas, int w,
                                       const uint8_t* slots, const BlendSteps& steps) {
  const uint8_t* l = steps.low;
  const uint16_t* k = steps.scale;
  const uint16_t* b = steps.offset;
  const __m256i low = _mm256_set1_epi32(
      static_cast<int32_t>(l[0] | l[1] << 8 | l[2] << 16 | static_cast<uint32_t>(l[3]) << 24));
  const __m256i scale = _mm256_set1_epi64x(static_cast<long long>(
      k[0] | uint64_t{k[1]} << 16 | uint64_t{k[2]} << 32 | uint64_t{k[3]} << 48));
  const __m256i offset = _mm256_set1_epi64x(static_cast<long long>(
      b[0] | uint64_t{b[1]} << 16 | uint64_t{b[2]} << 32 | uint64_t{b[3]} << 48));
  const __m128i low4 = _mm256_castsi256_si128(low), scale4 = _mm256_castsi256_si128(scale),
                offset4 = _mm256_castsi256_si128(offset);
  for (int64_t dy = rows.dyFrom; dy <= rows.dyTo; ++dy) {
    int64_t x0, x1;
    if (!rows.Run(dy, x0, x1)) continue;
    const size_t at = (static_cast<size_t>(rows.y + dy) * w + static_cast<size_t>(x0)) * 4;
    uint8_t* p = canvas + at;
    const uint8_t* m = Lock ? slots + at : nullptr;
    int n = static_cast<int>(x1 - x0 + 1);
    for (; n >= 8; n -= 8, p += 32) {
      __m256i* const to = reinterpret_cast<__m256i*>(p);
      const __m256i old = _mm256_loadu_si256(to);
      __m256i out = BlendEightInteger(old, low, scale, offset);
      if constexpr (Lock) {
        out = _mm256_blendv_epi8(old, out, MarkedEight(m));
        m += 32;
      }
      _mm256_storeu_si256(to, out);
    }
    // The rest, as four, two and one pixels of a 128-bit step (slot words of 0 without Lock).
    auto slotsOf = [&](int bytes) {
      int32_t v[4] = {};
      if (Lock) std::memcpy(v, m, static_cast<size_t>(bytes));
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    };
    if (n >= 4) {
      __m128i* const to = reinterpret_cast<__m128i*>(p);
      _mm_storeu_si128(to,
                       BlendPart<Lock>(_mm_loadu_si128(to), slotsOf(16), low4, scale4, offset4));
      n -= 4, p += 16;
      if constexpr (Lock) m += 16;
    }
    if (n >= 2) {
      __m128i* const to = reinterpret_cast<__m128i*>(p);
      _mm_storel_epi64(to, BlendPart<Lock>(_mm_loadl_epi64(to), slotsOf(8), low4, scale4, offset4));
      n -= 2, p += 8;
      if constexpr (Lock) m += 8;
    }
    if (n == 1) {
      int32_t word;
      std::memcpy(&word, p, 4);
      word = _mm_cvtsi128_si32(
          BlendPart<Lock>(_mm_cvtsi32_si128(word), slotsOf(4), low4, scale4, offset4));
      std::memcpy(p, &word, 4);
    }
  }
}

}  // namespace

void FillRows(const CircleRows& rows, Pixel32* canvas, int w, const uint8_t* slots, uint32_t ink) {
  if (slots)
    FillRowsAvx2<true>(rows, canvas, w, slots, ink);
  else
    FillRowsAvx2<false>(rows, canvas, w, nullptr, ink);
}

void PatternRows(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane, int planeW,
                 const uint8_t* slots) {
  if (slots)
    PatternRowsAvx2<true>(rows, canvas, w, plane, planeW, slots);
  else
    PatternRowsAvx2<false>(rows, canvas, w, plane, planeW, nullptr);
}

void BlendRows(const CircleRows& rows, uint8_t* canvas, int w, const uint8_t* slots,
               const BlendSteps& steps) {
  if (slots)
    BlendRowsAvx2<true>(rows, canvas, w, slots, steps);
  else
    BlendRowsAvx2<false>(rows, canvas, w, nullptr, steps);
}

}  // namespace inkvale::stamps::avx2
#endif
