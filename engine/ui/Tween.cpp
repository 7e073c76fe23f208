#include "engine/ui/Tween.h"

#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AlphaGroup.h"
#include "engine/render/Graphic.h"

namespace ink {

namespace {

// Frame steps are floats summed in double: a play head this close to an end is at the end, so
// 30 steps of 1/60 s finish a half-second tween on the 30th frame whatever the rounding.
constexpr double kSnap = 1e-6;

float Ease(TweenEase e, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (e) {
    case TweenEase::Linear:
      return t;
    case TweenEase::EaseIn:
      return 1 - std::cos(t * kPi * 0.5f);
    case TweenEase::EaseOut:
      return std::sin(t * kPi * 0.5f);
    case TweenEase::EaseInOut:
      return 0.5f - 0.5f * std::cos(t * kPi);
    case TweenEase::EaseOutBack: {
      // A slight overshoot (about 4 %) at two thirds of the way, then settling on 1.
      constexpr float kBack = 1.2f;
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
  }
  return t;
}

}  // namespace

void Tween::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  SetEnabled(true);
}

void Tween::ResetToBeginning() {
  head_ = 0;
  Sample(0);
}

float Tween::progress() const {
  if (duration <= 0) return direction_ > 0 ? 1.f : 0.f;
  double p = head_ / duration;
  return static_cast<float>(p < 0 ? 0 : (p > 1 ? 1 : p));
}

void Tween::Sample(float t) {
  Apply(Ease(ease, t));
}

float Tween::Advance(float dt) {
  if (dt < 0) dt = 0;
  const double d = duration;
  if (d <= 0) {
    head_ = 0;
    Sample(direction_ > 0 ? 1.f : 0.f);
    if (style == TweenStyle::Once) {
      Finish();
      return dt;
    }
    return 0;
  }

  switch (style) {
    case TweenStyle::Once: {
      head_ += direction_ * double(dt);
      if (direction_ > 0 && head_ >= d - kSnap) {
        double left = head_ - d;
        head_ = d;
        Sample(1);
        Finish();
        return static_cast<float>(left > 0 ? left : 0);
      }
      if (direction_ < 0 && head_ <= kSnap) {
        double left = -head_;
        head_ = 0;
        Sample(0);
        Finish();
        return static_cast<float>(left > 0 ? left : 0);
      }
      Sample(static_cast<float>(head_ / d));
      return 0;
    }
    case TweenStyle::Loop: {
      // Wrapping keeps the time past the end as the start of the next pass.
      double p = (head_ + direction_ * double(dt)) / d;
      p -= std::floor(p + kSnap);
      if (p < 0) p = 0;
      head_ = p * d;
      Sample(static_cast<float>(p));
      return 0;
    }
    case TweenStyle::PingPong: {
      // Unfold the bounce into one forward time line of period 2d, add dt, fold it back.
      const double period = 2 * d;
      double u = (direction_ > 0 ? head_ : period - head_) + dt;
      double r = u - period * std::floor(u / period);
      if (r < kSnap || r > period - kSnap) {
        head_ = 0;
        direction_ = 1;
      } else if (std::abs(r - d) < kSnap) {
        head_ = d;
        direction_ = -1;
      } else if (r < d) {
        head_ = r;
        direction_ = 1;
      } else {
        head_ = period - r;
        direction_ = -1;
      }
      Sample(static_cast<float>(head_ / d));
      return 0;
    }
  }
  return 0;
}

void Tween::Finish() {
  finishing_ = true;
  SetEnabled(false);
  finishing_ = false;
  // A handler may play this tween again or destroy it: run a copy.
  auto handlers = onFinished;
  for (auto& h : handlers)
    if (h) h();
}

void Tween::Update() {
  Advance(scene().clock().deltaTime);
}

void Tween::OnDisable() {
  if (resetOnDisable && !finishing_) ResetToBeginning();
}

void TweenPosition::Apply(float eased) {
  transform().localPosition = Mix(from, to, eased);
}

void TweenScale::Apply(float eased) {
  transform().localScale = Mix(from, to, eased);
}

void TweenRotation::Apply(float eased) {
  transform().localRotationZ = Mix(from, to, eased);
}

void TweenAlpha::Apply(float eased) {
  float a = Mix(from, to, eased);
  if (auto* group = object().GetComponent<AlphaGroup>()) {
    group->alpha = a;
    return;
  }
  for (Graphic* g : object().GetComponents<Graphic>()) g->color.a = a;
}

}  // namespace ink
