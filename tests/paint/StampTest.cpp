/*
 * Pins down the exact bytes that single stamps and lines leave on a canvas. The tests fill a small
 * canvas through the fixture's helpers, set the painter's public fields by hand, stamp, and
 * compare pixels, colour counts or a text picture whose first string is row 0. Circles and custom
 * brushes can blend with what lies below, while pattern stamps write the ink with the pattern's
 * alpha. Line tests use a one-pixel brush so that the spacing of the stamps can be read off a row.
 * Fields derived from the canvas or brush size are not refreshed here, so a test that changes a
 * size must set them too.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/paint/CanvasPainter.h"
#include "paint/PaintFixture.h"

using inkvale::CanvasPainter;
using namespace painttest;

// The blend weight is t = strength * ink alpha / 255, and fractions are cut off, not rounded.
// Opaque red on white has t = 0.5, so green goes from 255 to 127.5 and is stored as 127. With
// additive colours off the ink is copied whole, its alpha included.
TEST(CircleStamp, BlendsTruncateInSinglePrecision) {
  struct Case {
    ink::Color32 ink, before, after;
    bool additive;
  };
  const Case cases[] = {
      {kRed, kWhite, {255, 127, 127, 255}, true},
      {kRed, kClear, {127, 0, 0, 127}, true},
      // t = 0.5 * 128 / 255; a translucent ink leaves the alpha as it was.
      {{0, 0, 255, 128}, kWhite, {191, 191, 255, 255}, true},
      {{0, 0, 255, 128}, kClear, {0, 0, 64, 0}, true},
      {{10, 20, 30, 40}, kWhite, {10, 20, 30, 40}, false},
  };
  for (const Case& c : cases) {
    CanvasPainter p;
    SetUniform(p, 8, 8, c.before);
    p.paintColor = c.ink;
    p.useAdditiveColors = c.additive;
    p.brushSize = 2;
    p.DrawCircle(4, 4);
    EXPECT_EQ(At(p, 4, 4), c.after);
    EXPECT_EQ(At(p, 5, 5), c.after);
    EXPECT_EQ(At(p, 6, 4), c.before) << "radius 2 reaches one pixel out";
  }
}

// The weight is held to the range 0 to 1: a strength of 3 gives the plain ink rather than
// overshooting, and 0 leaves the red that the first stamp put there.
TEST(CircleStamp, StrengthAboveOneReplacesAndAStrengthOfZeroKeeps) {
  CanvasPainter p;
  SetUniform(p, 4, 4, kWhite);
  p.brushSize = 1;
  p.brushAlphaStrength = 3.0f;
  p.DrawCircle(1, 1);
  EXPECT_EQ(At(p, 1, 1), kRed);
  p.paintColor = kBlue;
  p.brushAlphaStrength = 0.0f;
  p.DrawCircle(1, 1);
  EXPECT_EQ(At(p, 1, 1), kRed);
}

TEST(CircleStamp, PaintsCellsStrictlyInsideTheRadius) {
  struct Case {
    int radius, painted;
  };
  // A cell is painted when dx * dx + dy * dy < radius * radius. For radius 2 the diagonal
  // neighbour has 2 < 4 and counts, giving 3 x 3 = 9 cells, while (2, 0) has 4 and does not.
  // Radius 0 admits no cell, not even the centre.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 9}, Case{3, 25}, Case{24, 1789}}) {
    CanvasPainter p;
    SetUniform(p, 64, 64, kWhite);
    p.useAdditiveColors = false;
    p.brushSize = c.radius;
    p.DrawCircle(32, 32);
    EXPECT_EQ(CountColor(p, kRed), c.painted) << "radius " << c.radius;
  }
  CanvasPainter p;
  SetCanvas(p, {".....", ".....", ".....", ".....", "....."});
  p.useAdditiveColors = false;
  p.brushSize = 2;
  p.DrawCircle(2, 2);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{".....", ".RRR.", ".RRR.", ".RRR.", "....."}));
}

TEST(CircleStamp, ClipsToTheCanvas) {
  CanvasPainter p;
  SetUniform(p, 64, 64, kWhite);
  p.useAdditiveColors = false;
  p.DrawCircle(0, 0);  // the quarter of 1789 cells with dx, dy >= 0: 471
  EXPECT_EQ(CountColor(p, kRed), 471);
  EXPECT_EQ(At(p, 23, 0), kRed);
  EXPECT_EQ(At(p, 24, 0), kWhite);
  // The two centres are about 89 pixels apart and each radius is 24, so the quarters cannot
  // overlap and their counts add up.
  p.DrawCircle(63, 63);
  EXPECT_EQ(CountColor(p, kRed), 2 * 471 - 0) << "the corner opposite paints its own quarter";
  // Centres whose circle misses the canvas altogether, on either side. The huge ones would
  // overflow an int if the distance to a canvas pixel were squared before clipping.
  for (auto [x, y] : {std::pair{-30, 10}, {10, 200}, {-1000000, 5}, {2147483000, 2147483000}}) {
    CanvasPainter q;
    SetUniform(q, 16, 16, kWhite);
    q.DrawCircle(x, y);
    EXPECT_EQ(CountColor(q, kWhite), 256) << x << ", " << y;
  }
}

TEST(CircleStamp, LockConfinesToMarkedPixels) {
  CanvasPainter p;
  SetCanvas(p, {"......", "......", "......", "......"});
  p.useAdditiveColors = false;
  p.useLockArea = true;
  p.brushSize = 3;
  // The mask has four bytes per pixel like the canvas, and the first byte of a pixel marks it as
  // paintable.
  p.lockMaskPixels.assign(p.pixels.size(), 0);
  for (int x = 3; x < 5; ++x)
    for (int y = 0; y < 4; ++y) p.lockMaskPixels[(y * 6 + x) * 4] = 1;
  p.DrawCircle(1, 1);  // the centre lies outside the marked columns 3 and 4; dx reaches 2
  EXPECT_EQ(AsText(p), (std::vector<std::string>{"...R..", "...R..", "...R..", "...R.."}));

  // A mask left over from another canvas size counts as no mask: nothing is painted.
  p.lockMaskPixels.assign(8, 1);
  p.DrawCircle(4, 1);
  EXPECT_EQ(CountColor(p, kRed), 4);
}

namespace {

// A pattern held column by column, as ReadCurrentCustomPattern stores it.
void SetPattern(CanvasPainter& p, int w, int h, const std::vector<uint8_t>& alphaRowsFromBottom) {
  p.customPatternWidth = w;
  p.customPatternHeight = h;
  // The colour bytes get the filler 77, so a stamp that took colours from the pattern instead of
  // the ink would show.
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4, 77);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      bytes[(static_cast<size_t>(x) * h + y) * 4 + 3] =
          alphaRowsFromBottom[static_cast<size_t>(y) * w + x];
  p.SetPatternBrushBytes(std::move(bytes));
}

}  // namespace

TEST(PatternStamp, TakesInkAndPatternAlphaAtTheSameCoordinates) {
  CanvasPainter p;
  SetCanvas(p, {"....", "....", "BBBB", "...."});
  p.useAdditiveColors = false;
  p.paintColor = {10, 20, 30, 255};
  p.brushSize = 3;
  SetPattern(p, 4, 4,
             {200, 0, 0, 0,  //
              0, 0, 0, 0,    //
              0, 0, 200, 0,  //
              0, 0, 0, 0});
  p.DrawPatternCircle(1, 1);
  EXPECT_EQ(At(p, 0, 0), (ink::Color32{10, 20, 30, 200}));
  EXPECT_EQ(At(p, 2, 2), (ink::Color32{10, 20, 30, 200})) << "whatever the canvas held";
  EXPECT_EQ(At(p, 1, 2), kBlue) << "alpha 0 leaves the pixel";
  EXPECT_EQ(At(p, 1, 1), kWhite);
  // Values are written, not blended, so overlapping stamps of a stroke do not build up.
  const auto once = p.pixels;
  p.DrawPatternCircle(1, 1);
  EXPECT_EQ(p.pixels, once) << "stamping again gives the same pixels";
}

TEST(PatternStamp, WritesNothingWithAdditiveColours) {
  CanvasPainter p;
  SetUniform(p, 4, 4, kWhite);
  SetPattern(p, 4, 4, std::vector<uint8_t>(16, 255));
  p.useAdditiveColors = true;
  p.DrawPatternCircle(2, 2);
  EXPECT_EQ(CountColor(p, kWhite), 16);
}

TEST(PatternStamp, StopsAtThePatternsEdge) {
  CanvasPainter p;
  SetUniform(p, 8, 2, kWhite);
  SetPattern(p, 3, 2, std::vector<uint8_t>(6, 255));
  p.useAdditiveColors = false;
  p.paintColor = kRed;
  p.brushSize = 4;
  // The circle reaches columns 0 to 6, but the pattern is 3 wide and is not repeated, so columns 3
  // to 6 stay white.
  p.DrawPatternCircle(3, 0);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{"RRR.....", "RRR....."}));
}

TEST(PatternStamp, WidePatternIndexWrapsAroundTheBuffer) {
  // W = 4, H = 2: pixel (3, 1) samples cell (1 + 3 * 4) mod 8 = 5, the pattern pixel (2, 1).
  CanvasPainter p;
  SetUniform(p, 4, 2, kWhite);
  SetPattern(p, 4, 2,
             {0, 0, 0, 0,  //
              0, 0, 9, 0});
  p.useAdditiveColors = false;
  p.brushSize = 4;
  p.DrawPatternCircle(2, 1);
  EXPECT_EQ(At(p, 3, 1), (ink::Color32{255, 0, 0, 9}));
  EXPECT_EQ(At(p, 2, 1), kWhite) << "(2, 1) samples cell 9 mod 8 = 1, whose alpha is 0";
}

TEST(PatternStamp, HonoursTheLock) {
  CanvasPainter p;
  SetUniform(p, 4, 1, kWhite);
  SetPattern(p, 4, 1, {255, 255, 255, 255});
  p.useAdditiveColors = false;
  p.useLockArea = true;
  // Pixels 1 and 2 are marked. Column 3 is within the radius as well, so only the mask keeps it
  // white.
  p.lockMaskPixels = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  p.brushSize = 4;
  p.DrawPatternCircle(0, 0);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{".RR."}));
}

// The stamp keeps what it worked out from the ink and the pattern between stamps: each change
// of ink, pattern bytes, pattern size or canvas size must show in the next stamp.
TEST(PatternStamp, FollowsEachChangeOfInkPatternAndCanvas) {
  // Square patterns, so that canvas pixel (x, 0) takes pattern pixel (x, 0).
  auto row0 = [](std::vector<uint8_t> alphas) {
    // The given alphas become row 0 of an n x n pattern and the rows above are zero: four values
    // grow to sixteen.
    alphas.resize(alphas.size() * alphas.size(), 0);
    return alphas;
  };
  CanvasPainter p;
  SetUniform(p, 2, 1, kWhite);
  SetPattern(p, 4, 4, row0({255, 0, 255, 255}));
  p.useAdditiveColors = false;
  p.brushSize = 4;
  p.DrawPatternCircle(0, 0);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{"R."}));
  SetUniform(p, 4, 1, kWhite);
  p.DrawPatternCircle(0, 0);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{"R.RR"})) << "a wider canvas";
  // From here on the canvas is not reset, so pixels that a stamp skips still show the previous
  // ink.
  p.paintColor = kBlue;
  p.DrawPatternCircle(0, 0);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{"B.BB"})) << "a new ink";
  p.paintColor = kGreen;
  SetPattern(p, 4, 4, row0({0, 255, 0, 0}));
  p.DrawPatternCircle(0, 0);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{"BGBB"})) << "new pattern bytes";
  p.paintColor = kRed;
  // The pattern now ends after column 1, so columns 2 and 3 must keep their blue.
  SetPattern(p, 2, 2, row0({255, 255}));
  p.DrawPatternCircle(0, 0);
  EXPECT_EQ(AsText(p), (std::vector<std::string>{"RRBB"})) << "a narrower pattern";
}

TEST(CustomBrush, PlacesRowZeroOfTheBrushOnCanvasRowOne) {
  CanvasPainter p;
  SetUniform(p, 6, 6, kWhite);
  p.useAdditiveColors = false;
  // A 2 x 2 brush: red bottom row, blue top row.
  p.customBrushWidth = p.customBrushHeight = 2;
  p.customBrushWidthHalf = 1;
  // The largest start column and row at which the brush still fits: 6 - 2 = 4. They must follow
  // both sizes.
  p.texWidthMinusCustomBrushWidth = 4;
  p.texHeightMinusCustomBrushHeight = 4;
  p.customBrushBytes = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  // The start column is 3 - 1 = 2. Only a start on row 0 is moved up; the next test's stamp at (2,
  // 2) lands on row 2.
  p.DrawCustomBrush(3, 1);  // y - half = 0: starts on row 1, not row 0
  EXPECT_EQ(AsText(p),
            (std::vector<std::string>{"......", "..RR..", "..BB..", "......", "......", "......"}));
  SetUniform(p, 6, 6, kWhite);
  // The start 9 - 1 = 8 is beyond the limit of 4, so the brush covers columns and rows 4 and 5.
  p.DrawCustomBrush(9, 9);  // past the top-right corner: the brush is pushed back inside
  EXPECT_EQ(AsText(p),
            (std::vector<std::string>{"......", "......", "......", "......", "....RR", "....BB"}));
}

TEST(CustomBrush, BlendsByItsOwnAlphaOrTheInksAndIgnoresTheLock) {
  CanvasPainter p;
  SetUniform(p, 4, 4, kWhite);
  p.customBrushWidth = p.customBrushHeight = 1;
  p.texWidthMinusCustomBrushWidth = p.texHeightMinusCustomBrushHeight = 3;
  // The brush's alpha byte is not divided by 255, so 2 is already enough for full cover at
  // strength 0.5. The stored alpha blends too: halfway from 255 to 1 is 128.
  p.customBrushBytes = {0, 0, 0, 1};  // alpha 1: t = 1 * 0.5
  p.useLockArea = true;
  p.lockMaskPixels.assign(p.pixels.size(), 0);
  p.DrawCustomBrush(2, 2);
  EXPECT_EQ(At(p, 2, 2), (ink::Color32{127, 127, 127, 128}));
  p.customBrushBytes = {0, 0, 0, 2};  // t = 2 * 0.5 = 1 replaces
  p.DrawCustomBrush(1, 1);
  EXPECT_EQ(At(p, 1, 1), (ink::Color32{0, 0, 0, 2}));
  p.useCustomBrushAlpha = false;  // t = 0.5 * ink alpha 255 / 255, colours from the brush
  p.customBrushBytes = {0, 0, 0, 100};
  p.DrawCustomBrush(3, 3);
  EXPECT_EQ(At(p, 3, 3), (ink::Color32{127, 127, 127, 177}));
  p.customBrushHeight = 0;  // no brush read: nothing
  p.DrawCustomBrush(2, 1);
  EXPECT_EQ(At(p, 2, 1), kWhite);
}

TEST(PointStamp, WritesTheInkUnblendedAndIgnoresPixelsOutside) {
  CanvasPainter p;
  SetUniform(p, 2, 2, kWhite);
  p.paintColor = {1, 2, 3, 4};
  // A single argument is a byte offset: 12 = (1 * 2 + 1) * 4 is pixel (1, 1), and 16 is the first
  // offset past this 2 x 2 canvas. Two arguments are a pixel position.
  p.DrawPoint(12);
  p.DrawPoint(0, 1);
  p.DrawPoint(16);
  p.DrawPoint(-4);
  p.DrawPoint(2, 0);
  EXPECT_EQ(At(p, 1, 1), (ink::Color32{1, 2, 3, 4}));
  EXPECT_EQ(At(p, 0, 1), (ink::Color32{1, 2, 3, 4}));
  EXPECT_EQ(CountColor(p, kWhite), 2);
}

namespace {

// A one-pixel custom brush shows exactly where a line stamps; its cadence comes from brushSize.
CanvasPainter DotBrushCanvas(int w, int h, int brushSize) {
  CanvasPainter p;
  SetUniform(p, w, h, kWhite);
  p.useAdditiveColors = false;
  p.brushSize = brushSize;
  p.customBrushWidth = p.customBrushHeight = 1;
  p.texWidthMinusCustomBrushWidth = w - 1;
  p.texHeightMinusCustomBrushHeight = h - 1;
  p.customBrushBytes = {255, 0, 0, 255};
  return p;
}

std::vector<int> RedColumns(const CanvasPainter& p, int row) {
  std::vector<int> xs;
  for (int x = 0; x < p.texWidth; ++x)
    if (At(p, x, row) == kRed) xs.push_back(x);
  return xs;
}

}  // namespace

TEST(Lines, StampEveryThirteenthPixelWithTheDefaultBrush) {
  CanvasPainter p = DotBrushCanvas(110, 3, 24);
  // The ends are cut to whole pixels, (0, 1) and (100, 1). Twelve pixels, half the brush size, are
  // passed over before each stamp, so the first falls on 12 and the line does not stamp its own
  // start. After 90 the next would be 103, past the end.
  p.DrawLineWithBrush({0.7f, 1.2f}, {100.9f, 1.9f});
  EXPECT_EQ(RedColumns(p, 1), (std::vector<int>{12, 25, 38, 51, 64, 77, 90}));
}

TEST(Lines, SmallBrushesStampEveryPixelTheStartIncluded) {
  // Half of 0 or 1 is 0 in whole numbers, so no pixel is passed over. The first line runs right to
  // left and still stamps both its ends.
  for (int size : {0, 1}) {
    CanvasPainter p = DotBrushCanvas(8, 4, size);
    p.DrawLineWithBrush({5.5f, 1}, {2, 1});
    EXPECT_EQ(RedColumns(p, 1), (std::vector<int>{2, 3, 4, 5})) << size;
    // Bresenham's steps of a shallow diagonal: (0,1) (1,1) (2,2) (3,2).
    p = DotBrushCanvas(8, 4, size);
    p.DrawLineWithBrush({0, 1}, {3, 2});
    EXPECT_EQ(AsText(p),
              (std::vector<std::string>{"........", "RR......", "..RR....", "........"}));
  }
}
