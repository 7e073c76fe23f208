/*
 * Keeps a stack of game states and makes the panels on screen follow it. Start indexes the
 * configured panels by state and pushes the initial one; later pushes and pops hide the old top
 * where needed, change the stack, raise GameStateChanged and show the new top. Showing and hiding
 * depend on the mode: a scene panel is toggled, while a template is copied and the copy kept in
 * createdPanels until it is hidden. The back key is polled each frame and goes to a full-page ad
 * before the stack.
 */
#include "game/shell/GameNavigationController.h"
#include "game/shell/SceneInstance.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/PicturesOnShow.h"
#include "game/common/Messages.h"
#include "game/common/Tags.h"
#include "game/shell/BannerAds.h"
#include "game/shell/FullPageAd.h"
#include "game/shell/GameManager.h"

namespace inkvale {

const char* GameStateName(GameState s) {
  static constexpr const char* kNames[] = {
#define INKVALE_STATE_NAME(name, ...) #name,
      INKVALE_GAME_STATES(INKVALE_STATE_NAME)
#undef INKVALE_STATE_NAME
  };
  // The names and the enum come from one list, so the value is the index. A negative value turns
  // into a huge unsigned one, so the single upper test covers both ends: 13 is TimelapsePopup, 14
  // gives "Unknown".
  auto i = static_cast<std::size_t>(s);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

namespace {
// Out of reach of other files; the Ref empties with its object, so a new scene starts clear.
SceneInstance<GameNavigationController> instance_;
}  // namespace

GameNavigationController* GameNavigationController::Instance() {
  return instance_.Get();
}

void BasePanel::BackBtnPressed() {
  PopState();
}

void GameNavigationController::OnCreate() {
  // Fewer than two matches means no other tagged controller is present, so this one stays across
  // loads; otherwise it removes itself.
  if (scene().FindObjectsWithTag(tags::kGameNavigationController).size() < 2)
    object().SetSurvivesSceneLoads(true);
  else
    scene().Destroy(&object());
}

void GameNavigationController::Start() {
  panelsTable.clear();
  createdPanels.clear();
  for (auto& ref : panels) {
    BasePanel* p = ref.get();
    if (!p) continue;
    ink::Log::Info(std::string("Creating Menu ") + GameStateName(p->state));
    if (panelsTable.count(p->state)) {
      ink::Log::Error(std::string("Two panels are bound to the state ") + GameStateName(p->state) +
                      "; keeping the first");
      continue;
    }
    panelsTable[p->state] = ref;
    p->object().SetActive(true);
    p->object().SetActive(false);
  }
  navigationStack.clear();
  for (auto& [state, p] : panelsTable)
    if (p) HidePanel(*p);
  PushPanel(initialState);
}

void GameNavigationController::Update() {
  auto* input = scene().GetModule<ink::Input>();
  if (!input || !input->keyDown(ink::Key::Back)) return;
  if (FullPageAd* ad = FullPageAdOnScreen()) {
    ad->OnBackKey();  // the ad is closed and the screens beneath never hear of it
    return;
  }
  OnBackKey();
}

void GameNavigationController::OnBackKey() {
  const int count = NavigationStackCount();
  if (count == 2) HideBannerAd();
  // An empty stack quits as well as a stack of one, so below this point back() has an element to
  // read.
  if (count < 2) {
    scene().RequestQuit();
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->inPaintingMode) {
    PopMenu();
    return;
  }
  switch (navigationStack.back()) {
    case GameState::Congratulations:
    case GameState::TryLaterVideoPopup:
    case GameState::WatchVideoPopUp:
    case GameState::LeaveStudioPopup:
      PopMenu();  // closes the popup over the studio; the stencil work goes on
      return;
    default:
      // Cleared first, so receivers of the message already read painting mode as over. This branch
      // pops nothing itself.
      gm->inPaintingMode = false;
      scene().BroadcastMessage(messages::kOnDoneButtonClicked);
  }
}

// In Prefabs mode this is the template, not the copy on screen; LivePanel gives the copy.
BasePanel* GameNavigationController::GetMenuForState(GameState g) const {
  auto it = panelsTable.find(g);
  return it == panelsTable.end() ? nullptr : it->second.get();
}

BasePanel* GameNavigationController::LivePanel(GameState g) const {
  if (mode == Mode::Objects) return GetMenuForState(g);
  auto it = createdPanels.find(g);
  return it == createdPanels.end() ? nullptr : it->second.get();
}

ink::SceneObject* GameNavigationController::FindInLive(GameState g, std::string_view path) const {
  BasePanel* live = LivePanel(g);
  if (!live) return nullptr;
  return path.empty() ? &live->object() : live->object().Find(path);
}

GameState GameNavigationController::NavigationStackPeek() const {
  if (navigationStack.empty()) {
    ink::Log::Warning("Navigation stack is empty");
    // Calling back() on an empty vector is undefined, so the initial state stands in;
    // NavigationStackCount tells the two cases apart.
    return initialState;
  }
  return navigationStack.back();
}

void GameNavigationController::ShowPanel(BasePanel& p) {
  if (mode == Mode::Objects) {
    p.object().SetActive(true);
    return;
  }
  if (mode != Mode::Prefabs) return;
  // One copy per state: a state shown again while its copy lives, as when a popup above it closes,
  // gets that copy back as it was left.
  if (BasePanel* live = LivePanel(p.state)) {
    live->object().SetActive(true);
    return;
  }
  ink::SceneObject* camera = scene().FindWithTag(tags::kMainCamera);
  if (!camera) ink::Log::Error("No object tagged MainCamera to hang the panels under");
  // The copy is recorded before its hooks run, so a panel that navigates as it is switched on
  // finds itself live and is hidden like any other.
  ink::Ref<ink::SceneObject> copy;
  {
    ink::BuildScope build(scene());
    copy = ink::Ref<ink::SceneObject>(scene().Instantiate(p.object(), camera));
    if (!copy) return;
    copy->transform().localScale = {1, 1, 1};
    copy->SetActive(true);
    createdPanels[p.state] = ink::Ref<BasePanel>(copy->GetComponent<BasePanel>());
  }
}

namespace {
// The PicturesOnShow of a never-started template, in the parts that are shown with it.
void LoadAheadShown(const ink::SceneObject& o, ink::Assets& assets) {
  for (auto* pictures : o.GetComponents<ink::PicturesOnShow>()) pictures->LoadAhead(assets);
  for (auto* child : o.children())
    if (child->activeSelf()) LoadAheadShown(*child, assets);
}
}  // namespace

void GameNavigationController::LoadAheadFor(GameState g) {
  auto* assets = scene().GetModule<ink::Assets>();
  BasePanel* p = GetMenuForState(g);
  // In Objects mode LivePanel returns the panel itself, so nothing is loaded ahead there.
  if (!assets || !p || LivePanel(g)) return;
  LoadAheadShown(p->object(), *assets);
}

void GameNavigationController::HidePanel(BasePanel& p) {
  if (mode == Mode::Objects) {
    p.object().SetActive(false);
    return;
  }
  if (mode != Mode::Prefabs) return;
  auto it = createdPanels.find(p.state);
  if (it == createdPanels.end()) return;
  // Held here because erase destroys the map's own Ref. The entry goes before the copy is switched
  // off, so LivePanel already answers null to code that runs during the switch.
  ink::Ref<BasePanel> live = it->second;
  createdPanels.erase(it);
  if (live) {
    live->object().SetActive(false);
    scene().Destroy(&live->object());
    // What only that screen showed goes with it, and what a whole screen had decoded ahead for
    // where it might have led.
    if (auto* assets = scene().GetModule<ink::Assets>())
      assets->UnloadUnusedAssetsSoon(!live->isPopup);
  }
}

void GameNavigationController::HideState(GameState g) {
  if (BasePanel* p = GetMenuForState(g)) HidePanel(*p);
}

void GameNavigationController::ShowState(GameState g) {
  if (BasePanel* p = GetMenuForState(g)) ShowPanel(*p);
}

void GameNavigationController::PushPanel(GameState g) {
  BasePanel* p = GetMenuForState(g);
  // A state without a panel changes nothing: no push, no event, and the current screen stays.
  if (!p) return;
  if (!p->isPopup && !navigationStack.empty()) HideState(navigationStack.back());
  navigationStack.push_back(g);
  GameStateChanged.Raise(g);
  ShowPanel(*p);
}

void GameNavigationController::PopMenu() {
  if (navigationStack.empty()) return;
  HideState(navigationStack.back());
  navigationStack.pop_back();
  // Popping the last state shows nothing and raises no event.
  if (navigationStack.empty()) return;
  GameState top = navigationStack.back();
  GameStateChanged.Raise(top);
  ShowState(top);
}

// States are hidden as they reach the top, g included. With A, B, C on the stack and g = A, C, B
// and A are hidden in turn, C and B are popped, then A is raised and shown. In Prefabs mode A is
// therefore a new copy, even if it had stayed live under a popup.
void GameNavigationController::PopMenuToState(GameState g) {
  if (!navigationStack.empty()) HideState(navigationStack.back());
  while (!navigationStack.empty() && navigationStack.back() != g) {
    navigationStack.pop_back();
    if (!navigationStack.empty()) HideState(navigationStack.back());
  }
  // g was not on the stack: everything is hidden and nothing is shown.
  if (navigationStack.empty()) return;
  GameStateChanged.Raise(g);
  ShowState(g);
}

void PushState(GameState g) {
  if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(g);
}

void PopState() {
  if (auto* nav = GameNavigationController::Instance()) nav->PopMenu();
}

}  // namespace inkvale
