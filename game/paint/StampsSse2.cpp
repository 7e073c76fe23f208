// The stamps' four-pixel forms in SSE2: the pattern stamp and the blended circle, which every
// x86-64 processor runs (and the browser build through WebAssembly's 128-bit vectors).
#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

#include "game/paint/StampKernels.h"

namespace inkvale::stamps {

namespace {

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
// at a time (the last step overlapping), a run shorter than four two then one. With Lock, only
// pixels whose lock slot (from m on) is marked.
template <bool Lock, class Blend4>
inline void BlendRun(uint8_t* p, const uint8_t* m, int n, Blend4&& blend4) {
  const auto four = [&](uint8_t* at, [[maybe_unused]] const uint8_t* slot, __m128i old) {
    __m128i out = blend4(old);
    if constexpr (Lock) {
      const __m128i keep = MarkedLanes(slot);
      out = _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, old));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), out);
  };
  if (n >= 4) {
    // The last four pixels as they were, read before any is written: blending them again
    // from these bytes gives the same bytes, so the last step may overlap the one before and
    // no row needs the two- and one-pixel steps.
    uint8_t* const last = p + static_cast<size_t>(n - 4) * 4;
    const uint8_t* lastSlot = nullptr;
    if constexpr (Lock) lastSlot = m + static_cast<size_t>(n - 4) * 4;
    const __m128i lastOld = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
    for (; n > 4; n -= 4, p += 16) {
      four(p, m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
      if constexpr (Lock) m += 16;
    }
    four(last, lastSlot, lastOld);
    return;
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

// n pixels of a stamp row from the plane (see CopyPatternRun): the plane's word where it is
// not 0, else the pixel as it was, which takes one compare, one and and one or a four. Writing
// a pixel twice gives the same result, so the last four may overlap the ones before.
template <bool Lock>
inline void PatternRun(Pixel32* out, const uint32_t* words, const uint8_t* slots, int n) {
  if (n >= 4) {
    auto blend = [&](int i, __m128i old) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
      const __m128i clear = _mm_cmpeq_epi32(w, _mm_setzero_si128());
      if constexpr (Lock) {
        const __m128i marked = MarkedLanes(slots + i * 4);
        const __m128i keep = _mm_or_si128(clear, _mm_xor_si128(marked, _mm_set1_epi32(-1)));
        return _mm_or_si128(_mm_and_si128(keep, old), _mm_and_si128(marked, w));
      }
      return _mm_or_si128(w, _mm_and_si128(clear, old));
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
  for (int i = 0; i < n; ++i) {
    if (Lock && slots[i * 4] != 1) continue;
    const uint32_t w = words[i];
    // Chosen without a branch, since design edges make a clear word hard to predict.
    const uint32_t keep = w == 0 ? ~0u : 0u;
    out[i] = (out[i] & keep) | w;
  }
}

template <bool Lock>
void PatternRowsOf(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane,
                   int planeW, const uint8_t* slots) {
  ForEachCircleRow(rows, [&](int py, int x0, int x1) {
    const size_t at = static_cast<size_t>(py) * w + static_cast<size_t>(x0);
    const uint32_t* const from = plane + static_cast<size_t>(py) * planeW + x0;
    PatternRun<Lock>(canvas + at, from, Lock ? slots + at * 4 : nullptr, x1 - x0 + 1);
  });
}

// The stamp over its box (see PatternBox): a pixel takes the plane's word where the circle's
// lane and the word are both not 0, else keeps its value; the box's corners are read and
// written back as they were. Every row takes the same steps, so the loop's branches stay
// predictable where the circle's runs, all of different lengths, would not.
template <bool Lock>
void PatternBoxOf(Pixel32* out, const uint32_t* words, const uint8_t* slots, size_t w,
                  size_t planeW, int64_t rows, const uint32_t* lanes, int laneStride, int n) {
  auto blend = [&](int i, __m128i old) {
    const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + i));
    const __m128i wm =
        _mm_and_si128(lane, _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i)));
    const __m128i clear = _mm_cmpeq_epi32(_mm_setzero_si128(), wm);
    if constexpr (Lock) {
      const __m128i marked = MarkedLanes(slots + i * 4);
      const __m128i keep = _mm_or_si128(clear, _mm_xor_si128(marked, _mm_set1_epi32(-1)));
      return _mm_or_si128(_mm_and_si128(keep, old), _mm_and_si128(marked, wm));
    }
    return _mm_or_si128(wm, _mm_and_si128(clear, old));
  };
  for (int64_t row = 0; row < rows;
       ++row, out += w, words += planeW, lanes += laneStride, slots += Lock ? w * 4 : 0) {
    if (n < 4) {
      for (int i = 0; i < n; ++i) {
        if (Lock && slots[i * 4] != 1) continue;
        const uint32_t v = words[i] & lanes[i];
        out[i] = (out[i] & (v == 0 ? ~0u : 0u)) | v;
      }
      continue;
    }
    auto at = [&](int i) { return reinterpret_cast<__m128i*>(out + i); };
    const __m128i lastOld = _mm_loadu_si128(at(n - 4));
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(at(i), blend(i, _mm_loadu_si128(at(i))));
    if (i < n) _mm_storeu_si128(at(n - 4), blend(n - 4, lastOld));
  }
}

}  // namespace

void PatternBox(Pixel32* out, const uint32_t* words, const uint8_t* slots, size_t w, size_t planeW,
                int64_t rows, const uint32_t* lanes, int laneStride, int n) {
  if (slots)
    PatternBoxOf<true>(out, words, slots, w, planeW, rows, lanes, laneStride, n);
  else
    PatternBoxOf<false>(out, words, nullptr, w, planeW, rows, lanes, laneStride, n);
}

void CopyPatternRun(Pixel32* out, const uint32_t* words, const uint8_t* slots, int n) {
  if (slots)
    PatternRun<true>(out, words, slots, n);
  else
    PatternRun<false>(out, words, nullptr, n);
}

void PatternRows(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane, int planeW,
                 const uint8_t* slots) {
  if (slots)
    PatternRowsOf<true>(rows, canvas, w, plane, planeW, slots);
  else
    PatternRowsOf<false>(rows, canvas, w, plane, planeW, nullptr);
}

void BlendRows(const CircleRows& rows, uint8_t* canvas, int w, const uint8_t* slots,
               const BlendSteps& steps) {
  const uint16_t* k = steps.scale;
  const uint16_t* b = steps.offset;
  const __m128i scale = _mm_setr_epi16(k[0], k[1], k[2], k[3], k[0], k[1], k[2], k[3]);
  const __m128i offset = _mm_setr_epi16(b[0], b[1], b[2], b[3], b[0], b[1], b[2], b[3]);
  const uint8_t* l = steps.low;
  const __m128i low = _mm_setr_epi8(l[0], l[1], l[2], l[3], l[0], l[1], l[2], l[3], l[0], l[1],
                                    l[2], l[3], l[0], l[1], l[2], l[3]);
  const uint8_t* c = steps.ink;
  const __m128 ink4 = _mm_setr_ps(c[0], c[1], c[2], c[3]);
  const float t = steps.t;
  const __m128 t4 = _mm_setr_ps(t, t, t, steps.tA);
  auto run = [&](auto lockOn, auto blend4) {
    ForEachCircleRow(rows, [&](int py, int x0, int x1) {
      const size_t at = (static_cast<size_t>(py) * w + x0) * 4;
      BlendRun<decltype(lockOn)::value>(canvas + at, lockOn ? slots + at : nullptr, x1 - x0 + 1,
                                        blend4);
    });
  };
  auto integer = [&](__m128i v) { return BlendFourInteger(v, low, scale, offset); };
  auto floats = [&](__m128i v) { return BlendFourFloat(v, ink4, t4); };
  if (steps.integer)
    slots ? run(std::true_type{}, integer) : run(std::false_type{}, integer);
  else
    slots ? run(std::true_type{}, floats) : run(std::false_type{}, floats);
}

}  // namespace inkvale::stamps
#endif
