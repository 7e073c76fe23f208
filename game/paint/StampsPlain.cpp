// The stamps' narrowest forms in plain C++, for processors without SSE2 (the pixel's four
// channels still blend at once through the compiler's own vectors).
#if !defined(__SSE2__)
#include <cstring>

#include "game/paint/StampKernels.h"

namespace inkvale::stamps {

namespace {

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

// The integer form for one channel value.
inline uint8_t BlendInteger(uint8_t old, uint8_t low, uint16_t scale, uint16_t offset) {
  const uint32_t inner = (static_cast<uint32_t>(old << 8 | low) * scale) >> 16;
  return static_cast<uint8_t>((inner + offset) >> 8);
}

}  // namespace

void CopyPatternRun(Pixel32* out, const uint32_t* words, const uint8_t* slots, int n) {
  for (int i = 0; i < n; ++i) {
    if (slots && slots[i * 4] != 1) continue;
    const uint32_t w = words[i];
    // Chosen without a branch, since design edges make a clear word hard to predict.
    const uint32_t keep = w == 0 ? ~0u : 0u;
    out[i] = (out[i] & keep) | w;
  }
}

void PatternRows(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane, int planeW,
                 const uint8_t* slots) {
  ForEachCircleRow(rows, [&](int py, int x0, int x1) {
    const size_t at = static_cast<size_t>(py) * w + static_cast<size_t>(x0);
    CopyPatternRun(canvas + at, plane + static_cast<size_t>(py) * planeW + x0,
                   slots ? slots + at * 4 : nullptr, x1 - x0 + 1);
  });
}

void BlendRows(const CircleRows& rows, uint8_t* canvas, int w, const uint8_t* slots,
               const BlendSteps& steps) {
  const uint8_t* c = steps.ink;
  const V4f ink = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                   static_cast<float>(c[3])};
  const V4f tv = {steps.t, steps.t, steps.t, steps.tA};
  ForEachCircleRow(rows, [&](int py, int x0, int x1) {
    const size_t rowStart = static_cast<size_t>(py) * w;
    for (int i = x0; i <= x1; ++i) {
      const size_t at = (rowStart + i) * 4;
      if (slots && slots[at] != 1) continue;
      uint8_t* p = canvas + at;
      if (steps.integer) {
        for (int ch = 0; ch < 4; ++ch)
          p[ch] = BlendInteger(p[ch], steps.low[ch], steps.scale[ch], steps.offset[ch]);
      } else {
        BlendPixel(p, ink, tv);
      }
    }
  });
}

}  // namespace inkvale::stamps
#endif
