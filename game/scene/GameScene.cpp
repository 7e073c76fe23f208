#include "game/scene/GameScene.h"

#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "game/common/AssetPaths.h"
#include "game/common/Catalogue.h"
#include "game/common/Layers.h"
#include "game/common/Tags.h"
#include "game/paint/TattooPaint.h"
#include "game/scene/PanelKit.h"
#include "game/scene/Panels.h"
#include "game/scene/RewardsScene.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/ShortNote.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

namespace {

// A clip of the game's sounds, or nothing (with a warning naming the file) when it is missing.
// Music (streamed in the catalogue) is read from its file as it plays; effects, short and played
// over each other, are held.
std::shared_ptr<ink::AudioClip> Clip(ink::Scene& scene, std::string_view name) {
  auto* store = scene.GetModule<ink::Assets>();
  if (!store) return nullptr;
  bool streamed = false;
  for (const catalogue::SoundClip& c : catalogue::kSoundClips)
    if (c.name == name) streamed = c.streamed;
  return ink::AudioClip::Load(store->ResolveSound(assets::AudioPath(std::string(name))).string(),
                              streamed);
}

// The 720 x 1280 layout page, fitted to the window, and the camera that sees it. Every panel
// hangs under the camera.
ink::SceneObject* BuildCamera(ink::Scene& scene) {
  auto* uiRoot = scene.CreateObject("UI Root");
  uiRoot->AddComponent<ink::UIRoot>();
  auto* camera = scene.CreateObject("Camera", uiRoot);
  camera->SetTag(tags::kMainCamera);
  // The camera's depth does not matter to taps (rays start behind everything drawn); it stands
  // behind the page so the page reads as in front of it.
  camera->transform().localPosition = {0, 0, -500};
  auto* cam = camera->AddComponent<ink::Camera>();
  cam->orthographicSize = 1;
  return camera;
}

// The one paint engine. It idles until the studio hands it a stencil's canvas. Inking reveals
// the design in the chosen colour: the pattern stamp, overwriting. The stencil's canvas carries
// its own quad, so no screen-centred mesh is made.
TattooPaint* BuildPaintEngine(ink::Scene& scene) {
  auto* obj = scene.CreateObject("TattooPaint");
  auto* paint = obj->AddComponent<TattooPaint>();
  paint->drawMode = DrawMode::Pattern;
  paint->useAdditiveColors = false;
  paint->createCanvasMesh = false;
  paint->connectBrushStokes = true;
  paint->paintLayerMask = 1 << layers::kCanvas;
  paint->enableMouse = true;
  paint->enableTouch = false;
  paint->undoEnabled = true;  // the studio's undo button takes back the last stroke
  paint->useLockArea = false;
  paint->clearColor = {255, 255, 255, 0};  // a fresh canvas is clear skin
  paint->brushSize = 40;                   // a needle the finger can steer over a stencil
  // Sampled as smoothly as the pictures beside it: zoomed out, inked edges are not stair-stepped.
  paint->filterMode = ink::FilterMode::Bilinear;
  return paint;
}

void BuildManagers(ink::Scene& scene, const kit::Art& art) {
  auto* gm = scene.CreateObject("GameManager");
  gm->SetTag(tags::kGameManager);
  auto* manager = gm->AddComponent<GameManager>();
  manager->tattooPaint = ink::Ref<TattooPaint>(BuildPaintEngine(scene));

  auto* nav = scene.CreateObject("GameNavigationController");
  nav->SetTag(tags::kGameNavigationController);
  auto* controller = nav->AddComponent<GameNavigationController>();
  controller->mode = Mode::Prefabs;
  controller->initialState = GameState::GDPRConsentPopup;
  kit::RegisterPanels(scene, *controller, PanelTemplates(art));
}

void BuildSound(ink::Scene& scene) {
  auto* obj = scene.CreateObject("SoundManager");
  // The main source carries the music (looping) and the one-shot effects.
  auto* music = obj->AddComponent<ink::AudioSource>();
  music->loop = true;
  music->playOnAwake = false;
  music->volume = 0.6f;
  auto* loopObj = scene.CreateObject("InGameLoop", obj);
  auto* loop = loopObj->AddComponent<ink::AudioSource>();
  loop->loop = true;
  loop->playOnAwake = false;

  auto* sm = obj->AddComponent<SoundManager>();
  sm->inGameLoopAudioSource = ink::Ref<ink::AudioSource>(loop);
  sm->isMultipleSounds = true;  // the game opens on the menus
  sm->buttonClickSound = Clip(scene, sounds::kButtonClick);
  sm->levelFailedSound = Clip(scene, sounds::kLevelFailed);
  sm->levelSuccessSound = Clip(scene, sounds::kLevelSuccess);
  sm->popUpSound = Clip(scene, sounds::kPopUp);
  sm->dailyBonusSound = Clip(scene, sounds::kDailyBonus);
  sm->creamApplySound = Clip(scene, sounds::kCreamApply);
  sm->cameraSound = Clip(scene, sounds::kCamera);
  sm->machineSound = Clip(scene, sounds::kMachine);
  sm->menuBGSound = Clip(scene, sounds::kMenuMusic);
  sm->gameBGSound = Clip(scene, sounds::kGameMusic);
  sm->endGameBGSound = Clip(scene, sounds::kEndGameMusic);
}

// The short note and the settings bar camera's flash: over every panel and ad (the note below
// the top bar), never taking a tap.
void BuildShortNote(ink::Scene& scene) {
  auto* holder = scene.CreateObject("ShortNote", scene.FindWithTag(tags::kMainCamera));
  auto* shortNote = holder->AddComponent<ShortNote>();
  kit::Node flash =
      kit::Fill(*holder, "Flash", {0, 0}, {kit::kPageWidth, kit::kPageHeight}, ink::Color::White())
          .CoverWindow();
  kit::Tween<ink::TweenAlpha>(flash, 1.0f, 0.0f, 0.2f, ink::TweenEase::EaseIn);
  flash.Active(false);
  kit::Node note = kit::Fill(*holder, "Note", {0, 420}, {300, 64}, {0.16f, 0.11f, 0.18f, 0.9f});
  note.ToTop();
  kit::GrowIn(note, 0.2f);
  kit::Node label = kit::Text(note, "Label", "", {0, 0}, {ShortNote::kWidestText, 40},
                              {.size = 30, .colour = kit::kTextLight, .bold = true});
  note.Active(false);
  shortNote->flash = ink::Ref<ink::SceneObject>(flash.get());
  shortNote->note = ink::Ref<ink::SceneObject>(note.get());
  shortNote->backing = ink::Ref<ink::Widget>(note.Get<ink::Widget>());
  shortNote->label = ink::Ref<ink::Label>(label.Get<ink::Label>());
  std::vector<ink::Graphic*> graphics;
  // Hidden ones too: the note and the flash wait inactive until they are shown.
  holder->GetComponentsInChildren(graphics, /*includeInactive=*/true);
  for (auto* g : graphics) g->depth = kNoteDepth;
}

}  // namespace

void BuildGameScene(ink::Scene& scene) {
  ink::BuildScope build(scene);
  // Taps never land on a stencil's canvas: the paint engine's rays alone look for it, and the
  // stencil around it takes the finger that drags it.
  if (auto* events = scene.GetModule<ink::UIEvents>()) events->eventMask &= ~(1 << layers::kCanvas);
  BuildCamera(scene);
  kit::Art art = kit::LoadArt(scene);
  BuildManagers(scene, art);
  BuildSound(scene);
  BuildRewards(scene, art);
  BuildAds(scene, art);
  BuildShortNote(scene);
}

}  // namespace inkvale
