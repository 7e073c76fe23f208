// A part of a picture (a sprite of an atlas) drawn scaled: cairo cuts the atlas to the
// destination rectangle; the compositor samples a view of the part instead where the part's
// edges are clear, so that cutting and fading leave the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/internal/SurfaceCache.h"
#include "render/RenderFixture.h"

using namespace ink;
using namespace ink::testing;

namespace {

constexpr Color32 kGreen{0, 255, 0, 255};

// A 48 x 40 atlas of pure green around four 16 x 12 parts. Two, at (4, 6) and (26, 6), have
// two clear texels inside their edges and a gutter of two clear texels around them, and
// varied texels inside (blue, little green); the one at (26, 22) is the same with the green
// right at its edges; the one at (4, 22) is opaque red to its edges.
const Rect kClearPart{4, 6, 16, 12}, kOtherClearPart{26, 6, 16, 12}, kTightPart{26, 22, 16, 12},
    kRedPart{4, 22, 16, 12};
TexturePtr Atlas() {
  return MakeTexture(
      48, 40,
      [](int x, int y) -> Color32 {
        for (const Rect& r : {kClearPart, kOtherClearPart, kTightPart}) {
          const int px = x - int(r.x), py = y - int(r.y);
          const int gutter = r.y == kTightPart.y ? 0 : 2;
          if (px < -gutter || py < -gutter || px >= 16 + gutter || py >= 12 + gutter) continue;
          if (px < 2 || py < 2 || px >= 14 || py >= 10) return {0, 0, 0, 0};
          const uint8_t red = r.x == kClearPart.x ? uint8_t(30 * px) : uint8_t(250 - 15 * px);
          return {red, uint8_t(10 * py), 180, uint8_t(std::min(255, 60 + 20 * px))};
        }
        if (y >= 22 && y < 34 && x >= 4 && x < 20) return {255, 0, 0, 255};
        return kGreen;
      },
      FilterMode::Bilinear);
}

// cairo's own draw of a part under the compositor's camera (y up, origin at the centre), cut
// to its rectangle: the pixels the compositor laid down before.
cairo_surface_t* CairoDraw(const Texture& atlas, const Rect& part, float scale, Vec2 pos) {
  cairo_surface_t* ref = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
  cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 40);
  cairo_surface_flush(pic);
  TextureSurfaceCache::Convert(atlas.data().data(), 48, 40, cairo_image_surface_get_data(pic),
                               cairo_image_surface_get_stride(pic), {255, 255, 255, 255});
  cairo_surface_mark_dirty(pic);
  cairo_t* cr = cairo_create(ref);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_translate(cr, 50 + pos.x, 50 - pos.y);
  cairo_scale(cr, scale, scale);
  const double w = part.width, h = part.height;
  cairo_rectangle(cr, -w / 2, -h / 2, w, h);
  cairo_clip(cr);
  const double top = 40 - part.y - part.height;  // rows from the top
  cairo_set_source_surface(cr, pic, -w / 2 - part.x, -h / 2 - top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(ref);
  cairo_surface_destroy(pic);
  return ref;
}

uint32_t Pixel(const uint8_t* px, int stride, int x, int y) {
  return reinterpret_cast<const uint32_t*>(px + size_t(y) * stride)[x];
}

int Worst(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int k = 0; k < 32; k += 8)
    worst = std::max(worst, std::abs(int((a >> k) & 255) - int((b >> k) & 255)));
  return worst;
}

}  // namespace

TEST(AtlasPart, ScaledPartsLandOnCairosPixelsAndNeverShowTheirNeighbours) {
  struct Case {
    const char* name;
    Rect part;
    float scale;
    Vec2 pos;
  };
  // cairo's clipped draw lets a pixel its rectangle cuts read the atlas just outside the
  // part; where that is not clear (the tight and the red parts) cairo still draws it.
  const Case cases[] = {
      {"clear edges, enlarged", kClearPart, 1.5f, {0.3f, -0.2f}},
      {"clear edges, shrunk (more than a texel a pixel)", kClearPart, 0.6f, {-0.45f, 0.15f}},
      {"clear edges, the atlas's green at them", kTightPart, 1.5f, {0.3f, -0.2f}},
      {"opaque edges, enlarged", kRedPart, 1.5f, {0.3f, -0.2f}},
      {"opaque edges, shrunk", kRedPart, 0.6f, {0.25f, 0.35f}},
  };
  auto atlas = Atlas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScene rs;
    SceneObject* o = rs.scene.CreateObject("Part");
    o->transform().localPosition = {c.pos.x, c.pos.y, 0};
    o->transform().localScale = {c.scale, c.scale, 1};
    auto* sprite = o->AddComponent<Sprite>(atlas, Rect{-8, -6, 16, 12});
    sprite->src = c.part;
    rs.scene.Step(kStep);

    cairo_surface_t* ref = CairoDraw(*atlas, c.part, c.scale, c.pos);
    const uint8_t* r = cairo_image_surface_get_data(ref);
    const int refStride = cairo_image_surface_get_stride(ref);
    int drawn = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const uint32_t ours = Pixel(rs.compositor.pixels(), rs.compositor.stride(), x, y);
        const uint32_t theirs = Pixel(r, refStride, x, y);
        if (c.part.y == kClearPart.y) {  // never the atlas's green
          ASSERT_LE((ours >> 8) & 255, ours & 255) << x << ", " << y;
        }
        // Sample positions rounded apart move a bilinear weight by one 1/128 step at most.
        ASSERT_LE(Worst(ours, theirs), 2) << x << ", " << y;
        drawn += ours != 0xff000000u;
      }
    EXPECT_GT(drawn, 40);
    cairo_surface_destroy(ref);
  }
}

// A part that stays put is blitted from a copy placed once; another part of the same atlas
// later drawn at the very same place and size is its own picture, never that copy.
TEST(AtlasPart, AStillPartsPlacedCopyIsNeverAnotherPartsAtTheSamePlace) {
  auto atlas = Atlas();
  // Frames of the clear part, then three of part; the last frame's pixels.
  auto lastFrame = [&](int frames, const Rect& part, size_t* placed) {
    RenderScene rs;
    rs.compositor.SetFullRedraw(true);
    SceneObject* o = rs.scene.CreateObject("Part");
    o->transform().localPosition = {0.3f, -0.2f, 0};
    o->transform().localScale = {1.5f, 1.5f, 1};
    auto* sprite = o->AddComponent<Sprite>(atlas, Rect{-8, -6, 16, 12});
    sprite->src = kClearPart;
    for (int i = 0; i < frames; ++i) rs.scene.Step(kStep);
    sprite->src = part;
    for (int i = 0; i < 3; ++i) rs.scene.Step(kStep);
    if (placed) *placed = rs.compositor.surfaces().placedCount();
    const uint8_t* px = rs.compositor.pixels();
    return std::vector<uint8_t>(px, px + size_t(rs.compositor.stride()) * 100);
  };
  size_t placed = 0;
  const std::vector<uint8_t> still = lastFrame(3, kClearPart, &placed);
  EXPECT_GE(placed, 1u);  // the still part is blitted from a placed copy
  EXPECT_EQ(still, lastFrame(0, kClearPart, nullptr));
  const std::vector<uint8_t> other = lastFrame(3, kOtherClearPart, nullptr);

  EXPECT_NE(other, still);
  EXPECT_EQ(other, lastFrame(0, kOtherClearPart, nullptr));
}
