#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/SpriteWidget.h"

namespace ink {

namespace {

// Handlers may destroy the button or change its lists: run a copy, and touch nothing of the
// button afterwards.
void RunAll(std::vector<std::function<void()>> handlers) {
  for (auto& h : handlers)
    if (h) h();
}

}  // namespace

void Button::SetInteractable(bool on) {
  interactable_ = on;
  Refresh();
}

void Button::SetSprite(const std::string& name) {
  normalSprite = hoverSprite = pressedSprite = disabledSprite = name;
  if (auto* sw = object().GetComponent<SpriteWidget>()) sw->spriteName = name;
}

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  RunAll(onClick);
}

void Button::OnPointerPress(const PointerEvent&) {
  pressTaken_ = interactable_;
  if (!interactable_) return;
  pressed_ = true;
  Refresh();
  RunAll(onPress);
}

void Button::OnPointerRelease(const PointerEvent&) {
  Release();
}

void Button::OnPointerClick(const PointerEvent&) {
  // Only a press this button took makes a tap: not one that came while it was not interactable, nor
  // one that hiding the button ended.
  if (!pressTaken_) return;
  pressTaken_ = false;
  Click();
}

void Button::OnPointerHover(bool over) {
  hovered_ = over;
  Refresh();
}

void Button::Start() {
  if (!object().GetComponent<Collider>())
    Log::Warning("Button " + object().Path() + " has no collider, so it takes no taps");
}

void Button::OnDisable() {
  hovered_ = false;
  pressTaken_ = false;
  // A hidden button can no longer be let go of: end the hold now.
  Release();
  Refresh();
}

void Button::Release() {
  if (!pressed_) return;
  pressed_ = false;
  Refresh();
  RunAll(onRelease);
}

Graphic* Button::Target() const {
  if (Graphic* g = tintTarget.get()) return g;
  return object().GetComponent<Graphic>();
}

void Button::Refresh() {
  State s = !interactable_ ? State::Disabled
            : pressed_     ? State::Pressed
            : hovered_     ? State::Hover
                           : State::Normal;
  if (s == state_) return;
  if (Graphic* g = Target()) {
    // A colour the game set since the button last tinted (a handler of its own tap, or while
    // greyed) is the new colour to tint from.
    bool changed = !haveNormalColor_ || g->color.r != tinted_.r || g->color.g != tinted_.g ||
                   g->color.b != tinted_.b;
    if (state_ == State::Normal || changed) {
      normalColor_ = g->color;
      haveNormalColor_ = true;
    }
    Color tint = s == State::Disabled  ? disabledColor
                 : s == State::Pressed ? pressedColor
                 : s == State::Hover   ? hoverColor
                                       : Color::White();
    if (haveNormalColor_) {
      g->color.r = normalColor_.r * tint.r;
      g->color.g = normalColor_.g * tint.g;
      g->color.b = normalColor_.b * tint.b;
      tinted_ = g->color;
    }
  }
  state_ = s;
  if (normalSprite.empty()) return;
  const std::string& name = s == State::Disabled  ? disabledSprite
                            : s == State::Pressed ? pressedSprite
                            : s == State::Hover   ? hoverSprite
                                                  : normalSprite;
  if (auto* sw = object().GetComponent<SpriteWidget>())
    sw->spriteName = name.empty() ? normalSprite : name;
}

}  // namespace ink
