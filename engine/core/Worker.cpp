#include "engine/core/Worker.h"

#include <utility>

namespace ink {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A page built without threads (the browser build) has no second thread to start: the jobs run
// on the main thread at the end of the frame, before their `done`, in the same order.
#define INKVALE_WORKER_INLINE 1
#endif

#if defined(INKVALE_WORKER_INLINE)
Worker::Worker() = default;
#else
Worker::Worker() : thread_([this] { Loop(); }) {}
#endif

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable())
    thread_.join();
  else
    RunHere();
}

void Worker::RunHere() {
#if defined(INKVALE_WORKER_INLINE)
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (nextToRun_ >= entries_.size()) return;
      job = std::move(entries_[nextToRun_].job);
    }
    if (job) job();
    std::lock_guard lock(mutex_);
    entries_[nextToRun_].finished = true;
    ++nextToRun_;
  }
#endif
}

void Worker::Post(std::function<void()> job, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(job), std::move(done), calls_, false});
  }
  wake_.notify_all();
}

void Worker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return nextToRun_ < entries_.size() || stop_; });
    if (nextToRun_ >= entries_.size()) return;  // stopping with nothing left to run
    // The deque only grows at the back while a job runs, and only the main thread pops its
    // front, after the job finished; so the entry is found again by counting from the front.
    std::function<void()> job = std::move(entries_[nextToRun_].job);
    lock.unlock();
    if (job) job();
    lock.lock();
    entries_[nextToRun_].finished = true;
    ++nextToRun_;
    finished_.notify_all();
  }
}

void Worker::Deliver(bool waitForOlder, uint64_t upTo) {
  // A `done` that posts, drains or runs completions again is served by this same loop.
  if (delivering_) return;
  RunHere();
  delivering_ = true;
  for (;;) {
    std::function<void()> done;
    {
      std::unique_lock lock(mutex_);
      if (entries_.empty()) break;
      if (!entries_.front().finished) {
        if (!waitForOlder || entries_.front().postedAt >= upTo) break;
        finished_.wait(lock, [this] { return entries_.front().finished; });
      } else if (waitForOlder && entries_.front().postedAt >= upTo) {
        break;  // lockstep: finished early, but its frame has not come yet
      }
      done = std::move(entries_.front().done);
      entries_.pop_front();
      --nextToRun_;
    }
    if (done) done();
  }
  delivering_ = false;
}

void Worker::RunCompleted() {
  uint64_t calls;
  {
    std::lock_guard lock(mutex_);
    calls = calls_++;
  }
  // Lockstep: everything posted before the previous call is due now.
  if (lockstep_)
    Deliver(true, calls);
  else
    Deliver(false, 0);
}

void Worker::Drain() {
  for (;;) {
    Deliver(true, UINT64_MAX);
    std::lock_guard lock(mutex_);
    if (entries_.empty() || delivering_) return;
  }
}

std::size_t Worker::pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace ink
