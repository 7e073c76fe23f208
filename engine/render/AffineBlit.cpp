#include "engine/render/internal/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
  __m256i s0 = _mm256_packs_epi32(s02, s13), s1 = _mm256_packs_epi32(s46, s57);
  if (alpha != 255) {
    const __m256i a = _mm256_set1_epi16(alpha);
    s0 = Mul16(s0, a);
    s1 = Mul16(s1, a);
  }
  // The target in the same order: its quads as 0, 2 | 1, 3 unpack to 0, 1 | 2, 3 and 4, 5 | 6, 7.
  __m256i* at = reinterpret_cast<__m256i*>(d);
  const __m256i dq = _mm256_permute4x64_epi64(_mm256_loadu_si256(at), _MM_SHUFFLE(3, 1, 2, 0));
  const __m256i r0 = OverChannels(s0, _mm256_unpacklo_epi8(dq, zero));
  const __m256i r1 = OverChannels(s1, _mm256_unpackhi_epi8(dq, zero));
  _mm256_storeu_si256(
      at, _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), _MM_SHUFFLE(3, 1, 2, 0)));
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

}  // namespace ink::blit
