/*
 * Works out each stamp, line and fill pixel by pixel in the plainest way, to give the bytes that
 * the painter is compared with. Stamps visit a box around the point and test each pixel on its
 * own; lines call a stamp at intervals along their path. The fills check their start, then share
 * one breadth-first walk and differ in the test they hand to it. All of them work on one State,
 * whose lock mask is written by most fills and read by the circle and pattern stamps. The order of
 * float operations and the truncations are part of the result, so rearranging them can change
 * bytes.
 */
#include "paint/ReferencePaint.h"

#include <cmath>
#include <cstdlib>
#include <queue>

namespace refpaint {

namespace {

float Clamp01(float t) {
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}

uint8_t Blend(uint8_t oldV, uint8_t newV, float t) {
  float o = oldV, n = newV;
  float r = o + (n - o) * Clamp01(t);
  return static_cast<uint8_t>(static_cast<int>(r));
}

// Wraps t into the range of length, as 7 with length 5 gives 2. The clamp on the last line catches
// results that float rounding pushes outside.
float Repeat(float t, float length) {
  float r = t - std::floor(t / length) * length;
  return r < 0 ? 0 : (r > length ? length : r);
}

// pos is the byte index of the pixel, and its first mask byte decides. Only the value 1 allows
// painting, and an empty mask allows nothing while the lock is on.
bool LockAllows(const State& s, int pos) {
  if (!s.useLockArea) return true;
  if (s.lockMaskPixels.empty()) return false;
  return s.lockMaskPixels[pos] == 1;
}

}  // namespace

void DrawCircle(State& s, int x, int y) {
  const int r = s.brushSize;
  if (4 * r * r < 1) return;
  for (int k = 0; k < 4 * r * r; ++k) {
    // k counts through a box of 2r by 2r pixels, so the offsets run from -r to r - 1.
    int row = k / (2 * r), column = k % (2 * r);
    int dx = column - r, dy = row - r;
    // The comparison is strict, so radius 1 paints only the centre and radius 2 paints a block of
    // 3 by 3.
    if (!(dx * dx + dy * dy < r * r)) continue;
    int px = x + dx, py = y + dy;
    // Must come before the index is formed, or a pixel past the left or right side would land in a
    // neighbouring row.
    if (px < 0 || py < 0 || px >= s.texWidth || py >= s.texHeight) continue;
    int pos = (py * s.texWidth + px) * 4;
    if (!LockAllows(s, pos)) continue;
    uint8_t* p = &s.pixels[pos];
    if (s.useAdditiveColors) {
      float t = s.brushAlphaStrength * (s.paintColor.a / 255.0f);
      p[0] = Blend(p[0], s.paintColor.r, t);
      p[1] = Blend(p[1], s.paintColor.g, t);
      p[2] = Blend(p[2], s.paintColor.b, t);
      // The canvas alpha moves only under fully opaque ink; with any other ink alpha the factor is
      // 0 and the old alpha stays.
      float tA = s.paintColor.a == 255 ? s.brushAlphaStrength : 0.0f;
      p[3] = Blend(p[3], s.paintColor.a, tA);
    } else {
      p[0] = s.paintColor.r;
      p[1] = s.paintColor.g;
      p[2] = s.paintColor.b;
      p[3] = s.paintColor.a;
    }
  }
}

void DrawPatternCircle(State& s, int x, int y) {
  const int r = s.brushSize;
  if (4 * r * r < 1) return;
  for (int k = 0; k < 4 * r * r; ++k) {
    int row = k / (2 * r), column = k % (2 * r);
    int dx = column - r, dy = row - r;
    if (!(dx * dx + dy * dy < r * r)) continue;
    int px = x + dx, py = y + dy;
    // The limit is the pattern's size, while the index below uses the canvas width, so the pattern
    // must not be larger than the canvas.
    if (px < 0 || py < 0 || px >= s.customPatternWidth || py >= s.customPatternHeight) continue;
    int pos = (py * s.texWidth + px) * 4;
    // Additive mode makes the pattern stamp paint nothing at all.
    if (s.useAdditiveColors) continue;
    if (!LockAllows(s, pos)) continue;
    float W = static_cast<float>(s.customPatternWidth);
    float L = static_cast<float>(s.patternBrushBytes.size());
    float a = Repeat(static_cast<float>(py), W);
    float b = Repeat(static_cast<float>(px), W);
    // x is multiplied by the width and y is added. With a pattern 4 wide and 2 high, (3, 1) gives
    // (1 + 3 * 4) * 4 = 52, which wraps at 32 bytes to 20.
    int idx = static_cast<int>(Repeat((a + b * W) * 4, L));
    uint8_t alpha = s.patternBrushBytes[idx + 3];
    if (alpha == 0) continue;
    uint8_t* p = &s.pixels[pos];
    p[0] = s.paintColor.r;
    p[1] = s.paintColor.g;
    p[2] = s.paintColor.b;
    // The colour comes from the ink but the alpha from the pattern sample.
    p[3] = alpha;
  }
}

void DrawCustomBrush(State& s, int px, int py) {
  int h = s.customBrushWidthHalf, w = s.customBrushWidth, hb = s.customBrushHeight;
  // Near an edge the brush is shifted to fit, not cut. On a canvas 10 wide, a brush 4 wide with
  // half 2 at x = 9 would start at 7; 7 + 4 passes the edge, so it starts at 10 - 4 = 6.
  int startX = px - h;
  if (startX < 0)
    startX = 0;
  else if (startX + w >= s.texWidth)
    startX = s.texWidthMinusCustomBrushWidth;
  int startY = py - h;
  // The lowest start is row 1, so row 0 is not painted from here, and the brush must be at least
  // one pixel shorter than the canvas.
  if (startY <= 0)
    startY = 1;
  else if (startY + hb >= s.texHeight)
    startY = s.texHeightMinusCustomBrushHeight;
  if (hb < 1) return;
  for (int i = 0; i < hb; ++i) {
    for (int j = 0; j < w; ++j) {
      int b = (i * w + j) * 4;
      int pos = ((startY + i) * s.texWidth + startX + j) * 4;
      uint8_t alpha = s.customBrushBytes[b + 3];
      // Transparent brush pixels leave the canvas alone in every mode. The lock mask is not
      // consulted in this stamp.
      if (alpha == 0) continue;
      uint8_t* p = &s.pixels[pos];
      const uint8_t* src = &s.customBrushBytes[b];
      if (s.useAdditiveColors && s.useCustomBrushAlpha) {
        float t = alpha * s.brushAlphaStrength;
        for (int c = 0; c < 4; ++c) p[c] = Blend(p[c], src[c], t);
      } else if (s.useAdditiveColors) {
        float t = s.brushAlphaStrength * (s.paintColor.a / 255.0f);
        for (int c = 0; c < 4; ++c) p[c] = Blend(p[c], src[c], t);
      } else {
        for (int c = 0; c < 4; ++c) p[c] = src[c];
      }
    }
  }
}

void DrawLine(State& s, ink::Vec2 start, ink::Vec2 end, Stamp stamp) {
  // The casts cut towards zero, so -0.5 becomes 0.
  int x0 = static_cast<int>(start.x), y0 = static_cast<int>(start.y);
  int x1 = static_cast<int>(end.x), y1 = static_cast<int>(end.y);
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx - dy;
  int counter = 0;
  int half = s.brushSize >> 1;
  while (true) {
    counter++;
    // Stamps once every half + 1 points: brush size 4 stamps the third, sixth and ninth. A shorter
    // line paints nothing, and the end point gets a stamp only if the count falls on it.
    if (counter > half) {
      if (stamp == Stamp::Circle)
        DrawCircle(s, x0, y0);
      else if (stamp == Stamp::Pattern)
        DrawPatternCircle(s, x0, y0);
      else
        DrawCustomBrush(s, x0, y0);
      counter = 0;
    }
    // Taken before the step below moves the point, so the end point is still counted before the
    // loop stops.
    bool wasEnd = !(x0 != x1 || y0 != y1);
    int e2 = 2 * err;
    // Both this step and the next can apply in one round, which gives a diagonal move.
    if (e2 > -dy) {
      err = err - dy;
      x0 = x0 + sx;
    }
    if (e2 < dx) {
      err = err + dx;
      y0 = y0 + sy;
    }
    if (wasEnd) break;
  }
}

namespace {

void DrawPoint(State& s, int pos) {
  s.pixels[pos] = s.paintColor.r;
  s.pixels[pos + 1] = s.paintColor.g;
  s.pixels[pos + 2] = s.paintColor.b;
  s.pixels[pos + 3] = s.paintColor.a;
}

// A fully transparent pixel is not black, whatever its colour bytes hold.
bool IsBlack(const uint8_t* p) {
  return p[3] != 0 && p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// The breadth-first walk shared by every fill: neighbours in the order below, above... as told:
// (px, py - 1), (px + 1, py), (px - 1, py), (px, py + 1). take(pos) decides a neighbour; a taken
// one is pushed, painted when paint is set, and marked when marks is set.
template <class Take>
void Walk(State& s, int x, int y, bool paint, bool marks, Take take) {
  // The start is queued but neither painted nor marked here; that happens when a taken neighbour
  // visits it. A start with no matching neighbour therefore changes nothing.
  std::queue<int> qx, qy;
  qx.push(x);
  qy.push(y);
  const int w = s.texWidth, h = s.texHeight;
  while (!qx.empty()) {
    int px = qx.front(), py = qy.front();
    qx.pop();
    qy.pop();
    auto visit = [&](int nx, int ny) {
      int pos = (ny * w + nx) * 4;
      // Keeps a pixel from being queued twice. Without marks, the walk ends only because painting
      // makes a taken pixel fail the test, so the ink must then differ from the start.
      if (marks && s.lockMaskPixels[pos] != 0) return;
      if (!take(pos)) return;
      qx.push(nx);
      qy.push(ny);
      if (paint) DrawPoint(s, pos);
      if (marks) s.lockMaskPixels[pos] = 1;
    };
    if (py - 1 >= 0) visit(px, py - 1);
    if (px + 1 < w) visit(px + 1, py);
    if (px - 1 >= 0) visit(px - 1, py);
    if (py + 1 < h) visit(px, py + 1);
  }
}

bool Outside(const State& s, int x, int y) {
  return x < 0 || y < 0 || x >= s.texWidth || y >= s.texHeight;
}

void FreshMarks(State& s) {
  // Sets the size and clears old marks in one go. Callers do this after their guards, so a refused
  // start keeps the previous mask.
  s.lockMaskPixels.assign(static_cast<size_t>(s.texWidth) * s.texHeight * 4, 0);
}

bool SameAsInk(const State& s, const uint8_t* p) {
  return p[0] == s.paintColor.r && p[1] == s.paintColor.g && p[2] == s.paintColor.b &&
         p[3] == s.paintColor.a;
}

bool Pass(const State& s, uint8_t a, uint8_t b) {
  // The bytes are promoted to int before subtracting, so the difference can be negative. The limit
  // is included: 200 and 210 pass at threshold 10.
  return std::abs(a - b) <= s.paintThreshold;
}

}  // namespace

void FloodFill(State& s, int x, int y) {
  if (Outside(s, x, y)) return;
  // A copy, because the walk paints over the start pixel while later pixels are still compared
  // with it.
  uint8_t S[4];
  for (int c = 0; c < 4; ++c) S[c] = s.pixels[(y * s.texWidth + x) * 4 + c];
  if (!s.canDrawOnBlack && IsBlack(S)) return;
  // Needed for the walk to end: it runs without marks, and ink equal to the start would go on
  // matching.
  if (SameAsInk(s, S)) return;
  Walk(s, x, y, true, false, [&](int pos) {
    for (int c = 0; c < 4; ++c)
      if (s.pixels[pos + c] != S[c]) return false;
    return true;
  });
}

void FloodFillWithTreshold(State& s, int x, int y) {
  if (Outside(s, x, y)) return;
  uint8_t S[4];
  for (int c = 0; c < 4; ++c) S[c] = s.pixels[(y * s.texWidth + x) * 4 + c];
  if (!s.canDrawOnBlack && IsBlack(S)) return;
  if (SameAsInk(s, S)) return;
  FreshMarks(s);
  Walk(s, x, y, true, true, [&](int pos) {
    for (int c = 0; c < 4; ++c)
      if (!Pass(s, s.pixels[pos + c], S[c])) return false;
    return true;
  });
}

void FloodFillMaskOnly(State& s, int x, int y) {
  if (Outside(s, x, y)) return;
  uint8_t S[4];
  for (int c = 0; c < 4; ++c) S[c] = s.maskPixels[(y * s.texWidth + x) * 4 + c];
  if (!s.canDrawOnBlack && S[3] == 0) return;
  // Ink equal to the start needs no check here, since the mask is not painted and the marks end
  // the walk.
  FreshMarks(s);
  Walk(s, x, y, true, true, [&](int pos) {
    for (int c = 0; c < 4; ++c)
      if (s.maskPixels[pos + c] != S[c]) return false;
    return true;
  });
}

void FloodFillMaskOnlyWithThreshold(State& s, int x, int y) {
  if (Outside(s, x, y)) return;
  uint8_t S[4];
  for (int c = 0; c < 4; ++c) S[c] = s.maskPixels[(y * s.texWidth + x) * 4 + c];
  if (!s.canDrawOnBlack && S[3] != 0) return;
  // Compares the ink with the mask's start pixel, not with the canvas pixel at that point.
  if (SameAsInk(s, S)) return;
  FreshMarks(s);
  Walk(s, x, y, true, true, [&](int pos) {
    for (int c = 0; c < 4; ++c)
      if (!Pass(s, s.maskPixels[pos + c], S[c])) return false;
    return true;
  });
}

namespace {
template <class Accept>
void LockFill(State& s, const std::vector<uint8_t>& source, int x, int y, Accept accept) {
  if (Outside(s, x, y)) return;
  uint8_t S[4];
  // source may be the canvas itself; it stays unchanged during the walk because this walk only
  // marks.
  for (int c = 0; c < 4; ++c) S[c] = source[(y * s.texWidth + x) * 4 + c];
  if (!s.canDrawOnBlack && IsBlack(S)) return;
  FreshMarks(s);
  const uint8_t ink[4] = {s.paintColor.r, s.paintColor.g, s.paintColor.b, s.paintColor.a};
  Walk(s, x, y, false, true, [&](int pos) {
    for (int c = 0; c < 4; ++c)
      if (!accept(source[pos + c], S[c], ink[c])) return false;
    return true;
  });
}
}  // namespace

void LockAreaFill(State& s, int x, int y) {
  LockFill(s, s.pixels, x, y,
           [](uint8_t p, uint8_t st, uint8_t ink) { return p == st || p == ink; });
}
void LockAreaFillMaskOnly(State& s, int x, int y) {
  LockFill(s, s.maskPixels, x, y,
           [](uint8_t p, uint8_t st, uint8_t ink) { return p == st || p == ink; });
}
void LockMaskFillWithThreshold(State& s, int x, int y) {
  // The tolerance applies around the start and around the ink, so both the untouched area and
  // earlier strokes are marked.
  LockFill(s, s.pixels, x, y,
           [&](uint8_t p, uint8_t st, uint8_t ink) { return Pass(s, p, st) || Pass(s, p, ink); });
}
void LockAreaFillWithThresholdMaskOnly(State& s, int x, int y) {
  // Leaves the ink out, so only closeness to the start's mask colour counts.
  LockFill(s, s.maskPixels, x, y, [&](uint8_t p, uint8_t st, uint8_t) { return Pass(s, p, st); });
}

}  // namespace refpaint
