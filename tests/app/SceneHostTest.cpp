// Scripts played on a small live scene through the engine set-up the app uses: the taps and drags
// must land where the objects are drawn and reach them through the UI's event system.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/EngineSetup.h"
#include "app/SceneScriptHost.h"
#include "app/Script.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/services/Links.h"
#include "engine/services/Notifications.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "support/TempDir.h"

using namespace inkvale::app;
using ink::Vec2;

namespace {

struct Recorder : ink::Component, ink::PointerHandler {
  int presses = 0, releases = 0, clicks = 0;
  std::vector<Vec2> drags;  // layout units
  void OnPointerPress(const ink::PointerEvent&) override { ++presses; }
  void OnPointerRelease(const ink::PointerEvent&) override { ++releases; }
  void OnPointerClick(const ink::PointerEvent&) override { ++clicks; }
  void OnPointerDrag(const ink::PointerEvent& e) override {
    drags.push_back(ink::UIRoot::Find(scene())->ScreenToLayout(e.position));
  }
};

// The page under a UI root on a 540 x 960 framebuffer (0.75 pixels a layout unit), with a red
// 200 x 100 button at (-100, 300) and an inactive one.
struct SceneHost : ::testing::Test {
  ink::Scene scene;
  Recorder* button = nullptr;

  void SetUp() override {
    AddEngineModules(scene, {});
    ink::BuildScope build(scene);
    auto* root = scene.CreateObject("UI Root");
    root->AddComponent<ink::UIRoot>();
    auto* cam = scene.CreateObject("Camera", root);
    cam->SetTag("MainCamera");
    cam->transform().localPosition = {0, 0, -500};  // the page lies in front of it
    cam->AddComponent<ink::Camera>();
    auto* b = scene.CreateObject("Button", root);
    b->transform().localPosition = {-100, 300, 0};
    auto* w = b->AddComponent<ink::RectWidget>();
    w->width = 200;
    w->height = 100;
    w->color = {1, 0, 0, 1};
    auto* box = b->AddComponent<ink::BoxCollider>();
    box->size = {200, 100, 0};
    button = b->AddComponent<Recorder>();
    scene.CreateObject("Hidden", root)->SetActive(false);
  }

  ScriptResult Play(const std::string& text) {
    auto parsed = ParseScript(text, "s.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    SceneScriptHost host(scene, std::nullopt);
    return RunScript(parsed.script, host);
  }
};

}  // namespace

TEST_F(SceneHost, HeadlessSetUpKeepsEverythingInMemory) {
  EXPECT_TRUE(scene.GetModule<ink::PreferenceStore>()->filePath().empty());
  EXPECT_NE(scene.GetModule<ink::RecordingNotifications>(), nullptr);
  EXPECT_NE(scene.GetModule<ink::RecordingLinks>(), nullptr);
  EXPECT_NE(scene.GetModule<ink::NullAudio>(), nullptr);
  auto* c = scene.GetModule<ink::Compositor>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width(), 540);
  EXPECT_EQ(c->height(), 960);
}

TEST_F(SceneHost, TapPressesWhereTheObjectIsDrawn) {
  SceneScriptHost host(scene, std::nullopt);
  host.StepFrame();
  // Layout (-100, 300) is 75 pixels left of and 225 above the centre (270, 480).
  auto p = host.ScreenPointOf("UI Root/Button");
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 195, 0.01);
  EXPECT_NEAR(p->y, 705, 0.01);
  EXPECT_EQ(scene.GetModule<ink::Compositor>()->GetPixel(195, 705), (ink::Color32{255, 0, 0, 255}));
  EXPECT_FALSE(host.ScreenPointOf("UI Root/Hidden").has_value());
  EXPECT_FALSE(host.ScreenPointOf("UI Root/Nothing").has_value());

  auto r = Play("tap UI Root/Button\nwait 0.1\ntap UI Root/Button");
  EXPECT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(button->clicks, 2);
  EXPECT_EQ(button->releases, 2);

  auto hidden = Play("tap UI Root/Hidden");
  EXPECT_EQ(hidden.error, "s.txt:1: no active object 'UI Root/Hidden'");
  EXPECT_EQ(button->presses, 2);
}

TEST_F(SceneHost, DragFollowsLayoutUnitsFromPressToRelease) {
  auto r = Play("drag -150 300 90 -210 0.05");
  EXPECT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(button->presses, 1);
  EXPECT_EQ(button->releases, 1);
  EXPECT_EQ(button->clicks, 0);  // let go far from the button
  // Three steps of a third of the way each: (80, -170) per step.
  ASSERT_EQ(button->drags.size(), 3u);
  const Vec2 want[] = {{-70, 130}, {10, -40}, {90, -210}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(button->drags[i].x, want[i].x, 0.01) << i;
    EXPECT_NEAR(button->drags[i].y, want[i].y, 0.01) << i;
  }
}

TEST_F(SceneHost, ScreenshotsAreThePngOfTheDrawnFrame) {
  namespace fs = std::filesystem;
  ink::test::TempDir dir;
  auto r = Play("wait 0.05\nscreenshot " + (dir / "a.png").string());
  EXPECT_EQ(r.exitCode, 0) << r.error;
  EXPECT_GT(fs::file_size(dir / "a.png"), 0u);
}
