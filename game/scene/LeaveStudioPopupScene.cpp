// Leave her? Asked over the studio before her tattoos are thrown away.
#include "game/common/Sprites.h"
#include "game/scene/Panels.h"
#include "game/studio/LeaveStudioPopup.h"

namespace inkvale {

namespace {

void Build(ink::SceneObject& root, LeaveStudioPopup& panel, const kit::Art& art) {
  auto box = kit::Popup(root, art, {.title = "Leave her?", .size = {600, 460}});
  kit::Text(box, "Message", "Your tattoos will be lost.", {0, 30}, {500, 100});
  kit::WordButton(box, "LeaveButton", art, "Leave", {-160, -120}, {200, 104})
      .OnClick(kit::Call(&panel, &LeaveStudioPopup::OnLeaveClicked));
  // Staying is the main action: nothing is lost by it.
  kit::WordButton(box, "KeepWorkingButton", art, "Keep working", {110, -120}, {300, 104},
                  sprites::kButtonWideGreen)
      .OnClick(kit::Call(&panel, &LeaveStudioPopup::OnKeepWorkingClicked));
}

}  // namespace

ink::Prefab LeaveStudioPopupScene(const kit::Art& art) {
  return kit::PanelTemplate<LeaveStudioPopup>(GameState::LeaveStudioPopup, kit::kPopup, art, Build);
}

}  // namespace inkvale
