// Walks the catalogue and checks that every picture and sound the game loads was generated, has
// the right size and content, and that the generators repeat themselves byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/catalogue/DataProvider.h"
#include "game/common/AssetPaths.h"
#include "game/common/Catalogue.h"
#include "game/common/Sprites.h"
#include "support/Catalogue.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace inkvale;

namespace {

struct AssetTest : ::testing::Test {
  ink::Scene scene;
  ink::PreferenceStore& store = scene.AddModule<ink::PreferenceStore>();
  ink::Assets& assets = scene.AddModule<ink::Assets>();
};

// Alpha at (x, y) counted from the top of the picture, as the JSON files count.
int AlphaTop(const ink::Texture& t, int x, int y) {
  int row = t.height() - 1 - y;
  return t.data()[(size_t(row) * t.width() + x) * 4 + 3];
}

size_t OpaqueCount(const ink::Texture& t) {
  size_t n = 0;
  for (size_t i = 3; i < t.data().size(); i += 4) n += t.data()[i] > 0;
  return n;
}

nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  EXPECT_TRUE(in) << p;
  return in ? nlohmann::json::parse(in) : nlohmann::json();
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool InsidePolygon(const nlohmann::json& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    double xi = poly[i][0], yi = poly[i][1], xj = poly[j][0], yj = poly[j][1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

double PolygonArea(const nlohmann::json& poly) {
  double a = 0;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    a += double(poly[j][0]) * double(poly[i][1]) - double(poly[i][0]) * double(poly[j][1]);
  return std::abs(a) / 2;
}

struct DesignList {
  std::string category;
  ItemList items;
};

// Every category the game's table lists, with its catalogue list: a category added to the table
// is checked for its pictures too.
std::vector<DesignList> Designs() {
  std::vector<DesignList> all;
  for (const auto& c : catalogue::kDesignCategories)
    all.push_back({std::string(c.id), DataProvider::getDesignList(c)});
  return all;
}

// A coarse 16 x 16 picture of a design's alpha, for telling designs apart.
std::array<int, 256> Signature(const ink::Texture& t) {
  std::array<int, 256> s{};
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      s[size_t((y * 16 / t.height()) * 16 + x * 16 / t.width())] +=
          t.data()[(size_t(y) * t.width() + x) * 4 + 3];
  for (int& v : s) v /= (t.width() / 16) * (t.height() / 16);
  return s;
}

}  // namespace

TEST_F(AssetTest, EveryDesignInTheCatalogueIsABlackStencilOnTransparency) {
  int total = 0;
  std::vector<std::pair<std::string, std::array<int, 256>>> signatures;
  for (const DesignList& d : Designs()) {
    for (const BaseItemPtr& item : d.items) {
      // The studio loads BodyTattoos/<category id>/<n>, n being the grid item's number (its id).
      std::string path = assets::DesignPath(d.category, item->id);
      ink::TexturePtr t = assets.LoadTexture(path, ink::TextureUse::ReadBack);
      ASSERT_TRUE(t) << path;
      ++total;
      EXPECT_EQ(t->width(), 256) << path;
      EXPECT_EQ(t->height(), 256) << path;
      size_t opaque = 0, black = 0;
      for (size_t i = 0; i < t->data().size(); i += 4) {
        if (t->data()[i + 3] == 0) continue;
        ++opaque;
        black += t->data()[i] == 0 && t->data()[i + 1] == 0 && t->data()[i + 2] == 0;
      }
      // Some ink, a clear background, and only black (the engine inks the alpha itself).
      EXPECT_GT(opaque, 256u * 256 / 50) << path;
      EXPECT_LT(opaque, 256u * 256 * 7 / 10) << path;
      EXPECT_EQ(black, opaque) << path;
      signatures.emplace_back(path, Signature(*t));
    }
  }
  EXPECT_EQ(total, 121);
  // No two designs alike: their coarse alpha pictures differ clearly.
  for (size_t i = 0; i < signatures.size(); ++i)
    for (size_t j = i + 1; j < signatures.size(); ++j) {
      int diff = 0;
      for (size_t k = 0; k < 256; ++k)
        diff += std::abs(signatures[i].second[k] - signatures[j].second[k]);
      EXPECT_GT(diff, 256 * 6) << signatures[i].first << " and " << signatures[j].first;
    }
}

TEST_F(AssetTest, BackgroundsAreOpaqueFullPages) {
  ItemList list = DataProvider::getBackgroundList();
  ASSERT_EQ(list.size(), 12u);
  std::vector<std::vector<uint8_t>> seen;
  for (const BaseItemPtr& item : list) {
    std::string path = assets::BackgroundPath(item->id);
    ink::TexturePtr t = assets.LoadTexture(path, ink::TextureUse::ReadBack);
    ASSERT_TRUE(t) << path;
    EXPECT_EQ(t->width(), 720) << path;
    EXPECT_EQ(t->height(), 1280) << path;
    EXPECT_EQ(OpaqueCount(*t), size_t(720) * 1280) << path;
    for (const auto& other : seen) EXPECT_NE(other, t->data()) << path;
    seen.push_back(t->data());
  }
}

TEST_F(AssetTest, EveryDesignHasAThumbnailFramingItsInk) {
  for (const DesignList& d : Designs()) {
    for (const BaseItemPtr& item : d.items) {
      std::string path = assets::DesignThumbPath(d.category, item->id);
      SCOPED_TRACE(path);
      ink::TexturePtr t = assets.LoadTexture(path, ink::TextureUse::ReadBack);
      ASSERT_TRUE(t);
      ASSERT_EQ(t->width(), 96);
      ASSERT_EQ(t->height(), 96);
      int x0 = 96, y0 = 96, x1 = -1, y1 = -1;
      bool black = true;
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
          const uint8_t* p = &t->data()[(size_t(y) * 96 + x) * 4];
          if (p[3] == 0) continue;
          black = black && p[0] == 0 && p[1] == 0 && p[2] == 0;
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
      EXPECT_TRUE(black);
      // The ink fills the square along its longer side, centred, without touching the edge.
      EXPECT_GE(std::max(x1 - x0, y1 - y0), 80);
      EXPECT_TRUE(x0 > 0 && y0 > 0 && x1 < 95 && y1 < 95);
      EXPECT_NEAR(x0 + x1, 95, 3);
      EXPECT_NEAR(y0 + y1, 95, 3);
    }
  }
}

TEST_F(AssetTest, EveryBackgroundHasAThumbnailAveragingItsPixels) {
  for (const BaseItemPtr& item : DataProvider::getBackgroundList()) {
    std::string path = assets::BackgroundThumbPath(item->id);
    SCOPED_TRACE(path);
    ink::TexturePtr t = assets.LoadTexture(path, ink::TextureUse::ReadBack);
    ink::TexturePtr full =
        assets.LoadTexture(assets::BackgroundPath(item->id), ink::TextureUse::ReadBack);
    ASSERT_TRUE(t && full);
    ASSERT_EQ(t->width(), 90);
    ASSERT_EQ(t->height(), 160);
    // Each thumbnail pixel is the mean of the 8 x 8 page pixels it stands for: averaged, not
    // picked, so brick joints and stripes blend instead of flickering.
    int worst = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 90; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
              sum += full->data()[((size_t(y) * 8 + j) * 720 + x * 8 + i) * 4 + c];
          int got = t->data()[(size_t(y) * 90 + x) * 4 + c];
          worst = std::max(worst, std::abs(got - (sum + 32) / 64));
        }
    EXPECT_LE(worst, 2);
  }
}

TEST_F(AssetTest, GirlsCarryTheGeometryTheStudioNeeds) {
  ItemList list = DataProvider::getCharacterList();
  ASSERT_EQ(list.size(), 3u);
  for (size_t i = 0; i < list.size(); ++i) {
    std::string name = assets::GirlPath(int(i));
    SCOPED_TRACE(name);
    ink::TexturePtr t = assets.LoadTexture(name, ink::TextureUse::ReadBack);
    ASSERT_TRUE(t);
    nlohmann::json j = ReadJson(assets.root() / (name + ".json"));
    ASSERT_TRUE(j.is_object());
    int w = j["width"], h = j["height"];
    EXPECT_EQ(t->width(), w);
    EXPECT_EQ(t->height(), h);
    // At scale 0.6 the whole figure fits the 720 x 1280 page; at scale 1 the back fills most of
    // its width.
    EXPECT_LE(w * 0.6, 720);
    EXPECT_LE(h * 0.6, 1280);
    const auto& back = j["upperBack"];
    int bx = back["x"], by = back["y"], bw = back["w"], bh = back["h"];
    EXPECT_GE(bw, 720 * 0.6);
    ASSERT_GT(bh, 0);
    ASSERT_TRUE(bx >= 0 && by >= 0 && bx + bw <= w && by + bh <= h);
    // Transparent outside the figure, opaque all over the back, the back bare skin inside the
    // back outline.
    EXPECT_EQ(AlphaTop(*t, 0, 0), 0);
    EXPECT_EQ(AlphaTop(*t, w - 1, h / 2), 0);
    const auto& backOutline = j["backOutline"];
    ASSERT_GE(backOutline.size(), 8u);
    for (int k = 0; k <= 4; ++k)
      for (int m = 0; m <= 4; ++m) {
        int x = bx + bw * k / 4 - (k == 4), y = by + bh * m / 4 - (m == 4);
        EXPECT_EQ(AlphaTop(*t, x, y), 255) << x << "," << y;
        EXPECT_TRUE(InsidePolygon(backOutline, x, y)) << x << "," << y;
      }
    const auto& neck = j["neck"];
    int nx = neck["x"], ny = neck["y"], nw = neck["w"], nh = neck["h"];
    EXPECT_GT(nh, 0);
    EXPECT_LE(ny + nh, by);  // the neck band lies above the back
    EXPECT_EQ(AlphaTop(*t, nx + nw / 2, ny + nh / 2), 255);
    // The outline follows the picture: every corner inside the picture, its area the opaque
    // area within a few percent.
    const auto& outline = j["outline"];
    ASSERT_GE(outline.size(), 12u);
    for (const auto& p : outline) {
      EXPECT_TRUE(p[0] >= 0 && p[0] <= w && p[1] >= 0 && p[1] <= h);
    }
    size_t solid = 0;
    for (size_t k = 3; k < t->data().size(); k += 4) solid += t->data()[k] >= 128;
    EXPECT_NEAR(PolygonArea(outline) / double(solid), 1.0, 0.05);
    EXPECT_TRUE(InsidePolygon(outline, bx + bw / 2, by + bh / 2));
    EXPECT_FALSE(InsidePolygon(outline, 2, 2));
  }
}

TEST_F(AssetTest, AtlasNamesEverySpriteInsideThePicture) {
  ink::TexturePtr atlas = assets.LoadTexture(assets::kAtlas, ink::TextureUse::ReadBack);
  ASSERT_TRUE(atlas);
  nlohmann::json j = ReadJson(assets.root() / (std::string(assets::kAtlas) + ".json"));
  const auto& sprites = j["sprites"];
  ASSERT_TRUE(sprites.is_object());
  using namespace inkvale::sprites;
  for (std::string required :
       {kButtonSound, kButtonMute, kMachine, kMachineDot, kLogo, kStarEmpty, kStarFull, kTick,
        kLockOverlay, kSparkle, kSurpriseBox, kCategoryLocked, kPanel})
    EXPECT_TRUE(sprites.contains(required)) << required;
  // The screens lay these out by their size; what the finger taps is at least 96 across.
  struct Sized {
    const char* name;
    int w, h;
  };
  const Sized sized[] = {
      {kWheel, 560, 560},          {kWheelPointer, 96, 128},      {kGlow, 480, 480},
      {kCompanionIcon, 160, 160},  {kCheckbox, 96, 96},           {kCheckMark, 96, 96},
      {kCountdown, 128, 128},      {kArrowLeft, 96, 96},          {kArrowRight, 96, 96},
      {kIconTryLater, 160, 160},   {kCornerTray, 140, 460},       {kButtonMenu, 128, 128},
      {kButtonWideTeal, 320, 110}, {kButtonWidePurple, 320, 110}, {kButtonWideGold, 320, 110},
      {kButtonWideVideo, 320, 110}};
  for (const Sized& e : sized) {
    ASSERT_TRUE(sprites.contains(e.name)) << e.name;
    EXPECT_EQ(int(sprites[e.name]["w"]), e.w) << e.name;
    EXPECT_EQ(int(sprites[e.name]["h"]), e.h) << e.name;
  }
  for (const auto& category : ink::test::ExpectedCategories()) {
    std::string required = std::string(kCategoryPrefix) + category.id;
    EXPECT_TRUE(sprites.contains(required)) << required;
  }
  struct R {
    std::string name;
    int x, y, w, h;
  };
  std::vector<R> rects;
  for (auto& [name, r] : sprites.items()) {
    R s{name, r["x"], r["y"], r["w"], r["h"]};
    ASSERT_TRUE(s.x >= 0 && s.y >= 0 && s.w > 0 && s.h > 0 && s.x + s.w <= atlas->width() &&
                s.y + s.h <= atlas->height())
        << name;
    int covered = 0;
    for (int y = s.y; y < s.y + s.h; ++y)
      for (int x = s.x; x < s.x + s.w; ++x) covered += AlphaTop(*atlas, x, y) > 0;
    EXPECT_GT(covered, s.w * s.h / 20) << name;
    for (const R& o : rects) {
      bool apart = s.x + s.w <= o.x || o.x + o.w <= s.x || s.y + s.h <= o.y || o.y + o.h <= s.y;
      EXPECT_TRUE(apart) << name << " overlaps " << o.name;
    }
    rects.push_back(s);
  }
  // The needle tip is marked inside the machine, on its ink.
  const auto& m = sprites[sprites::kMachine];
  int tx = m["needleX"], ty = m["needleY"];
  ASSERT_TRUE(tx >= 0 && ty >= 0 && tx < int(m["w"]) && ty < int(m["h"]));
  int ink = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      int x = int(m["x"]) + tx + dx, y = int(m["y"]) + ty + dy;
      ink = std::max(ink, AlphaTop(*atlas, x, y));
    }
  EXPECT_GT(ink, 128);
  EXPECT_GT(ty, int(m["h"]) * 3 / 4);  // at the lower end, where it meets the skin
}

TEST_F(AssetTest, MenuPageAndHouseAdsHaveTheirSizes) {
  struct Row {
    std::string path;
    int w, h;
    bool opaque;  // a full page or strip; otherwise a layer, clear in its corners
  };
  std::vector<Row> rows{
      {assets::kMenuBackground, 720, 1280, true},     {assets::kAdBanner, 720, 100, true},
      {assets::kAdInterstitial, 720, 1280, true},     {assets::kAdVideoBackground, 720, 1280, true},
      {assets::kAdVideoHero, 520, 624, false},        {assets::kAdVideoLogo, 600, 240, false},
      {assets::kAdVideoCallToAction, 400, 120, false}};
  for (const char* prop : assets::kAdVideoProps) rows.push_back({prop, 120, 120, false});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    ink::TexturePtr t = assets.LoadTexture(r.path, ink::TextureUse::ReadBack);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), r.w);
    EXPECT_EQ(t->height(), r.h);
    size_t opaque = OpaqueCount(*t), all = size_t(r.w) * r.h;
    if (r.opaque) {
      EXPECT_EQ(opaque, all);
    } else {
      EXPECT_GT(opaque, all / 10);
      EXPECT_EQ(AlphaTop(*t, 0, 0), 0);
      EXPECT_EQ(AlphaTop(*t, r.w - 1, 0), 0);
    }
  }
}

TEST_F(AssetTest, ClipsLoadAndLoopsJoinWithoutAClick) {
  struct Row {
    const char* name;
    bool loop;
    float minSeconds, maxSeconds;
  };
  const Row rows[] = {{"ButtonClick", false, 0.02f, 0.5f}, {"LevelFailed", false, 0.5f, 4},
                      {"LevelSuccess", false, 0.5f, 4},    {"PopUp", false, 0.1f, 1},
                      {"DailyBonus", false, 0.5f, 4},      {"CreamApply", true, 1, 10},
                      {"Camera", false, 0.1f, 1.5f},       {"Machine", true, 1, 10},
                      {"MenuMusic", true, 20, 90},         {"GameMusic", true, 20, 90},
                      {"EndGameMusic", true, 20, 90}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fs::path p = assets.ResolvePath(assets::AudioPath(r.name), ".wav");
    ink::AudioClipPtr clip = ink::AudioClip::LoadWav(p.string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    ASSERT_EQ(clip->format, ink::SampleFormat::Int16);
    EXPECT_GE(clip->length(), r.minSeconds);
    EXPECT_LE(clip->length(), r.maxSeconds);
    const auto& s = clip->samples16;
    double energy = 0;
    int peak = 0;
    std::vector<int> steps;
    for (size_t i = 0; i < s.size(); ++i) {
      energy += double(s[i]) * s[i];
      peak = std::max(peak, std::abs(int(s[i])));
      if (i + 1 < s.size()) steps.push_back(std::abs(int(s[i + 1]) - int(s[i])));
    }
    double rms = std::sqrt(energy / s.size()) / 32768;
    EXPECT_GT(rms, 0.03);    // audible
    EXPECT_LT(peak, 32767);  // not clipped
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    int p99 = steps[steps.size() * 99 / 100];
    int seam = std::abs(int(s.back()) - int(s.front()));
    if (r.loop) {
      // Playing on from the last sample to the first is no bigger a step than the sound makes.
      EXPECT_LE(seam, p99);
    } else {
      // One-shots begin and end in silence.
      EXPECT_LE(std::abs(int(s.front())), 200);
      EXPECT_LE(std::abs(int(s.back())), 200);
    }
  }
}

TEST_F(AssetTest, GeneratorsRepeatThemselvesByteForByte) {
  ink::test::TempDir tmp;
  std::string designs =
      std::string(INKGEN_DESIGNS_TOOL) + " " + tmp.string() + " " + categories::kHearts;
  std::string audio = std::string(INKGEN_AUDIO_TOOL) + " " + tmp.string() + " Machine";
  ASSERT_EQ(std::system(designs.c_str()), 0);
  ASSERT_EQ(std::system(audio.c_str()), 0);
  for (int n = 1; n <= 12; ++n) {
    std::string rel = assets::DesignPath(categories::kHearts, std::to_string(n)) + ".png";
    EXPECT_EQ(ReadBytes(tmp / rel), ReadBytes(assets.root() / rel)) << rel;
  }
  const std::string clip = assets::AudioPath("Machine") + ".wav";
  EXPECT_EQ(ReadBytes(tmp / clip), ReadBytes(assets.root() / clip));
  // A wrong category is refused with a clear message and exit code 2, writing nothing.
  std::string wrong = std::string(INKGEN_DESIGNS_TOOL) + " " + (tmp / "bad").string() +
                      " NoSuchTattoos 2>/dev/null";
  int rc = std::system(wrong.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2);
  EXPECT_FALSE(fs::exists(tmp / "bad"));
  // A picture that cannot be written (its folder's place taken by a file) ends the run with
  // exit code 1, and the sound's generator fails the same way.
  std::ofstream(tmp / "taken") << "a file";
  for (const char* tool : {INKGEN_DESIGNS_TOOL, INKGEN_AUDIO_TOOL}) {
    rc = std::system((std::string(tool) + " " + (tmp / "taken").string() + " 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << tool;
  }
}

// The build knows a generator's files only from its stamp: the stamp must list every file the
// run wrote, and the depfile beside it must make the stamp depend on each of them.
TEST_F(AssetTest, GeneratorsNameTheFilesTheyWriteInTheirStamp) {
  ink::test::TempDir tmp;
  const fs::path stamp = tmp / "stamps" / "hearts.stamp";
  std::string cmd = std::string(INKGEN_DESIGNS_TOOL) + " " + (tmp / "out").string() + " " +
                    categories::kHearts + " --stamp " + stamp.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  std::vector<std::string> onDisk, listed;
  for (const auto& e : fs::recursive_directory_iterator(tmp / "out"))
    if (e.is_regular_file()) onDisk.push_back(e.path().string());
  std::ifstream in(stamp);
  for (std::string line; std::getline(in, line);) listed.push_back(line);
  std::sort(onDisk.begin(), onDisk.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(onDisk.size(), 24u);  // twelve designs and their thumbnails
  EXPECT_EQ(listed, onDisk);

  std::ifstream depfile(stamp.string() + ".d");
  std::string target, word;
  depfile >> target;
  EXPECT_EQ(target, stamp.string() + ":");
  std::vector<std::string> deps;
  while (depfile >> word)
    if (word != "\\") deps.push_back(word);
  std::sort(deps.begin(), deps.end());
  EXPECT_EQ(deps, onDisk);

  // The option without its file is refused.
  cmd = std::string(INKGEN_DESIGNS_TOOL) + " " + tmp.string() + " --stamp 2>/dev/null";
  int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2);
}

TEST_F(AssetTest, ContactSheetShowsEverything) {
  ink::TexturePtr sheet = assets.LoadTexture("contact-sheet", ink::TextureUse::ReadBack);
  ASSERT_TRUE(sheet);
  EXPECT_GE(sheet->width(), 2000);
  EXPECT_GE(sheet->height(), 2000);
}

// Every shipped picture is held once when it is only drawn: the tools draw with cairo, so each
// takes the premultiplied form. A picture read back (a design the paint engine stamps) stays
// straight, and one asked for both ways turns straight for everyone.
TEST_F(AssetTest, DrawnPicturesAreHeldPremultipliedAndReadOnesStraight) {
  std::vector<std::string> drawn{
      assets::kAtlas,          assets::kMenuBackground,
      assets::kAdInterstitial, assets::kAdVideoHero,
      assets::GirlPath(0),     assets::BackgroundPath(DataProvider::getBackgroundList()[0]->id)};
  for (const std::string& path : drawn) {
    ink::TexturePtr t = assets.LoadTexture(path);
    ASSERT_TRUE(t) << path;
    EXPECT_EQ(t->form(), ink::PixelForm::Premultiplied) << path;
  }
  const std::string design = assets::DesignPath(categories::kHearts, "1");
  ink::TexturePtr read = assets.LoadTexture(design, ink::TextureUse::ReadBack);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->form(), ink::PixelForm::Straight);
  ink::TexturePtr girl = assets.LoadTexture(assets::GirlPath(0));
  const std::vector<ink::Color32> pixels = girl->GetPixels32();
  EXPECT_EQ(assets.LoadTexture(assets::GirlPath(0), ink::TextureUse::ReadBack), girl);
  EXPECT_EQ(girl->form(), ink::PixelForm::Straight);
  EXPECT_EQ(girl->GetPixels32(), pixels);
}
