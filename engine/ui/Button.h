#pragma once
// Button: taps on its object's box collider (delivered by UIEvents) run every handler of
// onClick, in order. onPress and onRelease bracket a hold (the tattoo machine buzzes between
// them); a release always follows a press, also when the button is greyed, switched off or
// hidden while held.
//
// A button that is not interactable (SetInteractable(false)) takes no press and no tap and
// looks greyed (its Disabled state): the graphic it tints (the first one on its object unless
// tintTarget says otherwise) shows its own colour multiplied by disabledColor. Hover and press
// tint the same way. Only red, green and blue are tinted, so alpha animations of the widget are
// left alone. Its collider stays on, so a greyed button still keeps taps from what lies beneath
// it.
//
// The optional sprite names (normal, hover, pressed, disabled) are put on a SpriteWidget on the
// same object as the state changes; an empty state name falls back to the normal one, and with
// no normal name the button leaves the sprite alone.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace ink {

class Button : public Component, public PointerHandler {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };

  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;

  std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;

  Color hoverColor = Color::White();
  Color pressedColor{0.85f, 0.85f, 0.85f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  Ref<Graphic> tintTarget;  // empty: the first graphic on this object

  // Greyed and not tappable when off. Apart from the component's SetEnabled, which switches
  // the button off altogether (no taps, no tint, and a hold in progress ends).
  bool isInteractable() const { return interactable_; }
  void SetInteractable(bool on);

  State state() const { return state_; }
  bool isPressed() const { return pressed_; }

  // Gives the button one sprite for every state and shows it now.
  void SetSprite(const std::string& name);
  // Runs the click handlers as a tap would; nothing when greyed or switched off.
  void Click();

  void OnPointerPress(const PointerEvent&) override;
  void OnPointerRelease(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnPointerHover(bool over) override;

  void Start() override;
  void OnDisable() override;

 private:
  void Refresh();
  void Release();
  Graphic* Target() const;

  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  bool pressTaken_ = false;  // the current press went down on this button while interactable
  State state_ = State::Normal;
  // The colour the tints apply to: the target's own, taken when the button leaves the normal
  // state or finds the game has set another since it last tinted.
  Color normalColor_;
  bool haveNormalColor_ = false;
  Color tinted_;  // the colour the button last gave the target
};

}  // namespace ink
