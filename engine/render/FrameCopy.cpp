#include "engine/render/FrameCopy.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Compositor.h"

namespace ink {

FrameCopy CopyFrame(const Compositor& screen) {
  FrameCopy f;
  f.width = screen.width();
  f.height = screen.height();
  f.argb.resize(size_t(f.width) * size_t(f.height));
  const uint8_t* src = screen.pixels();
  const size_t row = size_t(f.width) * 4;
  for (int y = 0; y < f.height; ++y)
    std::memcpy(f.argb.data() + size_t(y) * f.width, src + size_t(y) * screen.stride(), row);
  return f;
}

TexturePtr PictureOf(const FrameCopy& frame, TextureFormat format, bool opaque) {
  auto picture = std::make_shared<Texture>(frame.width, frame.height, format);
  uint8_t* out = picture->mutableData().data();
  for (int y = 0; y < frame.height; ++y) {
    const uint32_t* s = frame.argb.data() + size_t(frame.height - 1 - y) * frame.width;
    uint8_t* d = out + size_t(y) * frame.width * 4;
    for (int x = 0; x < frame.width; ++x, d += 4) {
      const uint32_t p = s[x], a = p >> 24;
      const uint32_t c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
      for (int k = 0; k < 3; ++k)
        d[k] = a == 255 ? uint8_t(c[k])
               : a == 0 ? 0
                        : uint8_t(std::min<uint32_t>(255, (c[k] * 255 + a / 2) / a));
      d[3] = opaque ? 255 : uint8_t(a);
    }
  }
  picture->Apply();
  return picture;
}

}  // namespace ink
