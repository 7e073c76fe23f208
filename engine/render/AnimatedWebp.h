#pragma once
// An animated WebP, frame by frame, with libwebp's animation encoder (lossy frames, each stored
// as the part that changed since the one before). Plays in any browser and most messaging apps.
// Not thread-bound: make, fill and finish it on any one thread.
#include <cstdint>
#include <memory>
#include <string>

namespace ink {

class AnimatedWebp {
 public:
  // quality 0..100 (lossy); the animation loops forever.
  AnimatedWebp(int width, int height, float quality);
  ~AnimatedWebp();
  AnimatedWebp(const AnimatedWebp&) = delete;
  AnimatedWebp& operator=(const AnimatedWebp&) = delete;

  // Adds a frame shown from timestampMs on (later than the last one's): width x height pixels
  // of 32-bit 0xAARRGGBB (a cairo ARGB32 surface of opaque pixels), stride in pixels, row 0 at
  // the top. A frame equal to the one before only lengthens it. False with error set.
  bool Add(const uint32_t* argb, int stride, int timestampMs, std::string& error);
  // Ends the last frame at endMs and gives the file's bytes. False with error set.
  bool Finish(int endMs, std::string& out, std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ink
