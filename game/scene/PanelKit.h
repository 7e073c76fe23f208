#pragma once
// The panel kit: how the game's scene files declare their trees. A panel template is a plain
// function of the root, its panel component and the art; it is run again at every show, long
// after the scene was built, so it must be stateless: no captures, everything it needs comes in
// as arguments. Handlers are bound through Ref<T>, so a handler of a destroyed panel does nothing.
//
//   void Build(ink::SceneObject& root, MyPopup& panel, const kit::Art& art) {
//     auto box = kit::Popup(root, art, {"Title"});
//     kit::Text(box, "Message", "Hello", {0, 40}, {520, 200});
//     kit::WordButton(box, "OkButton", art, "OK", {0, -170}).OnClick(kit::Call(&panel,
//     &MyPopup::Ok));
//   }
//   ink::Prefab MyPopupScene(const kit::Art& art) {
//     return kit::PanelTemplate<MyPopup>(GameState::RateUs, kit::kPopup, art, Build);
//   }
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/common/Sprites.h"
#include "game/shell/BasePanel.h"
#include "game/shell/GameState.h"

namespace inkvale {
class GameNavigationController;
}

namespace inkvale::kit {

// What every builder may draw with, passed by value into each template (shared, never copied
// pixels).
struct Art {
  ink::SpriteAtlasPtr atlas;

  // A sprite as a picture of its own (ink::SpriteAtlas::Cut); null without an atlas.
  ink::TexturePtr Cut(std::string_view sprite) const {
    return atlas ? atlas->Cut(sprite) : nullptr;
  }
};

// Loads the game's UI atlas (a warning and an empty atlas when it is missing).
Art LoadArt(ink::Scene& scene);

// Layout constants of the page and the look guide.
inline constexpr float kPageWidth = 720;
inline constexpr float kPageHeight = 1280;
inline constexpr float kMinTap = 96;    // smallest touch target
inline constexpr float kMargin = 32;    // from the page edge
inline constexpr float kBodyText = 32;  // body text size
inline constexpr float kTitleText = 52;
inline constexpr float kWordText = 34;  // a word on a button
inline constexpr ink::Color kTextDark{0.16f, 0.11f, 0.18f, 1};
inline constexpr ink::Color kTextLight = ink::Color::White();
inline constexpr ink::Color kMenuBackground{0.99f, 0.93f, 0.92f, 1};  // the menus' warm page

// A built object with chainable setters. Converts to the object so it can be a parent.
class Node {
 public:
  Node(ink::SceneObject* o) : obj_(o) {}  // NOLINT: a node is its object
  ink::SceneObject* get() const { return obj_; }
  ink::SceneObject* operator->() const { return obj_; }
  ink::SceneObject& operator*() const { return *obj_; }
  operator ink::SceneObject&() const { return *obj_; }  // NOLINT
  operator ink::SceneObject*() const { return obj_; }   // NOLINT

  Node& At(float x, float y, float z = 0);
  Node& Scale(float s);
  Node& Rotation(float degrees);
  Node& Active(bool on);
  Node& Tag(const std::string& tag);
  Node& Layer(int layer);
  Node& Colour(ink::Color c);  // the first graphic's tint
  Node& Alpha(float a);        // the first graphic's opacity
  // A box collider over the widget (widened to the minimum touch target), so taps land here.
  Node& Tappable(float minTap = kMinTap);
  // Button handlers, run in the order added. The click sound goes first where a screen wants it
  // played for the handler (most handlers play it themselves).
  Node& OnClick(std::function<void()> handler);
  // A handler run before those already added (a sheet's own step before its close button hides
  // it).
  Node& OnClickFirst(std::function<void()> handler);
  Node& OnPress(std::function<void()> handler);
  Node& OnRelease(std::function<void()> handler);
  Node& ClickSound();
  // Window shapes other than the page's (engine/ui/Anchor.h): a bar kept at the window's top or
  // bottom edge; a background or an overlay over the whole window (a picture keeping its
  // proportions); a subtree kept inside the page's column in a wide window.
  Node& ToTop();
  Node& ToBottom();
  Node& CoverWindow(bool keepAspect = false);
  Node& InsidePage();

  template <class C>
  C* Get() const {
    return obj_->GetComponent<C>();
  }

 private:
  ink::SceneObject* obj_;
};

// --- objects

// An empty child (a group) at (x, y).
Node Group(ink::SceneObject& parent, const std::string& name, ink::Vec2 at = {});
// The menus' light warm page behind a full screen, over the whole window whatever its shape.
Node MenuBackground(ink::SceneObject& root);
// A sized widget that draws nothing: a group with a size (and a collider when tappable).
Node Box(ink::SceneObject& parent, const std::string& name, ink::Vec2 at, ink::Vec2 size);
// A filled rectangle.
Node Fill(ink::SceneObject& parent, const std::string& name, ink::Vec2 at, ink::Vec2 size,
          ink::Color colour);
// A sprite of the atlas; size {0, 0} takes the sprite's own size in pixels.
Node Sprite(ink::SceneObject& parent, const std::string& name, const Art& art,
            const std::string& sprite, ink::Vec2 at, ink::Vec2 size = {});
// A picture from a texture (or none yet: the screen sets it).
Node Picture(ink::SceneObject& parent, const std::string& name, ink::TexturePtr texture,
             ink::Vec2 at, ink::Vec2 size);

struct TextStyle {
  float size = kBodyText;
  ink::Color colour = kTextDark;
  bool bold = false;
  ink::Label::Alignment align = ink::Label::Alignment::Center;
  ink::Label::VerticalAlignment vertical = ink::Label::VerticalAlignment::Middle;
};
Node Text(ink::SceneObject& parent, const std::string& name, const std::string& text, ink::Vec2 at,
          ink::Vec2 size, TextStyle style = {});

// A button showing an atlas sprite (its own size when size is {0, 0}), tappable over at least
// the minimum touch target.
Node SpriteButton(ink::SceneObject& parent, const std::string& name, const Art& art,
                  const std::string& sprite, ink::Vec2 at, ink::Vec2 size = {});
// A wide button with a word on it (the child "Label").
Node WordButton(ink::SceneObject& parent, const std::string& name, const Art& art,
                const std::string& word, ink::Vec2 at, ink::Vec2 size = {260, 104},
                const std::string& sprite = sprites::kButtonWide);

// A vertical or horizontal grid of cells; children are laid out by the engine's Grid.
Node GridOf(ink::SceneObject& parent, const std::string& name, ink::Vec2 at, ink::Vec2 cell,
            int perLine, bool horizontal = true);

// --- popups

struct PopupSpec {
  std::string title;         // on the title ribbon; empty: no ribbon
  ink::Vec2 size{600, 700};  // the panel sprite's size
  bool small = false;        // the small panel sprite
  bool closeButton = false;  // a close button on the top-right corner
  ink::Vec2 at{0, 0};        // the panel's centre on the page
};
// The title ribbon ("Title", its words in "Label") centred at `at`: one line, the band grown to
// hold the words between its folded ends, the words set smaller when they would pass under a
// close button on the panel's corner.
inline constexpr float kRibbonWidth = 520;             // the ribbon of a short title
inline constexpr float kRibbonBand = 360.0f / 440.0f;  // the band's share of the ribbon's width
inline constexpr float kRibbonPadding = 20;            // from the words to the band's ends
inline constexpr float kTitleRoom = 440;               // the widest title, clear of a corner button
Node TitleRibbon(ink::SceneObject& panel, const Art& art, const std::string& title, ink::Vec2 at);
// The popup frame, back to front: the dimmer over the whole page (taking every tap, so nothing
// beneath reacts), the panel sprite, the title ribbon. The frame ("Popup") grows into view. The
// close button ("CloseButton", when asked for) calls the panel's BackBtnPressed. Returns the panel
// sprite's object ("Panel"), where the content goes.
Node Popup(ink::SceneObject& root, const Art& art, const PopupSpec& look);
// A black page at 60 % over the whole screen that takes every tap.
Node Dimmer(ink::SceneObject& parent);

// --- motion

// Grows the object into view: scale 0.6 to 1 in 0.25 s, easing out with a slight overshoot.
ink::TweenScale* GrowIn(Node node, float seconds = 0.25f);
// A gentle hint pulse, scale 1 to 1.1 and back, about 0.8 s a beat, resting at 1 when stopped.
ink::TweenScale* Pulse(Node node, float to = 1.1f, float beat = 0.8f);
// A tween of the given kind from/to, waiting (disabled) unless play is set.
template <class T, class V>
T* Tween(Node node, V from, V to, float seconds, ink::TweenEase ease = ink::TweenEase::Linear,
         bool play = false) {
  auto* t = node->AddComponent<T>();
  t->from = from;
  t->to = to;
  t->duration = seconds;
  t->ease = ease;
  if (!play) t->SetEnabled(false);
  return t;
}

// --- handlers

// A handler calling target->fn(args...) while the target lives; nothing once it is destroyed.
template <class T, class... P, class... A>
std::function<void()> Call(T* target, void (T::*fn)(P...), A... args) {
  ink::Ref<T> ref(target);
  return [ref, fn, args...] {
    if (T* t = ref.get()) (t->*fn)(args...);
  };
}
// A handler calling target->fn(button object, objects...): for buttons whose names carry data (a
// design's number, a swatch's index) and handlers that show or hide objects the scene hands them.
// Nothing once the target or the button is destroyed; another object that is gone comes as null.
template <class T, class... P, class... Objects>
std::function<void()> CallWithSelf(T* target, void (T::*fn)(ink::SceneObject*, P...), Node self,
                                   Objects... objects) {
  static_assert(sizeof...(P) == sizeof...(Objects) &&
                (std::is_same_v<P, ink::SceneObject*> && ...));
  ink::Ref<T> ref(target);
  ink::Ref<ink::SceneObject> me(self.get());
  std::array<ink::Ref<ink::SceneObject>, sizeof...(Objects)> others{
      ink::Ref<ink::SceneObject>(Node(objects).get())...};
  return [ref, me, others, fn] {
    T* t = ref.get();
    ink::SceneObject* o = me.get();
    if (!t || !o) return;
    std::apply([&](const auto&... other) { (t->*fn)(o, other.get()...); }, others);
  };
}

// --- panel templates

enum PanelKind : bool { kScreen = false, kPopup = true };

// A panel template whose root carries the panel P with its state and kind: the one place both
// are declared. The builder is a plain function, so it cannot capture anything.
template <class P>
ink::Prefab PanelTemplate(GameState state, PanelKind kind, const Art& art,
                          void (*build)(ink::SceneObject& root, P& panel, const Art& art)) {
  return ink::Prefab(GameStateName(state), [state, kind, art, build](ink::SceneObject& root) {
    auto* panel = root.AddComponent<P>();
    panel->state = state;
    panel->isPopup = kind == kPopup;
    build(root, *panel, art);
  });
}

// Makes a never-started template of each prefab and gives the navigation one panel per state. A
// prefab without a BasePanel on its root, or a second one for a state, is refused with an error
// in the log. Returns how many were registered.
int RegisterPanels(ink::Scene& scene, GameNavigationController& nav,
                   const std::vector<ink::Prefab>& prefabs);

// --- finding things in live copies

// The first object named name below root (root included), depth first; inactive ones too.
ink::SceneObject* FindNamed(ink::SceneObject& root, std::string_view name);

}  // namespace inkvale::kit
