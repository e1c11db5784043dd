/*
 * Exercises the window message queue through its public calls: posts from several threads, peeking
 * with and without removal, where the quit message falls, timers, dispatch to the class procedure,
 * and reset. Each test gets a freshly registered window class whose procedure records every
 * message it receives, plus a 64x48 popup window, with the queue and the record emptied after
 * creation. Timer tests swap in a clock that starts at 1000 ms and moves only when a test assigns
 * it, so a timer of period 100 set at once is due at exactly 1100. TearDown destroys the window,
 * empties the queue and drops the fake clock before the fixture that owns it goes away.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/threads.h"
#include "platform/window.h"

namespace plat {
namespace message_queue_test {
namespace {

// A tick that moves only when the test says so.
class FakeClock : public ClockSource {
 public:
  // Atomic because the queue may read the tick on another thread while the test assigns it.
  std::atomic<uint64_t> ms{1000};
  uint64_t MonotonicMs() override { return ms.load(); }
  // Really sleeps, so anything waiting through this clock still takes wall time while the reported
  // tick stays put.
  void SleepMs(uint32_t n) override { std::this_thread::sleep_for(std::chrono::milliseconds(n)); }
  LocalTime Now() override { return {}; }
};

// A function-local static, so it lives across tests; each test starts with it cleared.
std::vector<Message>& Dispatched() {
  static std::vector<Message> seen;
  return seen;
}

// Records a copy with time 0, then hands on to the default procedure so the window's usual
// handling still runs.
LResult RecordingProc(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  Dispatched().push_back(Message{window, message, wParam, lParam, 0});
  return DefaultWindowProc(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An overwrite flag of 0 keeps any driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // headless unless told otherwise
    UnregisterAllWindowClasses();
    ResetMessageQueue();
    ASSERT_TRUE(RegisterWindowClass(WindowClass{"QueueTest", kCsDblClks, &RecordingProc, 0}));
    window = CreateAppWindow("QueueTest", "queue", 0, kWsPopup, 0, 0, 64, 48);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Emptied again so nothing the window's creation queued is counted by a test.
    ResetMessageQueue();
    Dispatched().clear();
  }

  void TearDown() override {
    DestroyAppWindow(window);
    ResetMessageQueue();
    // Called before the fixture's clock is destroyed, so the queue is never left pointing at it.
    SetClockSource(nullptr);
    UnregisterAllWindowClasses();
  }

  void UseFakeClock() { SetClockSource(&clock); }

  // Removes the message unless told otherwise.
  bool Peek(Message* m, bool remove = true) { return PeekWindowMessage(m, remove); }

  Window* window = nullptr;
  FakeClock clock;
};

TEST_F(MessageQueueTest, PostsFromSeveralThreadsArriveInEachThreadsOrderNoneMerged) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  constexpr uint32_t kGaveUp = kWmApp + 0x77;
  Event cancelWatchdog(true, false);
  // Lost messages would leave the loop below waiting for ever; the watchdog
  // turns that into a failure.
  std::jthread watchdog([&] {
    // A wait that ends without the event set posts kGaveUp, so the blocked GetWindowMessage below
    // wakes and its assertion fails instead of hanging.
    if (!cancelWatchdog.Wait(60000)) PostWindowMessage(window, kGaveUp, 0, 0);
  });
  // Declared after the watchdog, so it is destroyed first: the event is set on every exit, an
  // early ASSERT return included, and the watchdog's join does not sit out the full minute.
  struct CancelOnExit {
    Event& e;
    ~CancelOnExit() { e.Set(); }
  } cancelOnExit{cancelWatchdog};

  std::atomic<int> failedPosts{0};
  std::vector<std::jthread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // wParam carries the thread index and lParam its sequence number.
        if (!PostWindowMessage(window, kWmApp + 2, static_cast<WParam>(t), i)) ++failedPosts;
      }
    });
  }
  // next[t] is the lParam expected next from thread t, so any loss, duplicate or reordering within
  // one thread fails; after thread 2's messages 0 to 4, next[2] is 5.
  std::vector<LParam> next(kThreads, 0);
  for (int total = 0; total < kThreads * kEach; ++total) {
    Message m;
    ASSERT_TRUE(GetWindowMessage(&m));
    ASSERT_NE(m.message, kGaveUp) << "only " << total << " messages arrived";
    ASSERT_EQ(m.message, kWmApp + 2);
    EXPECT_EQ(m.window, window);
    ASSERT_LT(m.wParam, static_cast<WParam>(kThreads));
    EXPECT_EQ(m.lParam, next[m.wParam]) << "thread " << m.wParam;
    next[m.wParam] = m.lParam + 1;
  }
  for (auto& p : posters) p.join();
  EXPECT_EQ(failedPosts.load(), 0);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
  Message extra;
  // Exactly kThreads * kEach messages arrived, with none left over.
  EXPECT_FALSE(Peek(&extra));
}

TEST_F(MessageQueueTest, PeekWithoutRemovalLeavesTheMessage) {
  Message m;
  EXPECT_FALSE(Peek(&m, false));
  ASSERT_TRUE(PostWindowMessage(window, kWmApp, 1, 2));
  ASSERT_TRUE(PostWindowMessage(window, kWmApp + 1, 3, 4));
  ASSERT_TRUE(Peek(&m, false));
  EXPECT_EQ(m.message, kWmApp);
  // A non-removing peek keeps returning the same head message.
  ASSERT_TRUE(Peek(&m, false));
  EXPECT_EQ(m.message, kWmApp);
  ASSERT_TRUE(Peek(&m, true));
  EXPECT_EQ(m.message, kWmApp);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.lParam, 2);
  ASSERT_TRUE(Peek(&m, true));
  EXPECT_EQ(m.message, kWmApp + 1);
  EXPECT_FALSE(Peek(&m, true));
}

TEST_F(MessageQueueTest, QuitComesAfterThePostedMessages) {
  ASSERT_TRUE(PostWindowMessage(window, kWmApp, 1, 0));
  // Posted between the two messages, yet reported only after both.
  PostQuitMessage(3);
  ASSERT_TRUE(PostWindowMessage(window, kWmApp, 2, 0));
  Message m;
  ASSERT_TRUE(Peek(&m, false));
  EXPECT_EQ(m.message, kWmApp);
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(Peek(&m, false));
  EXPECT_EQ(m.message, kWmQuit);
  // The quit message makes Get return false, with the exit code in wParam and no window.
  EXPECT_FALSE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmQuit);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.window, nullptr);
  // Reported once.
  EXPECT_FALSE(Peek(&m));
}

TEST_F(MessageQueueTest, QuitFromAnotherThreadWakesAWaitingGet) {
  std::jthread poster([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostQuitMessage(-7);
  });
  Message m;
  EXPECT_FALSE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmQuit);
  // A negative exit code survives the trip through WParam.
  EXPECT_EQ(static_cast<int>(static_cast<intptr_t>(m.wParam)), -7);
}

TEST_F(MessageQueueTest, PostsToInvalidWindowsFail) {
  EXPECT_FALSE(PostWindowMessage(nullptr, kWmApp, 0, 0));
  int local = 0;
  // An address that was never a window is refused.
  EXPECT_FALSE(PostWindowMessage(reinterpret_cast<Window*>(&local), kWmApp, 0, 0));
  Window* other = CreateAppWindow("QueueTest", "other", 0, kWsPopup, 0, 0, 8, 8);
  ASSERT_NE(other, nullptr);
  DestroyAppWindow(other);
  EXPECT_FALSE(IsWindowValid(other));
  EXPECT_FALSE(PostWindowMessage(other, kWmApp, 0, 0));
  Message m;
  EXPECT_FALSE(Peek(&m));
}

TEST_F(MessageQueueTest, TimerFiresOnTheClockAndIsNotQueuedTwice) {
  UseFakeClock();
  ASSERT_TRUE(SetWindowTimer(window, 7, 100));
  Message m;
  EXPECT_FALSE(Peek(&m));
  // One millisecond before the timer is due.
  clock.ms = 1099;
  EXPECT_FALSE(Peek(&m));
  clock.ms = 1100;
  ASSERT_TRUE(Peek(&m, false));
  EXPECT_EQ(m.message, kWmTimer);
  EXPECT_EQ(m.window, window);
  EXPECT_EQ(m.wParam, 7u);
  // The message is stamped with the tick at which it was found due.
  EXPECT_EQ(m.time, 1100u);
  // Several periods go by while it waits: still one.
  clock.ms = 1450;
  ASSERT_TRUE(Peek(&m, true));
  EXPECT_EQ(m.message, kWmTimer);
  EXPECT_FALSE(Peek(&m, true));
  // The next one counts from when it was last found due.
  clock.ms = 1549;
  // 1450 + 99: the timer was last found due at 1450, so the next one comes at 1550, not 1200.
  EXPECT_FALSE(Peek(&m));
  clock.ms = 1550;
  ASSERT_TRUE(Peek(&m));
  EXPECT_EQ(m.message, kWmTimer);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(MessageQueueTest, TimersWaitBehindPostedMessages) {
  UseFakeClock();
  ASSERT_TRUE(SetWindowTimer(window, 1, 250));
  clock.ms = 1300;
  ASSERT_TRUE(PostWindowMessage(window, kWmApp + 2, 9, 0));
  Message m;
  // The timer fell due at 1250, but the message posted earlier comes first.
  ASSERT_TRUE(Peek(&m));
  EXPECT_EQ(m.message, kWmApp + 2);
  ASSERT_TRUE(Peek(&m, false));
  EXPECT_EQ(m.message, kWmTimer);
  // Posted after the timer was already due, and still delivered ahead of it.
  ASSERT_TRUE(PostWindowMessage(window, kWmApp + 1, 0, 0));
  ASSERT_TRUE(Peek(&m));
  EXPECT_EQ(m.message, kWmApp + 1);
  ASSERT_TRUE(Peek(&m));
  EXPECT_EQ(m.message, kWmTimer);
  EXPECT_FALSE(Peek(&m));
}

TEST_F(MessageQueueTest, EachTimerIdHasItsOwnMessage) {
  UseFakeClock();
  ASSERT_TRUE(SetWindowTimer(window, 1, 100));
  ASSERT_TRUE(SetWindowTimer(window, 2, 50));
  clock.ms = 1200;
  Message m;
  std::vector<WParam> ids;
  // At 1200, timer 1 is two periods overdue and timer 2 four, yet each yields one message; the
  // bound of 10 keeps a runaway queue from looping for ever.
  while (ids.size() < 10 && Peek(&m)) {
    EXPECT_EQ(m.message, kWmTimer);
    ids.push_back(m.wParam);
  }
  EXPECT_EQ(ids, (std::vector<WParam>{1, 2}));
}

TEST_F(MessageQueueTest, KillWindowTimerStopsItAndDropsTheWaitingMessage) {
  UseFakeClock();
  ASSERT_TRUE(SetWindowTimer(window, 3, 100));
  clock.ms = 1100;
  Message m;
  ASSERT_TRUE(Peek(&m, false));
  // Killing the timer also drops the message already found due.
  EXPECT_TRUE(KillWindowTimer(window, 3));
  EXPECT_FALSE(Peek(&m));
  clock.ms = 5000;
  EXPECT_FALSE(Peek(&m));
  EXPECT_FALSE(KillWindowTimer(window, 3));
}

TEST_F(MessageQueueTest, SettingATimerAgainRestartsIt) {
  UseFakeClock();
  ASSERT_TRUE(SetWindowTimer(window, 1, 100));
  clock.ms = 1080;
  // Setting it again at 1080 moves the due time from 1100 to 1180.
  ASSERT_TRUE(SetWindowTimer(window, 1, 100));
  clock.ms = 1100;
  Message m;
  EXPECT_FALSE(Peek(&m));
  clock.ms = 1180;
  ASSERT_TRUE(Peek(&m));
  EXPECT_EQ(m.message, kWmTimer);
}

TEST_F(MessageQueueTest, TimerTicksCrossTheTickCountWrap) {
  UseFakeClock();
  clock.ms = 0xFFFFFFF0ull;
  ASSERT_TRUE(SetWindowTimer(window, 1, 100));
  clock.ms = 0x100000000ull + 0x50;  // the 32-bit tick wrapped to 0x50: 96 ms later
  Message m;
  EXPECT_FALSE(Peek(&m));
  // 0x10 ticks to the wrap plus 0x54 after it make 100 ms, so the timer is now due.
  clock.ms = 0x100000000ull + 0x54;
  ASSERT_TRUE(Peek(&m));
  EXPECT_EQ(m.message, kWmTimer);
}

TEST_F(MessageQueueTest, TimersDieWithTheirWindow) {
  UseFakeClock();
  Window* other = CreateAppWindow("QueueTest", "other", 0, kWsPopup, 0, 0, 8, 8);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(SetWindowTimer(other, 1, 100));
  DestroyAppWindow(other);
  clock.ms = 2000;
  Message m;
  EXPECT_FALSE(Peek(&m));
  // Timer calls on a destroyed or null window fail.
  EXPECT_FALSE(SetWindowTimer(other, 1, 100));
  EXPECT_FALSE(SetWindowTimer(nullptr, 1, 100));
}

TEST_F(MessageQueueTest, GetWaitsForATimerOnTheRealClock) {
  // No fake clock here: Get blocks for about 20 ms of real time.
  ASSERT_TRUE(SetWindowTimer(window, 5, 20));
  Message m;
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmTimer);
  EXPECT_EQ(m.wParam, 5u);
}

TEST_F(MessageQueueTest, GetWaitsForAPostFromAnotherThread) {
  std::jthread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostWindowMessage(window, kWmApp + 1, 42, -1);
  });
  Message m;
  ASSERT_TRUE(GetWindowMessage(&m));
  EXPECT_EQ(m.message, kWmApp + 1);
  EXPECT_EQ(m.wParam, 42u);
  EXPECT_EQ(m.lParam, -1);
}

TEST_F(MessageQueueTest, DispatchHandsTimersAndPostsToTheProcedure) {
  UseFakeClock();
  ASSERT_TRUE(SetWindowTimer(window, 1, 250));
  ASSERT_TRUE(PostWindowMessage(window, kWmApp + 2, 0x1234, 0));
  clock.ms = 1250;
  Message m;
  // The posted message reaches the procedure before the timer message.
  for (int i = 0; i < 10 && Peek(&m); ++i) DispatchWindowMessage(m);
  ASSERT_EQ(Dispatched().size(), 2u);
  EXPECT_EQ(Dispatched()[0].message, kWmApp + 2);
  EXPECT_EQ(Dispatched()[0].wParam, 0x1234u);
  EXPECT_EQ(Dispatched()[1].message, kWmTimer);
  EXPECT_EQ(Dispatched()[1].wParam, 1u);
}

TEST_F(MessageQueueTest, ResetEmptiesTheQueueTheQuitFlagAndTheTimers) {
  UseFakeClock();
  ASSERT_TRUE(PostWindowMessage(window, kWmApp, 0, 0));
  PostQuitMessage(1);
  ASSERT_TRUE(SetWindowTimer(window, 1, 100));
  ResetMessageQueue();
  clock.ms = 9000;
  Message m;
  EXPECT_FALSE(Peek(&m));
  EXPECT_FALSE(KillWindowTimer(window, 1));
}

TEST_F(MessageQueueTest, MessagesForADestroyedWindowAreDropped) {
  Window* other = CreateAppWindow("QueueTest", "other", 0, kWsPopup, 0, 0, 8, 8);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(PostWindowMessage(other, kWmApp, 1, 0));
  ASSERT_TRUE(PostWindowMessage(window, kWmApp, 2, 0));
  // A copy taken before destruction, to show that dispatching it later reaches no procedure and
  // returns 0.
  Message stale{other, kWmApp, 3, 0, 0};
  DestroyAppWindow(other);
  Dispatched().clear();
  Message m;
  ASSERT_TRUE(Peek(&m));
  EXPECT_EQ(m.window, window);
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_FALSE(Peek(&m));
  EXPECT_EQ(DispatchWindowMessage(stale), 0);
  EXPECT_TRUE(Dispatched().empty());
}

}  // namespace plat

}  // namespace
}  // namespace message_queue_test
