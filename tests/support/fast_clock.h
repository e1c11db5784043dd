#pragma once
// A clock for tests that start the whole program: real time, except that
// sleeping passes at once, so the splash and loading fades and the turn
// clock's pacing run their whole course without taking seconds.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "world/world.h"

class FastClock : public plat::ClockSource {
 public:
  FastClock() : real_(plat::SystemClockSource()), owner_(std::this_thread::get_id()) {}
  uint64_t MonotonicMs() override { return real_.MonotonicMs() + skipped_.load(); }
  void SleepMs(uint32_t ms) override {
    skipped_ += ms;
    if (keysTo_ && std::this_thread::get_id() == keysThread_)
      plat::PostWindowMessage(keysTo_, plat::kWmKeyDown, plat::kVkEscape, 0);
    if (std::this_thread::get_id() != owner_ && IdleAgain()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    std::this_thread::yield();
  }
  plat::LocalTime Now() override { return real_.Now(); }

  // While a window is given, every sleep of the calling thread posts it a
  // key press: a player who presses a key through each start-up screen.
  // Null stops it.
  void PressKeysWhileSleeping(plat::Window* window) {
    keysThread_ = std::this_thread::get_id();
    keysTo_ = window;
  }

 private:
  // True when the calling thread has slept several times over while the
  // game's minute stood still: a computer player between its steps, or a
  // poll, that would otherwise spin through its sleeps and take the turn
  // thread's processor. The turn thread plays a minute between two sleeps,
  // so the days still run at full speed; the test's own thread (the
  // window's, with its fades) is never held.
  static bool IdleAgain() {
    constexpr int kSleepsBeforeRest = 3;
    thread_local uint32_t lastTick = ~0u;
    thread_local int idleSleeps = 0;
    const uint32_t tick = std::atomic_ref<uint32_t>(g_world.gameState.currentTick).load(std::memory_order_relaxed);
    if (tick != lastTick) {
      lastTick = tick;
      idleSleeps = 0;
      return false;
    }
    return ++idleSleeps >= kSleepsBeforeRest;
  }

  plat::ClockSource& real_;
  std::thread::id owner_;
  std::atomic<uint64_t> skipped_{0};
  std::atomic<plat::Window*> keysTo_{nullptr};
  std::thread::id keysThread_;
};
