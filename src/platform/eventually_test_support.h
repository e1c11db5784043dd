#pragma once
// For the platform's tests: a wait of real time for what another thread,
// the mixer or the music stream does.
#include <chrono>
#include <thread>

namespace plat::testing {

// Polls the condition until it holds or `ms` of real time pass; the last
// answer decides.
template <typename F>
bool Eventually(F condition, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

}  // namespace plat::testing
