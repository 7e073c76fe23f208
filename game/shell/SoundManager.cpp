/*
 * Plays music and effects through two audio sources: the one on this object, and a separate one
 * for loops. The public operations pick a clip and pass it to a few shared helpers, which do
 * nothing audible when a clip or source is missing. OnCreate registers the instance, and Start
 * applies the mute state, chooses the music and sets it playing.
 */
#include "game/shell/SoundManager.h"
#include "game/shell/SceneInstance.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace inkvale {

namespace {
// Out of reach of other files; the Ref empties with its object, so a new scene starts clear.
SceneInstance<SoundManager> instance_;
}  // namespace

SoundManager* SoundManager::Instance() {
  return instance_.Get();
}

// Looked up on each call and null when the object has no audio source, so callers test the result.
ink::AudioSource* SoundManager::MainSource() const {
  return object().GetComponent<ink::AudioSource>();
}

void SoundManager::OneShot(const std::shared_ptr<ink::AudioClip>& clip) {
  if (!clip) return;
  if (auto* main = MainSource()) main->PlayOneShot(clip);
}

void SoundManager::SetMainClip(const std::shared_ptr<ink::AudioClip>& clip) {
  if (!clip) return;
  if (auto* main = MainSource()) main->clip = clip;
}

void SoundManager::RestartLoop(const std::shared_ptr<ink::AudioClip>& clip) {
  ink::AudioSource* loop = inGameLoopAudioSource.get();
  if (!loop) return;
  loop->Stop();
  // With no clip the loop stays silent, and the source keeps its previous clip.
  if (!clip) return;
  loop->clip = clip;
  loop->Play();
}

void SoundManager::PlayButtonClickSound() {
  OneShot(buttonClickSound);
}
void SoundManager::PlayLevelFailedSound() {
  OneShot(levelFailedSound);
}
void SoundManager::PlayLevelCompleteSound() {
  OneShot(levelSuccessSound);
}
void SoundManager::PlayPopUpSound() {
  OneShot(popUpSound);
}
void SoundManager::PlayDailyBonusSound() {
  OneShot(dailyBonusSound);
}

void SoundManager::PlayMenuBackgroundSound() {
  SetMainClip(menuBGSound);
}
void SoundManager::PlayBackgroundSound() {
  SetMainClip(gameBGSound);
}
void SoundManager::PlayEndGameSound() {
  SetMainClip(endGameBGSound);
}

void SoundManager::PlayMachineSound() {
  RestartLoop(machineSound);
}
void SoundManager::PlayCreamApplySound() {
  RestartLoop(creamApplySound);
}

void SoundManager::PlayCameraSound() {
  ink::AudioSource* loop = inGameLoopAudioSource.get();
  if (!loop) return;
  loop->Stop();
  // Played as a one-shot, so the source's own clip is left alone and the machine or cream loop
  // does not resume by itself.
  if (cameraSound) loop->PlayOneShot(cameraSound);
}

void SoundManager::StopInGameLoop() {
  if (auto* loop = inGameLoopAudioSource.get()) loop->Stop();
}

void SoundManager::PlayMuteSound() {
  isSound = false;
  if (auto* main = MainSource()) main->mute = true;
}

void SoundManager::PlayUnMuteSound() {
  isSound = true;
  if (auto* main = MainSource()) main->mute = false;
}

void SoundManager::OnCreate() {
  instance_.Set(this);
  object().SetSurvivesSceneLoads(true);
}

void SoundManager::Start() {
  ink::AudioSource* main = MainSource();
  if (!main) {
    ink::Log::Warning("SoundManager: no audio source on " + object().Path() + ", no music");
    return;
  }
  // Set before playback starts, so a mute asked for before Start holds from the first note.
  main->mute = !isSound;
  if (isMultipleSounds)
    PlayMenuBackgroundSound();
  else
    PlayBackgroundSound();
  // Choosing the music above only assigns the clip, so playback has to be started here unless the
  // source is already playing.
  if (!main->isPlaying()) main->Play();
}

void PlayButtonClick() {
  if (auto* sm = SoundManager::Instance()) sm->PlayButtonClickSound();
}

}  // namespace inkvale
