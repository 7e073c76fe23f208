// A masking picture sampled band by band through ARGB (resample::Sample into an A8 copy,
// resample::OverMasked) lays down the bytes pixman's own one-pass composite does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/internal/Resample.h"

namespace {

using ink::resample::Placement;

struct Image {
  std::vector<uint32_t> px;
  pixman_image_t* img = nullptr;
  Image(int w, int h, pixman_format_code_t f = PIXMAN_a8r8g8b8) : px(size_t(w + 4) * size_t(h)) {
    const int stride = f == PIXMAN_a8 ? (w + 3) / 4 * 4 : w * 4;
    img = pixman_image_create_bits(f, w, h, px.data(), stride);
  }
  ~Image() { pixman_image_unref(img); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
};

// Premultiplied noise with runs of clear and opaque texels, as a girl's edge has.
void Fill(std::vector<uint32_t>& px, std::mt19937& rng) {
  for (uint32_t& p : px) {
    const uint32_t pick = rng() % 4;
    const uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;
    p = a << 24 | (rng() % (a + 1)) << 16 | (rng() % (a + 1)) << 8 | (rng() % (a + 1));
  }
}

cairo_matrix_t Matrix(double sx, double sy, double x0, double y0) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, sx, 0, 0, sy, x0, y0);
  return m;
}

}  // namespace

TEST(MaskSample, BandsGiveTheBytesOfPixmansOnePass) {
  constexpr int kW = 90, kH = 70;  // the target; the picture is 40 x 50
  struct Case {
    const char* name;
    cairo_matrix_t toPicture;
    bool bilinear;
    int area[4];
  };
  const Case cases[] = {
      {"grown, fractional offset", Matrix(0.47, 0.61, -3.3, 2.7), true, {0, 0, kW, kH}},
      {"shrunk", Matrix(1.9, 1.3, 0.4, -7.1), true, {0, 0, kW, kH}},
      {"flipped rows, as a texture's", Matrix(0.55, -0.72, 1.2, 49.6), true, {0, 0, kW, kH}},
      {"a part of the frame, not on band lines", Matrix(0.5, 0.5, -2, -3), true, {7, 5, 61, 43}},
      {"one row", Matrix(0.5, 0.5, -2, -3), true, {3, 20, 80, 21}},
      {"nearest", Matrix(0.37, 0.81, 2.5, -1.25), false, {0, 0, kW, kH}},
  };
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image picture(40, 50), layer(kW, kH), before(kW, kH);
    Fill(picture.px, rng);
    Fill(layer.px, rng);
    Fill(before.px, rng);
    Placement p;
    ASSERT_TRUE(ink::resample::Place(c.toPicture, 40, 50, c.bilinear, p));
    const int w = c.area[2] - c.area[0], h = c.area[3] - c.area[1];

    // pixman's one pass: the picture as a transformed mask, and sampled into A8.
    pixman_image_set_transform(picture.img, &p.fixed);
    pixman_image_set_filter(
        picture.img, c.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    Image onePass(kW, kH), alphaOnePass(w, h, PIXMAN_a8);
    std::copy(before.px.begin(), before.px.end(), onePass.px.begin());
    pixman_image_composite32(PIXMAN_OP_OVER, layer.img, picture.img, onePass.img, c.area[0],
                             c.area[1], c.area[0], c.area[1], c.area[0], c.area[1], w, h);
    pixman_image_composite32(PIXMAN_OP_SRC, picture.img, nullptr, alphaOnePass.img, c.area[0],
                             c.area[1], 0, 0, 0, 0, w, h);
    pixman_image_set_transform(picture.img, nullptr);

    Image masked(kW, kH), alpha(w, h, PIXMAN_a8);
    std::copy(before.px.begin(), before.px.end(), masked.px.begin());
    ink::resample::OverMasked(masked.img, c.area, layer.img, picture.img, p);
    ink::resample::Sample(alpha.img, c.area[0], c.area[1], picture.img, p);
    EXPECT_EQ(masked.px, onePass.px);
    EXPECT_EQ(alpha.px, alphaOnePass.px);
    // Not a picture that shows nothing: the mask let part of the layer through, not all.
    EXPECT_NE(masked.px, before.px);
  }
}
