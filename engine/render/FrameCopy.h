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
  std::vector<uint32_t> argb;  // premultiplied ARGB32 in native byte order, row 0 at the top
};

// The compositor's framebuffer as it stands now.
FrameCopy CopyFrame(const Compositor& screen);

// The copy as a picture of straight colours, row 0 at the bottom as textures keep it, the same
// pixels Compositor::ReadPixels gives. With opaque set every alpha becomes 255 (a screen is
// opaque; what shows through a translucent corner is the window's black).
TexturePtr PictureOf(const FrameCopy& frame, TextureFormat format, bool opaque);

}  // namespace ink
