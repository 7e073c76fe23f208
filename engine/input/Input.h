#pragma once
// Input state of one frame: the primary pointer, touches and keys. The backend (SDL window or
// headless script) queues events between frames; the frame's Input step turns them into this
// frame's state, so "went down" is true for exactly one frame.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneModule.h"

namespace ink {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin lower-left
};

enum class Key { Back, U };

class Input : public SceneModule {
 public:
  // --- read by game code (static forms read the current scene's input)
  static Input* Current();
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(Key key);

  bool pointerDown() const { return down_; }
  bool pointerHeld() const { return held_; }
  bool pointerUp() const { return up_; }
  Vec2 pointer() const { return pos_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyDown(Key k) const;

  // --- fed by the backend between frames
  void QueuePointerMove(Vec2 screen);
  void QueuePointerPress(Vec2 screen);
  void QueuePointerRelease(Vec2 screen);
  void QueueKey(Key k);
  void QueueTouch(const Touch& t);

  void ReadInput(Scene&) override;

 private:
  struct Event {
    enum Kind { Move, Press, Release, KeyPress, TouchEvent } kind;
    Vec2 pos;
    Key key = Key::Back;
    Touch touch;
  };
  std::vector<Event> queue_;
  bool down_ = false, held_ = false, up_ = false;
  Vec2 pos_;
  std::vector<Touch> touches_;
  std::vector<Key> keys_;
};

}  // namespace ink
