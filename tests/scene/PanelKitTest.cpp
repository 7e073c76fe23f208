// The panel kit on the real scene: a panel declared with it is pushed through the navigation,
// hangs under the camera like every panel, and its buttons and stencils take taps and ink.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteWidget.h"
#include "game/common/Sprites.h"
#include "game/common/Tags.h"
#include "game/paint/TattooPaint.h"
#include "game/scene/PanelKit.h"
#include "game/shell/GameManager.h"
#include "support/GameSceneFixture.h"

using namespace inkvale;

namespace {

// ExitPopUp is the one state the game has no panel for, so the test borrows it.
constexpr GameState kTestState = GameState::ExitPopUp;
constexpr int kCanvasLayer = 8;

struct AskPopup : BasePanel {
  int yes = 0, no = 0;
  void OnYes() { ++yes; }
  void OnNo() { ++no; }
};

// A popup with a title, a text and two buttons: what a new popup's scene file holds.
void BuildAsk(ink::SceneObject& root, AskPopup& panel, const kit::Art& art) {
  auto box = kit::Popup(root, art, {.title = "Quit?", .closeButton = true});
  kit::Text(box, "Message", "Leave the studio? Your tattoo stays on her back.", {0, 60},
            {520, 240});
  kit::WordButton(box, "NoButton", art, "No", {-150, -220})
      .OnClick(kit::Call(&panel, &AskPopup::OnNo));
  kit::WordButton(box, "YesButton", art, "Yes", {150, -220}, {260, 104}, "button_wide_green")
      .OnClick(kit::Call(&panel, &AskPopup::OnYes));
}

ink::Prefab AskScene(const kit::Art& art) {
  return kit::PanelTemplate<AskPopup>(kTestState, kit::kPopup, art, BuildAsk);
}

// A panel holding a stencil's canvas: a quad on the canvas layer with its own material.
struct CanvasPanel : BasePanel {};
void BuildCanvas(ink::SceneObject& root, CanvasPanel&, const kit::Art&) {
  auto canvas = kit::Group(root, "Canvas", {0, 0}).Layer(kCanvasLayer);
  canvas->AddComponent<ink::MeshFilter>()->sharedMesh = ink::Mesh::Quad(400, 400);
  canvas->AddComponent<ink::MeshRenderer>()->material = std::make_shared<ink::Material>("Canvas");
  canvas->AddComponent<ink::MeshCollider>();
  kit::Group(root, "Machine", {0, 0});
}

struct PanelKitScene : ::testing::Test {
  gametest::GameScene game{{}, false};
  void Register(std::vector<ink::Prefab> prefabs) {
    kit::RegisterPanels(game.scene, game.nav(), prefabs);
    game.Step();
  }
};

}  // namespace

TEST_F(PanelKitScene, APushedPopupHangsUnderTheCameraAndItsButtonsTakeTaps) {
  Register({AskScene(kit::LoadArt(game.scene))});
  game.nav().PushPanel(kTestState);
  game.Step();
  auto* live = game.Live(kTestState);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->parent(), game.scene.FindWithTag(tags::kMainCamera));
  EXPECT_EQ(live->transform().localPosition.z, 0);  // at the camera's own depth
  game.Wait(0.3f);                                  // grown into view

  auto* panel = live->GetComponent<AskPopup>();
  EXPECT_TRUE(game.TapInPanel(kTestState, "Popup/Panel/YesButton"));
  EXPECT_TRUE(game.TapInPanel(kTestState, "Popup/Panel/NoButton"));
  EXPECT_TRUE(game.TapInPanel(kTestState, "Popup/Panel/YesButton"));
  EXPECT_EQ(panel->yes, 2);
  EXPECT_EQ(panel->no, 1);

  // The dimmer takes a tap beside the popup, so nothing beneath reacts; the close button pops
  // the state.
  auto* events = game.scene.GetModule<ink::UIEvents>();
  EXPECT_EQ(events->Raycast(game.scene, game.ScreenOf({0, 560})), game.Live(kTestState, "Dimmer"));
  EXPECT_TRUE(game.TapInPanel(kTestState, "Popup/Panel/CloseButton"));
  game.Step();
  EXPECT_EQ(game.Live(kTestState), nullptr);
}

TEST_F(PanelKitScene, AStencilInsideAPanelIsInked) {
  ink::Prefab canvas = kit::PanelTemplate<CanvasPanel>(kTestState, kit::kScreen,
                                                       kit::LoadArt(game.scene), BuildCanvas);
  Register({canvas});
  game.nav().PushPanel(kTestState);
  game.Step();
  TattooPaint* paint = GameManager::Instance()->tattooPaint.get();
  ASSERT_NE(paint, nullptr);
  paint->tattooObject = ink::Ref<ink::SceneObject>(game.Live(kTestState, "Canvas"));
  paint->paintMachine = ink::Ref<ink::SceneObject>(game.Live(kTestState, "Machine"));
  paint->drawMode = DrawMode::Default;  // the round brush: no design needed
  paint->isInitialized = true;
  paint->InitializeEverything();
  const std::vector<uint8_t> fresh = paint->pixels;

  paint->machinePressed = true;
  game.Press(game.ScreenOf({0, 0}));
  game.Step();
  EXPECT_NE(paint->pixels, fresh) << "the machine over the canvas left no ink";
  game.Release(game.ScreenOf({0, 0}));
}

TEST_F(PanelKitScene, ASecondTemplateForAStateIsRefused) {
  ink::Log::SetEcho(false);
  ink::Log::Clear();
  kit::Art art = kit::LoadArt(game.scene);
  size_t before = game.nav().panels.size();
  EXPECT_EQ(kit::RegisterPanels(game.scene, game.nav(), {AskScene(art), AskScene(art)}), 1);
  EXPECT_EQ(game.nav().panels.size(), before + 1);
  EXPECT_TRUE(ink::Log::Contains("A second panel template for the state ExitPopUp was refused"));
}

TEST_F(PanelKitScene, AHandlerOfADestroyedPanelDoesNothing) {
  auto* obj = game.scene.CreateObject("Short-lived");
  auto* panel = obj->AddComponent<AskPopup>();
  auto handler = kit::Call(panel, &AskPopup::OnYes);
  handler();
  EXPECT_EQ(panel->yes, 1);
  game.scene.DestroyImmediate(obj);
  handler();  // would touch freed memory if it held the raw pointer
}

// Every state the game shows has exactly one template, with its panel on the root.
TEST(GamePanels, EveryStateButExitPopUpHasExactlyOneTemplateWithItsPanelOnTheRoot) {
  gametest::GameScene game;
  std::map<GameState, int> count;
  for (auto& ref : game.nav().panels) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->object().parent(), nullptr) << GameStateName(ref->state);
    EXPECT_EQ(ref->object().GetComponent<BasePanel>(), ref.get());
    ++count[ref->state];
  }
  for (GameState g : kGameStates) {
    EXPECT_EQ(count[g], g == GameState::ExitPopUp ? 0 : 1) << GameStateName(g);
  }
}

// Every title ribbon of every screen and popup holds its words on one line, between the folded
// ends of its band; the long ones ("Withdraw consent") grow the band or are set smaller.
TEST(GamePanels, EveryTitleFitsItsRibbonOnOneLine) {
  gametest::GameScene game;
  int ribbons = 0;
  std::function<void(ink::SceneObject&, const std::string&)> visit = [&](ink::SceneObject& o,
                                                                         const std::string& where) {
    auto* sprite = o.GetComponent<ink::SpriteWidget>();
    ink::SceneObject* labelObject = o.FindChild("Label");
    auto* label = labelObject ? labelObject->GetComponent<ink::Label>() : nullptr;
    if (sprite && sprite->spriteName == sprites::kPanelTitle && label) {
      ++ribbons;
      // The band is 360 of the picture's 440 pixels, centred.
      const float band = sprite->width * 360.0f / 440.0f;
      EXPECT_EQ(label->Lines().size(), 1u) << where << ": " << label->text;
      EXPECT_LE(label->PrintedSize().x, band - 2 * 16) << where << ": " << label->text;
      EXPECT_GE(label->fontSize, 40) << where << ": " << label->text;
    }
    for (auto* c : o.children()) visit(*c, where + "/" + c->name());
  };
  for (auto& ref : game.nav().panels) visit(ref->object(), GameStateName(ref->state));
  EXPECT_GE(ribbons, 12);  // the popups', the final screen's and the three girls' names
}
