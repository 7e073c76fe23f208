// The stamps' eight-pixel forms for processors with AVX2 and without AVX-512: the overwriting
// circle and the pattern stamp, run by run.
#include "game/paint/StampKernels.h"

#if defined(INKVALE_PAINT_WIDE_VECTORS)
#include <immintrin.h>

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

}  // namespace inkvale::stamps::avx2
#endif
