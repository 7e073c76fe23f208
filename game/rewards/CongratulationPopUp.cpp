/*
 * Sets up the bonus wheel from the stored bonus index and closes it again. Start caps that index
 * once and derives both the wheel's end angle and the name tag from it, so the two agree.
 * ShowLabelTag makes the caption and tag visible, and the cross button plays the position tween
 * backwards while a delayed CongratulationsPopup waits to pop the panel.
 */
#include "game/rewards/CongratulationPopUp.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/common/Prefs.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

void CongratulationPopUp::OnCreate() {
  ink::RegisterOperations(*this,
                          {{"CongratulationsPopup", &CongratulationPopUp::CongratulationsPopup}});
}

void CongratulationPopUp::Start() {
  int count = Prefs().GetInt(Daily_Bonus_Index, 0);
  if (numberOfItems < 1) {
    ink::Log::Error("Bonus wheel: " + std::to_string(numberOfItems) +
                    " segments configured; showing it as one");
  }
  int segments = numberOfItems < 1 ? 1 : numberOfItems;
  int step = 360 / segments;
  // A count beyond the segments or the names (a broken entry) stops at the last one.
  int last = std::min<int>(segments, static_cast<int>(itemNames.size()));
  if (count > last) count = last;
  if (count >= 1) {
    // Adds to the configured end angle instead of replacing it: with 6 segments and count 3, step
    // is 60 and the wheel ends 60 * 2 = 120 degrees further on.
    if (auto* c = circle.get()) c->to += float(step * (count - 1));
  }
  if (auto* tag = itemTag.get()) tag->text = count >= 1 ? itemNames[size_t(count - 1)] : "";
  if (auto* l = label.get(); l && count < 1 && !labelBeforeFirstBonus.empty())
    l->text = labelBeforeFirstBonus;
}

void CongratulationPopUp::ShowLabelTag() {
  if (auto* l = label.get()) l->object().SetActive(true);
  if (auto* t = itemTag.get()) t->object().SetActive(true);
}

void CongratulationPopUp::CongratulationCrossButtonClicked() {
  // While a close is pending further taps are dropped, so one closing schedules one pop.
  if (IsInvoking("CongratulationsPopup")) return;
  if (auto* tween = object().GetComponent<ink::TweenPosition>()) tween->PlayReverse();
  Invoke("CongratulationsPopup", kCloseSeconds);
}

void CongratulationPopUp::CongratulationsPopup() {
  PopState();
}

}  // namespace inkvale
