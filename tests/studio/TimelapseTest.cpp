// The time-lapse of a visit: the log the studio and the paint engine keep, replayed to the very
// canvases and picture the visit ended with, made into an animated WebP that libwebp reads back,
// and the final screen's popup that plays it, saves it, shares it or is cancelled.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Worker.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Gallery.h"
#include "engine/services/Share.h"
#include "game/studio/Timelapse.h"
#include "game/studio/TimelapsePopup.h"
#include "studio/StudioFixture.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace studiotest {

namespace {

namespace fs = std::filesystem;
using inkvale::ActionReplay;
using inkvale::CanvasView;
using inkvale::TimelapseFormat;
using inkvale::TimelapseMaker;
using inkvale::TimelapsePopup;

// A small format where the full one is not what is tested: the same replay in fewer frames.
constexpr TimelapseFormat kSmall{
    .width = 90, .height = 160, .fps = 15, .movingFrames = 6, .holdMs = 1500, .quality = 70};

struct Decoded {
  int width = 0, height = 0, frames = 0, lengthMs = 0, loops = -1;
  std::vector<std::vector<uint8_t>> rgba;
};
// The file back through libwebp's own animation decoder.
bool Decode(const std::string& bytes, Decoded& out) {
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  if (!dec) return false;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(dec, &info);
  out.width = static_cast<int>(info.canvas_width);
  out.height = static_cast<int>(info.canvas_height);
  out.loops = static_cast<int>(info.loop_count);
  while (WebPAnimDecoderHasMoreFrames(dec)) {
    uint8_t* pixels = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(dec, &pixels, &timestamp)) break;
    out.rgba.emplace_back(pixels, pixels + static_cast<size_t>(out.width) * out.height * 4);
    out.lengthMs = timestamp;
  }
  out.frames = static_cast<int>(out.rgba.size());
  WebPAnimDecoderDelete(dec);
  return out.frames == static_cast<int>(info.frame_count);
}

// A visit of two tattoos (the first grown and turned, inked, a stroke taken back with Undo and
// inked again; the second of another category), a stencil placed and deleted, and a backdrop.
struct Visit : Studio {
  Visit() = default;
  explicit Visit(const inkvale::app::EngineConfig& config) : Studio(config) {}
  void SetUp() override { Play(); }
  void Play() {
    game.nav().PushPanel(GameState::MainMenu);
    game.Step();
    Enter(0);
    StartWork();
    ChooseDesign("HeartsTattoos", "1");
    ASSERT_TRUE(Tap("AdjustGrid/GrowButton"));
    ASSERT_TRUE(Tap("AdjustGrid/RotateLeftButton"));
    LockAndPickInk("Red");
    const ink::Vec2 first = PageOf(panel().tattoo->transform().position());
    InkAlong(ZigZag(first, 100, 20));
    InkAlong({{first.x - 60, first.y}, {first.x + 60, first.y + 10}});
    ASSERT_TRUE(Tap("MachinePanel/UndoButton"));
    InkAlong({{first.x, first.y - 50}, {first.x, first.y + 50}});
    ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
    game.Wait(0.3f);
    StartWork();
    ChooseDesign("StarsTattoos", "2");
    ASSERT_TRUE(Tap("AdjustGrid/DeleteButton"));  // placed and thrown away
    ChooseDesign("FloralTattoos", "4");
    LockAndPickInk("Green");
    InkAlong(ZigZag(PageOf(panel().tattoo->transform().position()), 90, 15));
    ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));
    game.Wait(0.3f);
    ASSERT_TRUE(Tap("BackgroundsButton"));
    game.Wait(0.4f);
    ASSERT_TRUE(Tap("BackgroundsGrid/Scroll/Items/2"));
    gm().isRate = true;  // no rating popup over the final screen
    ASSERT_TRUE(Tap("DoneButton2"));
    game.Wait(0.5f);
  }
  // The stencils left on her back, oldest first, with the pixels their canvases show.
  std::vector<ink::SceneObject*> Stencils() {
    std::vector<ink::SceneObject*> out;
    for (ink::SceneObject* c : panel().tattooParentUpper->children())
      if (c->name() == "TattooOnBody") out.push_back(c);
    return out;
  }
  static const std::vector<uint8_t>& Shown(ink::SceneObject* stencil) {
    return stencil->child(0)
        ->GetComponent<ink::MeshRenderer>()
        ->material->GetTexture("_MainTex")
        ->data();
  }
  TimelapsePopup* OpenPopup() {
    if (!Tap("FinalScreen/TimelapseButton")) return nullptr;
    ink::SceneObject* live = game.Live(GameState::TimelapsePopup);
    return live ? live->GetComponent<TimelapsePopup>() : nullptr;
  }
  // Until the popup's file is made (the replay plays at its own pace: about 6.5 s).
  void WaitUntilReady(TimelapsePopup& popup) {
    for (int i = 0; i < 60 * 12 && popup.phase() == TimelapsePopup::Phase::Making; ++i) game.Step();
  }
};

}  // namespace

TEST_F(Visit, TheReplayEndsOnTheCanvasesAndThePictureTheVisitEndedWith) {
  const inkvale::ActionLog* log = panel().actionLog();
  ASSERT_NE(log, nullptr);
  auto copy = std::make_shared<const inkvale::ActionLog>(*log);
  ActionReplay replay(copy);
  replay.Finish();
  // Three canvases were made; the deleted one is marked gone, the other two are byte for byte
  // what her back shows.
  const auto stencils = Stencils();
  ASSERT_EQ(stencils.size(), 2u);
  ASSERT_EQ(replay.canvases().size(), 3u);
  EXPECT_FALSE(replay.canvases()[0]->removed);
  EXPECT_TRUE(replay.canvases()[1]->removed);
  EXPECT_FALSE(replay.canvases()[2]->removed);
  EXPECT_TRUE(replay.canvases()[0]->painter.pixels == Shown(stencils[0]));
  EXPECT_TRUE(replay.canvases()[2]->painter.pixels == Shown(stencils[1]));
  EXPECT_EQ(replay.backdrop(), "2");
  const ink::Transform& grown = stencils[0]->transform();
  EXPECT_EQ(replay.canvases()[0]->place,
            (inkvale::StencilPlace{{grown.localPosition.x, grown.localPosition.y},
                                   {grown.localScale.x, grown.localScale.y},
                                   grown.localRotationZ}));
  EXPECT_LT(log->bytes(), 4096u) << "a few bytes a record";

  // The last frame is the picture the live canvases make where the final screen shows them.
  TimelapseMaker maker(copy, panel().TimelapseStageNow(), kSmall);
  std::string error;
  std::vector<uint8_t> first;
  for (int i = 0; i < kSmall.frames(); ++i) {
    ASSERT_TRUE(maker.AddFrame(i, false, error)) << error;
    if (i == 0) first = maker.FrameTexels();
  }
  TimelapseMaker live(copy, panel().TimelapseStageNow(), kSmall);
  std::vector<CanvasView> views;
  for (ink::SceneObject* s : stencils) {
    const ink::Transform& t = s->transform();
    views.push_back({&Shown(s),
                     256,
                     256,
                     {{t.localPosition.x, t.localPosition.y},
                      {t.localScale.x, t.localScale.y},
                      t.localRotationZ}});
  }
  ASSERT_TRUE(live.Draw("2", views, error)) << error;
  EXPECT_TRUE(maker.FrameTexels() == live.FrameTexels());
  EXPECT_TRUE(maker.warning.empty()) << maker.warning;
  // Bare skin first: the ink and the backdrop came later.
  EXPECT_FALSE(first == maker.FrameTexels());
}

TEST_F(Visit, TheFileIsAnAnimatedWebpOfTheReplaysFramesAndLength) {
  auto log = std::make_shared<const inkvale::ActionLog>(*panel().actionLog());
  TimelapseMaker maker(log, panel().TimelapseStageNow(), kSmall);
  std::string error, webp;
  for (int i = 0; i < kSmall.frames(); ++i) ASSERT_TRUE(maker.AddFrame(i, true, error)) << error;
  ASSERT_TRUE(maker.Finish(webp, error)) << error;
  Decoded d;
  ASSERT_TRUE(Decode(webp, d));
  EXPECT_EQ(d.width, 90);
  EXPECT_EQ(d.height, 160);
  EXPECT_EQ(d.loops, 0) << "loops forever";
  // Frames equal to the one before are merged into it by the encoder.
  EXPECT_EQ(d.frames, maker.distinctFrames());
  EXPECT_GE(d.frames, 4);
  // The last frame starts 6/15 s in and is held 1.5 s: the decoder's timestamps are frame ends.
  EXPECT_EQ(d.lengthMs, 6 * 1000 / 15 + 1500);
  EXPECT_EQ(kSmall.lengthMs(), 1900);
  // Lossy, yet the last frame is the finished picture within a few levels.
  const std::vector<uint8_t> last = maker.FrameTexels();
  double diff = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 90 * 4; ++x)
      diff += std::abs(int(d.rgba.back()[static_cast<size_t>(159 - y) * 360 + x]) -
                       int(last[static_cast<size_t>(y) * 360 + x]));
  EXPECT_LT(diff / (90.0 * 160 * 4), 6.0);
}

TEST_F(Visit, ThePopupPlaysTheReplayWhileItIsMadeAndCancellingLeavesNothing) {
  TimelapsePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->phase(), TimelapsePopup::Phase::Making);
  EXPECT_FALSE(popup->saveButton->isInteractable());
  game.Wait(2);
  EXPECT_GT(popup->progress(), 0.2f);
  EXPECT_LT(popup->progress(), 0.5f) << "frames come at the animation's pace, not at once";
  ASSERT_NE(popup->replayPicture->mainTexture, nullptr);
  EXPECT_EQ(popup->replayPicture->mainTexture->width(), 360);
  ASSERT_TRUE(game.TapInPanel(GameState::TimelapsePopup, "Popup/Panel/CloseButton"));
  game.Step(3);
  EXPECT_EQ(game.Live(GameState::TimelapsePopup), nullptr);
  EXPECT_EQ(game.scene.GetModule<ink::WorkerModule>()->worker.pending(), 0u);
  EXPECT_TRUE(game.scene.GetModule<ink::RecordingGallery>()->files().empty());
  EXPECT_TRUE(game.scene.GetModule<ink::RecordingShare>()->shared().empty());
  EXPECT_EQ(ink::Log::CountPrefix("Time-lapse: "), 0);
}

TEST_F(Visit, WhenReadyItSavesToTheAlbumAndTheBackKeyClosesIt) {
  TimelapsePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  WaitUntilReady(*popup);
  ASSERT_EQ(popup->phase(), TimelapsePopup::Phase::Ready);
  EXPECT_TRUE(popup->saveButton->isInteractable());
  Decoded d;
  ASSERT_TRUE(Decode(popup->webp(), d));
  EXPECT_EQ(d.width, 360);
  EXPECT_EQ(d.height, 640);
  EXPECT_EQ(d.lengthMs, 97 * 1000 / 15 + 1500);
  EXPECT_LE(popup->webp().size(), 2u << 20);
  ASSERT_TRUE(game.TapInPanel(GameState::TimelapsePopup, "Popup/Panel/SaveButton"));
  game.Step(3);
  const auto files = game.scene.GetModule<ink::RecordingGallery>()->files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].album, "Inkvale");
  EXPECT_TRUE(files[0].fileName.starts_with("Inkvale ")) << files[0].fileName;
  EXPECT_TRUE(files[0].fileName.ends_with(".webp")) << files[0].fileName;
  EXPECT_TRUE(files[0].bytes == popup->webp());
  game.Key(ink::Key::Back);
  game.Step(2);
  EXPECT_EQ(game.Live(GameState::TimelapsePopup), nullptr);
}

TEST_F(Studio, WithNothingDoneTheFinalScreenHasNoTimelapse) {
  game.nav().PushPanel(GameState::MainMenu);
  game.Step();
  Enter(0);
  StartWork();
  ASSERT_TRUE(Tap("ToolsGrid/DoneButton"));  // no stencil: nothing was done to her
  game.Wait(0.3f);
  gm().isRate = true;
  ASSERT_TRUE(Tap("DoneButton2"));
  game.Wait(0.3f);
  EXPECT_TRUE(Find("FinalScreen")->activeInHierarchy());
  EXPECT_FALSE(Find("FinalScreen/TimelapseButton")->activeInHierarchy());
}

// A data folder on disk: the album and the share file are real files.
struct DataDir {
  ink::test::TempDir dir;
  inkvale::app::EngineConfig Config() const {
    inkvale::app::EngineConfig c;
    c.dataDir = dir.path();
    return c;
  }
};
struct VisitOnDisk : DataDir, Visit {
  VisitOnDisk() : Visit(Config()) {}
};

TEST_F(VisitOnDisk, SharingWritesTheFileAndAnUnwritableAlbumIsAWarningThatLosesNothing) {
  // The album's folder is taken by a file: nothing can be saved there.
  fs::create_directories(dir / "Pictures");
  { std::ofstream(dir / "Pictures" / "Inkvale") << "not a folder"; }
  TimelapsePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  WaitUntilReady(*popup);
  ASSERT_EQ(popup->phase(), TimelapsePopup::Phase::Ready);
  ink::Log::Clear();
  ASSERT_TRUE(game.TapInPanel(GameState::TimelapsePopup, "Popup/Panel/SaveButton"));
  game.Step(3);
  bool warned = false;
  for (const ink::LogEntry& e : ink::Log::Entries())
    warned |= e.level == ink::LogLevel::Warning &&
              e.text.find("Time-lapse not saved") != std::string::npos &&
              e.text.find((dir / "Pictures" / "Inkvale").string()) != std::string::npos;
  EXPECT_TRUE(warned);
  EXPECT_EQ(ink::test::Read(dir / "Pictures" / "Inkvale"), "not a folder");
  EXPECT_EQ(popup->phase(), TimelapsePopup::Phase::Ready) << "the game goes on";

  ASSERT_TRUE(game.TapInPanel(GameState::TimelapsePopup, "Popup/Panel/ShareButton"));
  game.Step(3);
  EXPECT_EQ(ink::test::Read(dir / "Inkvale.webp"), popup->webp());
  const auto& shared = game.scene.GetModule<ink::RecordingShare>()->shared();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].mediaPath, (dir / "Inkvale.webp").string());
  EXPECT_EQ(shared[0].subject, "Inkvale");
  // Nothing half-written beside the files.
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace studiotest
