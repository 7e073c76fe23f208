/*
 * Creates zero-filled ARGB32 cairo surfaces over memory taken from mmap, or from calloc where mmap
 * is unavailable. Surface maps the pixels, wraps them and attaches a record of the mapping, so
 * that cairo releases the memory when the surface's last reference goes. If mapping or wrapping
 * fails, cairo allocates the pixels itself.
 */
#include "engine/render/internal/FreshPages.h"

#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define INK_HAVE_MMAP 1
#ifndef MAP_POPULATE
// Without the flag, allAtOnce changes nothing.
#define MAP_POPULATE 0
#endif
#endif

namespace ink::fresh {

void* Map(std::size_t bytes, bool allAtOnce) {
  if (bytes == 0) return nullptr;
#if INK_HAVE_MMAP
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | (allAtOnce ? MAP_POPULATE : 0), -1, 0);
  // mmap signals failure with MAP_FAILED, which is not null; callers test for null.
  return p == MAP_FAILED ? nullptr : p;
#else
  (void)allAtOnce;
  return std::calloc(bytes, 1);
#endif
}

void Unmap(void* p, std::size_t bytes) {
  if (!p) return;
#if INK_HAVE_MMAP
  munmap(p, bytes);
#else
  (void)bytes;
  std::free(p);
#endif
}

namespace {
struct Pages {
  void* p;
  std::size_t bytes;
};
// Cairo identifies user data by this key's address, so its contents are irrelevant.
const cairo_user_data_key_t kPagesKey{};
}  // namespace

cairo_surface_t* Surface(int width, int height, bool allAtOnce) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  void* p = width > 0 && height > 0 && stride > 0 ? Map(std::size_t(stride) * height, allAtOnce)
                                                  : nullptr;
  if (!p) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(p), CAIRO_FORMAT_ARGB32, width, height, stride);
  auto* pages = new Pages{p, std::size_t(stride) * height};
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s, &kPagesKey, pages, [](void* d) {
        auto* pg = static_cast<Pages*>(d);
        Unmap(pg->p, pg->bytes);
        delete pg;
      }) != CAIRO_STATUS_SUCCESS) {
    // The surface goes first because it still points at the pages. The callback was not attached
    // on this path, so the pages and their record are freed by hand.
    cairo_surface_destroy(s);
    Unmap(p, pages->bytes);
    delete pages;
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  }
  return s;
}

}  // namespace ink::fresh
