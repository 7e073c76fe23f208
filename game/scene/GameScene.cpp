#include "game/scene/GameScene.h"

#include "engine/render/Camera.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

namespace {

// The camera that sees the 720 x 1280 layout page; every panel hangs under it.
ink::SceneObject* BuildCamera(ink::Scene& scene) {
  auto* uiRoot = scene.CreateObject("UI Root");
  // The page is 1280 layout units high and the camera sees 2 world units.
  uiRoot->transform().localScale = {2.0f / 1280.0f, 2.0f / 1280.0f, 2.0f / 1280.0f};
  auto* camera = scene.CreateObject("Camera", uiRoot);
  camera->SetTag("MainCamera");
  auto* cam = camera->AddComponent<ink::Camera>();
  cam->orthographicSize = 1;
  return camera;
}

void BuildManagers(ink::Scene& scene) {
  auto* gm = scene.CreateObject("GameManager");
  gm->SetTag("GameManager");
  gm->AddComponent<GameManager>();

  auto* nav = scene.CreateObject("GameNavigationController");
  nav->SetTag("GameNavigationController");
  auto* controller = nav->AddComponent<GameNavigationController>();
  controller->mode = Mode::Prefabs;
  controller->initialState = GameState::GDPRConsentPopup;
}

}  // namespace

void BuildGameScene(ink::Scene& scene) {
  ink::BuildScope build(scene);
  BuildCamera(scene);
  BuildManagers(scene);
}

}  // namespace inkvale
