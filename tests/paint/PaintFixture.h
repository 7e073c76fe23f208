/*
 * Converts between rows of characters and the painter's bytes, four per pixel in the order red,
 * green, blue, alpha. Tests set a canvas from text or one colour, run the painter, and turn the
 * pixels or the lock marks back into text, so a failed comparison shows as a picture. The same
 * palette should serve both directions, or colours come back as other characters.
 */
#pragma once
// Small canvases drawn as text for the paint tests: one character per pixel, the first line is
// row 0 (the bottom row of the texture).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/paint/CanvasPainter.h"

namespace painttest {

inline constexpr ink::Color32 kWhite{255, 255, 255, 255};
inline constexpr ink::Color32 kRed{255, 0, 0, 255};
inline constexpr ink::Color32 kBlue{0, 0, 255, 255};
inline constexpr ink::Color32 kGreen{0, 255, 0, 255};
inline constexpr ink::Color32 kBlack{0, 0, 0, 255};
// Differs from kBlack only in alpha, which is what the fills' test for a black start looks at.
inline constexpr ink::Color32 kClear{0, 0, 0, 0};

using Palette = std::map<char, ink::Color32>;

inline const Palette& DefaultPalette() {
  // Built once on first use and returned by reference, so it can serve as a default argument
  // without a copy.
  static const Palette p = {{'.', kWhite}, {'R', kRed},   {'B', kBlue},
                            {'G', kGreen}, {'K', kBlack}, {' ', kClear}};
  return p;
}

// Fills bytes (canvas layout) and the size from rows of text.
inline std::vector<uint8_t> Picture(const std::vector<std::string>& rows, int& w, int& h,
                                    const Palette& palette = DefaultPalette()) {
  h = static_cast<int>(rows.size());
  // The first row sets the width, so there must be at least one row and the others must be as long
  // as the first.
  w = static_cast<int>(rows[0].size());
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // at() throws on a character the palette lacks, so a typing slip in a picture fails the test
      // instead of yielding some colour.
      const ink::Color32 c = palette.at(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
      uint8_t* p = &bytes[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return bytes;
}

inline void SetCanvas(inkvale::CanvasPainter& p, const std::vector<std::string>& rows,
                      const Palette& palette = DefaultPalette()) {
  // Picture writes the size straight into the painter; its mask, lock mask and ink stay as they
  // were.
  p.pixels = Picture(rows, p.texWidth, p.texHeight, palette);
}

inline void SetUniform(inkvale::CanvasPainter& p, int w, int h, ink::Color32 c) {
  p.texWidth = w;
  p.texHeight = h;
  p.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < p.pixels.size(); i += 4) {
    p.pixels[i] = c.r, p.pixels[i + 1] = c.g, p.pixels[i + 2] = c.b, p.pixels[i + 3] = c.a;
  }
}

// The width is passed in because the bytes do not carry it: in a canvas 6 wide, (2, 1) starts at
// byte (1 * 6 + 2) * 4 = 32.
inline ink::Color32 At(const std::vector<uint8_t>& bytes, int w, int x, int y) {
  const uint8_t* p = &bytes[(static_cast<size_t>(y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}
inline ink::Color32 At(const inkvale::CanvasPainter& p, int x, int y) {
  return At(p.pixels, p.texWidth, x, y);
}

// The canvas back as text through a palette (unknown colours as '?').
inline std::vector<std::string> AsText(const inkvale::CanvasPainter& p,
                                       const Palette& palette = DefaultPalette()) {
  std::vector<std::string> rows;
  for (int y = 0; y < p.texHeight; ++y) {
    std::string row;
    for (int x = 0; x < p.texWidth; ++x) {
      char ch = '?';
      // The search does not stop at a match, so if two characters share a colour, the later one in
      // the map's order is shown.
      for (auto& [k, c] : palette)
        if (c == At(p, x, y)) ch = k;
      row += ch;
    }
    rows.push_back(row);
  }
  return rows;
}

// The lock mask as text: '#' marked, '.' not.
inline std::vector<std::string> MarksText(const inkvale::CanvasPainter& p) {
  // Reads the first byte of each pixel and needs a lock mask of the canvas's full size; tests that
  // expect no mask check for empty instead.
  std::vector<std::string> rows;
  for (int y = 0; y < p.texHeight; ++y) {
    std::string row;
    for (int x = 0; x < p.texWidth; ++x)
      row += p.lockMaskPixels[(static_cast<size_t>(y) * p.texWidth + x) * 4] == 1 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

inline int CountColor(const inkvale::CanvasPainter& p, ink::Color32 c) {
  int n = 0;
  for (int y = 0; y < p.texHeight; ++y)
    for (int x = 0; x < p.texWidth; ++x) n += At(p, x, y) == c;
  return n;
}

}  // namespace painttest

namespace ink {
// GoogleTest finds this by argument-dependent lookup, so it must live in the namespace of Color32.
// The casts to int print numbers where uint8_t would print characters.
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace ink
