#pragma once
// The navigation stack of screens. The top state is the screen the player sees; popups are
// shown over the panel beneath them, which stays live. Screens never show or hide each other:
// they ask the controller to push, pop, or pop back to a state.
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shell/BasePanel.h"
#include "game/shell/GameState.h"

namespace inkvale {

// Prefabs: each panel is a template, copied under the "MainCamera" object when shown and
// destroyed when hidden, so it starts afresh each time. Objects: panels live in the scene and
// are switched on and off.
enum class Mode { Prefabs, Objects };

class GameNavigationController : public ink::Component {
 public:
  // Found in the live scene on first use, and again once the held one is destroyed; the
  // controller never sets it itself.
  static GameNavigationController* Instance();

  // Scene configuration: one panel per state (templates in Prefabs mode).
  std::vector<ink::Ref<BasePanel>> panels;
  Mode mode = Mode::Prefabs;
  std::map<GameState, ink::Ref<BasePanel>> panelsTable;
  std::vector<GameState> navigationStack;  // back() is the top
  std::map<GameState, ink::Ref<BasePanel>> createdPanels;
  GameState initialState = GameState::GDPRConsentPopup;
  ink::Event<GameState> GameStateChanged;  // raised when the top changes, before it is shown

  void PushPanel(GameState g);
  void PopMenu();
  void PopMenuToState(GameState g);
  GameState NavigationStackPeek() const;
  int NavigationStackCount() const { return static_cast<int>(navigationStack.size()); }
  BasePanel* GetMenuForState(GameState g) const;
  void PurgeNavigationStack() { navigationStack.clear(); }
  void ChangeGameStateTo(GameState g) { GameStateChanged.Raise(g); }

  // The live copy shown for a state (Prefabs mode), or the panel itself (Objects mode).
  BasePanel* LivePanel(GameState g) const;
  // Has the pictures g's screen loads when it shows (its PicturesOnShow, in the parts shown at
  // first) decoded ahead on the worker, while the screen that leads there is up; nothing when
  // g is live already.
  void LoadAheadFor(GameState g);
  // An object of that live copy by a path of child names below its root ("" is the root), or
  // null when the state has no live copy or the path leads nowhere.
  ink::SceneObject* FindInLive(GameState g, std::string_view path) const;

  // The back key (Escape on a keyboard), tested once a frame: quits from the last state, hides
  // the banner on the way down from the second, pops, and while the player works on a stencil
  // closes only the offer popups over the studio, otherwise ends stencil work as done does.
  void OnBackKey();

  void OnCreate() override;
  void Start() override;
  void Update() override;

 private:
  void ShowPanel(BasePanel& p);
  void HidePanel(BasePanel& p);
  void HideState(GameState g);
  void ShowState(GameState g);
};

// Pushes a state through the scene's navigation; nothing when the scene has none.
void PushState(GameState g);
// Pops the top state through the scene's navigation; nothing when the scene has none.
void PopState();

}  // namespace inkvale
