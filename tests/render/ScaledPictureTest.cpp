// Pictures only scaled are drawn by the engine's blitter with pixman's own positions and
// arithmetic: every byte must be the one pixman's scaled path lays down, for the same picture,
// transform, opacity and box.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/render/internal/AffineBlit.h"
#include "engine/render/internal/Resample.h"

using namespace ink;

namespace {

// Premultiplied noise with runs of clear and of opaque texels and every alpha between.
std::vector<uint32_t> Noise(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t band = (x / 5 + y / 3) % 4;
      const uint32_t a = band == 0 ? 0 : band == 1 ? 255 : rng() % 256;
      auto c = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
      px[size_t(y) * w + x] = a << 24 | c() << 16 | c() << 8 | c();
    }
  return px;
}

struct Case {
  const char* what;
  int pw, ph;     // the picture
  double sx, sy;  // picture texels per target pixel
  double ox, oy;  // the picture position seen from target pixel (0, 0)
  int box[4];     // target pixels drawn
  uint8_t alpha;
};

}  // namespace

TEST(ScaledPicture, LaysDownPixmansBytes) {
  constexpr int kW = 67, kH = 53;
  const Case cases[] = {
      {"grown, inside", 31, 19, 0.667, 0.667, 2.3, 1.7, {0, 0, kW, kH}, 255},
      {"grown a lot, cut box", 9, 7, 0.137, 0.21, -0.4, 0.35, {5, 3, 60, 41}, 255},
      {"shrunk, past every edge", 120, 90, 1.149, 1.149, -13.2, -9.9, {0, 0, kW, kH}, 255},
      {"shrunk by more than two", 200, 150, 2.61, 3.3, 7.7, 2.1, {1, 2, 66, 50}, 255},
      {"near one, on texel centres", 40, 30, 1.0, 1.0, -3.0, 4.0, {0, 0, kW, kH}, 255},
      {"near one, between texels", 40, 30, 1.0001, 0.9999, 0.5, -0.25, {0, 0, kW, kH}, 255},
      {"translucent", 31, 19, 0.52, 0.73, 1.1, -2.6, {0, 0, kW, kH}, 128},
      {"nearly clear", 31, 19, 0.8, 0.8, 0, 0, {10, 10, 50, 40}, 1},
      {"one texel", 1, 1, 0.05, 0.05, -1.0, -1.2, {0, 0, kW, kH}, 255},
      {"a picture narrower than a step", 3, 2, 0.09, 0.07, -0.3, 0.1, {0, 0, kW, kH}, 200},
      {"off the target", 31, 19, 0.5, 0.5, 40, 3, {0, 0, kW, kH}, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> pic = Noise(c.pw, c.ph, 7);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, c.pw, c.ph, pic.data(), c.pw * 4);
    cairo_matrix_t m;
    cairo_matrix_init(&m, c.sx, 0, 0, c.sy, c.ox, c.oy);
    resample::Placement p;
    ASSERT_TRUE(resample::Place(m, c.pw, c.ph, true, p));
    ASSERT_FALSE(p.turned);

    // pixman's own draw, as the compositor set it up before.
    std::vector<uint32_t> want = Noise(kW, kH, 11), got = want, viaOver = want;
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, want.data(), kW * 4);
    pixman_image_set_transform(src, &p.fixed);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    const pixman_color_t a{0, 0, 0, uint16_t(c.alpha * 257)};
    pixman_image_t* mask = c.alpha == 255 ? nullptr : pixman_image_create_solid_fill(&a);
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, target, c.box[0], c.box[1], 0, 0, c.box[0],
                             c.box[1], c.box[2] - c.box[0], c.box[3] - c.box[1]);
    if (mask) pixman_image_unref(mask);
    pixman_image_set_transform(src, nullptr);

    // The blitter itself, started where pixman starts.
    pixman_vector_t v{{pixman_int_to_fixed(c.box[0]) + pixman_fixed_1 / 2,
                       pixman_int_to_fixed(c.box[1]) + pixman_fixed_1 / 2, pixman_fixed_1}};
    ASSERT_TRUE(pixman_transform_point_3d(&p.fixed, &v));
    const blit::Target dst{got.data(), kW, kH, kW * 4};
    const blit::Picture from{pic.data(), c.pw, c.ph, c.pw * 4};
    ASSERT_TRUE(blit::ScaledOver(dst, c.box, from, int64_t(v.vector[0]) - pixman_fixed_1 / 2,
                                 int64_t(v.vector[1]) - pixman_fixed_1 / 2, p.fixed.matrix[0][0],
                                 p.fixed.matrix[1][1], c.alpha));
    EXPECT_EQ(got, want);

    // And the compositor's way in, which takes it.
    pixman_image_t* t2 = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, viaOver.data(), kW * 4);
    resample::Over(t2, c.box, src, p, c.alpha);
    EXPECT_EQ(viaOver, want);
    pixman_image_unref(t2);
    pixman_image_unref(target);
    pixman_image_unref(src);
  }
}
