/*
 * Runs fills, area locks and a few stamps on canvases small enough to check by eye, and compares
 * the result with a picture or a pixel count worked out by hand. A test builds a painter through
 * the fixture, sets the fields the call depends on, then reads back the pixels, the marks in the
 * lock mask, or both. State carries over between calls on one painter: a fill changes what the
 * next fill starts on, and its marks confine later stamps while useLockArea is on. The order of
 * calls inside a test therefore matters.
 */
#include <gtest/gtest.h>

#include "game/paint/CanvasPainter.h"
#include "paint/PaintFixture.h"

using inkvale::CanvasPainter;
using namespace painttest;
using Rows = std::vector<std::string>;

namespace {

// Sets only the canvas and the ink. The lock, threshold and mask fields keep the painter's
// defaults, so a test that depends on one of them sets it itself.
CanvasPainter Canvas(const Rows& rows, ink::Color32 ink = kBlue) {
  CanvasPainter p;
  SetCanvas(p, rows);
  p.paintColor = ink;
  return p;
}

}  // namespace

// 40 * 30 = 1200, so the count fails if even the start pixel is left out.
TEST(FloodFill, PaintsTheWholeUniformCanvasStartIncluded) {
  CanvasPainter p;
  SetUniform(p, 40, 30, kWhite);
  p.paintColor = kBlue;
  p.FloodFill(17, 9);
  EXPECT_EQ(CountColor(p, kBlue), 1200);
}

// The five white pixels inside the diamond touch the outer white only across corners, so a fill
// that also moved diagonally would leak into the four corners of the canvas.
TEST(FloodFill, MovesInFourDirectionsOnly) {
  CanvasPainter p = Canvas({"..R..",  //
                            ".R.R.",  //
                            "R...R",  //
                            ".R.R.",  //
                            "..R.."});
  p.FloodFill(2, 2);
  EXPECT_EQ(AsText(p), (Rows{"..R..", ".RBR.", "RBBBR", ".RBR.", "..R.."}));
  // The first fill has already turned (1, 2) blue, so this start equals the ink and the picture
  // must stay the same.
  p.FloodFill(1, 2);  // a red diamond edge: its pixels touch only diagonally
  EXPECT_EQ(AsText(p), (Rows{"..R..", ".RBR.", "RBBBR", ".RBR.", "..R.."}));
}

// A start pixel is painted only when the walk returns to it from a neighbour it took. The red
// centre has no red neighbour, so it keeps its colour; the second canvas has white ink on a white
// start, which ends the fill at once.
TEST(FloodFill, LoneStartPixelAndInkColouredStartPaintNothing) {
  const Rows picture{"...", ".R.", "..."};
  CanvasPainter lone = Canvas(picture);
  lone.FloodFill(1, 1);
  EXPECT_EQ(AsText(lone), picture);
  CanvasPainter inked = Canvas(picture, kWhite);
  inked.FloodFill(0, 0);
  EXPECT_EQ(AsText(inked), picture);
}

// One point lies just past each side of a 3 by 3 canvas. The lock mask must stay empty too, so the
// bounds check has to come before the marks are allocated.
TEST(FloodFill, PointsOutsideTheCanvasStartNothing) {
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
    CanvasPainter p = Canvas({"...", "...", "..."});
    p.FloodFill(x, y);
    p.FloodFillWithTreshold(x, y);
    p.LockAreaFill(x, y);
    EXPECT_EQ(CountColor(p, kBlue), 0);
    EXPECT_TRUE(p.lockMaskPixels.empty());
  }
}

// A pixel is compared with the start's red of 255, and the limit itself counts: 250 differs by 5
// and 200 by 55, so thresholds 5 and 55 just take them, while 100 differs by 155 and needs the
// last case.
TEST(FloodFill, ThresholdBoundsAndTheInkCloseToTheStart) {
  // Reds 255, 250, 200, 100 in a row; the tolerance picks how far the fill reaches.
  const Palette shades = {{'a', {255, 0, 0, 255}}, {'b', {250, 0, 0, 255}}, {'c', {200, 0, 0, 255}},
                          {'d', {100, 0, 0, 255}}, {'I', {252, 0, 0, 255}}, {'X', kClear}};
  struct Case {
    uint8_t threshold;
    std::string after;
  };
  for (const Case& c :
       {Case{0, "IIbcd"}, Case{5, "IIIcd"}, Case{55, "IIIId"}, Case{255, "IIIII"}}) {
    CanvasPainter p;
    SetCanvas(p, {"aabcd"}, shades);
    // Painted pixels still pass the tolerance here, as 252 is 3 away from 255, so from threshold 5
    // upwards it is the marks that keep the fill from taking them again.
    p.paintColor = {252, 0, 0, 255};  // within the tolerance of the start, not equal to it
    p.paintThreshold = c.threshold;
    p.FloodFillWithTreshold(0, 0);
    EXPECT_EQ(AsText(p, shades), (Rows{c.after})) << int(c.threshold);
    // The marks hold exactly what was painted.
    std::string marked;
    for (char ch : c.after) marked += ch == 'I' ? '#' : '.';
    EXPECT_EQ(MarksText(p), (Rows{marked}));
  }
}

TEST(FloodFill, ZeroThresholdTakesWhatTheExactFillTakes) {
  const Rows picture{"..RR.", ".R..R", "..R..", "RRR.."};
  CanvasPainter exact = Canvas(picture), tolerant = Canvas(picture);
  tolerant.paintThreshold = 0;
  exact.FloodFill(0, 0);
  tolerant.FloodFillWithTreshold(0, 0);
  EXPECT_EQ(tolerant.pixels, exact.pixels);
}

// Black means zero colour with a nonzero alpha. A fully transparent start has the same zero colour
// but must still fill when canDrawOnBlack is off.
TEST(FloodFill, BlackStartsWithCanDrawOnBlackOff) {
  struct Case {
    bool canDrawOnBlack;
    ink::Color32 start;
    bool fills;
  };
  for (const Case& c : {Case{false, kBlack, false}, Case{false, kClear, true},
                        Case{true, kBlack, true}, Case{true, kClear, true}}) {
    CanvasPainter p;
    SetUniform(p, 3, 3, c.start);
    p.paintColor = kBlue;
    p.canDrawOnBlack = c.canDrawOnBlack;
    p.FloodFill(1, 1);
    EXPECT_EQ(CountColor(p, kBlue), c.fills ? 9 : 0);
    // Restores the start colour; otherwise the nine blue pixels of the first fill would satisfy
    // the second count on their own.
    SetUniform(p, 3, 3, c.start);
    p.FloodFillWithTreshold(1, 1);
    EXPECT_EQ(CountColor(p, kBlue), c.fills ? 9 : 0);
  }
}

// The canvas is plain white, so the shape of each painted area can only come from the mask. The
// second fill follows the mask's white region and must leave the blue pixels alone.
TEST(FloodFill, MaskFillsDecideOnTheMaskAndPaintTheCanvas) {
  CanvasPainter p = Canvas({"....", "....", "...."});
  int w, h;
  p.maskPixels = Picture({"RR..", "R...", "...."}, w, h);
  p.FloodFillMaskOnly(0, 0);
  EXPECT_EQ(AsText(p), (Rows{"BB..", "B...", "...."}));
  EXPECT_EQ(MarksText(p), (Rows{"##..", "#...", "...."}));
  p.paintColor = kGreen;
  p.paintThreshold = 0;
  p.FloodFillMaskOnlyWithThreshold(3, 2);
  EXPECT_EQ(AsText(p), (Rows{"BBGG", "BGGG", "GGGG"}));
}

// With canDrawOnBlack off the two mask fills have opposite guards: the exact one refuses a
// transparent mask start, the tolerant one refuses a start with any alpha. Each is tried first on
// the half it refuses, then on the half it accepts.
TEST(FloodFill, MaskStartGuardsWithCanDrawOnBlackOff) {
  CanvasPainter p = Canvas({"....", "...."});
  int w, h;
  p.maskPixels = Picture({"  RR", "  RR"}, w, h);
  p.canDrawOnBlack = false;
  p.FloodFillMaskOnly(0, 0);  // transparent mask: refused
  EXPECT_EQ(CountColor(p, kBlue), 0);
  p.FloodFillMaskOnlyWithThreshold(3, 0);  // visible mask: refused by the tolerant mask fill
  EXPECT_EQ(CountColor(p, kBlue), 0);
  EXPECT_TRUE(p.lockMaskPixels.empty()) << "a refused start keeps the lock mask";
  p.FloodFillMaskOnly(3, 0);
  p.paintColor = kGreen;
  p.FloodFillMaskOnlyWithThreshold(0, 1);
  EXPECT_EQ(AsText(p), (Rows{"GGBB", "GGBB"}));
}

// maskPixels is never set here, so both calls must return before they read a start colour or
// allocate marks.
TEST(FloodFill, MaskFillsWithoutAMaskLeaveEverythingAsItWas) {
  CanvasPainter p = Canvas({"...", "..."});
  p.FloodFillMaskOnly(0, 0);
  p.LockAreaFillMaskOnly(0, 0);
  EXPECT_EQ(CountColor(p, kWhite), 6);
  EXPECT_TRUE(p.lockMaskPixels.empty());
}

// The near-white column is 5 away from white, inside the tolerance of 10, so only the tolerant
// canvas fill crosses it. Both mask cases end alike because red and white differ by 255 in green
// and blue.
TEST(FloodFill, RunFloodFillChoosesByTheTwoSwitches) {
  struct Case {
    bool threshold, maskOnly;
    Rows after;
  };
  // Canvas: white with one near-white column; mask: red left half.
  const Palette pal = {{'.', kWhite}, {'w', {250, 250, 250, 255}}, {'B', kBlue}, {'R', kRed}};
  for (const Case& c : {Case{false, false, {"BBBw"}}, Case{true, false, {"BBBB"}},
                        Case{false, true, {"BB.w"}}, Case{true, true, {"BB.w"}}}) {
    CanvasPainter p;
    SetCanvas(p, {"...w"}, pal);
    int w, h;
    p.maskPixels = Picture({"RR.."}, w, h, pal);
    p.paintColor = kBlue;
    p.paintThreshold = 10;
    p.useThreshold = c.threshold;
    p.useMaskLayerOnly = c.maskOnly;
    p.RunFloodFill(0, 0);
    EXPECT_EQ(AsText(p, pal), c.after) << c.threshold << c.maskOnly;
  }
}

TEST(AreaLock, StrokesStayInTheRegionTheyStartedIn) {
  // A red shape on a transparent background, inked in blue.
  const Rows picture{"      ", " RRR  ", " RRR  ", "      "};
  CanvasPainter p = Canvas(picture);
  p.useLockArea = true;
  p.useAdditiveColors = false;
  p.brushSize = 4;
  // The lock must be taken before the stamp, since DrawCircle paints only where the mask already
  // holds a mark.
  p.LockAreaFill(2, 1);
  p.DrawCircle(4, 2);  // the circle reaches far beyond the shape
  EXPECT_EQ(AsText(p), (Rows{"      ", " BBB  ", " BBB  ", "      "}));
  // A new stroke from the shape reaches across what it inked already.
  p.LockAreaFill(3, 2);
  EXPECT_EQ(MarksText(p), (Rows{"......", ".###..", ".###..", "......"}));
  // A stroke on the background paints only the background.
  p = Canvas(picture);
  p.useLockArea = true;
  p.useAdditiveColors = false;
  p.brushSize = 6;
  p.LockAreaFill(5, 3);
  p.DrawCircle(2, 2);
  EXPECT_EQ(AsText(p), (Rows{"BBBBBB", "BRRRBB", "BRRRBB", "BBBBBB"}));
}

// The last pixel, (0, 0, 255), passes in red through the ink and in green through the start, but
// its blue of 255 matches neither 0, and one failing channel is enough to refuse it.
TEST(AreaLock, ChannelsMayMatchTheStartOrTheInkEachOnItsOwn) {
  // (255, 255, 0): red as the start, green as the ink.
  const Palette pal = {{'.', {255, 0, 0, 255}}, {'y', {255, 255, 0, 255}}, {'m', {0, 0, 255, 255}}};
  CanvasPainter p;
  SetCanvas(p, {"..ym"}, pal);
  p.paintColor = {0, 255, 0, 255};
  p.LockAreaFill(0, 0);
  EXPECT_EQ(MarksText(p), (Rows{"###."}));
}

// The red ring fails in blue alone: 0 against 255 in both the white start and the blue ink. The
// mask is then allocated but holds no mark, which locks every pixel.
TEST(AreaLock, LoneStartMarksNothingAndStrokesPaintNothing) {
  CanvasPainter p = Canvas({"RRR", "R.R", "RRR"}, kBlue);
  p.useLockArea = true;
  p.useAdditiveColors = false;
  p.LockAreaFill(1, 1);
  EXPECT_EQ(MarksText(p), (Rows{"...", "...", "..."}));
  p.DrawCircle(1, 1);
  EXPECT_EQ(CountColor(p, kBlue), 0);
}

// The guard on a black start has to run before the marks are cleared, so the mask of the earlier
// lock survives both calls.
TEST(AreaLock, BlackStartKeepsThePreviousMask) {
  CanvasPainter p = Canvas({"..K", "..K"});
  p.canDrawOnBlack = false;
  p.LockAreaFill(0, 0);
  const Rows before = MarksText(p);
  EXPECT_EQ(before, (Rows{"##.", "##."}));
  p.LockAreaFill(2, 0);
  p.LockMaskFillWithThreshold(2, 0);
  EXPECT_EQ(MarksText(p), before);
}

// With start 200, ink 95 and tolerance 10, the value 210 passes by the start, and 90 and 100 pass
// by the ink. Judged by the start alone, 90 and 100 are too far off and the marks end after three
// pixels.
TEST(AreaLock, ThresholdVariants) {
  const Palette pal = {{'.', {200, 0, 0, 255}},
                       {'n', {210, 0, 0, 255}},
                       {'f', {90, 0, 0, 255}},
                       {'i', {100, 0, 0, 255}}};
  CanvasPainter p;
  SetCanvas(p, {"..nfi"}, pal);
  p.paintColor = {95, 0, 0, 255};
  p.paintThreshold = 10;
  p.LockMaskFillWithThreshold(0, 0);  // near the start or near the ink
  EXPECT_EQ(MarksText(p), (Rows{"#####"}));
  int w, h;
  p.maskPixels = Picture({"..nfi"}, w, h, pal);
  p.LockAreaFillWithThresholdMaskOnly(0, 0);  // the ink is not considered
  EXPECT_EQ(MarksText(p), (Rows{"###.."}));
  p.paintThreshold = 255;
  p.LockAreaFillWithThresholdMaskOnly(4, 0);
  EXPECT_EQ(MarksText(p), (Rows{"#####"}));
}

// The tolerant fill marks the two left columns, and those marks serve as the lock for the green
// circle, which would otherwise cover the canvas. Pixel (4, 1) is unmarked, yet the custom brush
// must turn it black.
TEST(AreaLock, MarkedFillsConfineLaterStampsAndTheCustomBrushIgnoresTheLock) {
  CanvasPainter p = Canvas({"..R..", "..R..", "..R.."});
  p.useLockArea = true;
  p.useAdditiveColors = false;
  p.paintThreshold = 0;
  p.FloodFillWithTreshold(0, 0);
  p.paintColor = kGreen;
  p.brushSize = 5;
  p.DrawCircle(2, 1);
  EXPECT_EQ(AsText(p), (Rows{"GGR..", "GGR..", "GGR.."}));
  p.customBrushWidth = p.customBrushHeight = 1;
  // The canvas size less the brush size, 5 - 1 and 3 - 1; the brush takes its position from these
  // when it meets the right or top edge.
  p.texWidthMinusCustomBrushWidth = 4;
  p.texHeightMinusCustomBrushHeight = 2;
  p.customBrushBytes = {0, 0, 0, 255};
  p.DrawCustomBrush(4, 1);
  EXPECT_EQ(At(p, 4, 1), kBlack);
}

TEST(AreaLock, SwitchedOnWithoutAMaskPaintsNothing) {
  CanvasPainter p = Canvas({"...", "..."});
  p.useLockArea = true;
  p.useAdditiveColors = false;
  p.DrawCircle(1, 1);
  p.customPatternWidth = 3;
  p.customPatternHeight = 2;
  // 3 * 2 * 4 = 24 bytes, all 255, so no transparent sample can be the reason that nothing is
  // painted.
  p.SetPatternBrushBytes(std::vector<uint8_t>(24, 255));
  p.DrawPatternCircle(1, 1);
  EXPECT_EQ(CountColor(p, kWhite), 6);
}
