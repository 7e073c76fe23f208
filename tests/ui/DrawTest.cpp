/*
 * Draws labels, sprites and buttons into an in-process picture and checks the pixels that come
 * out. A test fills a page with widgets, sets their fields, steps the scene so a frame is drawn,
 * and then reads pixels back singly or as the bounding box of dark ones. The atlas tests share a
 * two-colour picture and a small JSON table, and check lookup, cutting and loading from disk.
 * Alpha tweening is checked on field values alone, with no compositor in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/Compositor.h"
#include "engine/render/Png.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/Tween.h"
#include "support/TempDir.h"
#include "ui/UITestScene.h"

using namespace ink;

namespace {

// 360 x 640 pixels: one layout unit is half a pixel, the page centre is pixel (180, 320).
struct DrawScene : uitest::UIScene {
  // The base scene is constructed before this member, so the module can be added to it right here.
  Compositor& compositor = scene.AddModule<Compositor>(360, 640);
  DrawScene() { camera->backgroundColor = Color::White(); }

  // Bounding box (screen pixels, inclusive) of the pixels darker than mid grey, and their count.
  struct Ink {
    // The minimums start huge and the maximums at -1, so the first dark pixel sets all four. With
    // no ink, count stays 0 and the box is inverted (min above max), so check count before
    // trusting it.
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  };
  // Both corners are included. Only the red channel is tested: the white page (255) is not ink,
  // but pure green or blue, with red 0, would count.
  Ink InkIn(int x0, int y0, int x1, int y1) const {
    Ink ink;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (compositor.GetPixel(x, y).r < 128) {
          ++ink.count;
          ink.minX = std::min(ink.minX, x);
          ink.maxX = std::max(ink.maxX, x);
          ink.minY = std::min(ink.minY, y);
          ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
  }
  Ink InkAll() const { return InkIn(0, 0, compositor.width() - 1, compositor.height() - 1); }

  Label* AddLabel(const std::string& text, float w, float h, float size) {
    auto* o = scene.CreateObject("Label", root);
    auto* l = o->AddComponent<Label>();
    l->text = text;
    l->width = w;
    l->height = h;
    l->fontSize = size;
    return l;
  }
};

}  // namespace

TEST(LabelDraw, InksOnlyInsideItsBoxUpright) {
  DrawScene d;
  // 400 x 120 layout units at the centre: pixels x 80..280, y 290..350.
  d.AddLabel("TTT", 400, 120, 80);
  d.Step();
  auto all = d.InkAll();
  // The box is 200 x 60 pixels, so with inclusive bounds the last ones are 80 + 199 = 279 and 290
  // + 59 = 349. This region lies within the whole page, so equal counts mean nothing was drawn
  // outside it.
  auto inside = d.InkIn(80, 290, 279, 349);
  EXPECT_GT(inside.count, 100);
  EXPECT_EQ(all.count, inside.count) << "ink outside the label's box";
  // Centred: the ink's middle is near the box's middle, both ways.
  EXPECT_NEAR((inside.minX + inside.maxX) / 2.0, 180, 3);
  EXPECT_NEAR((inside.minY + inside.maxY) / 2.0, 320, 4);
  // A T is heavy at its top: the upper band of the ink holds more than the lower one.
  int band = (inside.maxY - inside.minY) / 4;
  // Pixel y grows upwards, so the top of the letters is at maxY. The bar of each T falls in this
  // band, while the lower band holds just the stems.
  auto upper = d.InkIn(0, inside.maxY - band, 359, inside.maxY);
  auto lower = d.InkIn(0, inside.minY, 359, inside.minY + band);
  EXPECT_GT(upper.count, 2 * lower.count) << "text drawn upside down";
}

TEST(LabelDraw, WrapsToItsWidthAndAligns) {
  DrawScene d;
  Label* l = d.AddLabel("Watch a video to unlock this design", 300, 600, 40);
  // Lines() is asked before any frame is stepped, so wrapping must not depend on the label having
  // been drawn.
  auto lines = l->Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_LE(l->PrintedSize().x, 300);
  std::string joined;
  // Joining with one space must give the text back: a wrap uses up the space it breaks at and
  // loses no word.
  for (auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, l->text);

  // Box pixels: x 105..255, y 170..470. Left and right alignment put the ink at either side.
  l->alignment = Label::Alignment::Left;
  l->verticalAlignment = Label::VerticalAlignment::Top;
  d.Step();
  auto left = d.InkAll();
  // The few pixels of slack, 3 sideways and 8 vertically, leave room for the blank margin around
  // the glyphs.
  EXPECT_LE(left.minX, 108);
  EXPECT_GE(left.minX, 105);
  EXPECT_GE(left.maxY, 462);
  EXPECT_LE(left.maxY, 470);
  l->alignment = Label::Alignment::Right;
  l->verticalAlignment = Label::VerticalAlignment::Bottom;
  d.Step();
  auto right = d.InkAll();
  EXPECT_GE(right.maxX, 251);
  EXPECT_LE(right.maxX, 255);
  EXPECT_GE(right.minY, 170);
  EXPECT_LE(right.minY, 178);

  // A word longer than the line is broken, "\n" breaks too.
  l->text = "Supercalifragilistic\nok";
  l->width = 100;
  auto broken = l->Lines();
  ASSERT_GE(broken.size(), 3u);
  EXPECT_EQ(broken.back(), "ok");
  std::string word;
  // The last line is "ok", so it is left out. The pieces are joined with nothing between them,
  // which shows that breaking a word adds no hyphen and drops no letter.
  for (size_t i = 0; i + 1 < broken.size(); ++i) word += broken[i];
  EXPECT_EQ(word, "Supercalifragilistic");
}

namespace {

// A 2 x 4 atlas picture: its top half (PNG rows 0-1) red, bottom half blue.
TexturePtr TwoToneAtlasPicture() {
  auto tex = std::make_shared<Texture>(2, 4);
  std::vector<Color32> px(8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x)
      px[y * 2 + x] = y >= 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};  // row 0: bottom
  tex->SetPixels32(px);
  // Point filtering keeps red and blue from blending where the halves meet when a sprite is drawn
  // enlarged.
  tex->filterMode = FilterMode::Point;
  return tex;
}

// Here y counts down from the top. "outside" overruns the 2 x 4 picture both ways: 1 + 2 = 3
// columns and 3 + 2 = 5 rows.
constexpr const char* kAtlasJson =
    R"({"sprites": {"top": {"x": 0, "y": 0, "w": 2, "h": 2},
                    "bottom": {"x": 0, "y": 2, "w": 2, "h": 2, "needleX": 1.5},
                    "outside": {"x": 1, "y": 3, "w": 2, "h": 2}}})";

}  // namespace

TEST(SpriteAtlasTest, ReadsTopDownRectanglesAndSkipsBadOnes) {
  Log::Clear();
  auto atlas = SpriteAtlas::FromJson("UI/atlas", TwoToneAtlasPicture(), kAtlasJson);
  ASSERT_TRUE(atlas);
  const Sprite* top = atlas->Find("top");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->uv.y, 2);  // PNG rows 0-1 are texture rows 2-3
  // The flip is height - y - h: 4 - 2 - 2 = 0 here, and 4 - 0 - 2 = 2 for "top".
  EXPECT_EQ(atlas->Find("bottom")->uv.y, 0);
  EXPECT_EQ(atlas->Find("bottom")->Extra("needleX"), 1.5);
  EXPECT_EQ(atlas->Find("outside"), nullptr);
  EXPECT_EQ(Log::CountPrefix("Sprite atlas UI/atlas: sprite \"outside\""), 1);

  // One bad sprite is skipped with a log line, but a table that does not parse, or has no
  // "sprites" object, gives no atlas at all.
  for (const char* broken : {"{", "[]", R"({"sprites": 3})", R"({"frames": {}})"}) {
    SCOPED_TRACE(broken);
    EXPECT_EQ(SpriteAtlas::FromJson("UI/atlas", TwoToneAtlasPicture(), broken), nullptr);
  }
}

TEST(SpriteAtlasTest, CutsASpriteIntoAPictureOfItsOwn) {
  auto atlas = SpriteAtlas::FromJson("UI/atlas", TwoToneAtlasPicture(), kAtlasJson);
  ASSERT_TRUE(atlas);
  // The PNG's top rows are red: the cut follows the table's rows from the top, not the
  // texture's from the bottom.
  for (auto [sprite, colour] :
       {std::pair{"top", Color{1, 0, 0, 1}}, {"bottom", Color{0, 0, 1, 1}}}) {
    SCOPED_TRACE(sprite);
    TexturePtr picture = atlas->Cut(sprite);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name, sprite);
    ASSERT_EQ(picture->width(), 2);
    ASSERT_EQ(picture->height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(picture->GetPixel(x, y), colour);
  }
  // A sprite rejected while the table was read behaves just like a name that was never there.
  EXPECT_EQ(atlas->Cut("outside"), nullptr);
  EXPECT_EQ(atlas->Cut("missing"), nullptr);
}

TEST(SpriteAtlasTest, LoadsPictureAndTableThroughAssets) {
  ink::test::TempDir dir;
  std::filesystem::create_directories(dir / "UI");
  ASSERT_TRUE(SavePng(*TwoToneAtlasPicture(), dir / "UI/atlas.png"));
  Scene scene;
  scene.AddModule<Assets>(dir);
  Log::Clear();
  EXPECT_EQ(SpriteAtlas::Load(scene), nullptr) << "no JSON yet";
  EXPECT_EQ(Log::CountPrefix("Sprite atlas UI/atlas: cannot read"), 1);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next Load reads it.
  std::ofstream(dir / "UI/atlas.json") << kAtlasJson;
  auto atlas = SpriteAtlas::Load(scene);
  ASSERT_TRUE(atlas);
  // Row 3 is the top row, so red here shows that saving and loading the PNG kept the picture
  // upright.
  EXPECT_EQ(atlas->texture->GetPixel(0, 3), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(atlas->Find("top"));
}

TEST(SpriteWidgetDraw, DrawsItsSpriteAndWarnsOnceForAMissingOne) {
  DrawScene d;
  auto* o = d.scene.CreateObject("Icon", d.root);
  auto* sw = o->AddComponent<SpriteWidget>();
  sw->atlas = SpriteAtlas::FromJson("UI/atlas", TwoToneAtlasPicture(), kAtlasJson);
  sw->spriteName = "top";
  sw->MakePixelPerfect();
  EXPECT_EQ(sw->width, 2);
  sw->width = sw->height = 100;  // 50 x 50 pixels around (180, 320)
  d.Step();
  EXPECT_EQ(d.compositor.GetPixel(180, 320), (Color32{255, 0, 0, 255}));
  // The square spans about 155..205 by 295..345, so this point near its lower left corner shows
  // the sprite fills the enlarged size.
  EXPECT_EQ(d.compositor.GetPixel(160, 300), (Color32{255, 0, 0, 255}));
  sw->spriteName = "bottom";
  d.Step();
  EXPECT_EQ(d.compositor.GetPixel(180, 320), (Color32{0, 0, 255, 255}));

  Log::Clear();
  sw->spriteName = "button_nothing";
  // Three frames with the missing name must give one warning, not three, and the white page must
  // show instead of the previous sprite.
  d.Step(3);
  EXPECT_EQ(d.compositor.GetPixel(180, 320), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(Log::CountPrefix("Sprite \"button_nothing\""), 1);
}

TEST(ButtonLook, DisabledButtonIsDrawnGrey) {
  DrawScene d;
  auto* o = d.AddBox("ColourButton", nullptr, 0, 0);
  o->GetComponent<RectWidget>()->color = {1, 1, 1, 1};
  auto* b = o->AddComponent<Button>();
  // On the scene's usual white page the first check would pass even if no button were drawn.
  d.camera->backgroundColor = Color::Black();
  d.Step();
  EXPECT_EQ(d.compositor.GetPixel(180, 320), (Color32{255, 255, 255, 255}));
  b->SetInteractable(false);
  d.Step();
  Color32 grey = d.compositor.GetPixel(180, 320);
  // Half of 255 is 127.5, so rounding either way is accepted.
  EXPECT_NEAR(grey.r, 128, 1);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
}

TEST(TweenAlphaTest, FadesAnAlphaGroupOrElseTheWidget) {
  uitest::UIScene ui;
  auto* popup = ui.scene.CreateObject("CongratzPopup", ui.root);
  auto* group = popup->AddComponent<AlphaGroup>();
  auto* frame = popup->AddComponent<RectWidget>();
  auto* fade = popup->AddComponent<TweenAlpha>();
  fade->from = 1;
  fade->to = 0;
  fade->duration = 1;
  // Thirty steps are half of the one-second fade: 1 + (0 - 1) * 0.5 = 0.5. The steps add up in
  // floating point, hence the tolerance; the end value below must be exact.
  ui.Step(30);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
  ui.Step(30);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(frame->color.a, 1) << "with a group, the group fades, not the widget";

  // With no AlphaGroup on the object, the tween drives the alpha of the widget's own colour.
  auto* chip = ui.scene.CreateObject("Chip", ui.root);
  auto* w = chip->AddComponent<RectWidget>();
  auto* t = chip->AddComponent<TweenAlpha>();
  t->from = 0;
  t->to = 0.8f;
  t->duration = 0.5f;
  ui.Step(30);
  EXPECT_EQ(w->color.a, 0.8f);
}

TEST(LabelDraw, BrokenTextDoesNotStopTheFrameFromDrawing) {
  DrawScene d;
  // The six bytes that are not valid UTF-8 each become their own U+FFFD (EF BF BD), the valid
  // letters between them survive, and "\r\t" comes out as a single space.
  Label* l = d.AddLabel("ab\xff\xc0\xafz\xed\xa0\x80\r\t!", 400, 120, 40);
  auto* after = d.scene.CreateObject("After", d.root);
  // 400 units down is 200 pixels, so the chip's centre is at y 320 - 200 = 120, away from the
  // label.
  after->transform().localPosition = {0, -400, 0};
  auto* chip = after->AddComponent<RectWidget>();
  chip->color = {0, 1, 0, 1};
  d.Step(2);
  ASSERT_EQ(l->Lines().size(), 1u);
  EXPECT_EQ(l->Lines()[0],
            "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD !");
  // Ink is counted in the label's box alone, because the green chip has red 0 and would count too.
  EXPECT_GT(d.InkIn(80, 290, 279, 349).count, 20);
  EXPECT_EQ(d.compositor.GetPixel(180, 120), (Color32{0, 255, 0, 255}))
      << "a graphic drawn after the label must still show";
  // The same label must draw normally again once its text is valid.
  l->text = "fine";
  d.Step();
  EXPECT_GT(d.InkIn(80, 290, 279, 349).count, 20);
}
