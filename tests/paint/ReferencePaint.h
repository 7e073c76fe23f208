#pragma once
// A plain, slow paint engine written step by step from the algorithms as the game describes
// them: the circle as a flat walk over its bounding square, the pattern sampled with float
// remainders, the fills as breadth-first walks over single pixels with a pair of queues. The
// differential tests run it beside CanvasPainter and demand identical bytes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace refpaint {

struct State {
  std::vector<uint8_t> pixels, maskPixels, lockMaskPixels;
  int texWidth = 0, texHeight = 0;
  ink::Color32 paintColor{255, 0, 0, 255};
  int brushSize = 24;
  bool useAdditiveColors = true;
  float brushAlphaStrength = 0.5f;
  bool useLockArea = false;
  uint8_t paintThreshold = 128;
  bool canDrawOnBlack = true;
  std::vector<uint8_t> patternBrushBytes;
  int customPatternWidth = 0, customPatternHeight = 0;
  std::vector<uint8_t> customBrushBytes;
  int customBrushWidth = 0, customBrushHeight = 0, customBrushWidthHalf = 0;
  int texWidthMinusCustomBrushWidth = 0, texHeightMinusCustomBrushHeight = 0;
  bool useCustomBrushAlpha = true;
};

void DrawCircle(State& s, int x, int y);
void DrawPatternCircle(State& s, int x, int y);
void DrawCustomBrush(State& s, int px, int py);

enum class Stamp { Circle, Pattern, Brush };
void DrawLine(State& s, ink::Vec2 start, ink::Vec2 end, Stamp stamp);

void FloodFill(State& s, int x, int y);
void FloodFillWithTreshold(State& s, int x, int y);
void FloodFillMaskOnly(State& s, int x, int y);
void FloodFillMaskOnlyWithThreshold(State& s, int x, int y);

void LockAreaFill(State& s, int x, int y);
void LockAreaFillMaskOnly(State& s, int x, int y);
void LockMaskFillWithThreshold(State& s, int x, int y);
void LockAreaFillWithThresholdMaskOnly(State& s, int x, int y);

}  // namespace refpaint
