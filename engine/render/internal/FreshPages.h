#pragma once
// Zeroed memory straight from the system, for the large buffers a frame may need at once (a
// screen-size layer, a tinted copy of a picture). Fresh pages cost nothing until written; a
// buffer that will be written whole has them all made in one go, since a fault a page costs far
// more (at 1080 x 1920 a new layer's first frame spent 6 ms in faults).
#include <cairo.h>

#include <cstddef>

namespace ink::fresh {

// Null when there is no memory. allAtOnce: every page made now, not on first write.
void* Map(std::size_t bytes, bool allAtOnce);
void Unmap(void* p, std::size_t bytes);

// A clear ARGB32 image surface over fresh pages (a surface in error when there is no memory);
// its pages go with the surface.
cairo_surface_t* Surface(int width, int height, bool allAtOnce);

}  // namespace ink::fresh
