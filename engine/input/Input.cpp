/*
 * Turns queued pointer, key and touch events into the input state that game code reads during a
 * frame. The Queue methods only append, so nothing they add shows until ReadInput runs. ReadInput
 * first clears what lasted one frame, then replays the queue in order and keeps the events that
 * must wait as the next queue. The static readers look up the current scene's Input on each call
 * and give false, zero or default values when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace ink {

Input* Input::Current() {
  Scene* s = Scene::Current();
  return s ? s->GetModule<Input>() : nullptr;
}

bool Input::GetMouseButtonDown(int button) {
  Input* in = Current();
  return button == 0 && in && in->down_;
}
bool Input::GetMouseButton(int button) {
  Input* in = Current();
  return button == 0 && in && in->held_;
}
bool Input::GetMouseButtonUp(int button) {
  Input* in = Current();
  return button == 0 && in && in->up_;
}
Vec2 Input::mousePosition() {
  Input* in = Current();
  return in ? in->pos_ : Vec2{};
}
int Input::touchCount() {
  Input* in = Current();
  return in ? static_cast<int>(in->touches_.size()) : 0;
}
Touch Input::GetTouch(int index) {
  Input* in = Current();
  // A bad index gives a default Touch, whose phase is Began, so check the index against
  // touchCount() before trusting the phase.
  if (!in || index < 0 || index >= static_cast<int>(in->touches_.size())) return Touch{};
  return in->touches_[static_cast<size_t>(index)];
}
bool Input::GetKeyDown(Key key) {
  Input* in = Current();
  return in && in->keyDown(key);
}

bool Input::keyDown(Key k) const {
  return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

void Input::QueuePointerMove(Vec2 screen) {
  // Key::Back only fills the field here; ReadInput reads the key of KeyPress events alone.
  queue_.push_back({Event::Move, screen, Key::Back, {}});
}
void Input::QueuePointerPress(Vec2 screen) {
  queue_.push_back({Event::Press, screen, Key::Back, {}});
}
void Input::QueuePointerRelease(Vec2 screen) {
  queue_.push_back({Event::Release, screen, Key::Back, {}});
}
void Input::QueueKey(Key k) {
  queue_.push_back({Event::KeyPress, {}, k, {}});
}
void Input::QueueTouch(const Touch& t) {
  queue_.push_back({Event::TouchEvent, t.position, Key::Back, t});
}

void Input::ReadInput(Scene&) {
  down_ = up_ = false;
  keys_.clear();
  // An ended finger stays listed for the frame that reports its end. It must go before the reset
  // below, which would make it Stationary and keep it in the list.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;

  // The button, and each finger, changes at most once a frame, so a press and release that
  // arrive together still give a frame with the button held. What would change it a second time
  // waits, with everything queued after it for the same pointer or finger, for the next frame.
  std::vector<Event> later;
  bool pointerChanged = false, pointerDeferred = false;
  std::vector<int> fingersDeferred;
  auto fingerDeferred = [&](int id) {
    return std::find(fingersDeferred.begin(), fingersDeferred.end(), id) != fingersDeferred.end();
  };

  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Move:
        if (pointerDeferred)
          later.push_back(e);
        else
          pos_ = e.pos;
        break;
      case Event::Press:
      case Event::Release: {
        bool press = e.kind == Event::Press;
        // A press while already held, or a release while up, only moves the pointer and sets no
        // flag.
        bool changes = press != held_;
        // Press, release, press queued together from an idle button take three frames: down, then
        // up, then down again.
        if (pointerDeferred || (changes && pointerChanged)) {
          pointerDeferred = true;
          later.push_back(e);
          break;
        }
        pos_ = e.pos;
        if (changes) {
          (press ? down_ : up_) = true;
          held_ = press;
          pointerChanged = true;
        }
        break;
      }
      case Event::KeyPress:
        keys_.push_back(e.key);
        break;
      case Event::TouchEvent: {
        const Touch& in = e.touch;
        if (fingerDeferred(in.fingerId)) {
          later.push_back(e);
          break;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == in.fingerId; });
        bool ending = in.phase == TouchPhase::Ended || in.phase == TouchPhase::Canceled;
        if (it == touches_.end()) {
          // A move of a finger we never saw begin starts it; an end of one is stale.
          if (!ending) touches_.push_back({in.fingerId, TouchPhase::Began, in.position});
          break;
        }
        bool endedNow = it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled;
        bool beganNow = it->phase == TouchPhase::Began;
        // Began then Ended in one queue spreads over two frames, but Moved then Ended is applied
        // at once, so that frame shows only Ended. A second Began waits until the finger is
        // Stationary.
        if (endedNow || (beganNow && ending) ||
            (in.phase == TouchPhase::Began && it->phase != TouchPhase::Stationary)) {
          fingersDeferred.push_back(in.fingerId);
          later.push_back(e);
          break;
        }
        it->position = in.position;
        if (in.phase == TouchPhase::Began || ending)
          it->phase = in.phase;
        else if (in.phase == TouchPhase::Moved && !beganNow)
          it->phase = TouchPhase::Moved;
        break;
      }
    }
  }
  // Deferred events keep their order and come before whatever is queued next.
  queue_ = std::move(later);
}

}  // namespace ink
