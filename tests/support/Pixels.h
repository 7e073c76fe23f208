#pragma once
// Reading a picture a run wrote, and counting a colour in a screenshot by regions of the layout
// page.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace ink::test {

// The PNG at `file`, or null with a test failure that names the file and why it did not load.
inline ink::TexturePtr ReadPng(const std::filesystem::path& file) {
  std::string why;
  ink::TexturePtr picture = ink::LoadPng(file, why);
  if (!picture) ADD_FAILURE() << "cannot read " << file.string() << ": " << why;
  return picture;
}

// Pixels within 40 (RGB distance) of a colour inside a rectangle of the 720 x 1280 layout page
// (x, y its lower-left corner, origin at the page's centre, y up), in a screenshot of any size of
// the page's shape; the texture keeps row 0 at the bottom, as the page's y runs.
inline int Near(const ink::Texture& shot, ink::Color32 ink, float x, float y, float w, float h) {
  const float s = float(shot.width()) / 720.0f;
  int count = 0;
  for (int py = int((y + 640) * s); py < int((y + h + 640) * s); ++py)
    for (int px = int((x + 360) * s); px < int((x + w + 360) * s); ++px) {
      const uint8_t* p = &shot.data()[(size_t(py) * size_t(shot.width()) + size_t(px)) * 4];
      int dr = p[0] - ink.r, dg = p[1] - ink.g, db = p[2] - ink.b;
      count += dr * dr + dg * dg + db * db < 40 * 40;
    }
  return count;
}

}  // namespace ink::test
