#pragma once
// NullAudio: the audio of headless runs. No device: playback moves on with the frames (unscaled
// time, at the start of each frame) and the system records what a player would hear, so tests
// can ask what is audible and what was started.
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace ink {

class NullAudio : public AudioSystem {
 public:
  void ReadInput(Scene& scene) override;

  // Every start since the scene began (or since ClearStarted), in order.
  const std::vector<StartedSound>& Started() const { return started_; }
  void ClearStarted() { started_.clear(); }
  // How many times a clip of that name was started, audible or not.
  int StartCount(const std::string& clipName) const;
  // Whether a clip of that name is heard now.
  bool IsAudible(const std::string& clipName);

 protected:
  void OnStarted(const StartedSound& s) override { started_.push_back(s); }

 private:
  std::vector<StartedSound> started_;
};

}  // namespace ink
