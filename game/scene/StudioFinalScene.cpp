// The studio's final screen: the ribbon, the sparkles, the row of buttons and the camera's flash;
// and the done buttons' burst.
#include "game/scene/StudioScene.h"

#include "engine/render/ParticleEmitter.h"
#include "game/common/Sprites.h"
#include "game/scene/RewardsScene.h"
#include "game/studio/CaptureScreenShot.h"
#include "game/studio/SetRenderQueueParticles.h"

namespace inkvale::studioscene {

void BuildDoneSparkles(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node sparkles = kit::Group(root, "DoneSparkles");
  panel.doneSparkles = &AddShineEmitter(*sparkles, art);
}

FinalButtons BuildFinalScreen(ink::SceneObject& root, Panel& panel, const kit::Art& art) {
  kit::Node final = kit::Group(root, "FinalScreen").Active(false);
  panel.finalScreen = ObjectRef(final.get());
  kit::Node ribbon = kit::Sprite(final, "Title", art, sprites::kPanelTitle, {0, -300}, {520, 120});
  kit::Text(ribbon, "Label", "Looking great!", {0, 6}, {460, 90},
            {.size = 44, .colour = kit::kTextLight, .bold = true});
  kit::GrowIn(ribbon);
  kit::Node sparkles = kit::Group(final, "Sparkles", {0, -300});
  auto* emitter = sparkles->AddComponent<ink::ParticleEmitter>(7u);
  emitter->texture = art.Cut(sprites::kSparkle);
  emitter->rate = 14;
  emitter->lifetime = 1.4f;
  emitter->speed = 220;
  emitter->size = 40;
  emitter->SetEmission(true);
  // The page's own queue: drawn over the girl (later in the tree) and under any popup pushed over
  // the studio, such as the rating prompt.
  sparkles->AddComponent<SetRenderQueueParticles>()->renderQueue = ink::kDefaultRenderQueue;

  // Five buttons share the row: their words a little smaller than the studio's, so that the long
  // "Time-lapse" keeps clear of its neighbours' backings on a narrow phone.
  const float y = kOutsideRow, step = 136, word = 23;
  kit::Node home = IconButton(final, "HomeButton", art, sprites::kButtonHome, "Home",
                              {-2 * step, y}, kIcon, word)
                       .ToBottom();
  home.OnClick(kit::Call(&panel, &Panel::OnHomeButtonClicked));
  kit::Node replay = IconButton(final, "ReplayButton", art, sprites::kButtonReplay, "Again",
                                {-step, y}, kIcon, word)
                         .ToBottom();
  replay.OnClick(kit::Call(&panel, &Panel::OnReplayButtonClicked));
  // The time-lapse in the middle, where its long word has the room.
  kit::Node timelapse = IconButton(final, "TimelapseButton", art, sprites::kButtonPlay,
                                   "Time-lapse", {0, y}, kIcon, word)
                            .ToBottom();
  // The picture taking belongs to the camera button's own component.
  kit::Node camera =
      IconButton(final, "CameraButton", art, sprites::kButtonCamera, "Save", {step, y}, kIcon, word)
          .ToBottom();
  kit::Node share = IconButton(final, "ShareButton", art, sprites::kButtonShare, "Share",
                               {2 * step, y}, kIcon, word)
                        .ToBottom();
  share.OnClick(kit::Call(&panel, &Panel::OnShareButtonClicked));
  timelapse.OnClick(kit::Call(&panel, &Panel::OnTimelapseButtonClicked));
  panel.timelapseButton = ObjectRef(timelapse.get());
  panel.stencilCanvasSize = {kStencilSize, kStencilSize};
  auto* capture = camera->AddComponent<CaptureScreenShot>();
  camera.OnClick(kit::Call(capture, &CaptureScreenShot::OnClick));
  return {home, replay, timelapse, camera, share};
}

// The camera's flash: a white page over everything, fading out in the flash's 0.2 s. The camera
// button hides the buttons still showing on the final screen for the picture.
void BuildCameraFlash(ink::SceneObject& root, const FinalButtons& final,
                      const CornerButtons& corners) {
  kit::Node flash = kit::Fill(root, "CameraFlash", {0, 0},
                              {2 * kit::kPageWidth, 2 * kit::kPageHeight}, ink::Color::White())
                        .CoverWindow()
                        .Active(false);
  kit::Tween<ink::TweenAlpha>(flash, 1.0f, 0.0f, CaptureScreenShot::kFlashSeconds,
                              ink::TweenEase::EaseIn);
  auto* capture = final.camera.Get<CaptureScreenShot>();
  capture->cameraFlashObject = flash.get();
  for (kit::Node b : {final.home, final.replay, final.camera, final.share, final.timelapse,
                      corners.girls, corners.bar})
    capture->buttons.push_back(b.get());
}

}  // namespace inkvale::studioscene
