#pragma once
// Worker: one background thread that runs posted jobs in order, so that no frame waits for a
// file. A job gets copies of what it needs and never touches the scene; its `done` runs later on
// the main thread, inside RunCompleted(), where it may.
//
// Lockstep (headless runs): a job's `done` runs at the first RunCompleted() after the one that
// followed its post, waiting for the job there if it is not finished yet. What a frame sees then
// depends only on when things were posted, never on the thread's speed, so two runs with the
// same seed, clock and script write the same files and pictures.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/SceneModule.h"

namespace ink {

class Worker {
 public:
  Worker();
  ~Worker();  // finishes the jobs already posted, then joins
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `job` on the worker thread; `done` (optional) then runs on the main thread, inside
  // RunCompleted(). Jobs never touch the scene: they get copies of what they need.
  void Post(std::function<void()> job, std::function<void()> done = {});
  void RunCompleted();  // main thread, once a frame: runs the `done` of finished jobs, in order
  void Drain();         // blocks until every posted job has finished and its `done` has run
  std::size_t pending() const;  // posted and not yet done

  // See the top of this file. Off by default (the window: `done` runs as soon as it can).
  void SetLockstep(bool on) { lockstep_ = on; }
  bool lockstep() const { return lockstep_; }

 private:
  struct Entry {
    std::function<void()> job;
    std::function<void()> done;
    uint64_t postedAt = 0;  // RunCompleted calls before the post
    bool finished = false;
  };
  void Loop();
  // Without a thread (a page built without them): runs the posted jobs not yet run, here.
  void RunHere();
  // Runs the `done` of the finished entries at the front, in order; with `upTo`, waits for and
  // runs every entry posted before that count of RunCompleted calls.
  void Deliver(bool waitForOlder, uint64_t upTo);

  mutable std::mutex mutex_;
  std::condition_variable wake_;      // the thread: a job came, or stop
  std::condition_variable finished_;  // the main thread: a job finished
  std::deque<Entry> entries_;         // posted, not yet delivered, in order
  std::size_t nextToRun_ = 0;         // index in entries_ of the next job to run
  uint64_t calls_ = 0;
  bool stop_ = false;
  bool lockstep_ = false;
  bool delivering_ = false;
  std::thread thread_;
};

// The scene's worker: RunCompleted() at the end of every frame, and what is still posted
// delivered when the scene shuts down (before its objects go).
class WorkerModule : public SceneModule {
 public:
  explicit WorkerModule(bool lockstep = false) { worker.SetLockstep(lockstep); }
  void EndOfFrame(Scene&) override { worker.RunCompleted(); }
  void Shutdown(Scene&) override { worker.Drain(); }
  Worker worker;
};

}  // namespace ink
