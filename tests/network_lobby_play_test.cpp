// The game's own lobby against the headless runner over TCP at 127.0.0.1,
// played through its screens: a joiner whose rule table differs by one cell
// is refused before the start, host and joiner naming the file, while one
// with the host's data is let in; and the game joining a host with other
// data is sent back to the connect screen with the files named. A network
// game saved goes on from the host's lobby, in step.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/app_object.h"
#include "net/game_messages.h"
#include "net/net_session.h"
#include "net/net_slots.h"
#include "net/net_test_support.h"
#include "net/session_message.h"
#include "net/text_message.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/paths.h"
#include "net_game/lobby_file_check.h"
#include "screens/screen_set.h"
#include "shell/shell.h"
#include "sim/command_log.h"
#include "sim/game_start.h"
#include "sim/game_threads.h"
#include "sim/save_file.h"
#include "sim/simulation_lock.h"
#include "support/private_game_root.h"
#include "support/control_layout.h"
#include "support/fast_clock.h"
#include "support/global_guard.h"
#include "support/own_options_file.h"
#include "support/play_days.h"
#include "support/program_end.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "world/world.h"

namespace {

// A port nobody listens on now.
uint16_t FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                  getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0;
  close(s);
  return ok ? ntohs(a.sin_port) : 0;
}

// The headless runner started in its data folder, its output in files.
struct Runner {
  Runner(const std::string& folder, const std::vector<std::string>& args, const std::string& logs)
      : out(logs + ".out"), err(logs + ".err") {
    // The runner reads the data of the folder it stands in.
    const std::string program = folder + "/veldrane-headless";
    pid = fork();
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
        _exit(126);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Runner() {
    if (pid <= 0 || ended) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // Its status once it has ended, or -1 while it runs.
  int Status() {
    int status = 0;
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    return ended ? code : -1;
  }
  pid_t pid = -1;
  bool ended = false;
  int code = -1;
  std::string out, err;
};

// The program runs its frames until the condition holds: five minutes at
// most, which a machine loaded many times over its cores still needs for
// what takes seconds alone (one minute was seen to fall short).
bool PumpLobbyUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    PumpWholeProgram();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The port a headless host prints once it listens (0 if it ended first).
unsigned HostPort(Runner& host) {
  unsigned port = 0;
  PumpLobbyUntil([&] {
    return std::sscanf(FileText(host.out).c_str(), "host port %u", &port) == 1 || host.Status() >= 0;
  });
  return port;
}

std::string StatusOf(Screen& screen) { return ShownText(screen.currentForm, "STATUS"); }

// The screen's form is the one its host shows.
bool OnTheScreen(const Screen& screen) { return screen.host && screen.host->firstChild == screen.currentForm; }

bool TagShown(Screen& screen, const char* tag) {
  const Control* c = FormFindControlByTag(screen.currentForm, tag);
  return c && !(c->state & kStateHidden);
}

int ListRows(Screen& screen, const char* tag) {
  const auto* list = dynamic_cast<const ListBoxControl*>(FormFindControlByTag(screen.currentForm, tag));
  int rows = 0;
  for (const Control* r = list ? ListNextRow(list, nullptr) : nullptr; r; r = ListNextRow(list, r)) ++rows;
  return rows;
}

// The rows of the lobby's list of players as they read (cut, if cut), one
// a line.
std::string RowsText(Screen& screen) {
  const auto* list = dynamic_cast<const ListBoxControl*>(FormFindControlByTag(screen.currentForm, "SLOTS"));
  std::string text;
  for (const Control* r = list ? ListNextRow(list, nullptr) : nullptr; r; r = ListNextRow(list, r))
    if (const auto* row = dynamic_cast<const StringControl*>(r)) text += row->ShownText().text + "\n";
  return text;
}

bool AJoinerHasARegionAndIsReady() {
  plat::CriticalSectionLock hold(g_netSession.slotLock);
  for (int s = kNetHostSlot + 1; s < kMaxPlayers; ++s) {
    const NetSlot& slot = g_world.slotTable[s];
    if (slot.state == kSlotHuman && slot.region != 0 && slot.ready) return true;
  }
  return false;
}

// A copy of the game's data with one cell of a rule table changed, and the
// runner beside it.
std::string DataWithOtherCell(const TempDir& dir) {
  const std::filesystem::path game = std::filesystem::path(VD_GAME_EXE).parent_path();
  const std::string copy = dir.path() + "/cell";
  std::filesystem::create_directories(copy);
  for (const char* folder : {"AI", "INI", "Localize", "MAPS", "PlayerSet", "Scenario"})
    std::filesystem::copy(game / folder, copy + "/" + folder, std::filesystem::copy_options::recursive);
  std::error_code linked;
  std::filesystem::create_hard_link(game / "veldrane-headless", copy + "/veldrane-headless", linked);
  if (linked) std::filesystem::copy_file(game / "veldrane-headless", copy + "/veldrane-headless");
  const std::string table = copy + "/INI/CVars2.CSV";
  std::string text = FileText(table);
  const std::string cell = "Consumer goods per unit,0.1,";
  const size_t at = text.find(cell);
  if (at == std::string::npos) return "";
  text.replace(at, cell.size(), "Consumer goods per unit,0.11,");
  std::ofstream(table, std::ios::binary) << text;
  return copy;
}

class NetworkLobbyPlay : public testing::Test {
 protected:
  void SetUp() override {
    plat::SetClockSource(&clock_);
    oldRoot_ = plat::DataRoot();
    plat::SetDataRoot(PrivateGameRoot());
    PrepareWholeProgram();
    options_ = std::make_unique<OwnOptionsFile>("NetworkLobbyPlay");
    ASSERT_EQ(InitApplication(g_app), 0);
    RunStartupFrameSkippingSplash(clock_);
    // A game an earlier test closed with the program is ended as a quit ends it.
    StopGameSession(&g_ui);
    ReleaseGameData(g_world);
    ASSERT_EQ(g_ui.mode, kUiFrontEnd);
  }
  void TearDown() override {
    if (GameThreadsRunning()) StopGameSession(&g_ui);  // a game left running ends as a quit ends it
    // The program closes as a player closes it, its session with it.
    CloseTheProgram();
    FreeGameData(g_world);
    g_netSession.identity.port = 0;
    options_.reset();
    plat::SetDataRoot(oldRoot_);
    plat::SetClockSource(nullptr);
  }
  // Multiplayer from the start menu, on the port (as the settings give it),
  // and the lobby the connect screen's button (HOST or JOIN) opens.
  // A join the host turns away may be back at the connect screen before
  // the click returns: `refused` looks no further.
  void OpenLobby(uint16_t port, const char* button, bool refused = false) {
    ASSERT_NE(port, 0);
    g_netSession.identity.port = port;
    ClickControl(FormFindControlByTag(g_screens.startMenu.currentForm, "MULTI"));
    ASSERT_TRUE(OnTheScreen(*g_screens.connect));
    ClickControl(FormFindControlByTag(g_screens.connect->currentForm, button));
    if (!refused) {
      ASSERT_TRUE(OnTheScreen(g_screens.gameLobby));
    }
  }

  // The lobby's row of the scenario of that file (-1: not offered).
  static int ScenarioRow(const char* file) {
    const std::vector<ScenarioEntry>& scenarios = g_screens.gameLobby.scenarios;
    for (size_t i = 0; i < scenarios.size(); ++i)
      if (scenarios[i].file == file) return static_cast<int>(i);
    return -1;
  }

  FastClock clock_;
  std::string oldRoot_;
  std::unique_ptr<OwnOptionsFile> options_;
};

// Hosting: the game is chosen, a joiner comes, is given a region and says
// it is ready, and the game offered again reaches it; its account of its
// files decides whether the host may start.
TEST_F(NetworkLobbyPlay, AJoinerWithOneOtherTableCellIsRefusedOnBothSidesAndOneAlikeGetsIn) {
  TempDir dir;
  const std::string other = DataWithOtherCell(dir);
  ASSERT_FALSE(other.empty()) << "the rule table has no such cell";
  const uint16_t port = FreePort();
  ASSERT_NO_FATAL_FAILURE(OpenLobby(port, "HOST"));
  GameLobby& lobby = g_screens.gameLobby;
  EXPECT_EQ(StatusOf(lobby), "Choose a game from the list.");
  const int channel = ScenarioRow("Channel");
  ASSERT_GE(channel, 0);
  ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), channel);
  // Alone with a region, the host may start: Start is offered and the
  // status says the start waits for nobody. Its clicks then take the region
  // round to none again.
  const std::string alone = "PLAYER (host): no region\n";
  ASSERT_TRUE(PumpLobbyUntil([&] { return RowsText(lobby) == alone; })) << RowsText(lobby);
  ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 0);
  ASSERT_TRUE(PumpLobbyUntil([&] { return RowsText(lobby) != alone; }));
  EXPECT_EQ(StatusOf(lobby), "Waiting for players to join; Start begins without them.") << RowsText(lobby);
  EXPECT_TRUE(TagShown(lobby, "START"));
  for (int click = 0; click < kMaxPlayers && RowsText(lobby) != alone; ++click) {
    const std::string before = RowsText(lobby);
    ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 0);
    ASSERT_TRUE(PumpLobbyUntil([&] { return RowsText(lobby) != before; })) << before;
  }

  const std::string game = plat::DataRoot();  // this program's copy: the runner may write there
  const std::string address = "127.0.0.1:" + std::to_string(port);
  struct Row {
    const char* name;
    std::string folder;
    bool alike;
  } rows[] = {{"cell", other, false}, {"alike", game, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Runner joiner(row.folder, {"--join", address, "--days", "1"}, dir.path() + "/" + row.name);
    ASSERT_TRUE(PumpLobbyUntil([&] { return ListRows(lobby, "SLOTS") == 2 || joiner.Status() >= 0; }))
        << FileText(joiner.err);
    // One come after a refusal: the status says what the start waits for.
    if (row.alike) {
      EXPECT_EQ(StatusOf(lobby), "Give each player a region: click your own row.");
    }
    ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 1);
    ASSERT_TRUE(PumpLobbyUntil([&] { return AJoinerHasARegionAndIsReady() || joiner.Status() >= 0; }))
        << FileText(joiner.err) << RowsText(lobby);
    ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), channel);
    if (!row.alike) {
      ASSERT_TRUE(PumpLobbyUntil([&] { return joiner.Status() >= 0; })) << FileText(joiner.err);
      EXPECT_NE(joiner.code, 0);
      const std::string said = FileText(joiner.err);
      EXPECT_NE(said.find("the host refused this player: its files differ from the host's (Sync Error: Mismatched SCN "
                          "File.); the files: Scenario\\Channel.GMC, its player settings (PlayerSet\\) or a rule table "
                          "(INI\\*.CSV"),
                std::string::npos)
          << said;
      ASSERT_TRUE(PumpLobbyUntil([&] { return ListRows(lobby, "SLOTS") == 1; }));
      const std::string status = StatusOf(lobby);
      EXPECT_NE(status.find("plays with other files (Sync Error: Mismatched SCN File.): dropped; the files: "
                            "Scenario\\Channel.GMC"),
                std::string::npos)
          << status;
      EXPECT_FALSE(TagShown(lobby, "START"));
      EXPECT_TRUE(g_netSession.inSession.load()) << "the host's lobby goes on";
    } else {
      // The status says what the start waits for, the rows who is who.
      const auto says = [&](const std::string& status, const std::string& rows) {
        return PumpLobbyUntil([&] { return (StatusOf(lobby) == status && RowsText(lobby) == rows) || joiner.Status() >= 0; });
      };
      EXPECT_TRUE(says("Give each player a region: click your own row.",
                       "PLAYER 1 (host): no region\nPLAYER 2: Westholm, ready\n"))
          << StatusOf(lobby) << "\n" << RowsText(lobby) << FileText(joiner.err);
      EXPECT_FALSE(TagShown(lobby, "START"));
      // The host takes a region too, not the joiner's; then the game may start.
      ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 0);
      EXPECT_TRUE(says("Every player is ready: press Start.", "PLAYER 1 (host): Eastmark\nPLAYER 2: Westholm, ready\n"))
          << StatusOf(lobby) << "\n" << RowsText(lobby) << FileText(joiner.err);
      EXPECT_TRUE(TagShown(lobby, "START"));
      EXPECT_EQ(joiner.Status(), -1) << FileText(joiner.err);
      EXPECT_EQ(FileText(joiner.err).find("refused"), std::string::npos) << FileText(joiner.err);
      // The game offered again: the account of the last offer is not this one's.
      ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), channel);
      EXPECT_FALSE(TagShown(lobby, "START"));
      EXPECT_EQ(StatusOf(lobby), "Checking that PLAYER 2 has the host's files.");
    }
  }
  // Leaving ends the session; the joiner let in hears it ended before a start.
  ClickControl(FormFindControlByTag(lobby.currentForm, "BACK"));
}

// Joining a host that chose its game before: once in, the game asks for the
// set-up, reads the game and says it is chosen.
TEST_F(NetworkLobbyPlay, AJoinerAfterTheGameWasChosenReadsIt) {
  TestPeer host("Hera", nullptr);
  std::snprintf(host.world->campaignMessage.name, sizeof host.world->campaignMessage.name, "Channel");
  ASSERT_NO_FATAL_FAILURE(host.Host());
  ASSERT_NO_FATAL_FAILURE(OpenLobby(static_cast<uint16_t>(host.session.identity.port), "JOIN"));
  GameLobby& lobby = g_screens.gameLobby;
  const std::string chosen = "Game chosen: The Narrow Channel. ";
  const auto says = [&](const std::string& status) {
    return PumpLobbyUntil([&] {
      host.Serve();  // the host's main thread answers
      return StatusOf(lobby) == status;
    });
  };
  ASSERT_TRUE(says(chosen + "Waiting for the host to give you a region.")) << StatusOf(lobby);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    EXPECT_STREQ(g_world.campaignMessage.name, "Channel");
    EXPECT_NE(g_world.scenario.gamfile, nullptr) << "the chosen game was read";
  }
  // Given a region by the host, the player is told to say it is ready.
  ASSERT_EQ(NetSetSlotFields(host.session, g_netSession.localSlot, 1, 0), 0);
  EXPECT_TRUE(says(chosen + "You play Westholm: press Ready.")) << StatusOf(lobby);
  EXPECT_EQ(RowsText(lobby), "Hera (host): no region\nPLAYER (you): Westholm\n");
  ClickControl(FormFindControlByTag(lobby.currentForm, "READY"));
  EXPECT_TRUE(says(chosen + "You play Westholm and are ready: the host starts the game.")) << StatusOf(lobby);
}

// Joining a host whose data differ: the game reads the offered game when
// given a region, its files are refused and it stands at the connect
// screen again, the files named there and on the host.
TEST_F(NetworkLobbyPlay, JoiningAHostWithOtherDataReturnsToTheConnectScreenWithTheFilesNamed) {
  TempDir dir;
  const std::string other = DataWithOtherCell(dir);
  ASSERT_FALSE(other.empty()) << "the rule table has no such cell";
  Runner host(other, {"--host", "0", "--days", "1", "Channel"}, dir.path() + "/host");
  ASSERT_NO_FATAL_FAILURE(OpenLobby(static_cast<uint16_t>(HostPort(host)), "JOIN")) << FileText(host.err);
  GameLobby& lobby = g_screens.gameLobby;
  ASSERT_TRUE(PumpLobbyUntil([] { return g_netSession.slotAssigned.load() != 0; }));
  // Ready for a region, and ready again once given it.
  ClickControl(FormFindControlByTag(lobby.currentForm, "READY"));
  ASSERT_TRUE(PumpLobbyUntil([&] {
    const int32_t own = g_netSession.localSlot;
    plat::CriticalSectionLock hold(g_netSession.slotLock);
    return !g_netSession.inSession || (own > 0 && own < kMaxPlayers && g_world.slotTable[own].region != 0);
  }));
  ClickControl(FormFindControlByTag(lobby.currentForm, "READY"));
  Screen& connect = *g_screens.connect;
  ASSERT_TRUE(PumpLobbyUntil([&] { return OnTheScreen(connect); })) << FileText(host.err);
  const std::string status = StatusOf(connect);
  EXPECT_NE(status.find("The host refused this player: its files differ from the host's (Sync Error: Mismatched SCN "
                        "File.); the files: Scenario\\Channel.GMC"),
            std::string::npos)
      << status;
  EXPECT_NE(status.find("(INI\\*.CSV"), std::string::npos) << status;
  // The host writes its line after the drop the joiner has seen.
  const std::string hostLine =
      "plays with other files (Sync Error: Mismatched SCN File.): dropped; the files: Scenario\\Channel.GMC";
  EXPECT_TRUE(PumpLobbyUntil([&] { return FileText(host.err).find(hostLine) != std::string::npos || host.Status() >= 0; }));
  EXPECT_NE(FileText(host.err).find(hostLine), std::string::npos) << FileText(host.err);
}

// Leaving the lobby leaves the program able to join and to host again: it
// joins a host, leaves, and joins it again; then it hosts, leaves, hosts
// again on the same port, and starts the game with a joiner.
TEST_F(NetworkLobbyPlay, AfterLeavingTheLobbyTheProgramJoinsAndHostsAgainAndStarts) {
  GameLobby& lobby = g_screens.gameLobby;
  {
    TestPeer host("Hera", nullptr);
    ASSERT_NO_FATAL_FAILURE(host.Host());
    for (const char* join : {"the first join", "the join after leaving"}) {
      SCOPED_TRACE(join);
      ASSERT_NO_FATAL_FAILURE(OpenLobby(static_cast<uint16_t>(host.session.identity.port), "JOIN"));
      ASSERT_TRUE(PumpLobbyUntil([&] {
        host.Serve();  // the host's main thread answers
        return RowsText(lobby) == "Hera (host): no region\nPLAYER (you): no region\n";
      })) << RowsText(lobby) << StatusOf(lobby);
      ClickControl(FormFindControlByTag(lobby.currentForm, "BACK"));
      ASSERT_TRUE(OnTheScreen(g_screens.startMenu));
      // The host has seen the player go before it comes again.
      ASSERT_TRUE(PumpLobbyUntil([&] { return host.session.playerCount.load() == 1; }));
    }
  }
  const uint16_t port = FreePort();
  ASSERT_NO_FATAL_FAILURE(OpenLobby(port, "HOST"));
  ClickControl(FormFindControlByTag(lobby.currentForm, "BACK"));
  ASSERT_TRUE(OnTheScreen(g_screens.startMenu));
  ASSERT_NO_FATAL_FAILURE(OpenLobby(port, "HOST")) << StatusOf(*g_screens.connect);
  const int channel = ScenarioRow("Channel");
  ASSERT_GE(channel, 0);
  ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), channel);
  TempDir dir;
  Runner joiner(plat::DataRoot(), {"--join", "127.0.0.1:" + std::to_string(port), "--days", "1"}, dir.path() + "/j");
  const auto said = [&] { return FileText(joiner.err); };
  ASSERT_TRUE(PumpLobbyUntil([&] { return ListRows(lobby, "SLOTS") == 2 || joiner.Status() >= 0; })) << said();
  ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 1);
  ASSERT_TRUE(PumpLobbyUntil([&] { return AJoinerHasARegionAndIsReady() || joiner.Status() >= 0; })) << said();
  ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), channel);
  ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 0);
  ASSERT_TRUE(PumpLobbyUntil([&] { return TagShown(lobby, "START") || joiner.Status() >= 0; }))
      << said() << StatusOf(lobby) << "\n" << RowsText(lobby);
  EXPECT_EQ(RowsText(lobby), "PLAYER 1 (host): Eastmark\nPLAYER 2: Westholm, ready\n");
  ClickControl(FormFindControlByTag(lobby.currentForm, "START"));
  BriefingScreen& briefing = g_screens.briefing;
  EXPECT_TRUE(PumpLobbyUntil([&] { return OnTheScreen(briefing) && !g_gameLoading && TagShown(briefing, "START"); }))
      << said();
  EXPECT_EQ(joiner.Status(), -1) << said();
}

// A joiner whose session ends before its game is played stands at the
// connect screen again, told why: a stranger the host drops, one whose host
// leaves the lobby, one at its briefing whose host leaves the waiting
// room (it plays no game alone), and one whose host's game has started.
// One whose two fellow joiners leave first hands their regions to the
// computer only as the host does, posting nothing as theirs, which its host
// would count against it.
TEST_F(NetworkLobbyPlay, AJoinerDroppedOrLeftByItsHostIsBackAtTheConnectScreenToldWhy) {
  enum Stage { kRefused, kStranger, kGivenARegion, kAtTheBriefing, kFellowsLeave };
  const struct {
    const char* name;
    Stage stage;
    bool dropped;  // else the host leaves
    const char* status;
  } rows[] = {
      {"a stranger the host drops", kStranger, true, "The host dropped this player."},
      {"a joiner whose host leaves the lobby", kGivenARegion, false, "The host left: the session has ended."},
      {"a joiner at its briefing whose host leaves the waiting room", kAtTheBriefing, false,
       "The host left: the session has ended."},
      {"a joiner at its briefing whose two fellows leave, then its host", kFellowsLeave, false,
       "The host left: the session has ended."},
      {"a joiner whose host's game has started", kRefused, false, "The host refused: the host admits no player now."},
  };
  GameLobby& lobby = g_screens.gameLobby;
  BriefingScreen& briefing = g_screens.briefing;
  Screen& connect = *g_screens.connect;
  const std::string chosen = "Game chosen: The Narrow Channel. ";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TestPeer host("Hera", nullptr);
    std::snprintf(host.world->campaignMessage.name, sizeof host.world->campaignMessage.name, "Channel");
    ASSERT_NO_FATAL_FAILURE(host.Host());
    if (row.stage == kRefused) {
      ASSERT_EQ(NetHostStartGame(host.session), 0);
    }
    ASSERT_NO_FATAL_FAILURE(
        OpenLobby(static_cast<uint16_t>(host.session.identity.port), "JOIN", row.stage == kRefused));
    const auto until = [&](const std::function<bool()>& condition) {
      return PumpLobbyUntil([&] {
        host.Serve();  // the host's main thread answers
        return condition();
      });
    };
    if (row.stage != kRefused) {
      ASSERT_TRUE(until([&] { return StatusOf(lobby) == chosen + "Waiting for the host to give you a region."; }))
          << StatusOf(lobby);
    }
    const int32_t slot = g_netSession.localSlot;
    if (row.stage > kStranger) {
      ASSERT_EQ(NetSetSlotFields(host.session, static_cast<uint32_t>(slot), 1, 0), 0);
      ASSERT_TRUE(until([&] { return StatusOf(lobby) == chosen + "You play Westholm: press Ready."; }))
          << StatusOf(lobby);
    }
    std::vector<std::unique_ptr<TestPeer>> fellows;
    const std::vector<int> fellowRegions = row.stage == kFellowsLeave ? std::vector<int>{2, 3} : std::vector<int>{};
    for (const int region : fellowRegions) {
      fellows.push_back(std::make_unique<TestPeer>("Fell", nullptr));
      ASSERT_NO_FATAL_FAILURE(fellows.back()->Join(host));
      TestPeer& fellow = *fellows.back();
      ASSERT_TRUE(until([&] { return fellow.session.slotAssigned.load() != 0; }));
      ASSERT_EQ(NetSetSlotFields(host.session, static_cast<uint32_t>(fellow.session.localSlot.load()), region, 0), 0);
      ASSERT_TRUE(until([&] {
        plat::CriticalSectionLock hold(g_netSession.slotLock);
        return g_world.slotTable[fellow.session.localSlot.load()].region == region;
      }));
    }
    if (row.stage >= kAtTheBriefing) {
      ClickControl(FormFindControlByTag(lobby.currentForm, "READY"));
      ASSERT_TRUE(until([&] { return host.Slot(slot).ready != 0; }));
      ASSERT_EQ(NetHostStartGame(host.session), 0);
      SessionMessage* start = BuildNetMessage(kSmStartGame, nullptr, 0, 0, 0);
      ASSERT_NE(start, nullptr);
      EXPECT_EQ(SendNetMessage(host.session, *start, 0), 0);
      FreeNetMessage(start);
      // The briefing of the row before stays its host's first form: only
      // running threads tell this game's own.
      ASSERT_TRUE(until([&] {
        return GameThreadsRunning() && OnTheScreen(briefing) && !g_gameLoading && TagShown(briefing, "START");
      }));
    }
    if (!fellows.empty()) {
      // One at a time, each seen on both sides (a connection closed before
      // its goodbye reads as disconnected).
      const auto departures = [] {
        const std::vector<TextLine> lines = QueuedTextLines(g_textLines);
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const TextLine& l) {
          return l.text.find("(Fell) HAS LEFT THE GAME.") != std::string::npos ||
                 l.text.find("(Fell) DISCONNECTED.") != std::string::npos;
        }));
      };
      for (size_t gone = 0; gone < fellows.size(); ++gone) {
        CloseNetSession(fellows[gone]->session);
        ASSERT_TRUE(until([&] { return host.Values(kNetCodePlayerLeft).size() == gone + 1; }));
        ASSERT_TRUE(until([&] { return departures() == gone + 1; })) << "departures seen: " << departures();
      }
      PumpWholeProgram();
      size_t theirs = 0;
      for (const GameCommand& c : g_commandLog.Entries()) theirs += c.player == 2 || c.player == 3;
      EXPECT_EQ(theirs, 0u) << "commands posted as the regions that left";
    }
    if (row.dropped) {
      ASSERT_EQ(KickSlotPlayer(host.session, static_cast<uint32_t>(slot), host.Slot(slot).playerId), 0);
    } else if (row.stage != kRefused) {
      CloseNetSession(host.session);
    }
    ASSERT_TRUE(PumpLobbyUntil([&] { return OnTheScreen(connect); })) << StatusOf(lobby);
    EXPECT_EQ(StatusOf(connect), row.status);
    EXPECT_FALSE(GameThreadsRunning()) << "a game its host has left goes on";
    EXPECT_EQ(g_ui.mode, kUiFrontEnd);
    EXPECT_EQ(g_ui.networked, 0);
    ClickControl(FormFindControlByTag(connect.currentForm, "BACK"));
  }
}

// A network game the runners saved is offered after the scenarios in the host's lobby and goes on
// there, in step, with a joiner given the region it played, once the host has dropped a stranger;
// a changed or cut copy of it is refused there with its reason first.
TEST_F(NetworkLobbyPlay, AHostsSavedNetworkGameIsOfferedInItsLobbyAndAJoinerPlaysItOnInStep) {
  TempDir dir;
  const std::string game = plat::DataRoot();  // this program's copy: the runners save there
  {
    Runner host(game, {"--host", "0", "--days", "1", "--save", "Savegame/NETPLAY", "Channel"}, dir.path() + "/h0");
    Runner joiner(game, {"--join", "127.0.0.1:" + std::to_string(HostPort(host)), "--days", "1"}, dir.path() + "/j0");
    ASSERT_TRUE(PumpLobbyUntil([&] { return host.Status() >= 0 && joiner.Status() >= 0; }));
    ASSERT_EQ(host.code | joiner.code, 0) << FileText(host.err) << FileText(joiner.err);
  }
  // Copies of the save with four bytes of its middle changed, and cut to
  // half its length.
  const auto bytes = plat::ReadFileBytes(SaveGamePath("NETPLAY"));
  ASSERT_TRUE(bytes && bytes->size() > 2 * kSaveHeaderBlock);
  std::vector<uint8_t> changed = *bytes;
  for (size_t i = 0; i < 4; ++i) changed[changed.size() / 2 + i] ^= 0x5A;
  ASSERT_EQ(plat::WriteFileReplacing(SaveGamePath("NETPLAYChanged"), changed.data(), changed.size()), plat::kOk);
  ASSERT_EQ(plat::WriteFileReplacing(SaveGamePath("NETPLAYCut"), bytes->data(), bytes->size() / 2), plat::kOk);
  const uint16_t ours = FreePort();
  ASSERT_NO_FATAL_FAILURE(OpenLobby(ours, "HOST"));
  GameLobby& lobby = g_screens.gameLobby;
  const auto rowOf = [&](const char* name) {
    const auto at = std::find(lobby.saves.begin(), lobby.saves.end(), name);
    return at == lobby.saves.end() ? -1 : static_cast<int>(lobby.scenarios.size() + static_cast<size_t>(at - lobby.saves.begin()));
  };
  const int row = rowOf("NETPLAY");
  ASSERT_GE(row, 0) << "the save is not offered";
  EXPECT_EQ(ListRows(lobby, "GAMES"), static_cast<int>(lobby.scenarios.size() + lobby.saves.size()));
  // A damaged copy is offered like any save, and refused once picked: the
  // host reads why, Start is not offered, and the lobby answers the next pick.
  const struct {
    const char* name;
    const char* status;
  } damaged[] = {
      {"NETPLAYChanged",
       "The saved game NETPLAYChanged could not be read: the file was changed or damaged after it was saved (its "
       "checksum does not match). Choose another."},
      {"NETPLAYCut", "The saved game NETPLAYCut could not be read: its parts lie outside the file or out of order. "
                     "Choose another."},
  };
  for (const auto& bad : damaged) {
    ASSERT_GE(rowOf(bad.name), 0) << bad.name;
    ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), rowOf(bad.name));
    ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 0);
    EXPECT_TRUE(PumpLobbyUntil([&] { return StatusOf(lobby) == bad.status; })) << StatusOf(lobby);
    EXPECT_FALSE(TagShown(lobby, "START")) << bad.name;
    ClickControl(FormFindControlByTag(lobby.currentForm, "START"));
    EXPECT_TRUE(OnTheScreen(lobby)) << bad.name;
  }
  // The host's row is given no region again, whatever the clicks gave it.
  const std::string noRegion = "PLAYER (host): no region\n";
  for (int click = 0; click < kMaxPlayers && RowsText(lobby) != noRegion; ++click) {
    const std::string before = RowsText(lobby);
    ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 0);
    ASSERT_TRUE(PumpLobbyUntil([&] { return RowsText(lobby) != before; })) << before;
  }
  ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), row);
  // The host takes the save's first region, which the runner that saved it hosted.
  ASSERT_TRUE(PumpLobbyUntil([&] { return LobbyGameLoaded(g_world); }));
  ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 0);
  const std::string hostRow = RowsText(lobby);
  EXPECT_EQ(hostRow, "PLAYER (host): Westholm\n");
  TestPeer stranger("Sly", nullptr);
  ASSERT_EQ(SetupNetSession(stranger.session, 0), 0);
  ASSERT_EQ(NetJoinHost(stranger.session, "127.0.0.1", ours), 0);
  ASSERT_TRUE(PumpLobbyUntil([&] { return stranger.session.slotAssigned.load() != 0; }));
  ASSERT_EQ(NetSetSlot(stranger.session, true), 0);
  ASSERT_TRUE(PumpLobbyUntil([&] {
    return StatusOf(lobby) == "Give each player a region: click the row of Sly, or click it and press Drop to send Sly away.";
  })) << StatusOf(lobby);
  EXPECT_FALSE(TagShown(lobby, "KICK"));
  ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 1);
  ASSERT_TRUE(TagShown(lobby, "KICK"));
  ClickControl(FormFindControlByTag(lobby.currentForm, "KICK"));
  ASSERT_TRUE(PumpLobbyUntil([&] { return RowsText(lobby) == hostRow && !stranger.session.inSession.load(); })) << RowsText(lobby);
  Runner joiner(game, {"--join", "127.0.0.1:" + std::to_string(ours), "--days", "2"}, dir.path() + "/j1");
  const auto said = [&] { return FileText(joiner.err); };
  ASSERT_TRUE(PumpLobbyUntil([&] { return ListRows(lobby, "SLOTS") == 2 || joiner.Status() >= 0; })) << said();
  ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 1);
  ASSERT_TRUE(PumpLobbyUntil([&] { return AJoinerHasARegionAndIsReady() || joiner.Status() >= 0; })) << said();
  ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), row);
  ASSERT_TRUE(PumpLobbyUntil([&] { return TagShown(lobby, "START") || joiner.Status() >= 0; })) << said();
  EXPECT_EQ(RowsText(lobby), "PLAYER 1 (host): Westholm\nPLAYER 2: Eastmark, ready\n");
  EXPECT_EQ(StatusOf(lobby), "Every player is ready: press Start.");
  ClickControl(FormFindControlByTag(lobby.currentForm, "START"));
  BriefingScreen& briefing = g_screens.briefing;
  ASSERT_TRUE(PumpLobbyUntil([&] { return OnTheScreen(briefing) && !g_gameLoading && TagShown(briefing, "START"); }))
      << said();
  const GameState saveDay = [] { plat::CriticalSectionLock lock(g_simulationLock); return g_world.gameState; }();
  EXPECT_EQ(saveDay.localPlayer, 1);
  // This test's clock passes at once the sleeps of the host's wait on the joiner, which is no silence.
  GlobalGuard lagLimit(g_netSession.lagLimitMs, UINT32_MAX);
  ClickControl(FormFindControlByTag(briefing.currentForm, "START"));
  ASSERT_TRUE(PumpLobbyUntil([] { return TagShown(g_screens.waitingRoom, "START"); })) << said();
  ClickControl(FormFindControlByTag(g_screens.waitingRoom.currentForm, "START"));
  // The joiner plays its two days and leaves, and its leaving pauses the
  // host's game as any player's leaving does, wherever the host's clock
  // stands then: up to the command lead short of the second day's end, and
  // whenever the host hears of it, before or after a speed asked for since.
  // So the host runs at full speed (Shift+Page Down) until the joiner has
  // gone and the pause its leaving brings has come, then plays on to that
  // day's end alone.
  for (const uint32_t message : {plat::kWmKeyDown, plat::kWmKeyUp})
    plat::PostWindowMessage(g_platform.mainWindow, message, plat::kVkNext,
                            plat::kKeyModifiersCarried | plat::kKeyShiftHeld);
  (void)PumpLobbyUntil([&] { return joiner.Status() >= 0; });
  EXPECT_EQ(joiner.Status(), 0) << said();
  ASSERT_TRUE(PumpLobbyUntil([] {
    plat::CriticalSectionLock hold(g_netSession.slotLock);
    for (int s = kNetHostSlot + 1; s < kMaxPlayers; ++s)
      if (g_world.slotTable[s].state == kSlotHuman) return false;
    return std::atomic_ref<int32_t>(g_world.gameState.gameSpeed).load(std::memory_order_acquire) == 0;
  })) << said();
  ASSERT_TRUE(PlayUntilDay(saveDay.currentDay + 2)) << said();
  // The joiner played on from the day after the save, and no side heard of a sync error.
  const std::string days = FileText(joiner.out);
  EXPECT_EQ(days.rfind("day " + std::to_string(saveDay.turnNumber + 1) + " ", 0), 0u) << days;
  EXPECT_NE(days.find("\nday " + std::to_string(saveDay.turnNumber + 2) + " "), std::string::npos) << days;
  EXPECT_EQ(said().find("Sync Error"), std::string::npos) << said();
  for (const TextLine& line : QueuedTextLines(g_textLines))
    EXPECT_EQ(line.text.find("Sync Error"), std::string::npos) << line.text;
}

// A saved game the host cannot read, picked while a joiner holds a region,
// goes to nobody: the joiner keeps the game offered before and its region,
// and only the host reads the refusal.
TEST_F(NetworkLobbyPlay, ASaveTheHostRefusesLeavesAJoinerInTheLobbyWithItsRegion) {
  const std::string damaged = "NETPLAYDamaged";
  const std::string text = "no save at all";
  ASSERT_TRUE(plat::MakeGameDirectories(g_app.saveGamePath));
  ASSERT_EQ(plat::WriteFileReplacing(SaveGamePath(damaged), text.data(), text.size()), plat::kOk);
  const std::string file = *plat::ResolveGamePath(SaveGamePath(damaged));
  const uint16_t port = FreePort();
  ASSERT_NO_FATAL_FAILURE(OpenLobby(port, "HOST"));
  GameLobby& lobby = g_screens.gameLobby;
  int channel = -1;
  for (size_t i = 0; i < lobby.scenarios.size(); ++i)
    if (lobby.scenarios[i].file == "Channel") channel = static_cast<int>(i);
  const auto saved = std::find(lobby.saves.begin(), lobby.saves.end(), damaged);
  ASSERT_GE(channel, 0);
  ASSERT_NE(saved, lobby.saves.end());
  ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"), channel);
  TestPeer joiner("Jo", nullptr);
  ASSERT_EQ(SetupNetSession(joiner.session, 0), 0);
  ASSERT_EQ(NetJoinHost(joiner.session, "127.0.0.1", port), 0);
  ASSERT_TRUE(PumpLobbyUntil([&] { return joiner.session.slotAssigned.load() != 0; }));
  const int own = joiner.session.localSlot;
  ASSERT_TRUE(PumpLobbyUntil([&] { return ListRows(lobby, "SLOTS") == 2; }));
  ClickControl(FormFindControlByTag(lobby.currentForm, "SLOTS"), 1);
  ASSERT_TRUE(PumpLobbyUntil([&] { return joiner.Slot(own).region != 0; }));
  const uint8_t region = joiner.Slot(own).region;
  ClickControl(FormFindControlByTag(lobby.currentForm, "GAMES"),
               static_cast<int>(lobby.scenarios.size() + static_cast<size_t>(saved - lobby.saves.begin())));
  // Its 14 bytes are less than a save's header block, the loader's first test.
  const std::string refused =
      "The saved game NETPLAYDamaged could not be read: shorter than its header. Choose another.";
  EXPECT_TRUE(PumpLobbyUntil([&] { return StatusOf(lobby) == refused; })) << StatusOf(lobby);
  EXPECT_FALSE(TagShown(lobby, "START"));
  // The joiner asks for the set-up as a joiner does: the answer comes
  // behind whatever the host sent it before.
  const int setups = joiner.Codes(kNetCodeSetup);
  const uint32_t request[2] = {kSetupRequestId, kSetupRequestSize};
  ASSERT_EQ(NetSendGameMessage(joiner.session, joiner.session.hostPlayer.load(), false,
                               reinterpret_cast<const uint8_t*>(request), nullptr, 0),
            0);
  ASSERT_TRUE(PumpLobbyUntil([&] {
    joiner.Serve();
    return joiner.Codes(kNetCodeSetup) >= setups + 2;
  }));
  EXPECT_STREQ(joiner.world->campaignMessage.name, "Channel");
  EXPECT_TRUE(joiner.session.inSession.load());
  EXPECT_EQ(joiner.Slot(own).region, region);
  EXPECT_EQ(StatusOf(lobby), refused);
  for (const std::string& line : joiner.Lines()) EXPECT_EQ(line.find("Sync Error"), std::string::npos) << line;
  std::filesystem::remove(file);
}

}  // namespace
