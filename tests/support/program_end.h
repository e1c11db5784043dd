#pragma once
// What a test that starts the whole program itself (not through SampleGame)
// puts back as it ends, however it ends: a failed assertion still lets the
// program end, so the next test in the process starts on a clean slate.
#include <gtest/gtest.h>

#include <string>

#include "app/app_object.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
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
// 0, and the program shuts down.
inline void CloseTheProgram() {
  plat::PostWindowMessage(g_platform.mainWindow, plat::kWmClose, 0, 0);
  EXPECT_EQ(RunMessageLoop(), 0);
  ShutdownApplication(g_app);
}
