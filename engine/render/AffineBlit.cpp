#include "engine/render/internal/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define INKVALE_BLIT_AVX2 1
#define INKVALE_AVX2_TARGET __attribute__((target("avx2")))
#endif

namespace ink::blit {

namespace {

// Four texels blended by 7-bit weights (made 8-bit), two channels per 64-bit lane, truncated:
// pixman's bilinear arithmetic. The SSE2 form below serves where SSE2 is there.
[[maybe_unused]] inline uint32_t Bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br,
                                          uint32_t distx, uint32_t disty) {
  distx <<= 1;
  disty <<= 1;
  const uint64_t dxy = distx * disty, dxiy = distx * (256 - disty), dixy = (256 - distx) * disty,
                 dixiy = (256 - distx) * (256 - disty);
  // alpha and blue
  uint64_t f = uint64_t(tl & 0xff0000ffu) * dixiy + uint64_t(tr & 0xff0000ffu) * dxiy +
               uint64_t(bl & 0xff0000ffu) * dixy + uint64_t(br & 0xff0000ffu) * dxy;
  uint64_t r = f & 0x0000ff0000ff0000ull;
  // red and green
  auto spread = [](uint32_t c) {
    return ((uint64_t(c) << 16) & 0x000000ff00000000ull) | (c & 0x0000ff00u);
  };
  f = spread(tl) * dixiy + spread(tr) * dxiy + spread(bl) * dixy + spread(br) * dxy;
  r |= ((f >> 16) & 0x000000ff00000000ull) | (f & 0xff000000ull);
  return uint32_t(r >> 16);
}

#if defined(__SSE2__)
// The same arithmetic on 16-bit lanes: top and bottom hold the left and right texels of their
// rows. Rows first (at most 255 * 128, so the sums stay positive 16-bit), then columns through
// a multiply-add; 7-bit weights times 7-bit weights truncated equal pixman's 8-bit ones.
inline uint32_t Bilinear(__m128i top, __m128i bottom, uint32_t distx, uint32_t disty) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_unpacklo_epi8(top, zero), b = _mm_unpacklo_epi8(bottom, zero);
  const __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(short(128 - disty))),
                                  _mm_mullo_epi16(b, _mm_set1_epi16(short(disty))));
  const __m128i lr = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
  __m128i s = _mm_madd_epi16(lr, _mm_set1_epi32(int(distx << 16 | (128 - distx))));
  s = _mm_srli_epi32(s, 14);
  s = _mm_packs_epi32(s, s);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(s, s)));
}
inline __m128i Pair(const uint32_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline __m128i Pair(uint32_t left, uint32_t right) {
  return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(left)), _mm_cvtsi32_si128(int(right)));
}
#endif

// Each channel times a / 255, rounded.
inline uint32_t Mul(uint32_t x, uint32_t a) {
  uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

// Per-channel saturating sum.
inline uint32_t AddSat(uint32_t x, uint32_t y) {
  uint32_t rb = (x & 0xff00ffu) + (y & 0xff00ffu);
  rb = (rb | (((rb >> 8) & 0x10001u) * 0xffu)) & 0xff00ffu;
  uint32_t ag = ((x >> 8) & 0xff00ffu) + ((y >> 8) & 0xff00ffu);
  ag = (ag | (((ag >> 8) & 0x10001u) * 0xffu)) & 0xff00ffu;
  return rb | ag << 8;
}

inline void Over(uint32_t& d, uint32_t s) {
  const uint32_t sa = s >> 24;
  if (sa == 255)
    d = s;
  else if (s)
    d = AddSat(s, Mul(d, 255 - sa));
}

// One target pixel: the picture sampled at (u, v) (32.32, the top-left texel of the 2 x 2
// footprint) OVER it.
inline void OnePixel(uint32_t& d, int64_t u, int64_t v, const uint8_t* sbase, int stride, int w,
                     int h, uint8_t alpha) {
  const int tx = int(u >> 32), ty = int(v >> 32);
  if (tx < -1 || ty < -1 || tx >= w || ty >= h) return;
  const uint32_t wx = uint32_t(u >> 25) & 0x7f, wy = uint32_t(v >> 25) & 0x7f;
  auto texel = [&](int x, int y) -> uint32_t {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return reinterpret_cast<const uint32_t*>(sbase + size_t(y) * stride)[x];
  };
#if defined(__SSE2__)
  __m128i top, bottom;
  if (unsigned(tx) < unsigned(w - 1) && unsigned(ty) < unsigned(h - 1)) {
    const uint8_t* r0 = sbase + size_t(ty) * stride + size_t(tx) * 4;
    top = Pair(reinterpret_cast<const uint32_t*>(r0));
    bottom = Pair(reinterpret_cast<const uint32_t*>(r0 + stride));
  } else {
    top = Pair(texel(tx, ty), texel(tx + 1, ty));
    bottom = Pair(texel(tx, ty + 1), texel(tx + 1, ty + 1));
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_unpacklo_epi64(top, bottom), _mm_setzero_si128())) ==
      0xffff)
    return;
  uint32_t s = Bilinear(top, bottom, wx, wy);
#else
  uint32_t tl, tr, bl, br;
  if (unsigned(tx) < unsigned(w - 1) && unsigned(ty) < unsigned(h - 1)) {
    const uint32_t* r0 = reinterpret_cast<const uint32_t*>(sbase + size_t(ty) * stride);
    const uint32_t* r1 = reinterpret_cast<const uint32_t*>(sbase + size_t(ty + 1) * stride);
    tl = r0[tx];
    tr = r0[tx + 1];
    bl = r1[tx];
    br = r1[tx + 1];
  } else {
    tl = texel(tx, ty);
    tr = texel(tx + 1, ty);
    bl = texel(tx, ty + 1);
    br = texel(tx + 1, ty + 1);
  }
  if ((tl | tr | bl | br) == 0) return;
  uint32_t s = Bilinear(tl, tr, bl, br, wx, wy);
#endif
  if (alpha != 255) s = Mul(s, alpha);
  Over(d, s);
}

#if defined(INKVALE_BLIT_AVX2)
bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// Each 16-bit channel times a / 255, rounded, as Mul does (x * a + 128 stays within 16 bits).
INKVALE_AVX2_TARGET inline __m256i Mul16(__m256i x, __m256i a) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Rows first, then columns, as the SSE2 Bilinear: top and bottom hold two pixels' texel pairs
// as 16-bit channels (a pixel to each 128-bit lane), wy and wx their weights spread over it.
INKVALE_AVX2_TARGET inline __m256i Bilinear8(__m256i top, __m256i bottom, __m256i wy, __m256i wx) {
  // t (128 - wy) + b wy, as t 128 + (b - t) wy: the same sum, one multiply fewer; it lies in
  // 0 .. 255 * 128, so the 16-bit wrap of the signed steps leaves it exact.
  const __m256i v = _mm256_add_epi16(_mm256_slli_epi16(top, 7),
                                     _mm256_mullo_epi16(_mm256_sub_epi16(bottom, top), wy));
  const __m256i lr = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
  return _mm256_srli_epi32(_mm256_madd_epi16(lr, wx), 14);
}

// The high (texel) and low (weight bits) 32-bit words of eight 64-bit positions, in order.
INKVALE_AVX2_TARGET inline __m256i HighWords(__m256i a, __m256i b) {
  const __m256i m = _mm256_castps_si256(
      _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
  return _mm256_permute4x64_epi64(m, _MM_SHUFFLE(3, 1, 2, 0));
}
INKVALE_AVX2_TARGET inline __m256i LowWords(__m256i a, __m256i b) {
  const __m256i m = _mm256_castps_si256(
      _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
  return _mm256_permute4x64_epi64(m, _MM_SHUFFLE(3, 1, 2, 0));
}

// The texel pairs at four texel indices of a row, in order.
INKVALE_AVX2_TARGET inline __m256i Quad(const uint32_t* row, const int* at) {
  auto pair = [row](int i) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)); };
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_unpacklo_epi64(pair(at[0]), pair(at[1]))),
      _mm_unpacklo_epi64(pair(at[2]), pair(at[3])), 1);
}

// s OVER dst on 16-bit channels: s + dst (255 - s's alpha) / 255, saturated, as Over does.
INKVALE_AVX2_TARGET inline __m256i OverChannels(__m256i s, __m256i dst) {
  const __m256i ones = _mm256_set1_epi16(255);
  const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
  return _mm256_min_epu16(_mm256_add_epi16(s, Mul16(dst, _mm256_sub_epi16(ones, sa))), ones);
}

// Eight pixels OVER the target at d, their 16-bit channels in s0 (pixels 0, 1 | 2, 3) and s1
// (4, 5 | 6, 7), scaled by alpha first.
INKVALE_AVX2_TARGET inline void OverEight(uint32_t* d, __m256i s0, __m256i s1, uint8_t alpha) {
  if (alpha != 255) {
    const __m256i a = _mm256_set1_epi16(alpha);
    s0 = Mul16(s0, a);
    s1 = Mul16(s1, a);
  }
  // The target in the same order: its quads as 0, 2 | 1, 3 unpack to 0, 1 | 2, 3 and 4, 5 | 6, 7.
  const __m256i zero = _mm256_setzero_si256();
  __m256i* at = reinterpret_cast<__m256i*>(d);
  const __m256i dq = _mm256_permute4x64_epi64(_mm256_loadu_si256(at), _MM_SHUFFLE(3, 1, 2, 0));
  const __m256i r0 = OverChannels(s0, _mm256_unpacklo_epi8(dq, zero));
  const __m256i r1 = OverChannels(s1, _mm256_unpackhi_epi8(dq, zero));
  _mm256_storeu_si256(
      at, _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), _MM_SHUFFLE(3, 1, 2, 0)));
}

// Eight pixels of a row whose footprints all lie inside the picture, with the same arithmetic
// as OnePixel; false (nothing written) when one reaches its edge or beyond.
INKVALE_AVX2_TARGET inline bool EightPixels(uint32_t* d, __m256i u0, __m256i u1, __m256i v0,
                                            __m256i v1, const uint8_t* sbase, int stride, int w,
                                            int h, uint8_t alpha) {
  const __m256i tx = HighWords(u0, u1), ty = HighWords(v0, v1);
  const __m256i minus1 = _mm256_set1_epi32(-1);
  const __m256i inside =
      _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(tx, minus1),
                                        _mm256_cmpgt_epi32(_mm256_set1_epi32(w - 1), tx)),
                       _mm256_and_si256(_mm256_cmpgt_epi32(ty, minus1),
                                        _mm256_cmpgt_epi32(_mm256_set1_epi32(h - 1), ty)));
  if (_mm256_movemask_epi8(inside) != -1) return false;

  const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(ty, _mm256_set1_epi32(stride / 4)), tx);
  // Texel pairs, left and right, of pixels 0-3 and 4-7 (plain loads: quicker here than
  // gathers).
  alignas(32) int texels[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(texels), index);
  const uint32_t* row0 = reinterpret_cast<const uint32_t*>(sbase);
  const uint32_t* row1 = reinterpret_cast<const uint32_t*>(sbase + stride);
  const __m256i t03 = Quad(row0, texels), t47 = Quad(row0, texels + 4);
  const __m256i b03 = Quad(row1, texels), b47 = Quad(row1, texels + 4);
  const __m256i any = _mm256_or_si256(_mm256_or_si256(t03, t47), _mm256_or_si256(b03, b47));
  if (_mm256_testz_si256(any, any)) return true;  // nothing of the picture reaches them

  // Weights: 7 bits each, doubled into both 16-bit halves (wy), or paired (128 - wx, wx) for
  // the multiply-add; then spread per pixel to the lane holding it.
  const __m256i wy = _mm256_srli_epi32(LowWords(v0, v1), 25);
  const __m256i wx = _mm256_srli_epi32(LowWords(u0, u1), 25);
  const __m256i wyy = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
  const __m256i wxx =
      _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(128), wx), _mm256_slli_epi32(wx, 16));
  const __m256i p02 = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
  const __m256i p13 = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const __m256i p46 = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6);
  const __m256i p57 = _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7);
  const __m256i zero = _mm256_setzero_si256();
  // Unpacking a gather's low halves gives pixels 0 and 2 (or 4 and 6), its high halves 1 and 3.
  const __m256i s02 =
      Bilinear8(_mm256_unpacklo_epi8(t03, zero), _mm256_unpacklo_epi8(b03, zero),
                _mm256_permutevar8x32_epi32(wyy, p02), _mm256_permutevar8x32_epi32(wxx, p02));
  const __m256i s13 =
      Bilinear8(_mm256_unpackhi_epi8(t03, zero), _mm256_unpackhi_epi8(b03, zero),
                _mm256_permutevar8x32_epi32(wyy, p13), _mm256_permutevar8x32_epi32(wxx, p13));
  const __m256i s46 =
      Bilinear8(_mm256_unpacklo_epi8(t47, zero), _mm256_unpacklo_epi8(b47, zero),
                _mm256_permutevar8x32_epi32(wyy, p46), _mm256_permutevar8x32_epi32(wxx, p46));
  const __m256i s57 =
      Bilinear8(_mm256_unpackhi_epi8(t47, zero), _mm256_unpackhi_epi8(b47, zero),
                _mm256_permutevar8x32_epi32(wyy, p57), _mm256_permutevar8x32_epi32(wxx, p57));
  // 16-bit channels of pixels 0, 1 | 2, 3 and 4, 5 | 6, 7.
  OverEight(d, _mm256_packs_epi32(s02, s13), _mm256_packs_epi32(s46, s57), alpha);
  return true;
}

// A row's pixels sx .. ex, eight at a time where all eight sample inside the picture, the
// rest one by one; the bytes are OnePixel's either way.
INKVALE_AVX2_TARGET void RowAvx2(uint32_t* d, int sx, int ex, int64_t u, int64_t v, int64_t dux,
                                 int64_t dvx, const uint8_t* sbase, int stride, int w, int h,
                                 uint8_t alpha) {
  const __m256i du0 = _mm256_setr_epi64x(0, dux, 2 * dux, 3 * dux);
  const __m256i dv0 = _mm256_setr_epi64x(0, dvx, 2 * dvx, 3 * dvx);
  const __m256i du4 = _mm256_set1_epi64x(4 * dux), dv4 = _mm256_set1_epi64x(4 * dvx);
  int x = sx;
  while (x < ex) {
    if (ex - x >= 8) {
      const __m256i u0 = _mm256_add_epi64(_mm256_set1_epi64x(u), du0);
      const __m256i v0 = _mm256_add_epi64(_mm256_set1_epi64x(v), dv0);
      if (EightPixels(d + x, u0, _mm256_add_epi64(u0, du4), v0, _mm256_add_epi64(v0, dv4), sbase,
                      stride, w, h, alpha)) {
        x += 8;
        u += 8 * dux;
        v += 8 * dvx;
        continue;
      }
    }
    // At the picture's edges: pixel by pixel, up to where eight may fit again.
    const int to = std::min(ex, x + 8);
    for (; x < to; ++x, u += dux, v += dvx) OnePixel(d[x], u, v, sbase, stride, w, h, alpha);
  }
}
#endif

// A scaled picture's row pass: the row blend holds four 16-bit channels per texel column,
// top (128 - wy) + bottom wy; a pixel blends its two columns by wx, truncated by 14 bits.
inline uint32_t Across(const uint16_t* mid, int at, uint32_t wx) {
  const uint16_t* l = mid + size_t(at) * 4;
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) out |= ((l[k] * (128 - wx) + l[k + 4] * wx) >> 14) << (8 * k);
  return out;
}

#if defined(INKVALE_BLIT_AVX2)
// Pixels a and b of a row pass to the two 128-bit lanes, blended across by their weights
// (wxx's entries picked for each lane).
INKVALE_AVX2_TARGET inline __m256i AcrossTwo(const uint16_t* mid, int a, int b, __m256i wxx,
                                             __m256i pick) {
  const __m256i v = _mm256_inserti128_si256(
      _mm256_castsi128_si256(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + size_t(a) * 4))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + size_t(b) * 4)), 1);
  const __m256i lr = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
  return _mm256_srli_epi32(_mm256_madd_epi16(lr, _mm256_permutevar8x32_epi32(wxx, pick)), 14);
}

// The row blend of texel columns c .. to - 1, eight at a time while they fit, as the loop in
// ScaledOver makes it (r0 or r1 null: a zero row); returns where it stopped.
INKVALE_AVX2_TARGET int DownAvx2(uint16_t* m, int c, int to, const uint32_t* r0, const uint32_t* r1,
                                 uint32_t wy) {
  const __m256i zero = _mm256_setzero_si256(), wv = _mm256_set1_epi16(short(wy));
  for (; c + 8 <= to; c += 8, m += 32) {
    const __m256i a = r0 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + c)) : zero;
    const __m256i b = r1 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + c)) : zero;
    // t 128 + (b - t) wy: the same sum; the 16-bit wrap of the signed steps leaves it exact.
    const __m256i at = _mm256_unpacklo_epi8(a, zero), bt = _mm256_unpacklo_epi8(b, zero);
    const __m256i ah = _mm256_unpackhi_epi8(a, zero), bh = _mm256_unpackhi_epi8(b, zero);
    const __m256i lo = _mm256_add_epi16(_mm256_slli_epi16(at, 7),
                                        _mm256_mullo_epi16(_mm256_sub_epi16(bt, at), wv));
    const __m256i hi = _mm256_add_epi16(_mm256_slli_epi16(ah, 7),
                                        _mm256_mullo_epi16(_mm256_sub_epi16(bh, ah), wv));
    // lo holds columns 0, 1 | 4, 5 and hi 2, 3 | 6, 7.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(m), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(m + 16),
                        _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  return c;
}

// Eight pixels at a time from i while they fit before to, as Across then Over do; returns where
// it stopped. at: each pixel's left column in the row blend; wxx: (128 - wx) | wx << 16.
INKVALE_AVX2_TARGET int AcrossAvx2(uint32_t* d, int i, int to, const uint16_t* mid, const int* at,
                                   const int32_t* wxx, uint8_t alpha) {
  const __m256i p02 = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
  const __m256i p13 = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const __m256i p46 = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6);
  const __m256i p57 = _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7);
  for (; i + 8 <= to; i += 8) {
    const __m256i w8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wxx + i));
    const int* c = at + i;
    const __m256i s02 = AcrossTwo(mid, c[0], c[2], w8, p02);
    const __m256i s13 = AcrossTwo(mid, c[1], c[3], w8, p13);
    const __m256i s46 = AcrossTwo(mid, c[4], c[6], w8, p46);
    const __m256i s57 = AcrossTwo(mid, c[5], c[7], w8, p57);
    // Channels of pixels 0, 1 | 2, 3 and 4, 5 | 6, 7.
    OverEight(d + i, _mm256_packs_epi32(s02, s13), _mm256_packs_epi32(s46, s57), alpha);
  }
  return i;
}
#endif

// The px range (pixel centres) of one row where a coordinate a * px + b lies in [lo, hi].
inline bool Solve(double a, double b, double lo, double hi, double& from, double& to) {
  if (std::fabs(a) < 1e-12) return b >= lo && b <= hi;
  double e0 = (lo - b) / a, e1 = (hi - b) / a;
  if (e0 > e1) std::swap(e0, e1);
  from = std::max(from, e0);
  to = std::min(to, e1);
  return from <= to;
}

}  // namespace

bool BilinearOver(const Target& dst, const int box[4], const Picture& src, double xx, double yx,
                  double xy, double yy, double x0, double y0, uint8_t alpha, bool wide) {
  // Positions must stay well inside 32.32 fixed point anywhere on the target.
  const double lim = 16384.0;
  if (!(std::fabs(xx) < lim && std::fabs(yx) < lim && std::fabs(xy) < lim && std::fabs(yy) < lim &&
        std::fabs(x0) < 1e8 && std::fabs(y0) < 1e8))
    return false;
  const int bx0 = std::max(box[0], dst.originX), by0 = std::max(box[1], dst.originY);
  const int bx1 = std::min(box[2], dst.originX + dst.width);
  const int by1 = std::min(box[3], dst.originY + dst.height);
  if (bx0 >= bx1 || by0 >= by1 || alpha == 0 || src.width <= 0 || src.height <= 0) return true;
  if (std::max(std::abs(bx0), std::abs(bx1)) > 32767 ||
      std::max(std::abs(by0), std::abs(by1)) > 32767)
    return false;

  // Positions step in 32.32 fixed point from column 0 of each row, so a long row does
  // not drift; the texel and its 7-bit weight come from the top bits, as in pixman's 16.16.
  constexpr double kOne = 4294967296.0;
  const int64_t dux = int64_t(std::llround(xx * kOne)), dvx = int64_t(std::llround(yx * kOne));
  const int w = src.width, h = src.height;
  const uint8_t* sbase = reinterpret_cast<const uint8_t*>(src.pixels);
#if defined(INKVALE_BLIT_AVX2)
  // Eight at a time index texels by 32-bit words.
  const bool eight = wide && Avx2Available() && int64_t(h) * src.stride < (int64_t(1) << 31);
#else
  (void)wide;
#endif

  for (int y = by0; y < by1; ++y) {
    // Where this row can reach the picture: texel rows and columns -1 .. size, with a pixel
    // to spare; the exact test is per pixel below.
    const double py = y + 0.5;
    double from = bx0 + 0.5, to = bx1 - 0.5;
    if (!Solve(xx, xy * py + x0, -2.0, w + 2.0, from, to) ||
        !Solve(yx, yy * py + y0, -2.0, h + 2.0, from, to))
      continue;
    const int sx = std::max(bx0, int(std::floor(from - 0.5)) - 1);
    const int ex = std::min(bx1, int(std::ceil(to - 0.5)) + 2);
    if (sx >= ex) continue;

    // Sample positions less half a texel: the top-left texel of each 2 x 2 footprint. The row
    // starts from column 0 in whole steps, the same for every box that includes a pixel.
    const int64_t u0 = int64_t(std::llround((xx * 0.5 + xy * py + x0 - 0.5) * kOne));
    const int64_t v0 = int64_t(std::llround((yx * 0.5 + yy * py + y0 - 0.5) * kOne));
    int64_t u = u0 + int64_t(sx) * dux, v = v0 + int64_t(sx) * dvx;
    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst.pixels) +
                                              size_t(y - dst.originY) * dst.stride) -
                  dst.originX;
#if defined(INKVALE_BLIT_AVX2)
    if (eight) {
      RowAvx2(d, sx, ex, u, v, dux, dvx, sbase, src.stride, w, h, alpha);
      continue;
    }
#endif
    for (int x = sx; x < ex; ++x, u += dux, v += dvx)
      OnePixel(d[x], u, v, sbase, src.stride, w, h, alpha);
  }
  return true;
}

bool ScaledOver(const Target& dst, const int box[4], const Picture& src, int64_t vx, int64_t vy,
                int32_t ux, int32_t uy, uint8_t alpha) {
  if (ux <= 0 || uy <= 0) return false;
  const int bx0 = std::max(box[0], dst.originX), by0 = std::max(box[1], dst.originY);
  const int bx1 = std::min(box[2], dst.originX + dst.width);
  const int by1 = std::min(box[3], dst.originY + dst.height);
  if (bx0 >= bx1 || by0 >= by1 || alpha == 0 || src.width <= 0 || src.height <= 0) return true;
  const int w = src.width, h = src.height, n = bx1 - bx0;
#if defined(INKVALE_BLIT_AVX2)
  const bool eight = Avx2Available();
#endif

  // Per target column, its left texel (counted from the zero column left of the picture) and
  // weight; the same for every row. Columns whose two texels both lie outside are skipped.
  thread_local std::vector<int> at;
  thread_local std::vector<uint16_t> mid;
  thread_local std::vector<int32_t> wxx;
  at.resize(size_t(n));
  wxx.resize(size_t(n));
  int xs = -1, xe = -1;
  int64_t x = vx + int64_t(bx0 - box[0]) * ux;
  for (int i = 0; i < n; ++i, x += ux) {
    const int64_t t = x >> 16;
    if (t < -1) continue;
    if (t > w - 1) break;
    if (xs < 0) xs = i;
    xe = i + 1;
    at[size_t(i)] = int(t) + 1;
    const int32_t wx = int32_t((x >> 9) & 0x7f);
    wxx[size_t(i)] = (128 - wx) | wx << 16;
  }
  if (xs < 0) return true;
  // The texel columns the row blend needs, within the picture; the columns just outside it
  // stay zero.
  const int c0 = std::max(at[size_t(xs)] - 1, 0), c1 = std::min(at[size_t(xe - 1)], w - 1);
  mid.assign(size_t(w + 2) * 4 + 4, 0);
  const uint8_t* base = reinterpret_cast<const uint8_t*>(src.pixels);

  int64_t y = vy + int64_t(by0 - box[1]) * uy;
  for (int row = by0; row < by1; ++row, y += uy) {
    const int64_t t = y >> 16;
    if (t < -1 || t > h - 1) continue;
    const uint32_t wy = uint32_t(y >> 9) & 0x7f;
    const uint32_t* r0 =
        t >= 0 ? reinterpret_cast<const uint32_t*>(base + size_t(t) * src.stride) : nullptr;
    const uint32_t* r1 =
        t + 1 < h ? reinterpret_cast<const uint32_t*>(base + size_t(t + 1) * src.stride) : nullptr;
    // The row blend: top (128 - wy) + bottom wy per channel, at most 255 * 128.
    uint16_t* m = mid.data() + size_t(c0 + 1) * 4;
    int c = c0;
#if defined(INKVALE_BLIT_AVX2)
    if (eight) c = DownAvx2(m, c, c1 + 1, r0, r1, wy), m += size_t(c - c0) * 4;
#endif
#if defined(__SSE2__)
    {
      const __m128i zero = _mm_setzero_si128(), wv = _mm_set1_epi16(short(wy));
      for (; c + 4 <= c1 + 1; c += 4, m += 16) {
        const __m128i a = r0 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + c)) : zero;
        const __m128i b = r1 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + c)) : zero;
        // t 128 + (b - t) wy: the same sum; the 16-bit wrap of the signed steps leaves it exact.
        auto blend = [&](__m128i tt, __m128i bb) {
          return _mm_add_epi16(_mm_slli_epi16(tt, 7), _mm_mullo_epi16(_mm_sub_epi16(bb, tt), wv));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m),
                         blend(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 8),
                         blend(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
      }
    }
#endif
    for (; c <= c1; ++c, m += 4) {
      const uint32_t a = r0 ? r0[c] : 0, b = r1 ? r1[c] : 0;
      for (int k = 0; k < 4; ++k)
        m[k] = uint16_t(((a >> (8 * k)) & 0xff) * (128 - wy) + ((b >> (8 * k)) & 0xff) * wy);
    }

    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst.pixels) +
                                              size_t(row - dst.originY) * dst.stride) +
                  (bx0 - dst.originX);
    int i = xs;
#if defined(INKVALE_BLIT_AVX2)
    if (eight) i = AcrossAvx2(d, i, xe, mid.data(), at.data(), wxx.data(), alpha);
#endif
    for (; i < xe; ++i) {
      uint32_t s = Across(mid.data(), at[size_t(i)], uint32_t(wxx[size_t(i)]) >> 16);
      if (alpha != 255) s = Mul(s, alpha);
      Over(d[i], s);
    }
  }
  return true;
}

}  // namespace ink::blit
