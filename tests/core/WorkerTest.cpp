#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Worker.h"

using namespace ink;

TEST(Worker, JobsRunInOrderOffTheMainThreadAndTheirDoneOnIt) {
  Worker w;
  const auto main = std::this_thread::get_id();
  std::vector<int> ran, delivered;  // ran: written by the worker only, read after Drain
  std::atomic<bool> offMain{true};
  for (int i = 0; i < 20; ++i)
    w.Post(
        [&, i] {
          if (std::this_thread::get_id() == main) offMain = false;
          ran.push_back(i);
        },
        [&, i] {
          EXPECT_EQ(std::this_thread::get_id(), main);
          delivered.push_back(i);
        });
  EXPECT_EQ(w.pending(), 20u);
  w.Drain();
  EXPECT_EQ(w.pending(), 0u);
  EXPECT_TRUE(offMain);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(delivered, expected);
}

TEST(Worker, LockstepDeliversAtTheSecondCallAfterThePostWhateverTheThreadsSpeed) {
  Worker w;
  w.SetLockstep(true);
  std::vector<int> delivered;
  std::atomic<bool> release{false};
  // A slow job: the call where it is due waits for it; a quick one is not delivered early.
  w.Post(
      [&] {
        while (!release) std::this_thread::yield();
      },
      [&] { delivered.push_back(1); });
  w.RunCompleted();  // the call that follows the post: nothing due yet
  EXPECT_TRUE(delivered.empty());
  w.Post([] {}, [&] { delivered.push_back(2); });
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    release = true;
  });
  w.RunCompleted();  // job 1 due: waits for it; job 2 was posted after the previous call
  releaser.join();
  EXPECT_EQ(delivered, (std::vector<int>{1}));
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(w.pending(), 1u);
  w.RunCompleted();
  EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
}

TEST(Worker, WithoutLockstepFinishedJobsAreDeliveredAtTheNextCall) {
  Worker w;
  bool delivered = false;
  w.Post([] {}, [&] { delivered = true; });
  while (!delivered) {
    w.RunCompleted();
    std::this_thread::yield();
  }
  EXPECT_EQ(w.pending(), 0u);
}

TEST(Worker, ADoneMayPostAgainAndDrainWaitsForThatToo) {
  Worker w;
  int chain = 0;
  std::function<void()> next = [&] {
    if (++chain < 5) w.Post([] {}, next);
  };
  w.Post([] {}, next);
  w.Drain();
  EXPECT_EQ(chain, 5);
}

TEST(Worker, TheDestructorFinishesWhatWasPosted) {
  std::atomic<int> ran{0};
  {
    Worker w;
    for (int i = 0; i < 10; ++i)
      w.Post([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++ran;
      });
  }
  EXPECT_EQ(ran, 10);
}
