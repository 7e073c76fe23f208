#include "app/EngineSetup.h"

#include "engine/assets/Assets.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Random.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Compositor.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Gallery.h"
#include "engine/services/Links.h"
#include "engine/services/Notifications.h"
#include "engine/services/Share.h"
#include "engine/ui/UIEvents.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlLinks.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebServices.h"
#endif

namespace inkvale::app {

void AddEngineModules(ink::Scene& scene, const EngineConfig& config) {
  scene.AddModule<ink::Random>(config.seed ? *config.seed : ink::Random::SeedFromClock());
  auto& clock = scene.AddModule<ink::WallClock>(scene, config.backend == Backend::Headless
                                                           ? ink::WallClock::Follows::GameTime
                                                           : ink::WallClock::Follows::System);
  if (config.now) clock.Set(*config.now);
  if (!config.dataDir.empty()) scene.AddModule<ink::DataFolder>(config.dataDir);
  auto& run = scene.AddModule<inkvale::RunOptions>();
  run.ads = config.ads;
  run.lockKeys = config.lockKeys;
  if (config.dataDir.empty()) {
    scene.AddModule<ink::PreferenceStore>();
    scene.AddModule<ink::RecordingNotifications>();
  } else {
    scene.AddModule<ink::PreferenceStore>(config.dataDir);
    scene.AddModule<ink::DesktopNotifications>(config.dataDir);
  }
  // Headless, the worker's results arrive at a fixed frame after their post, so runs repeat.
  scene.AddModule<ink::WorkerModule>(config.backend == Backend::Headless);
  scene.AddModule<ink::Input>();
#ifdef __EMSCRIPTEN__
  // The designs and backdrops come in a second download, after the first frame.
  scene.AddModule<ink::Assets>().stillArriving = ink::web::LaterFilesArriving;
#else
  scene.AddModule<ink::Assets>();
#endif
  scene.AddModule<ink::UIEvents>();
  scene.AddModule<ink::Physics>();
  if (config.backend == Backend::Window)
    scene.AddModule<ink::sdl::MixerAudio>();
  else
    scene.AddModule<ink::NullAudio>();
  auto& compositor = scene.AddModule<ink::Compositor>(config.width, config.height);
  compositor.SetShowRedraw(config.showRedraw);
  compositor.SetFullRedraw(config.fullRedraw);
  if (config.backend == Backend::Window)
    scene.AddModule<ink::sdl::SdlLinks>();
  else
    scene.AddModule<ink::RecordingLinks>();
#ifdef __EMSCRIPTEN__
  // The page keeps the album in its data folder and hands pictures to the browser.
  using PlatformGallery = ink::web::WebGallery;
  using PlatformShare = ink::web::WebShare;
#else
  using PlatformGallery = ink::DesktopGallery;
  using PlatformShare = ink::DesktopShare;
#endif
  if (!config.picturesDir.empty())
    scene.AddModule<PlatformGallery>(config.picturesDir);
  else if (!config.dataDir.empty())
    scene.AddModule<PlatformGallery>(config.dataDir / "Pictures");
  else
    scene.AddModule<ink::RecordingGallery>();
  // A headless run shares nothing with the desktop: it only records what it would hand over.
  if (config.backend == Backend::Window)
    scene.AddModule<PlatformShare>();
  else
    scene.AddModule<ink::RecordingShare>();
}

}  // namespace inkvale::app
