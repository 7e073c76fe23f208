/*
 * Runs a SoundManager in a bare scene with a null audio module and checks what starts, what can be
 * heard and what state its two sources are left in. Build lays out the objects, and the first
 * scene step then starts the music. BuildAndStart also empties the list of started sounds, so a
 * test sees just those its own calls begin. The audio module's start list and the audible list are
 * read separately because a sound can start unheard, as it does under mute.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/NullAudio.h"
#include "engine/core/Scene.h"
#include "game/shell/SoundManager.h"
#include "support/Frames.h"

using namespace ink;
using inkvale::SoundManager;

namespace {

using ink::test::kStep;
using ink::test::StepFrames;

// The sound manager as the scene sets it up: its own looping music source, a second looping
// source for effects, and a clip (of silence: only what plays matters) for every field.
struct Sound : ::testing::Test {
  Scene scene;
  // Built from scene, so it has to be declared after it: members are initialised in declaration
  // order.
  NullAudio& audio = scene.AddModule<NullAudio>();
  SceneObject* holder = nullptr;
  SoundManager* sm = nullptr;
  AudioSource* music = nullptr;
  AudioSource* loop = nullptr;

  // The clips are assigned after the component is added but before any step, since the start-up
  // step picks its music from them: menuBGSound when multipleSounds is true, gameBGSound
  // otherwise.
  void Build(bool multipleSounds = false) {
    BuildScope build(scene);
    holder = scene.CreateObject("SoundManager");
    music = holder->AddComponent<AudioSource>();
    music->loop = true;
    music->playOnAwake = false;
    sm = holder->AddComponent<SoundManager>();
    auto* loopObject = scene.CreateObject("InGameLoop", holder);
    loop = loopObject->AddComponent<AudioSource>();
    loop->loop = true;
    loop->playOnAwake = false;
    sm->inGameLoopAudioSource = loop;
    sm->isMultipleSounds = multipleSounds;
    auto clip = [](const char* n) { return AudioClip::Silence(n, 2); };
    sm->buttonClickSound = clip("click");
    sm->levelFailedSound = clip("failed");
    sm->levelSuccessSound = clip("success");
    sm->popUpSound = clip("popup");
    sm->dailyBonusSound = clip("bonus");
    sm->creamApplySound = clip("cream");
    sm->cameraSound = clip("camera");
    sm->machineSound = clip("machine");
    sm->menuBGSound = clip("menu-music");
    sm->gameBGSound = clip("game-music");
    sm->endGameBGSound = clip("end-music");
  }
  void BuildAndStart() {
    Build();
    scene.Step(kStep);
    // Forgets the start of the music without stopping it: Heard() still lists game-music
    // afterwards, while Started() is empty.
    audio.ClearStarted();
  }
  // Gives "source:clip" for each audible sound. Tests compare the whole list, so order and repeats
  // count too.
  std::vector<std::string> Heard() {
    std::vector<std::string> out;
    for (auto& h : audio.Audible()) out.push_back(h.sourceName + ":" + h.clip);
    return out;
  }
  using L = std::vector<std::string>;
};

}  // namespace

TEST_F(Sound, StartPlaysTheGameMusic) {
  Build(false);
  EXPECT_EQ(Heard(), L{});  // nothing before the start-up step
  scene.Step(kStep);
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music"}));
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(sm->isSound);
  EXPECT_FALSE(music->mute);
}

TEST_F(Sound, StartWithMultipleSoundsPlaysTheMenuMusic) {
  Build(true);
  scene.Step(kStep);
  EXPECT_EQ(Heard(), (L{"SoundManager:menu-music"}));
}

TEST_F(Sound, OneShotsPlayOnTheMainSourceOverTheMusic) {
  BuildAndStart();
  struct Case {
    void (SoundManager::*op)();
    const char* clip;
  } cases[] = {{&SoundManager::PlayButtonClickSound, "click"},
               {&SoundManager::PlayLevelFailedSound, "failed"},
               {&SoundManager::PlayLevelCompleteSound, "success"},
               {&SoundManager::PlayPopUpSound, "popup"},
               {&SoundManager::PlayDailyBonusSound, "bonus"}};
  for (auto& c : cases) {
    std::invoke(c.op, sm);
    // Fatal, because back() needs a non-empty list. The list isn't cleared between cases, so the
    // newest entry is the one this call made.
    ASSERT_FALSE(audio.Started().empty());
    const StartedSound& s = audio.Started().back();
    EXPECT_EQ(s.clip, c.clip);
    EXPECT_EQ(s.sourceName, "SoundManager");
    EXPECT_TRUE(s.oneShot);
    EXPECT_TRUE(audio.IsAudible(c.clip));
  }
  EXPECT_TRUE(audio.IsAudible("game-music"));
  // Five one-shots later the source still holds its own clip, so they sounded over the music
  // without replacing it.
  EXPECT_EQ(music->clip->name, "game-music");
}

TEST_F(Sound, MissingClipsPlayNothing) {
  BuildAndStart();
  sm->buttonClickSound = nullptr;
  sm->cameraSound = nullptr;
  sm->endGameBGSound = nullptr;
  sm->PlayButtonClickSound();
  // With a clip set, this call would swap the music and leave it stopped; with none it must not
  // touch the source.
  sm->PlayEndGameSound();  // the music's clip stays
  EXPECT_TRUE(audio.Started().empty());
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music"}));

  // The loop source is stopped even when the clip to follow is missing.
  sm->PlayMachineSound();
  sm->machineSound = nullptr;
  sm->PlayMachineSound();
  EXPECT_FALSE(loop->isPlaying());
  sm->PlayCreamApplySound();
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music", "InGameLoop:cream"}));
  // cameraSound is still null here, so the call silences the cream loop and puts nothing in its
  // place.
  sm->PlayCameraSound();
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music"}));
  sm->PlayCreamApplySound();
  sm->creamApplySound = nullptr;
  sm->PlayCreamApplySound();
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music"}));
  // Three cream calls were made, but the last had no clip and counts no start.
  EXPECT_EQ(audio.StartCount("cream"), 2);
}

TEST_F(Sound, MachineSoundAgainRestartsTheBuzz) {
  BuildAndStart();
  sm->PlayMachineSound();
  StepFrames(scene, 30);
  // Thirty frames of 1/60 second make 0.5; the tolerance absorbs float rounding.
  EXPECT_NEAR(loop->time(), 0.5f, 1e-3f);
  sm->PlayMachineSound();
  EXPECT_EQ(loop->time(), 0);
  EXPECT_TRUE(loop->isPlaying());
  // Two starts but one audible buzz: the second replaces the first on the same source.
  EXPECT_EQ(audio.StartCount("machine"), 2);
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music", "InGameLoop:machine"}));
  sm->StopInGameLoop();
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music"}));
}

TEST_F(Sound, CameraWhileTheMachineBuzzesStopsTheBuzz) {
  BuildAndStart();
  sm->PlayMachineSound();
  scene.Step(kStep);
  sm->PlayCameraSound();
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music", "InGameLoop:camera"}));
  // isPlaying() follows the source's own clip, so it is false although the camera one-shot is
  // still audible from this source.
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_EQ(loop->clip->name, "machine");  // the shutter is a one-shot
}

TEST_F(Sound, MuteSilencesTheMainSourceButNotTheLoop) {
  BuildAndStart();
  sm->PlayMachineSound();
  sm->PlayMuteSound();
  EXPECT_FALSE(sm->isSound);
  sm->PlayButtonClickSound();
  // A muted one-shot still starts and is counted, but is marked inaudible. It keeps running, which
  // is why the click is heard once the sound is back on.
  EXPECT_EQ(audio.StartCount("click"), 1);
  EXPECT_FALSE(audio.Started().back().audible);
  EXPECT_EQ(Heard(), (L{"InGameLoop:machine"}));
  scene.Step(kStep);
  EXPECT_TRUE(music->isPlaying());  // the music goes on, unheard
  sm->PlayUnMuteSound();
  EXPECT_TRUE(sm->isSound);
  EXPECT_EQ(Heard(), (L{"SoundManager:game-music", "SoundManager:click", "InGameLoop:machine"}));
}

TEST_F(Sound, BackgroundChoicesSetTheClipWithoutStartingIt) {
  BuildAndStart();
  struct Case {
    void (SoundManager::*op)();
    const char* clip;
  } cases[] = {{&SoundManager::PlayEndGameSound, "end-music"},
               {&SoundManager::PlayMenuBackgroundSound, "menu-music"},
               {&SoundManager::PlayBackgroundSound, "game-music"}};
  for (auto& c : cases) {
    std::invoke(c.op, sm);
    EXPECT_EQ(music->clip->name, c.clip);
    // The first call finds game-music playing and leaves the source stopped; the next two show
    // that choosing another clip does not start it again.
    EXPECT_FALSE(music->isPlaying()) << c.clip;
  }
  EXPECT_TRUE(audio.Started().empty());
}

TEST_F(Sound, InstanceIsSetAtCreationAndFoundAgainWhenLost) {
  Build();
  EXPECT_EQ(SoundManager::Instance(), sm);
  EXPECT_TRUE(holder->survivesSceneLoads());
  // A second manager takes the instance at its creation; once it is gone, the first is found.
  auto* second = scene.CreateObject("Second")->AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::Instance(), second);
  scene.DestroyImmediate(&second->object());
  EXPECT_EQ(SoundManager::Instance(), sm);  // found in the live scene
  // Takes sm with it, so neither pointer may be used after this; with no manager left the lookup
  // gives null.
  scene.DestroyImmediate(holder);
  EXPECT_EQ(SoundManager::Instance(), nullptr);
}
