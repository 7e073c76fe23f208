/*
 * Pins down how textures store and convert pixels, and how those pixels pass to and from the
 * screen, PNG files and the compositor's premultiplied copy. Texture rows run from the bottom up,
 * while PNG files and the copy run from the top down, so several tests look at particular corners
 * to catch a flipped picture. A screen has to be drawn by a scene step before it is read. Tests
 * that count messages clear the log first, because it is shared by the whole program.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/FrameCopy.h"
#include "engine/render/Png.h"
#include "engine/render/internal/SurfaceCache.h"
#include "render/RenderFixture.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

using namespace ink;
using namespace ink::testing;

TEST(Texture, FloatReadsAreByteOver255AndWritesTruncate) {
  Texture t(2, 1);
  const uint8_t raw[] = {127, 0, 255, 128, 1, 2, 3, 4};
  ASSERT_TRUE(t.LoadRawTextureData(raw, sizeof raw));
  Color c = t.GetPixel(0, 0);
  EXPECT_FLOAT_EQ(c.r, 127 / 255.0f);
  EXPECT_EQ(ToByte(c.r), 127);  // a byte read as float and back is the same byte
  EXPECT_FLOAT_EQ(c.b, 1.0f);
  EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
  // Truncation shows at 0.5 and 0.999: 127.5 becomes 127 and 254.7 becomes 254, where rounding
  // would give 128 and 255.
  t.SetPixel(1, 0, {0.5f, 1.0f, 0.0f, 0.999f});
  EXPECT_EQ(t.GetPixels32()[1], (Color32{127, 255, 0, 254}));
}

TEST(Texture, WrapModesOutsideThePicture) {
  // 3 x 2, red = x, green = y.
  Texture t(3, 2);
  // Row 0 goes in first, and each texel holds its own coordinates, so the colour read back names
  // the texel that was picked.
  std::vector<Color32> px;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) px.push_back({uint8_t(x), uint8_t(y), 0, 255});
  t.SetPixels32(px);
  struct Case {
    WrapMode mode;
    int x, y, wantX, wantY;
  } cases[] = {
      {WrapMode::Clamp, -1, 0, 0, 0},  {WrapMode::Clamp, 5, 7, 2, 1},
      {WrapMode::Clamp, 1, -3, 1, 0},  {WrapMode::Repeat, -1, 0, 2, 0},
      {WrapMode::Repeat, 3, 2, 0, 0},  {WrapMode::Repeat, 7, -1, 1, 1},
      {WrapMode::Repeat, -4, 5, 2, 1},
  };
  for (const Case& c : cases) {
    // The mode takes effect at the next read, without Apply. Repeat must give a non-negative
    // remainder: x = -4 in a width of 3 is column 2, where C++'s own % would give -1.
    t.wrapMode = c.mode;
    Color32 got = ToColor32(t.GetPixel(c.x, c.y));
    EXPECT_EQ(got.r, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(got.g, c.wantY) << c.x << "," << c.y;
  }
}

TEST(Texture, RawDataLayoutsConvertToRgba) {
  struct Case {
    TextureFormat format;
    std::vector<uint8_t> raw;
    Color32 want;
  } cases[] = {
      {TextureFormat::RGBA32, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {TextureFormat::ARGB32, {4, 1, 2, 3}, {1, 2, 3, 4}},
      {TextureFormat::RGB24, {1, 2, 3}, {1, 2, 3, 255}},
      {TextureFormat::Alpha8, {9}, {255, 255, 255, 9}},
  };
  // Each raw buffer holds exactly one texel, so its size follows the format: 4, 4, 3 or 1 bytes.
  // Whatever the layout, pixels come back as RGBA; RGB24 gains full alpha, and Alpha8 becomes
  // white with the given alpha.
  for (const Case& c : cases) {
    Texture t(1, 1, c.format);
    ASSERT_TRUE(t.LoadRawTextureData(c.raw));
    EXPECT_EQ(t.GetPixels32()[0], c.want);
  }
}

TEST(Texture, WrongSizedInputIsRefusedAndLeavesThePixels) {
  Texture t(2, 2);
  t.name = "canvas";
  t.SetPixel(0, 0, {1, 0, 0, 1});
  Log::Clear();
  // 2 x 2 RGBA32 needs 16 bytes, so this is one short. The red texel set above must survive both
  // this call and the three-colour one below, which shows that nothing is written before the size
  // is checked.
  std::vector<uint8_t> shortData(15, 7);
  EXPECT_FALSE(t.LoadRawTextureData(shortData));
  EXPECT_EQ(Log::CountPrefix("Texture 'canvas': raw data of 15 bytes does not fit 2 x 2 RGBA32"),
            1);
  t.SetPixels32(std::vector<Color32>(3));
  EXPECT_EQ(Log::CountPrefix("Texture 'canvas': SetPixels32 got 3 colours"), 1);
  EXPECT_EQ(t.GetPixels32()[0], (Color32{255, 0, 0, 255}));
}

TEST(Texture, ApplyBumpsTheVersionAndIdsAreUnique) {
  Texture a(1, 1), b(1, 1);
  EXPECT_NE(a.id(), b.id());
  // Writing a pixel leaves the version alone; only Apply moves it, by exactly one. Whoever watches
  // the version learns of a change only after Apply.
  uint64_t v = a.version();
  a.SetPixel(0, 0, Color::White());
  EXPECT_EQ(a.version(), v);
  a.Apply();
  EXPECT_EQ(a.version(), v + 1);
}

// The screen's origin is its lower-left corner, as is a texture's: the bottom screen row
// lands in texture row 0. Half-transparent screen pixels come back un-premultiplied.
TEST(Texture, ReadPixelsFromTheDrawnScreen) {
  RenderScene rs(8, 4);
  rs.camera->orthographicSize = 2;  // one unit per pixel
  rs.camera->backgroundColor = Color::Clear();
  // The view is 8 x 4 units around the origin, so y from -2 to -1 is the bottom pixel row and y
  // from 1 to 2 the top one.
  auto* bottom =
      rs.scene.CreateObject("Bottom")->AddComponent<Sprite>(Solid(1, 1, kRed), Rect{-4, -2, 8, 1});
  bottom->color = {1, 1, 1, 0.5f};
  rs.scene.CreateObject("Top")->AddComponent<Sprite>(Solid(1, 1, kGreen), Rect{-4, 1, 8, 1});
  rs.scene.Step(kStep);

  Texture shot(8, 4, TextureFormat::RGB24);
  shot.ReadPixels(0, 0, 8, 4, 0, 0);
  // Half-transparent red over a clear background is stored as (128, 0, 0, 128) and divided by its
  // alpha on the way back, giving full red again. The alpha is kept even though the texture was
  // made as RGB24.
  EXPECT_EQ(ToColor32(shot.GetPixel(3, 0)), (Color32{255, 0, 0, 128}));
  EXPECT_EQ(ToColor32(shot.GetPixel(3, 3)), kGreen);
  EXPECT_EQ(ToColor32(shot.GetPixel(3, 1)), (Color32{0, 0, 0, 0}));

  // A part of the screen into a place in the texture.
  Texture part(2, 2);
  // The first four numbers are the box on the screen, the last two the place in the texture.
  part.ReadPixels(6, 2, 2, 2, 0, 0);
  EXPECT_EQ(part.GetPixels32()[2], kGreen);  // (0, 1) of part is screen (6, 3)
  EXPECT_EQ(part.GetPixels32()[0], (Color32{0, 0, 0, 0}));
}

TEST(Texture, ReadPixelsWithoutAScreenIsAnError) {
  // A bare scene, unlike RenderScene, has no compositor module.
  Scene s;
  Texture t(1, 1);
  Log::Clear();
  t.ReadPixels(0, 0, 1, 1, 0, 0);
  EXPECT_EQ(Log::Count(LogLevel::Error,
                       "ReadPixels: no drawn screen to read (the scene has no compositor)"),
            1);
}

// ---------------------------------------------------------------- PNG

TEST(Png, RoundTripKeepsEveryByteAndRowOrder) {
  ink::test::TempDir dir;
  // Straight alpha survives, colour under zero alpha included.
  Texture t(3, 2);
  // Low alphas with strong colours, such as (40, 50, 60, 1), would be ruined by a trip through
  // premultiplied form, so equal bytes prove that the file holds straight ones.
  const uint8_t raw[] = {10, 20, 30, 0,   40, 50, 60, 1,   70,  80, 90,  127,
                         1,  2,  3,  254, 4,  5,  6,  255, 255, 0,  128, 200};
  ASSERT_TRUE(t.LoadRawTextureData(raw, sizeof raw));
  ASSERT_TRUE(SavePng(t, dir / "t.png"));
  TexturePtr back = ink::test::ReadPng(dir / "t.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->data(), t.data());
  EXPECT_EQ(back->name, "t");

  // Another reader sees the picture upright: its first (top) row is texture row 1.
  cairo_surface_t* s = cairo_image_surface_create_from_png((dir / "t.png").c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  // Cairo's ARGB32 pixel is one native-endian word with alpha in the top byte, so it is read as a
  // whole uint32_t and not byte by byte.
  uint32_t topLeft = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  EXPECT_EQ(topLeft, 0xfe010203u);  // texture (0, 1): premultiplied by 254 rounds to itself
  cairo_surface_destroy(s);

  // Saved without alpha, the clear first texel keeps its colour and loads as opaque.
  ASSERT_TRUE(SavePng(t, dir / "rgb.png", false));
  TexturePtr rgb = ink::test::ReadPng(dir / "rgb.png");
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->GetPixels32()[0], (Color32{10, 20, 30, 255}));
}

TEST(Png, BrokenInputLoadsAsNothingWithAReason) {
  ink::test::TempDir dir;
  Texture t(4, 4);
  ASSERT_TRUE(SavePng(t, dir / "ok.png"));
  std::ifstream in(dir / "ok.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before LoadPng opens it.
  std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(dir / "text.png") << "not a picture";
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {{"missing.png", "cannot open the file"},
               {"text.png", "not a PNG file"},
               {"cut.png", "the file ends early"},
               {"/dev/zero", "it is a character device, not a regular file"}};
  // /dev/zero never reaches an end, so it has to be refused by its file type before any attempt to
  // read it whole.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(LoadPng(dir / c.file, error), nullptr) << c.file;
    EXPECT_EQ(error, c.reason) << c.file;
  }
}

TEST(Png, FramebufferSavesAsTheScreenShows) {
  ink::test::TempDir dir;
  RenderScene rs(6, 4);
  rs.camera->orthographicSize = 2;
  rs.scene.CreateObject("Red")->AddComponent<Sprite>(Solid(1, 1, kRed), Rect{-3, -2, 1, 1});
  rs.scene.Step(kStep);
  ASSERT_TRUE(rs.compositor.SavePng(dir / "screen.png", false));
  TexturePtr back = ink::test::ReadPng(dir / "screen.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 6);
  EXPECT_EQ(back->height(), 4);
  EXPECT_EQ(back->GetPixels32()[0], kRed);  // lower-left corner of the screen
  EXPECT_EQ(back->GetPixels32()[1], kBlack);
  EXPECT_EQ(back->GetPixels32()[6 * 3], kBlack);  // upper-left
}

// A copy of the screen becomes its picture in its own bytes: the colours the screen shows, each
// opaque, the lower-left corner first; and it encodes as such.
TEST(Png, AFrameCopyBecomesTheOpaquePictureOfTheScreen) {
  RenderScene rs(6, 4);
  rs.camera->orthographicSize = 2;
  rs.camera->backgroundColor = {1, 0.5f, 0.25f, 0.5f};  // a translucent corner of the screen
  rs.scene.CreateObject("Red")->AddComponent<Sprite>(Solid(1, 1, kRed), Rect{-3, -2, 1, 1});
  rs.scene.Step(kStep);
  std::vector<Color32> shown;
  rs.compositor.ReadPixels(0, 0, 6, 4, shown);
  // The background's alpha is not 255, so the expected pixels are made opaque here to match what
  // PictureOf gives.
  for (Color32& c : shown) c.a = 255;
  // With alpha now equal everywhere, this makes sure sprite and background still differ in colour;
  // otherwise a misplaced pixel could go unnoticed.
  ASSERT_NE(shown[1], shown[0]);
  FrameCopy copy = CopyFrame(rs.compositor);
  TexturePtr picture = PictureOf(std::move(copy));
  // Looking at the moved-from copy is deliberate: its empty buffer shows that the picture took the
  // bytes over.
  EXPECT_TRUE(copy.argb.empty());
  ASSERT_EQ(picture->width(), 6);
  ASSERT_EQ(picture->height(), 4);
  EXPECT_EQ(picture->GetPixels32(), shown);
  EXPECT_EQ(shown[0], kRed);
  // Every pixel is opaque, so dropping the alpha channel must not change what is read back.
  for (bool withAlpha : {false, true}) {
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodePng(*picture, png, withAlpha, error)) << error;
    TexturePtr back = DecodePng(png.data(), png.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->GetPixels32(), shown) << withAlpha;
  }
}

TEST(Png, UnwritablePathFailsAndSaysSo) {
  Texture t(1, 1);
  Log::Clear();
  EXPECT_FALSE(SavePng(t, "/nonexistent-dir/inkvale/x.png"));
  EXPECT_EQ(Log::CountPrefix("Could not write /nonexistent-dir/inkvale/x.png"), 1);
}

// The premultiplied copy the compositor draws from: colour times tint, then times alpha, each
// rounded; seven pixels in a row take both the four-at-a-time body and the one-at-a-time tail.
// A rebuild reports the box of copy pixels it changed.
TEST(TextureCopy, PremultipliesTintsAndReportsWhatChanged) {
  struct Case {
    Color32 texel, tint;
    uint32_t expected;
  };
  // The second case depends on rounding twice: blue 50 * 64 / 255 = 12.5 becomes 13, then 13 * 128
  // / 255 = 6.5 becomes 7. Multiplying all at once would give 6.3 and so 6.
  const Case cases[] = {
      {{200, 100, 50, 128}, {255, 255, 255, 255}, 0x80643219u},  // 100.4, 50.2, 25.1
      {{200, 100, 50, 128}, {128, 255, 64, 255}, 0x80323207u},   // 200 * 128 / 255 = 100 -> 50
      {{10, 20, 30, 255}, {255, 255, 255, 255}, 0xff0a141eu},
      {{10, 20, 30, 0}, {255, 255, 255, 255}, 0u},
      {{255, 255, 255, 1}, {255, 0, 255, 255}, 0x01010001u},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 7 * 2; ++i)
      rgba.insert(rgba.end(), {c.texel.r, c.texel.g, c.texel.b, c.texel.a});
    // The filler matches no expected value, so a pixel that Convert skips fails the comparison.
    std::vector<uint32_t> copy(7 * 2, 0x12345678u);
    TextureSurfaceCache::Convert(rgba.data(), 7, 2, reinterpret_cast<uint8_t*>(copy.data()), 28,
                                 c.tint);
    for (uint32_t p : copy) EXPECT_EQ(p, c.expected) << std::hex << p;
  }
  // Texture row 0 is the copy's bottom row: texel (5, 0) lands at copy (5, 1).
  std::vector<uint8_t> rgba(7 * 2 * 4, 255);
  std::vector<uint32_t> copy(7 * 2);
  int changed[4];
  TextureSurfaceCache::Convert(rgba.data(), 7, 2, reinterpret_cast<uint8_t*>(copy.data()), 28,
                               {255, 255, 255, 255});
  // The same texels over the finished copy: the box comes from comparing new pixels with those
  // already there, so the copy must still hold the earlier result.
  TextureSurfaceCache::Convert(rgba.data(), 7, 2, reinterpret_cast<uint8_t*>(copy.data()), 28,
                               {255, 255, 255, 255}, changed);
  // The box is left, top, right, bottom, with right and bottom one past the last pixel; left not
  // below right means it is empty.
  EXPECT_EQ(changed[0] >= changed[2], true);  // nothing changed
  // Changes the red of texel (5, 0) and, next, the green of texel (1, 0). One box covers both, so
  // it runs from column 1 to 6 and takes in the unchanged texels between them; its row is 1
  // because the copy is upside down to the texture.
  rgba[5 * 4] = 0;
  rgba[1 * 4 + 1] = 7;
  TextureSurfaceCache::Convert(rgba.data(), 7, 2, reinterpret_cast<uint8_t*>(copy.data()), 28,
                               {255, 255, 255, 255}, changed);
  EXPECT_EQ(std::vector<int>(changed, changed + 4), (std::vector<int>{1, 1, 6, 2}));
  EXPECT_EQ(copy[7 + 5], 0xff00ffffu);
}
