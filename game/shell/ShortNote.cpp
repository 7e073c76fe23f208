/*
 * Shows a timed text note and a timed white flash by switching two scene objects on, replaying
 * their tweens and scheduling the matching hide. The note is also hidden whenever the navigation
 * controller raises a state change.
 */
#include "game/shell/ShortNote.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIBuild.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

namespace {
constexpr float kFlashSeconds = 0.2f;  // as the final screen's camera flash
constexpr float kPadding = 24;

void Replay(ink::SceneObject& o) {
  for (auto* t : o.GetComponents<ink::Tween>()) {
    t->ResetToBeginning();
    t->PlayForward();
  }
}
}  // namespace

ShortNote* ShortNote::Find(const ink::Scene& scene) {
  return scene.FindComponent<ShortNote>();
}

void ShortNote::Tell(const ink::Scene& scene, const std::string& text) {
  if (ShortNote* n = Find(scene)) n->Show(text);
}

void ShortNote::OnCreate() {
  // Show and Flash schedule their hides by these names, so the strings must match.
  ink::RegisterOperations(
      *this, {{"HideNote", &ShortNote::HideNote}, {"HideFlash", &ShortNote::HideFlash}});
}

void ShortNote::Start() {
  // A note belongs to the screen it was said on.
  if (auto* nav = GameNavigationController::Instance()) {
    ink::Ref<ShortNote> self(this);
    stateChanged_ = nav->GameStateChanged.Subscribe([self](GameState) {
      if (ShortNote* me = self.get()) me->HideNote();
    });
  }
}

void ShortNote::Show(const std::string& text) {
  ink::Label* l = label.get();
  ink::Widget* b = backing.get();
  if (!note || !l || !b) return;
  l->text = text;
  // The backing fits the words: one line when they fit, else wrapped at the widest note.
  l->wrap = false;
  // Text measuring 700 unwrapped is set to 600 wide and wrapped, then measured again below for its
  // real size.
  if (l->PrintedSize().x > kWidestText) {
    l->wrap = true;
    ink::ui::SetSize(*l, kWidestText, l->height);
  }
  const ink::Vec2 printed = l->PrintedSize();
  // Empty text prints with no width; the label still keeps at least 1.
  ink::ui::SetSize(*l, std::max(printed.x, 1.0f), printed.y);
  // Printed text of 300 by 40 gets a backing of 348 by 64.
  ink::ui::SetSize(*b, printed.x + 2 * kPadding, printed.y + kPadding);
  note->SetActive(true);
  Replay(*note);
  // Without this, a note shown 2 seconds after another would vanish after 0.5 seconds, on the
  // first one's timer.
  CancelInvoke("HideNote");
  Invoke("HideNote", kSeconds);
}

void ShortNote::Flash() {
  if (!flash) return;
  flash->SetActive(true);
  Replay(*flash);
  CancelInvoke("HideFlash");
  Invoke("HideFlash", kFlashSeconds);
}

void ShortNote::HideNote() {
  if (note) note->SetActive(false);
}

void ShortNote::HideFlash() {
  if (flash) flash->SetActive(false);
}

std::string ShortNote::shown() const {
  if (!note || !note->activeSelf() || !label) return {};
  return label->text;
}

}  // namespace inkvale
