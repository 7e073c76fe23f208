/*
 * Passes unscaled frame time to Advance, counts starts from what OnStarted recorded, and judges
 * audibility from a fresh Audible() list, which syncs the sources first.
 */
#include "engine/audio/NullAudio.h"

#include "engine/core/Scene.h"

namespace ink {

void NullAudio::ReadInput(Scene& scene) {
  Advance(scene.clock().unscaledDeltaTime);
}

int NullAudio::StartCount(const std::string& clipName) const {
  int n = 0;
  for (auto& s : started_) n += s.clip == clipName;
  return n;
}

bool NullAudio::IsAudible(const std::string& clipName) {
  for (auto& h : Audible())
    if (h.clip == clipName) return true;
  return false;
}

}  // namespace ink
