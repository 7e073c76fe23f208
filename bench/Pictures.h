#pragma once
// Pictures as the compositor benchmarks use them: a graphic that draws one whole picture over a
// rectangle (what a texture widget does, telling the compositor so), and a picture's bytes in
// the form their pixman peers draw from.
#include <cstddef>
#include <cstdint>

#include "engine/render/DrawContext.h"
#include "engine/render/Graphic.h"
#include "engine/render/Texture.h"

namespace inkbench {

struct Picture : ink::Graphic {
  ink::TexturePtr tex;
  ink::Rect rect;
  void Draw(ink::DrawContext& ctx) override { ctx.DrawTexture(*tex, rect, color); }
  bool Summarize(ink::DrawSummary& s) const override {
    s.Add(color);
    s.IncludePicture(*tex, rect, {}, color);
    return true;
  }
};

// t's straight RGBA texels (row 0 at the bottom) as premultiplied a8r8g8b8 words, rows from the
// top down: width * height words at out.
inline void PremultipliedRows(const ink::Texture& t, uint32_t* out) {
  const uint8_t* s = t.data().data();
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const uint8_t* p = s + (size_t(t.height() - 1 - y) * t.width() + x) * 4;
      uint32_t a = p[3];
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      out[size_t(y) * t.width() + x] = a << 24 | pm(p[0]) << 16 | pm(p[1]) << 8 | pm(p[2]);
    }
}

}  // namespace inkbench
