// The desktop backend's parts that run without a display: pointer mapping and the sound device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Window.h"
#include "support/Frames.h"

using ink::Vec2;
using ink::sdl::Window;

TEST(WindowPointer, WindowPointsBecomeFramebufferPixelsWithYUp) {
  struct Case {
    int x, y, pointW, pointH, pixelW, pixelH;
    Vec2 want;
  };
  const Case cases[] = {
      {0, 0, 540, 960, 540, 960, {0, 960}},      // top-left corner
      {540, 960, 540, 960, 540, 960, {540, 0}},  // bottom-right corner
      {100, 200, 540, 960, 540, 960, {100, 760}},
      {100, 200, 540, 960, 1080, 1920, {200, 1520}},  // HiDPI: two pixels a point
      {10, 10, 0, 0, 50, 50, {500, -450}},            // a window of no size does not divide by 0
  };
  for (const auto& c : cases) {
    Vec2 p = Window::ToScreen(c.x, c.y, c.pointW, c.pointH, c.pixelW, c.pixelH);
    EXPECT_EQ(p, c.want) << c.x << "," << c.y << " in " << c.pointW << "x" << c.pointH;
  }
}

namespace {

struct DriverScope {
  explicit DriverScope(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
  ~DriverScope() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

ink::AudioSource* PlaySilence(ink::Scene& scene) {
  auto* obj = scene.CreateObject("Speaker");
  auto* src = obj->AddComponent<ink::AudioSource>();
  src->playOnAwake = false;
  src->clip = ink::AudioClip::Silence("quiet", 10.0f);
  src->Play();
  return src;
}

}  // namespace

TEST(MixerAudio, TheDummyDriverOpensADeviceThatPullsTheMix) {
  DriverScope driver("dummy");
  ink::Scene scene;
  auto& audio = scene.AddModule<ink::sdl::MixerAudio>();
  ASSERT_TRUE(audio.hasDevice());
  EXPECT_GT(audio.sampleRate(), 0);
  EXPECT_GE(audio.channels(), 1);
  auto* src = PlaySilence(scene);
  ASSERT_TRUE(src->isPlaying());
  // The device's thread moves playback on by itself; no frame runs here.
  for (int i = 0; i < 500 && src->time() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(src->time(), 0);
  scene.Shutdown();
}

TEST(MixerAudio, WithoutADeviceTheGameGoesOnSilently) {
  DriverScope driver("no-such-driver");
  ink::Log::Clear();
  ink::Scene scene;
  auto& audio = scene.AddModule<ink::sdl::MixerAudio>();
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(ink::Log::CountPrefix("No sound device, playing silently: "), 1);
  // Playback then moves on with the frames' real time.
  auto* src = PlaySilence(scene);
  ink::test::StepFrames(scene, 30);
  EXPECT_NEAR(src->time(), 0.5f, 0.02f);
  EXPECT_TRUE(src->isPlaying());
  scene.Shutdown();
}
