/*
 * Keeps the stencil within the allowed part of her back and reports contact with the outline.
 * Update clamps the stencil root's local position every frame, while the trigger callbacks pass
 * touch and release to the studio panel, which blocks or frees its lock button. The panel is
 * looked up once in Start; without one the callbacks do nothing.
 */
#include "game/studio/TattooCollision.h"

#include <initializer_list>

#include "engine/core/Scene.h"
#include "game/common/Catalogue.h"
#include "game/common/Tags.h"
#include "game/shell/GameManager.h"
#include "game/studio/TattooMakingPanel.h"

namespace inkvale {

namespace {

struct NarrowDesigns {
  const char* category;
  std::initializer_list<int> numbers;
};

// The numbers count from zero, so 2 here is the design whose item is named "3" in the chooser.
const NarrowDesigns kNarrow[] = {{categories::kTribal, {2, 3, 4, 5}},
                                 {categories::kFloral, {3, 9}},
                                 {categories::kGeometrical, {0}}};

}  // namespace

bool TattooCollision::IsNarrowDesign(const std::string& category, int tattooNumber) {
  for (const auto& n : kNarrow)
    if (category == n.category)
      for (int number : n.numbers)
        if (number == tattooNumber) return true;
  return false;
}

// The height is settled first because the narrow column depends on it. From (0, 500) y drops to
// 425, which lies in the 350 to 430 band, so x becomes -120; (0, 300) stays as it is.
ink::Vec3 TattooCollision::Clamp(ink::Vec3 p) {
  if (p.y > 425)
    p.y = 425;
  else if (p.y < 130)
    p.y = 130;
  if (p.y >= 350 && p.y <= 430) {
    if (p.x > -120) p.x = -120;
    if (p.x < -140) p.x = -140;
  }
  if (p.x < -350) p.x = -350;
  if (p.x > 15) p.x = 15;
  return p;
}

void TattooCollision::Start() {
  if (GameManager* gm = GameManager::Instance())
    if (IsNarrowDesign(gm->tattooCategory, gm->tattooNumber)) transform().localScale = {0.5f, 1, 1};
  _panel = ink::Ref<TattooMakingPanel>(scene().FindComponent<TattooMakingPanel>());
}

void TattooCollision::Update() {
  if (ink::SceneObject* p = thisParent.get())
    p->transform().localPosition = Clamp(p->transform().localPosition);
}

void TattooCollision::OnTriggerStay(ink::Collider& other) {
  if (!other.object().CompareTag(tags::kBoundry)) return;
  if (TattooMakingPanel* panel = _panel.get()) panel->OnTattooReposition();
}

void TattooCollision::OnTriggerExit(ink::Collider& other) {
  if (!other.object().CompareTag(tags::kBoundry)) return;
  if (TattooMakingPanel* panel = _panel.get()) panel->OnTattooRepositionEnd();
}

}  // namespace inkvale
