#pragma once
// The drawn screen copied at the end of a frame (one copy of the framebuffer, nothing converted)
// and turned into a picture later, off the frame, on the worker thread.
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace ink {

class Compositor;

struct FrameCopy {
  int width = 0;
  int height = 0;
  // premultiplied ARGB32 in native byte order, 4 bytes a pixel, row 0 at the top
  std::vector<uint8_t> argb;
};

// The compositor's framebuffer as it stands now.
FrameCopy CopyFrame(const Compositor& screen);

// The copy as an opaque picture (a screen is opaque; what shows through a translucent corner is
// the window's black): each pixel's colour is what un-premultiplying gives, the same colours
// Compositor::ReadPixels gives, and every alpha 255. Made in place in the copy's own bytes,
// which the picture takes over (held in the premultiplied form, which for opaque pixels is the
// plain colour), so no second screen-size buffer exists; the copy is left empty.
TexturePtr PictureOf(FrameCopy&& frame);

}  // namespace ink
