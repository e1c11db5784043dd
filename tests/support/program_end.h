#pragma once
// What a test that starts the whole program itself (not through SampleGame)
// puts back as it ends, however it ends: a failed assertion still lets the
// program end, so the next test in the process starts on a clean slate.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "app/app_object.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "sim/game_stop.h"
#include "sim/game_threads.h"
#include "ui/screen_manager.h"

// Made once the program has started from the front end: the game's threads
// stop if a game is on, and the data folder and clock are the given ones
// again.
struct StopsTheGame {
  std::string root;
  ~StopsTheGame() {
    if (GameThreadsRunning()) StopGameSession(&g_ui);
    plat::SetDataRoot(root);
    plat::SetClockSource(nullptr);
  }
};

// Made just before the map editor's program starts: shuts it down, and puts
// back the data folder in use when this was made.
struct ShutsTheProgramDown {
  std::string root = plat::DataRoot();
  ~ShutsTheProgramDown() {
    ShutdownApplication(g_app);
    plat::SetDataRoot(root);
  }
};

// The window closed as a player closes it: the message loop ends with code
// 0, and the program shuts down. A program that closed its window already
// (a test that failed may have let it) is only shut down: the close would
// go to no window and the loop would never end. A loop still running after
// a few minutes is told to quit, so a failing test ends its process.
inline void CloseTheProgram() {
  if (plat::PostWindowMessage(g_platform.mainWindow, plat::kWmClose, 0, 0)) {
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;
    std::thread deadline([&] {
      std::unique_lock<std::mutex> hold(lock);
      if (!changed.wait_for(hold, std::chrono::minutes(5), [&] { return ended; })) plat::PostQuitMessage(-1);
    });
    EXPECT_EQ(RunMessageLoop(), 0) << "the program did not close within five minutes";
    {
      std::lock_guard<std::mutex> hold(lock);
      ended = true;
    }
    changed.notify_one();
    deadline.join();
  }
  ShutdownApplication(g_app);
}
