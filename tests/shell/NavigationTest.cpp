/*
 * Drives the navigation controller's stack of game states and checks which panels are live, which
 * were made afresh and which events were raised. Most tests use a fixture that registers template
 * panels, shows the consent popup as the initial state and keeps a journal of state events and
 * panel start-ups; a test pushes or pops, then takes the journal, which runs one frame first. The
 * rest build their own scenes for panels that already stand in the scene, panels that push while
 * being shown, and two controllers at once. The last test checks the list of states itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/common/Tags.h"
#include "game/shell/GameNavigationController.h"
#include "support/Frames.h"

using namespace inkvale;

namespace {

using ink::test::kStep;

// A small panel that notes its start-ups and keeps a value that a fresh copy would not have.
struct TestPanel : BasePanel {
  // Set when the panel is built; Start() writes through it unchecked, so a panel without a journal
  // would crash there.
  std::vector<std::string>* journal = nullptr;
  int kept = 0;
  void Start() override { journal->push_back(std::string("start ") + GameStateName(state)); }
};

struct NavigationTest : ::testing::Test {
  // Declared before the scene, so it is destroyed after it and outlives the panels that hold its
  // address.
  std::vector<std::string> journal;
  ink::Scene scene;
  GameNavigationController* nav = nullptr;

  // Makes the pattern the controller copies whenever it shows state s. The controller's list
  // refers to the pattern; Live() finds the copy on screen.
  ink::Ref<BasePanel> Template(GameState s, bool popup) {
    auto* t =
        scene.CreateTemplate(ink::Prefab(GameStateName(s), [this, s, popup](ink::SceneObject& r) {
          auto* p = r.AddComponent<TestPanel>();
          p->state = s;
          p->isPopup = popup;
          p->journal = &journal;
        }));
    return ink::Ref<BasePanel>(t->GetComponent<BasePanel>());
  }

  void SetUp() override {
    // Must exist and carry its tag before the first frame, because the controller puts the panels
    // it shows under the main camera.
    scene.CreateObject("Camera")->SetTag(tags::kMainCamera);
    auto* obj = scene.CreateObject("Nav");
    obj->SetTag(tags::kGameNavigationController);
    nav = obj->AddComponent<GameNavigationController>();
    // RateUs is not among them: the tests use it as a state without a panel.
    nav->panels = {Template(GameState::GDPRConsentPopup, true),
                   Template(GameState::MainMenu, false), Template(GameState::InkvalePanel, false),
                   Template(GameState::WatchVideoPopUp, true),
                   Template(GameState::SelectionPanel, false)};
    nav->initialState = GameState::GDPRConsentPopup;
    // Subscribed before the first frame, so the event for the initial state is caught too.
    events = nav->GameStateChanged.Subscribe([this](GameState g) {
      // Raised before the panel is shown: no live copy of g exists yet unless it stayed live.
      journal.push_back(std::string("event ") + GameStateName(g) + (Live(g) ? " (live)" : ""));
    });
    // Starts the controller, which leaves GDPRConsentPopup at the bottom of the stack. One push in
    // a test therefore makes a stack of two.
    scene.Step(kStep);
  }

  // A panel that is switched off counts as not live. The cast holds because each template in this
  // fixture carries a TestPanel.
  TestPanel* Live(GameState g) {
    auto* p = nav->LivePanel(g);
    return p && p->object().activeInHierarchy() ? static_cast<TestPanel*>(p) : nullptr;
  }
  // Returns what was noted since the last call and empties the journal. Tests also call it just to
  // drop the entries of their own preparation, so the next comparison sees only the step under
  // test.
  std::vector<std::string> Take() {
    scene.Step(kStep);  // start-ups of fresh copies run in the next frame
    return std::exchange(journal, {});
  }
  ink::Subscription events;
};

using J = std::vector<std::string>;

}  // namespace

TEST_F(NavigationTest, StartRegistersThePanelsAndShowsTheInitialState) {
  EXPECT_EQ(nav->NavigationStackCount(), 1);
  EXPECT_EQ(nav->NavigationStackPeek(), GameState::GDPRConsentPopup);
  ASSERT_NE(Live(GameState::GDPRConsentPopup), nullptr);
  EXPECT_EQ(Live(GameState::GDPRConsentPopup)->object().parent(),
            scene.FindWithTag(tags::kMainCamera));
  EXPECT_EQ(Take(), (J{"event GDPRConsentPopup", "start GDPRConsentPopup"}));
  EXPECT_EQ(nav->GetMenuForState(GameState::RateUs), nullptr);
}

TEST_F(NavigationTest, APopupLeavesThePanelBeneathLiveAndPoppingItReturnsToTheSameCopy) {
  Take();
  // Both pushes fall in one frame: MainMenu raises its event, but its copy is gone before the next
  // frame and never starts, so the journal has no "start MainMenu".
  nav->PushPanel(GameState::MainMenu);
  nav->PushPanel(GameState::InkvalePanel);
  EXPECT_EQ(Take(), (J{"event MainMenu", "event InkvalePanel", "start InkvalePanel"}));
  TestPanel* studio = Live(GameState::InkvalePanel);
  studio->kept = 42;  // a placed stencil, say

  nav->PushPanel(GameState::WatchVideoPopUp);
  EXPECT_EQ(Take(), (J{"event WatchVideoPopUp", "start WatchVideoPopUp"}));
  EXPECT_EQ(Live(GameState::InkvalePanel), studio);

  nav->PopMenu();
  // The "(live)" mark and the missing "start" both say that no new copy was made.
  EXPECT_EQ(Take(), (J{"event InkvalePanel (live)"}));
  EXPECT_EQ(Live(GameState::InkvalePanel), studio);
  EXPECT_EQ(studio->kept, 42);
  EXPECT_EQ(Live(GameState::WatchVideoPopUp), nullptr);
}

TEST_F(NavigationTest, FullPanelsAreCreatedAfreshEachTimeTheyAreShown) {
  nav->PushPanel(GameState::MainMenu);
  Take();
  // A Ref, because the copy is destroyed by the next push and the test asks whether it is gone.
  ink::Ref<TestPanel> first(Live(GameState::MainMenu));
  first->kept = 1;
  nav->PushPanel(GameState::SelectionPanel);
  EXPECT_EQ(Take(), (J{"event SelectionPanel", "start SelectionPanel"}));
  EXPECT_FALSE(first);  // hidden full panels are destroyed
  nav->PopMenu();
  EXPECT_EQ(Take(), (J{"event MainMenu", "start MainMenu"}));
  EXPECT_EQ(Live(GameState::MainMenu)->kept, 0);
}

TEST_F(NavigationTest, AFullPanelOverAPopupHidesOnlyThePopup) {
  nav->PushPanel(GameState::MainMenu);
  nav->PushPanel(GameState::WatchVideoPopUp);
  Take();
  TestPanel* menu = Live(GameState::MainMenu);
  // The stack is consent, menu, video popup before this push. A push hides only the state on top,
  // and the popup had left the menu live, so the menu stays live under the new full panel.
  nav->PushPanel(GameState::SelectionPanel);
  Take();
  EXPECT_EQ(Live(GameState::WatchVideoPopUp), nullptr);
  EXPECT_EQ(Live(GameState::MainMenu), menu);
  EXPECT_NE(Live(GameState::SelectionPanel), nullptr);
}

TEST_F(NavigationTest, PopToTheCurrentTopRecreatesIt) {
  nav->PushPanel(GameState::MainMenu);
  nav->PushPanel(GameState::InkvalePanel);
  Take();
  ink::Ref<TestPanel> before(Live(GameState::InkvalePanel));
  // The state is already on top, yet its panel is hidden and shown anew: whatever the old copy
  // held is lost. The stack keeps its three states.
  nav->PopMenuToState(GameState::InkvalePanel);
  EXPECT_EQ(Take(), (J{"event InkvalePanel", "start InkvalePanel"}));
  EXPECT_FALSE(before);
  EXPECT_NE(Live(GameState::InkvalePanel), nullptr);
  EXPECT_EQ(nav->NavigationStackCount(), 3);
}

TEST_F(NavigationTest, PopToAStateBelowHidesEverythingAboveOnce) {
  nav->PushPanel(GameState::MainMenu);
  nav->PushPanel(GameState::SelectionPanel);
  nav->PushPanel(GameState::InkvalePanel);
  nav->PushPanel(GameState::WatchVideoPopUp);
  Take();
  // Leaves three of five states. The popup and the studio beneath it are both live at this point,
  // so hiding just the top would leave the studio on screen. SelectionPanel was destroyed when the
  // studio covered it, hence the fresh start, and only the state arrived at raises an event.
  nav->PopMenuToState(GameState::SelectionPanel);
  EXPECT_EQ(Take(), (J{"event SelectionPanel", "start SelectionPanel"}));
  EXPECT_EQ(nav->navigationStack,
            (std::vector<GameState>{GameState::GDPRConsentPopup, GameState::MainMenu,
                                    GameState::SelectionPanel}));
  EXPECT_EQ(Live(GameState::InkvalePanel), nullptr);
  EXPECT_EQ(Live(GameState::WatchVideoPopUp), nullptr);
}

TEST_F(NavigationTest, EdgesOfTheStackChangeNothingOrEndEmpty) {
  Take();
  nav->PushPanel(GameState::RateUs);  // no panel registered
  EXPECT_EQ(nav->NavigationStackCount(), 1);

  nav->PushPanel(GameState::MainMenu);
  Take();
  // Asking for a state that isn't on the stack pops everything: the stack ends empty, no panel is
  // left and no event is raised.
  nav->PopMenuToState(GameState::InkvalePanel);  // not on the stack
  EXPECT_EQ(Take(), J{});
  EXPECT_EQ(nav->NavigationStackCount(), 0);
  EXPECT_EQ(Live(GameState::MainMenu), nullptr);
  EXPECT_EQ(Live(GameState::GDPRConsentPopup), nullptr);

  nav->PushPanel(GameState::MainMenu);
  Take();
  nav->PopMenu();  // the last state: hidden, nothing shown, no event
  EXPECT_EQ(Take(), J{});
  EXPECT_EQ(nav->NavigationStackCount(), 0);
  nav->PopMenu();  // empty: nothing at all
  EXPECT_EQ(nav->NavigationStackCount(), 0);
}

// In this mode the registered panels are themselves the objects on screen: they are switched on
// and off and no copies are made, so this scene needs neither templates nor a camera.
TEST(NavigationObjectsMode, PanelsInTheSceneAreSwitchedOnAndOff) {
  ink::Scene scene;
  auto make = [&](GameState s, bool popup) {
    auto* p = scene.CreateObject(GameStateName(s))->AddComponent<BasePanel>();
    p->state = s;
    p->isPopup = popup;
    return p;
  };
  auto* menu = make(GameState::MainMenu, false);
  auto* popup = make(GameState::RateUs, true);
  auto* nav = scene.CreateObject("Nav")->AddComponent<GameNavigationController>();
  nav->mode = Mode::Objects;
  nav->panels = {ink::Ref<BasePanel>(menu), ink::Ref<BasePanel>(popup)};
  nav->initialState = GameState::MainMenu;
  scene.Step(kStep);
  EXPECT_TRUE(menu->object().activeSelf());
  // Both objects were created active, so starting the controller must also switch off panels that
  // aren't the initial state.
  EXPECT_FALSE(popup->object().activeSelf());
  nav->PushPanel(GameState::RateUs);
  EXPECT_TRUE(menu->object().activeSelf());
  EXPECT_TRUE(popup->object().activeSelf());
  // The panel's own back button goes through the controller: it pops the stack as well as hiding
  // the popup.
  popup->BackBtnPressed();
  EXPECT_FALSE(popup->object().activeSelf());
  EXPECT_EQ(nav->NavigationStackPeek(), GameState::MainMenu);
}

namespace {

// A panel that moves on as soon as it is switched on (a consent popup with consent stored).
struct ForwardingPanel : BasePanel {
  GameState next = GameState::SelectionPanel;
  // Runs while the controller is still showing this panel, so the push enters the controller a
  // second time before the first call has finished.
  void OnEnable() override { GameNavigationController::Instance()->PushPanel(next); }
};

}  // namespace

TEST(NavigationReentrancy, APanelThatPushesWhileItIsShownIsHiddenByThatPush) {
  ink::Scene scene;
  scene.CreateObject("Camera")->SetTag(tags::kMainCamera);
  auto* nav = scene.CreateObject("Nav")->AddComponent<GameNavigationController>();
  // Only the main menu forwards. If SelectionPanel did as well, each copy shown would push another
  // without end.
  auto make = [&](GameState s, bool forwards) {
    auto* t =
        scene.CreateTemplate(ink::Prefab(GameStateName(s), [s, forwards](ink::SceneObject& r) {
          BasePanel* p = forwards ? r.AddComponent<ForwardingPanel>() : r.AddComponent<BasePanel>();
          p->state = s;
        }));
    return ink::Ref<BasePanel>(t->GetComponent<BasePanel>());
  };
  nav->panels = {make(GameState::MainMenu, true), make(GameState::SelectionPanel, false)};
  nav->initialState = GameState::MainMenu;
  scene.Step(kStep);
  scene.Step(kStep);
  // The forwarding state stays on the stack below the one it pushed, which is why popping back
  // reaches it again.
  EXPECT_EQ(nav->navigationStack,
            (std::vector<GameState>{GameState::MainMenu, GameState::SelectionPanel}));
  EXPECT_EQ(nav->LivePanel(GameState::MainMenu), nullptr);  // hidden and gone, not left on
  ASSERT_NE(nav->LivePanel(GameState::SelectionPanel), nullptr);
  // Only the panel on top is on screen under the camera.
  EXPECT_EQ(scene.FindWithTag(tags::kMainCamera)->childCount(), 1);
  // Popping back shows a fresh main menu, which moves on again.
  nav->PopMenu();
  scene.Step(kStep);
  // The fresh menu pushed again during the pop, so the stack is the same as before it and must not
  // have grown.
  EXPECT_EQ(nav->navigationStack,
            (std::vector<GameState>{GameState::MainMenu, GameState::SelectionPanel}));
  EXPECT_EQ(scene.FindWithTag(tags::kMainCamera)->childCount(), 1);
}

namespace {

// Pushes as soon as the game starts, through Instance(), as a screen's start-up step does.
struct StartPusher : ink::Component {
  // Relies on Instance() finding the controller that will live; a push on the dying copy would be
  // lost with it.
  void Start() override { GameNavigationController::Instance()->PushPanel(GameState::MainMenu); }
};

}  // namespace

TEST(NavigationInstance, OfTwoControllersTheFirstFrameFindsTheSurvivorNotTheDyingCopy) {
  ink::Scene scene;
  scene.CreateObject("Camera")->SetTag(tags::kMainCamera);
  auto panel = [&](GameState s) {
    auto* t = scene.CreateTemplate(ink::Prefab(
        GameStateName(s), [s](ink::SceneObject& r) { r.AddComponent<BasePanel>()->state = s; }));
    return ink::Ref<BasePanel>(t->GetComponent<BasePanel>());
  };
  std::vector<ink::Ref<BasePanel>> panels = {panel(GameState::GDPRConsentPopup),
                                             panel(GameState::MainMenu)};
  std::vector<ink::Ref<GameNavigationController>> navs;
  {
    // Both exist before either is created: the first sees two tags and destroys itself.
    ink::BuildScope build(scene);
    for (const char* name : {"First", "Second"}) {
      auto* obj = scene.CreateObject(name);
      obj->SetTag(tags::kGameNavigationController);
      auto* nav = obj->AddComponent<GameNavigationController>();
      // Both get the same panels, so the survivor can show them whichever one it is.
      nav->panels = panels;
      navs.emplace_back(nav);
    }
    scene.CreateObject("Screen")->AddComponent<StartPusher>();
  }
  // Creation ran when the build scope closed. The first controller is now marked for destruction
  // but is still in the scene until the next frame, so Instance() has to pass it over.
  ASSERT_TRUE(navs[0]->object().pendingDestroy());
  EXPECT_EQ(GameNavigationController::Instance(), navs[1].get());
  scene.Step(kStep);
  EXPECT_FALSE(navs[0]);
  // The initial state lies below the pushed one: the survivor had shown its first panel before the
  // screen's push took effect.
  EXPECT_EQ(navs[1]->navigationStack,
            (std::vector<GameState>{GameState::GDPRConsentPopup, GameState::MainMenu}));
}

// The one list of states gives each its enum value in order and its own name, as logs and scene
// dumps print it ("Creating Menu MainMenu").
TEST(GameStates, TheListHoldsEveryStateInOrderWithItsOwnName) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < kGameStates.size(); ++i) {
    // Each entry's enum value must equal its index, so a swapped, skipped or repeated state fails
    // here.
    EXPECT_EQ(static_cast<std::size_t>(kGameStates[i]), i);
    names.insert(GameStateName(kGameStates[i]));
  }
  // A set drops duplicates, so equal sizes mean that no two states share a name.
  EXPECT_EQ(names.size(), kGameStates.size());
  EXPECT_EQ(names.count("Unknown"), 0u);
  EXPECT_STREQ(GameStateName(GameState::MainMenu), "MainMenu");
  EXPECT_STREQ(GameStateName(GameState::GDPRConsentWithdrawalPopup), "GDPRConsentWithdrawalPopup");
}
