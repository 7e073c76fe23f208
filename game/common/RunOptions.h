#pragma once
// Development options of one run (--ads, --lock), handed from the command line to the game as a
// module of the scene. A scene without it runs as shipped: house ads, every item unlocked.
#include <string>
#include <vector>

#include "engine/core/SceneModule.h"

namespace inkvale {

enum class AdsMode {
  House,    // the house adapters load and play at their own pace
  None,     // no adapter is ever ready: every request meets the try-later answer
  Instant,  // ready at once, and a video ends after one frame (fast tests)
};

class RunOptions : public ink::SceneModule {
 public:
  AdsMode ads = AdsMode::House;
  // Lock keys (id + "_" + itemName) of items that start this run locked.
  std::vector<std::string> lockKeys;

  // The current scene's options, or the shipped defaults.
  static const RunOptions& Current();
  bool StartsLocked(const std::string& lockKey) const;
};

}  // namespace inkvale
