#pragma once
// Tweens animate one property of their object from `from` to `to` over `duration` seconds of
// game time: position, scale, z rotation or alpha.
//
// A tween plays while its component is enabled: enabling it resumes the motion where it stands,
// disabling it freezes it (a pulsing button stops pulsing). A freshly added tween is enabled and
// so plays at once; a scene that wants it to wait disables it and calls PlayForward later.
//
// Time and progress are kept apart: Advance(dt) moves the play head and hands leftover time on
// (through the bounce of a ping-pong, into the next pass of a loop), Sample(t) only applies a
// progress in 0..1. The ends are exact: progress 0 gives `from`, 1 gives `to`, bit for bit.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ink {

enum class TweenStyle { Once, Loop, PingPong };
// EaseOutBack runs a little past `to` before it settles there (a popup growing into view).
enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut, EaseOutBack };

class Tween : public Component {
 public:
  float duration = 1;  // seconds of game time for one pass; 0 or less jumps to the end
  TweenStyle style = TweenStyle::Once;
  TweenEase ease = TweenEase::Linear;
  // When set, disabling the tween puts its property back to `from` (a pulse stops at rest
  // size rather than mid-beat). Finishing a Once tween does not count as disabling it.
  bool resetOnDisable = false;
  // Run each time a Once tween reaches the end it was playing towards.
  std::vector<std::function<void()>> onFinished;

  // Play towards `to` (forward) or towards `from` (reverse) from where the tween stands, and
  // enable it.
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Puts the play head at the start (progress 0, the `from` value) and applies it at once.
  void ResetToBeginning();

  // Moves the play head by dt seconds in the current direction and applies the result.
  // Returns the time left over after a Once tween reached its end (0 while it still runs).
  float Advance(float dt);
  // Applies progress t (0..1, before easing) without moving the play head.
  void Sample(float t);

  float progress() const;  // 0..1
  bool playingForward() const { return direction_ > 0; }

  void Update() override;
  void OnDisable() override;

 protected:
  // Applies the eased progress; exactly 0 at the start and exactly 1 at the end.
  virtual void Apply(float eased) = 0;

  // Interpolation that lands exactly on both ends; an overshooting ease may pass beyond 1.
  static float Mix(float a, float b, float t) {
    return t <= 0 ? a : (t == 1 ? b : a + (b - a) * t);
  }
  static Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return t <= 0 ? a : (t == 1 ? b : Vec3{Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)});
  }

 private:
  void Finish();

  double head_ = 0;  // seconds into the pass, 0..duration
  int direction_ = 1;
  bool finishing_ = false;
};

// Animates the local position.
class TweenPosition : public Tween {
 public:
  Vec3 from{0, 0, 0};
  Vec3 to{0, 0, 0};

 protected:
  void Apply(float eased) override;
};

// Animates the local scale.
class TweenScale : public Tween {
 public:
  Vec3 from{1, 1, 1};
  Vec3 to{1, 1, 1};

 protected:
  void Apply(float eased) override;
};

// Animates the local z rotation, in degrees (positive turns counter-clockwise).
class TweenRotation : public Tween {
 public:
  float from = 0;
  float to = 0;

 protected:
  void Apply(float eased) override;
};

// Animates opacity: the object's AlphaGroup when it has one (the whole subtree fades, as a popup
// does), otherwise the colour alpha of the object's graphics.
class TweenAlpha : public Tween {
 public:
  float from = 1;
  float to = 1;

 protected:
  void Apply(float eased) override;
};

}  // namespace ink
