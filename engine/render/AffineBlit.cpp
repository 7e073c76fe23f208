#include "engine/render/internal/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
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
                  double xy, double yy, double x0, double y0, uint8_t alpha) {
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
  auto texel = [&](int x, int y) -> uint32_t {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return reinterpret_cast<const uint32_t*>(sbase + size_t(y) * src.stride)[x];
  };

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
    for (int x = sx; x < ex; ++x, u += dux, v += dvx) {
      const int tx = int(u >> 32), ty = int(v >> 32);
      if (tx < -1 || ty < -1 || tx >= w || ty >= h) continue;
      const uint32_t wx = uint32_t(u >> 25) & 0x7f, wy = uint32_t(v >> 25) & 0x7f;
#if defined(__SSE2__)
      __m128i top, bottom;
      if (unsigned(tx) < unsigned(w - 1) && unsigned(ty) < unsigned(h - 1)) {
        const uint8_t* r0 = sbase + size_t(ty) * src.stride + size_t(tx) * 4;
        top = Pair(reinterpret_cast<const uint32_t*>(r0));
        bottom = Pair(reinterpret_cast<const uint32_t*>(r0 + src.stride));
      } else {
        top = Pair(texel(tx, ty), texel(tx + 1, ty));
        bottom = Pair(texel(tx, ty + 1), texel(tx + 1, ty + 1));
      }
      if (_mm_movemask_epi8(
              _mm_cmpeq_epi32(_mm_unpacklo_epi64(top, bottom), _mm_setzero_si128())) == 0xffff)
        continue;
      uint32_t s = Bilinear(top, bottom, wx, wy);
#else
      uint32_t tl, tr, bl, br;
      if (unsigned(tx) < unsigned(w - 1) && unsigned(ty) < unsigned(h - 1)) {
        const uint32_t* r0 = reinterpret_cast<const uint32_t*>(sbase + size_t(ty) * src.stride);
        const uint32_t* r1 = reinterpret_cast<const uint32_t*>(sbase + size_t(ty + 1) * src.stride);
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
      if ((tl | tr | bl | br) == 0) continue;
      uint32_t s = Bilinear(tl, tr, bl, br, wx, wy);
#endif
      if (alpha != 255) s = Mul(s, alpha);
      Over(d[x], s);
    }
  }
  return true;
}

}  // namespace ink::blit
