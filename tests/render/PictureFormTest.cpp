// Pictures held once: the premultiplied form gives back its straight pixels exactly, and a
// tinted draw (tinted as it draws, from the one copy) lays down the bytes of the old way, a
// picture whose colour was multiplied by the tint before it was premultiplied.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Png.h"
#include "engine/render/internal/SurfaceCache.h"
#include "render/RenderFixture.h"

using namespace ink;
using namespace ink::testing;

namespace {

uint8_t Mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return uint8_t((t + (t >> 8)) >> 8);
}

// Texels as cairo leaves them in a PNG: each translucent colour is what un-premultiplying
// gives (so the premultiplied form can hold them), with clear, opaque and every alpha between,
// and runs of clear and of opaque texels, as a girl's picture has.
TexturePtr PaintedPicture(int w, int h, FilterMode filter) {
  return MakeTexture(
      w, h,
      [](int x, int y) {
        uint32_t a = (x * 37 + y * 91) % 9 == 0 ? 0 : (x * 53 + y * 29) % 256;
        if (x >= 7 && x < 19 && y % 3 != 2) a = y % 3 == 0 ? 255 : 0;
        if (a == 0) return Color32{0, 0, 0, 0};
        // Un-premultiplied with rounding, as cairo writes PNGs.
        auto straight = [a](uint32_t p) {
          return uint8_t(std::min<uint32_t>(255, (p * 255 + a / 2) / a));
        };
        return Color32{straight((x * 7 + y) % (a + 1)), straight((x + y * 5) % (a + 1)),
                       straight((x * y) % (a + 1)), uint8_t(a)};
      },
      filter);
}

// The old way's picture: colour times tint first, so that drawing it untinted (at the tint's
// alpha) is what a tinted draw used to be.
TexturePtr PreTinted(const Texture& t, Color32 tint) {
  std::vector<Color32> px = t.GetPixels32();
  for (Color32& c : px) c = {Mul255(c.r, tint.r), Mul255(c.g, tint.g), Mul255(c.b, tint.b), c.a};
  auto out = std::make_shared<Texture>(t.width(), t.height());
  out->SetPixels32(px);
  out->filterMode = t.filterMode;
  out->wrapMode = t.wrapMode;
  out->Apply();
  return out;
}

std::vector<Color32> Frame(const TexturePtr& tex, Color tint, const Rect& rect, const Rect& src,
                           float turn, int frames) {
  RenderScene rs(96, 80);
  rs.camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  SceneObject* o = rs.scene.CreateObject("Picture");
  auto* s = o->AddComponent<Sprite>(tex, rect);
  s->src = src;
  s->color = tint;
  o->transform().localRotationZ = turn;
  // A small neighbour that changes each frame: later frames redraw in parts, and a still
  // picture drawn again gets a placed copy.
  SceneObject* blink = rs.scene.CreateObject("Blink");
  auto* b = blink->AddComponent<Sprite>(nullptr, Rect{40, 30, 4, 4});
  for (int i = 0; i < frames; ++i) {
    b->color = i % 2 ? Color::White() : Color::Black();
    rs.compositor.Render(rs.scene);
  }
  std::vector<Color32> out;
  rs.compositor.ReadPixels(0, 0, 96, 80, out);
  return out;
}

}  // namespace

TEST(PictureForm, PremultipliedFormGivesBackEveryPixel) {
  TexturePtr t = PaintedPicture(13, 7, FilterMode::Bilinear);
  const std::vector<uint8_t> straight = t->data();
  const std::vector<Color32> pixels = t->GetPixels32();
  ASSERT_TRUE(t->Premultiply());
  EXPECT_EQ(t->form(), PixelForm::Premultiplied);
  EXPECT_EQ(t->GetPixels32(), pixels);
  EXPECT_EQ(t->GetPixel(4, 5).a, pixels[5 * 13 + 4].a / 255.0f);
  EXPECT_EQ(t->AlphaAt(4, 5), pixels[5 * 13 + 4].a);
  // A part keeps the form, and its pixels.
  TexturePtr part = t->Region(2, 1, 5, 4);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->form(), PixelForm::Premultiplied);
  EXPECT_EQ(part->GetPixels32()[1 * 5 + 3], pixels[2 * 13 + 5]);
  EXPECT_EQ(t->Region(10, 0, 5, 4), nullptr) << "reaches outside";
  // A writer gets straight bytes again.
  t->mutableData();
  EXPECT_EQ(t->form(), PixelForm::Straight);
  EXPECT_EQ(t->data(), straight);

  // Colour under a translucent alpha that premultiplying would lose: it stays straight.
  TexturePtr odd = Solid(2, 2, {201, 0, 0, 3});
  EXPECT_FALSE(odd->Premultiply());
  EXPECT_EQ(odd->form(), PixelForm::Straight);
  EXPECT_EQ(odd->GetPixels32()[0], (Color32{201, 0, 0, 3}));
}

TEST(PictureForm, DecodingIntoTheDrawnFormGivesThePixelsOrStaysStraight) {
  struct Case {
    const char* what;
    int oddRow;  // a row (from the top) with a texel premultiplying would lose; -1: none
    PixelForm form;
  };
  const Case cases[] = {{"every texel survives", -1, PixelForm::Premultiplied},
                        {"the first row loses one", 0, PixelForm::Straight},
                        {"a row half way down loses one", 4, PixelForm::Straight},
                        {"the last row loses one", 6, PixelForm::Straight}};
  for (const Case& c : cases) {
    TexturePtr t = PaintedPicture(13, 7, FilterMode::Bilinear);
    if (c.oddRow >= 0) t->SetPixel(5, 6 - c.oddRow, Color(201 / 255.0f, 0, 0, 3 / 255.0f));
    const std::vector<uint8_t> straight = t->data();
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(EncodePng(*t, file, true, error)) << error;
    PngPixels px;
    ASSERT_TRUE(DecodePngPixels(file.data(), file.size(), PixelForm::Premultiplied, px, error))
        << c.what << ": " << error;
    EXPECT_EQ(px.form, c.form) << c.what;
    auto decoded = std::make_shared<Texture>(px.width, px.height, px.form, std::move(px.pixels));
    if (c.form == PixelForm::Straight) {
      EXPECT_EQ(decoded->data(), straight) << c.what;
    } else {
      ASSERT_TRUE(t->Premultiply());
      EXPECT_EQ(decoded->data(), t->data()) << c.what << ": not the bytes Premultiply makes";
    }
  }
}

TEST(PictureForm, TintedDrawsLayDownTheOldBytes) {
  struct Case {
    const char* what;
    Rect rect, src;
    float turn;
    FilterMode filter;
    WrapMode wrap;
    Color tint;
  };
  const Color grey{0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1};
  const Color pressed{0xd9 / 255.0f, 0xd9 / 255.0f, 0xd9 / 255.0f, 1};
  const Case cases[] = {
      {"whole, shrunk",
       {-30.3f, -20.6f, 27.5f, 16.2f},
       {},
       0,
       FilterMode::Bilinear,
       WrapMode::Clamp,
       grey},
      {"whole, grown, half seen",
       {-40.2f, -30.1f, 70.7f, 55.3f},
       {},
       0,
       FilterMode::Bilinear,
       WrapMode::Clamp,
       {0.9f, 0.3f, 0.6f, 0.5f}},
      {"whole, turned",
       {-20.5f, -15.5f, 41, 30},
       {},
       28.5f,
       FilterMode::Bilinear,
       WrapMode::Clamp,
       pressed},
      {"whole, point", {-30, -20, 52, 28}, {}, 0, FilterMode::Point, WrapMode::Clamp, grey},
      {"sprite, shrunk",
       {-30.3f, -20.6f, 21.5f, 13.2f},
       {9, 5, 20, 12},
       0,
       FilterMode::Bilinear,
       WrapMode::Clamp,
       grey},
      {"sprite, grown",
       {-40.7f, -35.2f, 77.1f, 61.9f},
       {3, 2, 15, 11},
       0,
       FilterMode::Bilinear,
       WrapMode::Clamp,
       pressed},
      {"sprite at the edge, turned",
       {-25, -20, 40, 30},
       {0, 0, 11, 9},
       -21,
       FilterMode::Bilinear,
       WrapMode::Clamp,
       {0.2f, 1, 0.7f, 0.8f}},
      {"repeating part",
       {-30, -20, 50, 40},
       {2, 2, 20, 14},
       0,
       FilterMode::Bilinear,
       WrapMode::Repeat,
       grey},
  };
  for (const Case& c : cases) {
    for (bool premultiplied : {false, true}) {
      TexturePtr tex = PaintedPicture(31, 19, c.filter);
      tex->wrapMode = c.wrap;
      const Color32 t = TextureSurfaceCache::TintBytes(c.tint);
      TexturePtr old = PreTinted(*tex, t);
      if (premultiplied) {
        ASSERT_TRUE(tex->Premultiply());
      }
      for (int frames : {1, 4}) {
        const auto got = Frame(tex, c.tint, c.rect, c.src, c.turn, frames);
        const auto want = Frame(old, {1, 1, 1, c.tint.a}, c.rect, c.src, c.turn, frames);
        EXPECT_EQ(got, want) << c.what << (premultiplied ? ", premultiplied" : ", straight") << ", "
                             << frames << " frames";
      }
    }
  }
}
