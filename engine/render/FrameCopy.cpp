/*
 * Takes an unpadded snapshot of the compositor's pixels, then turns it, inside its own buffer,
 * into an opaque texture.
 */
#include "engine/render/FrameCopy.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Compositor.h"

namespace ink {

FrameCopy CopyFrame(const Compositor& screen) {
  FrameCopy f;
  f.width = screen.width();
  f.height = screen.height();
  const size_t row = size_t(f.width) * 4;
  f.argb.resize(row * size_t(f.height));
  const uint8_t* src = screen.pixels();
  // Copied row by row because the source advances by its own stride, while the copy packs rows at
  // width * 4.
  for (int y = 0; y < f.height; ++y)
    std::memcpy(f.argb.data() + size_t(y) * row, src + size_t(y) * screen.stride(), row);
  return f;
}

TexturePtr PictureOf(FrameCopy&& frame) {
  const size_t n = size_t(frame.width) * size_t(frame.height);
  if (frame.argb.size() == n * 4) {
    uint8_t* bytes = frame.argb.data();
    for (size_t i = 0; i < n; ++i) {
      uint32_t p;
      std::memcpy(&p, bytes + i * 4, 4);
      const uint32_t a = p >> 24;
      if (a == 255) continue;
      // Fully transparent pixels keep this opaque black and skip the division by zero alpha.
      uint32_t out = 0xff000000u;
      if (a != 0)
        for (int shift = 0; shift <= 16; shift += 8) {
          const uint32_t c = (p >> shift) & 0xff;
          // Adding a / 2 rounds to nearest: c = 64, a = 128 gives 16384 / 128 = 128. The clamp
          // stops a c above a from spilling into the next channel.
          out |= std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
        }
      std::memcpy(bytes + i * 4, &out, 4);
    }
  }
  auto picture = std::make_shared<Texture>(frame.width, frame.height, PixelForm::Premultiplied,
                                           std::move(frame.argb));
  // Moving the vector out leaves width and height set, so they are reset here.
  frame = {};
  return picture;
}

}  // namespace ink
