#pragma once
// The time-lapse popup of the final screen: the visit replayed from bare skin to the finished
// picture, playing in the popup while the worker thread makes it into an animated WebP (a bar
// shows how far it is), then Save (to the album beside the camera's pictures) and Share (the
// share sheet with the moving picture). Back and the close button cancel: the worker stops at
// its next frame and nothing is written.
//
// The studio pushes it and hands it the visit (Begin) in the same handler. Frames are posted one
// at a time, at the animation's own pace, so the replay plays at its real speed and no frame of
// the game waits for one.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/paint/ActionLog.h"
#include "game/shell/BasePanel.h"
#include "game/studio/Timelapse.h"

namespace inkvale {

class TimelapsePopup : public BasePanel {
 public:
  static constexpr const char* kExtension = ".webp";
  static constexpr const char* kShareFileName = "Inkvale.webp";

  // --- scene configuration
  ink::Ref<ink::TextureWidget> replayPicture;  // the frames as they come
  ink::Ref<ink::Widget> progressFill;          // grows from the bar's left end
  float progressWidth = 0;                     // the bar's full width
  ink::Ref<ink::Label> statusLabel;
  ink::Ref<ink::Button> saveButton;
  ink::Ref<ink::Button> shareButton;
  TimelapseFormat format;

  enum class Phase { Waiting, Making, Ready, Failed, Cancelled };
  Phase phase() const { return phase_; }
  // The finished file's bytes (empty until Ready).
  const std::string& webp() const;
  // 0..1: frames made of frames to make.
  float progress() const;

  // The visit to replay; called by the studio right after the push.
  void Begin(std::shared_ptr<const ActionLog> log, TimelapseStage stage);

  void OnSaveButtonClicked();
  void OnShareButtonClicked();
  void BackBtnPressed() override;  // the close button and the back key: cancel, then close

  void Update() override;
  void OnDestroy() override;

 private:
  struct Work;  // shared with the worker's jobs
  void PostFrame();
  void FrameDone(int frame, bool ok, const std::string& error);
  void Finished(bool ok, const std::string& error, double workerSeconds);
  void ShowProgress();
  void SetStatus(const std::string& text);
  void Cancel();
  std::shared_ptr<Work> NewWork(bool encode) const;

  Phase phase_ = Phase::Waiting;
  std::shared_ptr<const ActionLog> log_;
  TimelapseStage stage_;
  std::shared_ptr<Work> work_;     // making the file
  std::shared_ptr<Work> preview_;  // playing it again once made
  int posted_ = 0, made_ = 0;
  bool inFlight_ = false;
  float sincePost_ = 0;
  ink::TexturePtr frameTexture_;
};

}  // namespace inkvale
