/*
 * Tests Event, Thread, CriticalSection and the Interlocked helpers against Windows-like rules. An
 * Event's first constructor argument picks manual reset and the second its initial state. WaitAny
 * returns the index of the first signalled event in list order, or kWaitTimeout, and consumes only
 * an auto-reset winner. A Thread handle reports kStillActive until its body returns. Each
 * cross-thread test joins every std::thread before it checks shared counters, so the assertions
 * see final values.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/eventually_test_support.h"

namespace plat {
namespace {

// "Must happen" waits are generous so that a loaded CI machine cannot fail
// them; "must not happen yet" checks use short ones.
constexpr uint32_t kLong = 10000;
// kShort also bounds the timing check below, which expects a wait of kShort to last at least that
// long.
constexpr uint32_t kShort = 30;

TEST(EventTest, WaitAnyOverStopAndGoWithBothSetReturnsStop) {
  Event stop(false, false);
  Event go(false, false);
  stop.Set();
  go.Set();
  // With both set and a zero timeout, the poll reports index 0, so stop wins over go because it
  // comes first in the list.
  EXPECT_EQ(WaitAny({&stop, &go}, 0), 0);
  // Only the winner was consumed.
  EXPECT_FALSE(stop.IsSet());
  EXPECT_TRUE(go.IsSet());
  // stop is clear now, so go at index 1 wins and is consumed in turn.
  EXPECT_EQ(WaitAny({&stop, &go}, 0), 1);
  EXPECT_FALSE(go.IsSet());
  // Both signals are gone, so the wait runs its full kShort and times out.
  EXPECT_EQ(WaitAny({&stop, &go}, kShort), kWaitTimeout);
}

TEST(EventTest, WaitAnyKeepsListOrderWithAManualStop) {
  Event stop(true, true);
  Event go(false, true);
  // stop is manual-reset and set, so each poll returns 0 without clearing it, and go is never
  // reached or consumed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitAny({&stop, &go}, 0), 0);
  EXPECT_TRUE(go.IsSet());
  // The order of the list decides, not the order of the events' creation.
  EXPECT_EQ(WaitAny({&go, &stop}, 0), 0);
  EXPECT_FALSE(go.IsSet());
  // The next poll falls through to the still-set stop at index 1.
  EXPECT_EQ(WaitAny({&go, &stop}, 0), 1);
}

TEST(EventTest, WaitAnyOverAnArrayWakesWhenAnotherThreadSets) {
  Event a(false, false), b(false, false), c(false, false);
  Event* list[] = {&a, &b, &c};
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    c.Set();
  });
  // This is the pointer-and-count overload. The result is c's index 2, and the 5 ms sleep makes
  // the wait block before the Set.
  EXPECT_EQ(WaitAny(list, 3, kLong), 2);
  setter.join();
  EXPECT_FALSE(c.IsSet());
  // A count of 0 makes an empty list that nothing can signal, so the call can only time out.
  EXPECT_EQ(WaitAny(list, 0, kShort), kWaitTimeout);
}

TEST(EventTest, AManualResetEventStaysSetUntilReset) {
  Event e(true, false);
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  // A successful wait does not consume a manual-reset event, so repeated zero waits and even an
  // infinite wait return at once.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(kInfinite));
  EXPECT_TRUE(e.IsSet());
  e.Reset();
  EXPECT_FALSE(e.IsSet());
  EXPECT_FALSE(e.Wait(kShort));
}

TEST(EventTest, AManualResetEventReleasesEveryWaiter) {
  Event e(true, false);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      // Only a successful wait counts, so a waiter that times out after kLong would leave the
      // total short of 3.
      if (e.Wait(kLong)) released.fetch_add(1);
    });
  }
  e.Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released.load(), 3);
  EXPECT_TRUE(e.IsSet());
}

TEST(EventTest, AnAutoResetEventWakesExactlyOneWaiter) {
  Event e(false, false);
  Event quit(true, false);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      // quit is manual-reset and sits at index 1. Setting it frees every remaining waiter without
      // counting them; only a wake on e at index 0 increments released.
      if (WaitAny({&e, &quit}, kInfinite) == 0) released.fetch_add(1);
    });
  }
  for (int round = 1; round <= 3; ++round) {
    e.Set();
    // Eventually polls until this round's waiter has got through. The sleep that follows gives any
    // second waiter time to slip through on the same signal.
    ASSERT_TRUE(testing::Eventually([&] { return released.load() >= round; }));
    // No second waiter gets through on the same signal, and the signal is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(kShort));
    EXPECT_EQ(released.load(), round);
    EXPECT_FALSE(e.IsSet());
  }
  // Each waiter should already have exited on e; quit still lets join return if a round failed and
  // a waiter is blocked.
  quit.Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released.load(), 3);
}

TEST(EventTest, AnAutoResetEventSetWithNoWaiterWaitsForOne) {
  // The event is auto-reset and starts set, so the first wait takes the signal.
  Event e(false, true);
  EXPECT_TRUE(e.IsSet());
  EXPECT_TRUE(e.IsSet());  // looking does not consume
  EXPECT_TRUE(e.Wait(0));
  // The successful wait above consumed the signal, so a second poll fails.
  EXPECT_FALSE(e.Wait(0));
  EXPECT_FALSE(e.manualReset());
}

TEST(EventTest, ATimedWaitGivesUpAfterItsTime) {
  Event e(false, false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(e.Wait(kShort));
  // The steady clock is used so a wall-clock change cannot shorten the measured wait.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShort));
}

TEST(ThreadTest, ReportsStillActiveUntilTheBodyEndsThenItsExitCode) {
  Event release(true, false);
  Thread t;
  // The body blocks on release, so the thread stays alive until the test sets it. The value it
  // returns becomes the exit code.
  ASSERT_TRUE(t.Start([&] {
    release.Wait(kInfinite);
    return 42u;
  }));
  EXPECT_TRUE(t.Running());
  EXPECT_EQ(t.ExitCode(), Thread::kStillActive);
  // Wait on a thread succeeds only once the body has ended, so both the zero and the short timeout
  // must fail here.
  EXPECT_FALSE(t.Wait(0));
  EXPECT_FALSE(t.Wait(kShort));
  release.Set();
  EXPECT_TRUE(t.Wait(kLong));
  EXPECT_FALSE(t.Running());
  EXPECT_EQ(t.ExitCode(), 42u);
  EXPECT_TRUE(t.Wait(0));  // waiting again on an ended thread is immediate
}

TEST(ThreadTest, AHandleWithoutAThreadCountsAsEnded) {
  Thread t;
  // A default-constructed handle holds no thread. It reads as ended with exit code 0, not
  // kStillActive.
  EXPECT_TRUE(t.Wait(0));
  EXPECT_FALSE(t.Running());
  EXPECT_EQ(t.ExitCode(), 0u);
  // An empty Body is refused rather than started.
  EXPECT_FALSE(t.Start(Thread::Body()));
  t.Close();  // harmless
}

TEST(ThreadTest, DroppingTheHandleOfARunningThreadLeavesItRunning) {
  auto go = std::make_shared<Event>(true, false);
  auto finished = std::make_shared<Event>(true, false);
  {
    Thread t;
    // The body captures shared_ptrs by value, so both events outlive the Thread object that leaves
    // scope at the closing brace.
    ASSERT_TRUE(t.Start([go, finished] {
      go->Wait(kInfinite);
      finished->Set();
      return 0u;
    }));
  }
  // Destroying the handle neither stopped nor joined the thread: it is still blocked on go, so
  // finished stays clear.
  EXPECT_FALSE(finished->Wait(kShort));
  go->Set();
  EXPECT_TRUE(finished->Wait(kLong));
}

TEST(ThreadTest, CloseLeavesTheThreadRunningAndTheHandleEmpty) {
  auto go = std::make_shared<Event>(true, false);
  auto finished = std::make_shared<Event>(true, false);
  Thread t;
  ASSERT_TRUE(t.Start([go, finished] {
    go->Wait(kInfinite);
    finished->Set();
    return 7u;
  }));
  // After Close the handle acts like an empty one, not running and with an immediate wait, while
  // the thread itself keeps going.
  t.Close();
  EXPECT_FALSE(t.Running());
  EXPECT_TRUE(t.Wait(0));
  go->Set();
  EXPECT_TRUE(finished->Wait(kLong));
}

TEST(ThreadTest, StartIsRefusedWhileRunningAndAllowedAfterTheEnd) {
  Event release(true, false);
  Thread t;
  ASSERT_TRUE(t.Start([&] {
    release.Wait(kInfinite);
    return 1u;
  }));
  // A second Start while the first body runs fails and leaves the first body's exit code in place.
  EXPECT_FALSE(t.Start([] { return 2u; }));
  release.Set();
  ASSERT_TRUE(t.Wait(kLong));
  EXPECT_EQ(t.ExitCode(), 1u);
  // Once the first body has ended, the same handle can start a new body, whose exit code replaces
  // the old one.
  ASSERT_TRUE(t.Start([] { return 3u; }));
  ASSERT_TRUE(t.Wait(kLong));
  EXPECT_EQ(t.ExitCode(), 3u);
}

TEST(ThreadTest, TheBodysCapturesAreGoneWhenTheWaitReturns) {
  auto resource = std::make_shared<int>(5);
  std::weak_ptr<int> watch = resource;
  Thread t;
  // After the move the body holds the only owner of the int. watch expiring right after Wait shows
  // the body was released by the time Wait returned.
  ASSERT_TRUE(t.Start([r = std::move(resource)] { return static_cast<uint32_t>(*r); }));
  ASSERT_TRUE(t.Wait(kLong));
  EXPECT_EQ(t.ExitCode(), 5u);
  EXPECT_TRUE(watch.expired());
}

TEST(ThreadTest, KeepsThePriorityItWasGiven) {
  Thread t;
  // The priority is stored on the handle, so it can be read and set with no thread running.
  EXPECT_EQ(t.Priority(), Thread::kPriorityNormal);
  t.SetPriority(Thread::kPriorityTimeCritical);
  EXPECT_EQ(t.Priority(), Thread::kPriorityTimeCritical);
}

TEST(CriticalSectionTest, IsReEnterableByItsOwnerOnly) {
  CriticalSection cs;
  cs.Enter();
  // The owner may enter again. Each Enter or successful TryEnter needs its own Leave, hence the
  // two Leave calls below.
  ASSERT_TRUE(cs.TryEnter());
  bool otherGotIn = true;
  std::thread([&] {
    // From another thread TryEnter reports failure instead of blocking while the owner holds the
    // section.
    otherGotIn = cs.TryEnter();
    if (otherGotIn) cs.Leave();
  }).join();
  EXPECT_FALSE(otherGotIn);
  cs.Leave();
  cs.Leave();
  std::thread([&] {
    otherGotIn = cs.TryEnter();
    if (otherGotIn) cs.Leave();
  }).join();
  // After the owner's two Leaves the section is free, so another thread gets in.
  EXPECT_TRUE(otherGotIn);
}

TEST(InterlockedTest, ReturnResultingOrPreviousValuesAsWindowsDoes) {
  int32_t v = 10;
  // Increment and Decrement return the new value; Exchange, ExchangeAdd and CompareExchange return
  // the value held before the call.
  EXPECT_EQ(InterlockedIncrement(&v), 11);
  EXPECT_EQ(InterlockedDecrement(&v), 10);
  EXPECT_EQ(InterlockedExchange(&v, 99), 10);
  EXPECT_EQ(v, 99);
  EXPECT_EQ(InterlockedExchangeAdd(&v, -9), 99);
  EXPECT_EQ(v, 90);
  // The arguments are target, new value, then comparand. 89 does not match 90, so v is unchanged
  // and the old 90 comes back.
  EXPECT_EQ(InterlockedCompareExchange(&v, 5, 89), 90);  // no match: unchanged
  EXPECT_EQ(v, 90);
  EXPECT_EQ(InterlockedCompareExchange(&v, 5, 90), 90);  // match: replaced
  EXPECT_EQ(v, 5);
}

TEST(InterlockedTest, WrapsAroundAtTheEndsOfTheRange) {
  int32_t v = INT32_MAX;
  // Overflow wraps in two's complement instead of saturating: INT32_MAX plus one gives INT32_MIN,
  // and the reverse holds for decrement.
  EXPECT_EQ(InterlockedIncrement(&v), INT32_MIN);
  EXPECT_EQ(InterlockedDecrement(&v), INT32_MAX);
  v = INT32_MIN;
  EXPECT_EQ(InterlockedDecrement(&v), INT32_MAX);
}

TEST(InterlockedTest, LosesNoUpdateUnderContention) {
  int32_t counter = 0;
  int32_t sum = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        InterlockedIncrement(&counter);
        InterlockedExchangeAdd(&sum, 3);
      }
    });
  }
  for (auto& t : workers) t.join();
  // Four workers doing 20000 steps each give 80000 increments, and 80000 adds of 3 give 240000. A
  // lost update would leave either total short.
  EXPECT_EQ(counter, 80000);
  EXPECT_EQ(sum, 240000);
}

}  // namespace
}  // namespace plat
