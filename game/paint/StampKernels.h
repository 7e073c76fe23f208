#pragma once
// The stamps' inner loops and what they share: the circle's rows, its bounding box, the pixel
// word. Each vector width has a file of its own (StampsSse2.cpp, StampsAvx2.cpp,
// StampsAvx512.cpp, and StampsPlain.cpp where SSE2 is missing); CanvasStamps.cpp works out
// what a stamp needs and chooses the form. Every form gives the same bytes: all are integer
// steps, or the same single-precision steps lane by lane.
//
// The wide forms take plain arguments only, so no vector type crosses a file, and their inner
// loops carry the processor's target on the function rather than on the whole file: an inline
// function from a header, compiled for AVX2 in one file, could otherwise be the copy the linker
// keeps for every caller.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/paint/PaintMath.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define INKVALE_PAINT_WIDE_VECTORS 1
#endif

namespace inkvale::stamps {

using paintmath::Pixel32;

// Largest m with m * m <= v (v >= 0).
inline int64_t ISqrt(int64_t v) {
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
void ForEachCircleRow(const CircleRows& rows, Row&& row) {
  for (int64_t dy = rows.dyFrom; dy <= rows.dyTo; ++dy) {
    int64_t x0, x1;
    if (rows.Run(dy, x0, x1))
      row(static_cast<int>(rows.y + dy), static_cast<int>(x0), static_cast<int>(x1));
  }
}

// The part of a stamp's bounding box (columns x - r .. x + r - 1) that lies inside the
// bounds, row by row from the circle's first row inside them, with the rows of a lanes table
// (see CanvasPainter::CircleSpanBits) that go with it.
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

constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;

inline uint32_t AlphaOf(uint32_t word) {
  return (word >> kAlphaShift) & 0xffu;
}

// How the blended circle moves each channel toward the ink. With integer set, the integer
// form ((((old << 8) | low) * scale >> 16) + offset) >> 8 gives the very bytes of the float
// blend old + (ink - old) * t (tA for alpha); otherwise the float steps are taken.
struct BlendSteps {
  bool integer;
  const uint8_t* low;  // four channels each
  const uint16_t* scale;
  const uint16_t* offset;
  uint8_t ink[4];
  float t, tA;
};

// In every form below, slots (the lock mask, one 4-byte slot a pixel, laid out as the canvas)
// is null when the lock is off; when it is not, only pixels whose slot's first byte is 1 are
// written.

// The narrowest forms: SSE2 where the processor has it, plain C++ elsewhere (one of
// StampsSse2.cpp and StampsPlain.cpp is built into each program).
//
// n pixels of a pattern stamp's row from the plane: each takes the plane's word unless that
// word is 0 (or its lock slot is not marked), in which case it keeps its value. A plane word
// is 0 exactly where the pattern's alpha is 0, so one compare tells a kept pixel.
void CopyPatternRun(Pixel32* out, const uint32_t* words, const uint8_t* slots, int n);
// The pattern stamp run by run from a plane of planeW words a row.
void PatternRows(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane, int planeW,
                 const uint8_t* slots);
// The pattern stamp over its bounding box, four pixels a step (SSE2 only): rows rows of n
// pixels from out (canvas), words (plane) and slots, lanes the circle's lane words of the box's
// first row (laneStride a row), each row taking the same steps.
void PatternBox(Pixel32* out, const uint32_t* words, const uint8_t* slots, size_t w, size_t planeW,
                int64_t rows, const uint32_t* lanes, int laneStride, int n);
// The blended circle run by run.
void BlendRows(const CircleRows& rows, uint8_t* canvas, int w, const uint8_t* slots,
               const BlendSteps& steps);

#if defined(INKVALE_PAINT_WIDE_VECTORS)
// Eight pixels a step, for processors with AVX2 (StampsAvx2.cpp).
namespace avx2 {
void FillRows(const CircleRows& rows, Pixel32* canvas, int w, const uint8_t* slots, uint32_t ink);
void PatternRows(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane, int planeW,
                 const uint8_t* slots);
// The blended circle, for steps whose integer form holds.
void BlendRows(const CircleRows& rows, uint8_t* canvas, int w, const uint8_t* slots,
               const BlendSteps& steps);
}  // namespace avx2

// Sixteen pixels a step over the stamp's bounding box, for processors with AVX-512 (F and BW,
// StampsAvx512.cpp). out, words and slots point at the box's first pixel; w and planeW are the
// canvas's and the plane's row lengths in pixels.
namespace avx512 {
void FillBox(Pixel32* out, const uint8_t* slots, size_t w, const StampBox& box, uint32_t ink);
void BlendBox(Pixel32* out, const uint8_t* slots, size_t w, const StampBox& box,
              const BlendSteps& steps);
void PatternBox(Pixel32* out, const uint32_t* words, const uint8_t* slots, size_t w, size_t planeW,
                const StampBox& box);
// The pattern stamp over the box's columns row by row, for radii without a lanes table.
void PatternStamp(const CircleRows& rows, Pixel32* canvas, int w, const uint32_t* plane, int planeW,
                  const uint8_t* slots, int bx0, int n);
}  // namespace avx512
#endif

}  // namespace inkvale::stamps
