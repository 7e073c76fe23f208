#pragma once
// CanvasPainter: the raster half of the paint engine. It holds the canvas and brush buffers and
// writes stamps, lines, flood fills and area locks into them, byte for byte. It knows nothing of
// scenes, textures or input, so every algorithm can be driven (and compared against a plain
// version) on bare buffers; TattooPaint adds the scene half on top.
//
// Canvas layout: texWidth x texHeight pixels of 4 bytes R, G, B, A; pixel (x, y) at
// (y * texWidth + x) * 4, row 0 first (texture coordinate v = 0). Patterns are held column by
// column: pattern pixel (x, y) at (x * customPatternHeight + y) * 4.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace inkvale {

// What a stamp depends on besides where it lands: the brush's settings, held by the painter and
// recorded as they change by the action log.
struct StampSettings {
  ink::Color32 paintColor{255, 0, 0, 255};
  int brushSize = 24;  // circle radius in canvas pixels; also the gap that lines bridge
  bool useAdditiveColors = true;
  float brushAlphaStrength = 0.5f;
  bool useLockArea = false;
  bool useMaskLayerOnly = false;
  bool useThreshold = false;
  uint8_t paintThreshold = 128;
  bool canDrawOnBlack = true;
  bool useCustomBrushAlpha = true;
  bool operator==(const StampSettings&) const = default;
};

class CanvasPainter : public StampSettings {
 public:
  // The widest vectors the circle and pattern stamps may take (they take fewer when the
  // processor lacks them); every width gives the same bytes, and the tests and the bench run
  // each.
  enum class Vectors { Sse2, Avx2, Avx512 };
  Vectors widestVectors = Vectors::Avx512;

  // --- canvas buffers
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> maskPixels;
  std::vector<uint8_t> lockMaskPixels;  // first byte of each slot: 1 = marked
  int texWidth = 0;
  int texHeight = 0;

  // --- brush and pattern images
  std::vector<uint8_t> customBrushBytes;  // row by row
  int customBrushWidth = 0;
  int customBrushHeight = 0;
  int customBrushWidthHalf = 0;
  int texWidthMinusCustomBrushWidth = 0;
  int texHeightMinusCustomBrushHeight = 0;
  // The pattern, column by column. It is written only through SetPatternBrushBytes, so that
  // what the pattern stamp keeps worked out from it cannot go stale.
  const std::vector<uint8_t>& patternBrushBytes() const { return patternBrushBytes_; }
  void SetPatternBrushBytes(std::vector<uint8_t> bytes);
  int customPatternWidth = 0;
  int customPatternHeight = 0;

  // --- stamps (they clip to the canvas themselves and never upload)
  void DrawCircle(int x, int y);
  void DrawPatternCircle(int x, int y);
  void DrawCustomBrush(int px, int py);
  // The ink colour's four bytes at byte index pixel (a multiple of 4) or at pixel (x, y),
  // unblended and regardless of the lock. Indices outside the canvas are ignored.
  void DrawPoint(int pixel);
  void DrawPoint(int x, int y);

  // --- lines of stamps between two stroke points (canvas pixels)
  void DrawLine(ink::Vec2 start, ink::Vec2 end);
  void DrawLineWithBrush(ink::Vec2 start, ink::Vec2 end);
  void DrawLineWithPattern(ink::Vec2 start, ink::Vec2 end);

  // --- flood fills in the ink colour; the marked ones leave their region in lockMaskPixels
  void FloodFill(int x, int y);
  void FloodFillWithTreshold(int x, int y);
  void FloodFillMaskOnly(int x, int y);
  void FloodFillMaskOnlyWithThreshold(int x, int y);
  bool CompareThreshold(uint8_t a, uint8_t b) const;

  // --- area locks: mark the region around a stroke start, paint nothing
  void CreateAreaLockMask(int x, int y);
  void LockAreaFill(int x, int y);
  void LockAreaFillMaskOnly(int x, int y);
  void LockMaskFillWithThreshold(int x, int y);
  void LockAreaFillWithThresholdMaskOnly(int x, int y);

  // The fill the two switches choose (useThreshold, useMaskLayerOnly).
  void RunFloodFill(int x, int y);

  // A horizontal run of pixels still to be explored by the span fill.
  struct FillSpan {
    int y, x0, x1, dy;
  };

 private:
  bool CanvasReady() const;
  bool LockUsable() const;
  void ResetLockMask();
  const std::vector<int>& CircleTable(int radius);
  // The circle's runs as bits, 16 columns of its bounding box a word (and one word to spare a
  // row), 2r rows from dy = -r. Kept per radius, for radii up to kLargestSpanBits (null beyond).
  static constexpr int kLargestSpanBits = 256;
  const uint16_t* CircleSpanBits(int radius);
  // The circle's cells as whole words over its bounding box, 2r a row from dy = -r: all ones
  // inside the circle, 0 outside. Kept per radius, for radii up to kLargestLaneWords (null
  // beyond), for the four-pixel pattern stamp.
  static constexpr int kLargestLaneWords = 64;
  const uint32_t* CircleLaneWords(int radius);

  // How the blended circle moves each channel toward the ink: when an integer form,
  // ((((old << 8) | low) * scale >> 16) + offset) >> 8, gives the very bytes of the float blend
  // for all 256 old values, the circle runs on it. Worked out again when the ink or the
  // strength changes.
  struct BlendRule {
    uint32_t ink = 0, t = 0, tA = 0;  // what it was worked out for (t, tA as float bits)
    bool known = false, integer = false;
    uint16_t scale[4] = {}, offset[4] = {};
    uint8_t low[4] = {};
  };
  const BlendRule& BlendRuleFor(float t, float tA);

  // What the pattern stamp writes at each canvas pixel the pattern covers, row by row: the
  // ink's colour with the pattern's alpha, the word 0 where the stamp keeps the pixel. Rows are
  // worked out as stamps first reach them, and again after the ink, the pattern or the part of
  // the canvas it covers changes.
  struct PatternPlane {
    bool known = false;
    uint32_t ink = 0;    // its colour with alpha 0
    int pw = 0, ph = 0;  // the pattern's size
    int w = 0, h = 0;    // the part of the canvas it covers
    std::vector<uint32_t> words;
    std::vector<uint8_t> rowReady;
    int rowsLeft = 0;  // not yet worked out
  };
  void BuildPatternPlaneRow(int py);

  // Kept between fills so that a fill only allocates when its work list outgrows every earlier
  // one.
  std::vector<FillSpan> fillStack_;
  // A fill's bitmaps, one bit a pixel: the pixels it may still take and those it took, worked
  // out row by row as the walk first reaches a row (fillBitsKnown_ says which rows it reached).
  std::vector<uint64_t> fillBits_;
  std::vector<uint8_t> fillBitsKnown_;
  // Half widths of the circle's rows for the current brush radius.
  std::vector<int> circleHalfWidths_;
  std::vector<uint16_t> circleSpanBits_;
  std::vector<uint32_t> circleLaneWords_;
  int circleLaneWordsRadius_ = 0;
  int circleSpanBitsRadius_ = 0;
  BlendRule blendRule_;
  std::vector<uint8_t> patternBrushBytes_;
  PatternPlane patternPlane_;
};

}  // namespace inkvale
