// Turned, bilinear pictures are drawn by the engine's own blitter rather than by cairo; it must
// land on the pixels cairo itself draws for the same picture, transform, opacity and clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/ClipGroup.h"
#include "engine/render/internal/AffineBlit.h"
#include "engine/render/internal/SurfaceCache.h"
#include "render/RenderFixture.h"

using namespace ink;
using namespace ink::testing;

namespace {

// Colour and alpha vary across the picture, with fully clear and fully opaque parts.
Color32 VariedTexel(int x, int y) {
  uint8_t a = x < 3 ? 0 : x > 18 ? 255 : uint8_t(std::min(255, 20 * x + 9 * y));
  return Color32{uint8_t(10 * x), uint8_t(15 * y), 200, a};
}
TexturePtr Varied() {
  return MakeTexture(24, 16, VariedTexel, FilterMode::Bilinear);
}

struct Case {
  const char* name;
  float degrees, scale, alpha;
  Vec2 pos;
  bool clipped;  // under a clip panel cutting it to a whole-pixel rectangle
};

struct Difference {
  int worst = 0;      // largest per-channel difference
  int moreThan1 = 0;  // pixels with a channel off by more than 1
};

// How far the compositor's premultiplied pixels are from a reference surface's.
Difference Compare(const Compositor& c, cairo_surface_t* ref) {
  const uint8_t* r = cairo_image_surface_get_data(ref);
  const int rs = cairo_image_surface_get_stride(ref);
  Difference d;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      uint32_t a = reinterpret_cast<const uint32_t*>(c.pixels() + size_t(y) * c.stride())[x];
      uint32_t b = reinterpret_cast<const uint32_t*>(r + size_t(y) * rs)[x];
      int px = 0;
      for (int k = 0; k < 32; k += 8)
        px = std::max(px, std::abs(int((a >> k) & 255) - int((b >> k) & 255)));
      d.worst = std::max(d.worst, px);
      d.moreThan1 += px > 1;
    }
  return d;
}

}  // namespace

TEST(TurnedPicture, MatchesCairoForTheSameDraw) {
  const Case cases[] = {
      {"slight turn", 30, 1.0f, 1.0f, {0.3f, -0.2f}, false},
      {"steep turn, enlarged, half seen", -75, 1.7f, 0.6f, {5.5f, 3.25f}, false},
      {"past half a turn, shrunk, clipped", 200, 0.6f, 1.0f, {-3, 2}, true},
      {"across the framebuffer's edge", 45, 2.5f, 0.8f, {45, 40}, false},
  };
  auto tex = Varied();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScene rs;
    SceneObject* parent = nullptr;
    if (c.clipped) {
      parent = rs.scene.CreateObject("Panel");
      parent->AddComponent<ClipGroup>()->clipRect = {-6, -4, 12, 9};
    }
    SceneObject* o = rs.scene.CreateObject("Picture", parent);
    o->transform().localPosition = {c.pos.x, c.pos.y, 0};
    o->transform().localRotationZ = c.degrees;
    o->transform().localScale = {c.scale, c.scale, 1};
    auto* sprite = o->AddComponent<Sprite>(tex, Rect{-12, -8, 24, 16});
    sprite->color = {1, 1, 1, c.alpha};
    rs.scene.Step(kStep);

    // The same draw made by cairo: y runs down, so the turn is the other way round.
    cairo_surface_t* ref = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 16);
    cairo_surface_flush(pic);
    TextureSurfaceCache::Convert(tex->data().data(), 24, 16, cairo_image_surface_get_data(pic),
                                 cairo_image_surface_get_stride(pic), {255, 255, 255, 255});
    cairo_surface_mark_dirty(pic);
    cairo_t* cr = cairo_create(ref);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (c.clipped) {
      cairo_rectangle(cr, 44, 45, 12, 9);
      cairo_clip(cr);
    }
    cairo_translate(cr, 50 + c.pos.x, 50 - c.pos.y);
    cairo_rotate(cr, -c.degrees * M_PI / 180);
    cairo_scale(cr, c.scale, c.scale);
    cairo_set_source_surface(cr, pic, -12, -8);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, c.alpha);
    cairo_destroy(cr);
    cairo_surface_flush(ref);

    // Sample positions rounded differently may move a bilinear weight by one 1/128 step:
    // two levels between strongly differing texels, on a few pixels only.
    Difference d = Compare(rs.compositor, ref);
    EXPECT_LE(d.worst, 2);
    EXPECT_LE(d.moreThan1, 10);
    // Something was drawn at all: the picture's opaque part covers its centre's neighbourhood.
    if (c.clipped) {
      EXPECT_EQ(rs.At(43, 50), kBlack);  // just left of the clip rectangle
      EXPECT_EQ(rs.At(50, 55), kBlack);  // just above it
    } else {
      EXPECT_NE(rs.At(50 + int(c.pos.x), 50 + int(c.pos.y)), kBlack);
    }
    cairo_surface_destroy(pic);
    cairo_surface_destroy(ref);
  }
}

// A part of a picture (a sprite of an atlas) drawn turned goes to the blitter as a picture of
// its own: inside, it lands on cairo's pixels for the same draw; at its edges it fades as a
// whole picture does, and never shows the texels around it in the atlas.
TEST(TurnedPicture, APartLandsOnCairosPixelsInsideAndNeverShowsItsNeighbours) {
  // A 12 x 8 part of the varied picture at (8, 6), in an atlas of pure green elsewhere.
  auto atlas = MakeTexture(
      32, 24,
      [](int x, int y) {
        if (x >= 8 && x < 20 && y >= 6 && y < 14) return VariedTexel(x - 4, y - 4);
        return Color32{0, 255, 0, 255};
      },
      FilterMode::Bilinear);
  const Rect src{8, 6, 12, 8};
  for (float degrees : {30.0f, -110.0f}) {
    SCOPED_TRACE(degrees);
    RenderScene rs;
    SceneObject* o = rs.scene.CreateObject("Part");
    o->transform().localRotationZ = degrees;
    o->transform().localScale = {3, 3, 1};
    auto* sprite = o->AddComponent<Sprite>(atlas, Rect{-6, -4, 12, 8});
    sprite->src = src;
    rs.scene.Step(kStep);

    // cairo's draw of the part, cut to its rectangle, as the compositor drew it before.
    cairo_surface_t* ref = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 24);
    cairo_surface_flush(pic);
    TextureSurfaceCache::Convert(atlas->data().data(), 32, 24, cairo_image_surface_get_data(pic),
                                 cairo_image_surface_get_stride(pic), {255, 255, 255, 255});
    cairo_surface_mark_dirty(pic);
    cairo_t* cr = cairo_create(ref);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, -degrees * M_PI / 180);
    cairo_scale(cr, 3, 3);
    cairo_rectangle(cr, -6, -4, 12, 8);
    cairo_clip(cr);
    // Rows from the top: the part's top row is 24 - 14 = 10.
    cairo_set_source_surface(cr, pic, -6 - 8, -4 - 10);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(ref);

    const uint8_t* r = cairo_image_surface_get_data(ref);
    const int rs_ = cairo_image_surface_get_stride(ref);
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    int inside = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const uint32_t ours = reinterpret_cast<const uint32_t*>(
            rs.compositor.pixels() + size_t(y) * rs.compositor.stride())[x];
        const uint32_t theirs = reinterpret_cast<const uint32_t*>(r + size_t(y) * rs_)[x];
        const int green = int((ours >> 8) & 255), red = int((ours >> 16) & 255);
        ASSERT_LE(green, red + 200) << x << ", " << y;  // never the atlas's green around it
        // The pixel centre in the part's own units (y up), and how far inside its edges.
        const double dx = x + 0.5 - 50, dy = 50 - (y + 0.5);
        const double u = (c * dx + s * dy) / 3, v = (-s * dx + c * dy) / 3;
        if (std::fabs(u) > 6 - 1.5 || std::fabs(v) > 4 - 1.5) continue;
        ++inside;
        for (int k = 0; k < 32; k += 8)
          ASSERT_LE(std::abs(int((ours >> k) & 255) - int((theirs >> k) & 255)), 2)
              << x << ", " << y;
      }
    EXPECT_GT(inside, 200);
    cairo_surface_destroy(pic);
    cairo_surface_destroy(ref);
  }
}

// The blitter's eight-pixel form (AVX2) gives the bytes of its pixel-by-pixel form, over a
// varied target, for turns, scales, opacities, pictures too small for it and boxes that cut
// the picture or run off a copy of part of a larger target.
TEST(TurnedPicture, EightPixelsAStepGiveTheBytesOfOneAStep) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // Premultiplied texels: clear and opaque runs, and channels never above alpha.
  auto texel = [&](int x, int y) -> uint32_t {
    const uint32_t r = next();
    const uint32_t a = (x + 2 * y) % 7 == 3 ? 0 : (x * 3 + y) % 5 == 0 ? 255 : r & 255;
    const uint32_t c0 = (r >> 8) % (a + 1), c1 = (r >> 12) % (a + 1), c2 = (r >> 4) % (a + 1);
    return a << 24 | c0 << 16 | c1 << 8 | c2;
  };
  struct Case {
    const char* name;
    int pw, ph, padding;  // the picture, and spare texels at the end of each of its rows
    double degrees, scale;
    uint8_t alpha;
    int box[4];
    int originX, originY;  // the target as a copy of part of a larger one
  };
  const Case cases[] = {
      {"slight turn, enlarged", 37, 29, 0, 7, 2.3, 255, {0, 0, 120, 100}, 0, 0},
      {"steep turn, shrunk, see-through", 64, 48, 5, -83, 0.45, 128, {0, 0, 120, 100}, 0, 0},
      {"past half a turn", 40, 40, 3, 190, 1.2, 255, {0, 0, 120, 100}, 0, 0},
      {"a quarter turn", 33, 21, 0, 90, 1.7, 1, {0, 0, 120, 100}, 0, 0},
      {"a box cutting it", 50, 45, 1, 33, 1.5, 200, {31, 17, 77, 61}, 0, 0},
      {"a copy of part of a larger target",
       50,
       45,
       0,
       -20,
       1.9,
       255,
       {300, 200, 420, 300},
       300,
       200},
      {"two texels wide: nothing fits eight", 2, 30, 0, 25, 3.0, 255, {0, 0, 120, 100}, 0, 0},
      {"one texel", 1, 1, 0, 45, 20.0, 255, {0, 0, 120, 100}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int stridePx = c.pw + c.padding;
    std::vector<uint32_t> pic(size_t(stridePx) * c.ph);
    for (int y = 0; y < c.ph; ++y)
      for (int x = 0; x < stridePx; ++x) pic[size_t(y) * stridePx + x] = texel(x, y);
    const int tw = 120, th = 100;
    std::vector<uint32_t> one(size_t(tw) * th);
    for (int i = 0; i < tw * th; ++i) one[i] = texel(i % tw, i / tw);
    const std::vector<uint32_t> before = one;
    std::vector<uint32_t> eight = one;
    // Target pixels -> picture texels: turned and scaled about the target's centre.
    const double r = c.degrees * M_PI / 180, k = 1 / c.scale;
    const double xx = k * std::cos(r), xy = k * std::sin(r), yx = -k * std::sin(r),
                 yy = k * std::cos(r);
    const double cx = c.originX + tw / 2.0, cy = c.originY + th / 2.0;
    const double x0 = c.pw / 2.0 - (xx * cx + xy * cy), y0 = c.ph / 2.0 - (yx * cx + yy * cy);
    const blit::Picture p{pic.data(), c.pw, c.ph, stridePx * 4};
    const blit::Target a{one.data(), tw, th, tw * 4, c.originX, c.originY};
    const blit::Target b{eight.data(), tw, th, tw * 4, c.originX, c.originY};
    ASSERT_TRUE(blit::BilinearOver(a, c.box, p, xx, yx, xy, yy, x0, y0, c.alpha, false));
    ASSERT_TRUE(blit::BilinearOver(b, c.box, p, xx, yx, xy, yy, x0, y0, c.alpha, true));
    int changed = 0, differ = 0;
    for (int i = 0; i < tw * th; ++i) {
      changed += one[i] != before[i];
      differ += one[i] != eight[i];
    }
    EXPECT_GT(changed, 20);  // the picture was drawn at all
    EXPECT_EQ(differ, 0);
  }
}
