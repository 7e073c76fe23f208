#pragma once
// SoundManager: the music and the sound effects. Screens ask it by operation, never by clip. Its
// own audio source (on its object) carries the music and the one-shot effects; a second source
// carries looping effects (the machine's buzz), so they stop without touching the music.
// Sound on/off is not stored: every run starts with sound on.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace inkvale {

class SoundManager : public ink::Component {
 public:
  // The one instance: set at creation, or the SoundManager found in the live scene when the held
  // one is empty or destroyed.
  static SoundManager* Instance();

  ink::Ref<ink::AudioSource> inGameLoopAudioSource;  // scene configuration
  bool isMultipleSounds = false;  // at start-up: true = menu music, false = game music
  bool isSound = true;            // false while the main source is muted
  std::shared_ptr<ink::AudioClip> buttonClickSound;
  std::shared_ptr<ink::AudioClip> levelFailedSound;
  std::shared_ptr<ink::AudioClip> levelSuccessSound;
  std::shared_ptr<ink::AudioClip> popUpSound;
  std::shared_ptr<ink::AudioClip> dailyBonusSound;
  std::shared_ptr<ink::AudioClip> creamApplySound;
  std::shared_ptr<ink::AudioClip> cameraSound;
  std::shared_ptr<ink::AudioClip> machineSound;
  std::shared_ptr<ink::AudioClip> menuBGSound;
  std::shared_ptr<ink::AudioClip> gameBGSound;
  std::shared_ptr<ink::AudioClip> endGameBGSound;

  // One-shots on the main source, over whatever plays.
  void PlayButtonClickSound();
  void PlayLevelFailedSound();
  void PlayLevelCompleteSound();
  void PlayPopUpSound();
  void PlayDailyBonusSound();
  // The main source's clip; playback is not started.
  void PlayMenuBackgroundSound();
  void PlayBackgroundSound();
  void PlayEndGameSound();
  // The loop source: stopped first, even when the clip is missing.
  void PlayMachineSound();
  void PlayCreamApplySound();
  void PlayCameraSound();
  void StopInGameLoop();
  // Mute and unmute the main source only.
  void PlayMuteSound();
  void PlayUnMuteSound();

  void OnCreate() override;
  void Start() override;

 private:
  ink::AudioSource* MainSource() const;
  void OneShot(const std::shared_ptr<ink::AudioClip>& clip);
  void SetMainClip(const std::shared_ptr<ink::AudioClip>& clip);
  void RestartLoop(const std::shared_ptr<ink::AudioClip>& clip);
};

// The button click most handlers play first; nothing when the scene has no sound manager.
void PlayButtonClick();

}  // namespace inkvale
