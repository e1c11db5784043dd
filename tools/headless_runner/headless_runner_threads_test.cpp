// A network game of two peers in one process, on the in-process network:
// the runner hosts the sample world on its real turn thread while a second
// peer joins, declares itself ready and reports its progress as the host's
// reports arrive, so the host's clock waits on a peer across threads for a
// few days. Built to run under the thread sanitizer.
#include "headless_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/held_sends.h"
#include "net_game/lobby_file_check.h"
#include "net_game/net_game_link.h"
#include "net_game/sync_check.h"
#include "net/net_test_support.h"
#include "platform/paths.h"
#include "net/text_message.h"
#include "records/le_bytes.h"
#include "runner_test_support.h"
#include "sim/command_checks.h"
#include "sim/command_log.h"
#include "sim/command_post.h"
#include "sim/game_command.h"
#include "sim/unit_order_args.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "sim/unit_command_args.h"
#include "sim/facility_command_args.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "world/hex_extra.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "units/hex_geometry.h"
#include "world/id_lookups.h"
#include "support/absurd_commands.h"
#include "world/scenario_load.h"
#include "support/temp_dir.h"
#include "support/private_game_root.h"

namespace {

// The joiner's side: waits for the host's port, joins, says it is ready once
// it has a slot and again once given a region, sends the account of its
// files the host asks for before the start, then answers each progress report of the host's with its
// own of the same tick, until told to stop. Returns the highest tick it
// reported.
// With `syncErrorAfter` set, once the host's clock passes that tick the
// joiner announces a sync error, as its sync check does when its entries
// differ from the host's.
uint32_t PlayAlong(TestPeer& peer, const std::string& hostOut, const std::atomic<bool>& stop,
                   uint32_t syncErrorAfter = 0) {
  unsigned port = 0;
  if (!Eventually([&] { return std::sscanf(FileText(hostOut).c_str(), "host port %u", &port) == 1; })) return 0;
  if (SetupNetSession(peer.session, 0) != 0) return 0;
  if (NetJoinHost(peer.session, "127.0.0.1", static_cast<uint16_t>(port)) != 0) return 0;
  int own = 0;
  if (!Eventually([&] {
        own = peer.session.localSlot;
        return peer.session.slotAssigned && own > 0 && own < kMaxPlayers;
      }))
    return 0;
  (void)NetSetSlot(peer.session, true);
  if (!Eventually([&] { return peer.Slot(own).region != 0; })) return 0;
  const uint8_t region = peer.Slot(own).region;
  (void)NetSetSlot(peer.session, true);
  // The host names the game once the region is given: its parameter block,
  // then its settings head, each handed to this thread to copy in. The
  // files are read once both have come, as the runner's joiner waits for them.
  if (!Eventually([&] {
        peer.Serve();
        return peer.Codes(kNetCodeSetup) >= 2;
      }))
    return 0;
  // The same files as the host's: both read the one data root.
  if (LoadScenarioFileSequence(*peer.world, "Channel", nullptr) < 0) return 0;
  SendLobbySyncInfo(peer.session, *peer.world, region, peer.world->campaignMessage.word44);
  uint32_t reported = 0, highest = 0;
  while (!stop.load()) {
    const uint32_t tick = peer.Slot(static_cast<int>(kNetHostSlot)).progress;
    if (tick != reported) {
      uint8_t report[kProgressReportSize] = {};
      le::Store32(report, kProgressReportId);
      le::Store32(report + 4, kProgressReportSize);
      le::Store32(report + 8, region);
      le::Store32(report + 12, tick);
      (void)NetSendToPeers(peer.session, report, sizeof report);
      reported = tick;
      highest = std::max(highest, tick);
    }
    if (syncErrorAfter && tick > syncErrorAfter) {
      TextMessage line;
      TextMessageCtor(line, region, kTextToAll, "Sync Error - Game Paused.");
      const std::vector<uint8_t> wire = EncodeTextMessage(line);
      TextMessageDtor(line);
      (void)peer.session.peer->SendTo(peer.session.hostPlayer, wire.data(), wire.size(), 0);
      syncErrorAfter = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return highest;
}

struct HostRun {
  int code = 0;
  std::string out, err;
  uint32_t lastReport = 0;
};

// The runner hosts `days` of the sample while PlayAlong joins it.
HostRun HostWithJoiner(int days, uint32_t syncErrorAfter = 0) {
  plat::SetDataRoot(PrivateGameRoot());
  TempDir dir;
  const std::string outPath = dir.path() + "/host.out", errPath = dir.path() + "/host.err";
  plat::InProcessNetwork network;
  headless::Options options;
  options.days = days;
  options.game = "Channel";
  options.hostPort = 0;
  options.makePeer = [&network](plat::PeerHandler& handler) { return plat::MakeInProcessPeer(network, handler); };
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> lastReport{0};
  TestPeer joiner("Jo", &network);
  std::thread other([&] { lastReport = PlayAlong(joiner, outPath, stop, syncErrorAfter); });
  std::FILE* out = std::fopen(outPath.c_str(), "w");
  std::FILE* err = std::fopen(errPath.c_str(), "w");
  HostRun run;
  if (out && err) run.code = headless::Run(options, out, err);
  if (out) std::fclose(out);
  if (err) std::fclose(err);
  stop = true;
  other.join();
  run.out = FileText(outPath);
  run.err = FileText(errPath);
  run.lastReport = lastReport.load();
  return run;
}

size_t DayLines(const std::string& printed) {
  size_t days = 0;
  for (size_t at = printed.find("\nday "); at != std::string::npos; at = printed.find("\nday ", at + 1)) ++days;
  return days;
}

// A sync error announced on the second day stops the run after that day,
// with the day named and an exit status that is not success.
TEST(HeadlessRunnerThreads, ASyncErrorStopsTheRunWithItsDayNamed) {
  const HostRun run = HostWithJoiner(4, 1440);
  EXPECT_EQ(run.code, headless::kExitSyncError) << run.err;
  EXPECT_LT(DayLines(run.out), 4u) << run.out;
  const size_t last = run.out.rfind("\nday ");
  ASSERT_NE(last, std::string::npos) << run.out;
  const std::string day = run.out.substr(last + 5, run.out.find(' ', last + 5) - last - 5);
  EXPECT_NE(run.err.find("sync error: the peers' games differ from day " + day + " on; the game stopped after day " +
                         day + "\n"),
            std::string::npos)
      << run.err;
}

TEST(HeadlessRunnerThreads, TwoPeersInOneProcessPlayAFewDaysInStep) {
  const uint64_t under = NetSendsUnderLock(), held = NetSendsHeldBack();
  const HostRun run = HostWithJoiner(3);
  // The computer players post their commands holding the simulation lock:
  // each went to the peer as the lock was let go, none while it was held.
  EXPECT_GT(NetSendsHeldBack(), held);
  EXPECT_EQ(NetSendsUnderLock(), under);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(DayLines(run.out), 3u) << run.out;
  // The host's clock went past the joiner's first report: the joiner's
  // reports are what let it through the days (a day is 1,440 ticks).
  EXPECT_GT(run.lastReport, 1440u) << run.err;
}

// The runner of the game's folder `root` started with the arguments, its
// output and errors to the files; its process id, or -1.
pid_t SpawnRunner(const std::string& root, const std::vector<std::string>& args, const std::string& out,
                  const std::string& err) {
  const std::string exe = root + "/veldrane-headless";
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// The sync fields of the day lines: what two peers in step print alike.
std::vector<std::string> SyncFields(const std::string& printed) {
  std::vector<std::string> fields;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("day ", 0) == 0 && line.find(" sync ") != std::string::npos)
      fields.push_back(line.substr(line.find(" sync ")));
  return fields;
}

// How a two-process game went: the host's exit status and printing, the
// joiner's exit code, printing and game log.
struct TwoProcessRun {
  int hostStatus = 0, joinCode = 0;
  std::string hostOut, hostErr, joined, joinErr, lines;
};

// A two-process game: the runner hosts the sample as a process of its own
// from this process's copy of the game's folder, and this process joins it
// with the runner, calling `afterTurn` with its world and the turn's number
// at each of its turn ends. Both save their games under the names given;
// the host takes its options besides.
TwoProcessRun PlayAgainstAHostProcess(const std::string& root, TempDir& dir, int days, const std::string& hostSave,
                                      const std::string& joinSave, const std::function<void(World&, int)>& afterTurn,
                                      const std::vector<std::string>& hostOptions = {}) {
  TwoProcessRun run;
  const std::string hostOut = dir.path() + "/host.out", hostErr = dir.path() + "/host.err";
  std::vector<std::string> args = {"--days", std::to_string(days), "--save", hostSave, "--host", "0"};
  args.insert(args.end(), hostOptions.begin(), hostOptions.end());
  args.push_back("Channel");
  const pid_t host = SpawnRunner(root, args, hostOut, hostErr);
  EXPECT_GT(host, 0);
  if (host <= 0) return run;
  unsigned port = 0;
  bool ended = false;
  // The host prints its port once it listens, or ends having failed.
  while (std::sscanf(FileText(hostOut).c_str(), "host port %u", &port) != 1 && !ended) {
    ended = ::waitpid(host, &run.hostStatus, WNOHANG) == host;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(port, 0u) << FileText(hostErr);
  if (port != 0) {
    headless::Options options;
    options.days = days;
    options.joinAddress = "127.0.0.1";
    options.joinPort = static_cast<uint16_t>(port);
    options.save = joinSave;
    int turn = 0;
    options.afterTurnEnd = [&](World& world) { afterTurn(world, turn++); };
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::FILE* log = std::tmpfile();
    EXPECT_TRUE(out && err && log);
    if (out && err && log) {
      {
        const runner_test::LogMirrorTo mirror(log);
        run.joinCode = headless::Run(options, out, err);
      }
      run.joined = runner_test::ReadAll(out);
      run.joinErr = runner_test::ReadAll(err);
      run.lines = runner_test::ReadAll(log);
    }
  }
  if (!ended) {
    EXPECT_EQ(::waitpid(host, &run.hostStatus, 0), host);
  }
  run.hostOut = FileText(hostOut);
  run.hostErr = FileText(hostErr);
  return run;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A joined peer sends every command id with each absurd word in each of its
// argument words, one argument word at each of its first four turn ends:
// its world and the host's take none of them (each refused says so in one
// line), the two play on in step to the end, and both save games that a
// fresh program loads and plays.
TEST(HeadlessRunnerThreads, AbsurdCommandsOfAJoinerAreRefusedAndBothPeersPlayOnInStep) {
  const std::string root = PrivateGameRoot(), tag = std::to_string(::getpid());
  plat::SetDataRoot(root);
  TempDir dir;
  const std::string hostSave = "Savegame/ABSHOST" + tag, joinSave = "Savegame/ABSJOIN" + tag;
  constexpr int kDays = 6;
  size_t sent = 0, refused = 0;
  std::string absurd;
  const TwoProcessRun run = PlayAgainstAHostProcess(root, dir, kDays, hostSave, joinSave, [&](World& world, int word) {
    if (absurd.empty()) absurd = testsupport::AbsurdFigure(world);
    CommandLog* log = CommandLogOf(world);
    if (word >= 4 || !log) return;
    const int self = world.gameState.localPlayer;
    for (uint32_t id : testsupport::AllCommandIds()) {
      for (uint32_t value : testsupport::kAbsurdWords) {
        GameCommand c = testsupport::SoundCommand(world, id, self);
        testsupport::ArgWord(c, word) = value;
        refused += !CommandArgumentDefect(world, c).empty();
        ++sent;
        PostCommand(*log, std::move(c), true);
      }
    }
  });
  EXPECT_TRUE(WIFEXITED(run.hostStatus) && WEXITSTATUS(run.hostStatus) == 0) << run.hostErr;
  EXPECT_EQ(run.joinCode, 0) << run.joinErr << "\nthe host said:\n" << run.hostErr;

  EXPECT_EQ(absurd, "") << "the joiner's world took an absurd figure";
  EXPECT_EQ(sent, 4 * testsupport::AllCommandIds().size() * std::size(testsupport::kAbsurdWords));
  EXPECT_GT(refused, 0u);
  EXPECT_EQ(Count(run.lines, " refused: "), refused) << "one line for each command refused";
  // In step every day; both saves hold worlds a fresh program loads and
  // plays (every region and unit figure in range, as the reader checks).
  const std::vector<std::string> hostDays = SyncFields(run.hostOut);
  EXPECT_EQ(hostDays.size(), static_cast<size_t>(kDays)) << run.hostOut;
  EXPECT_EQ(SyncFields(run.joined), hostDays);
  for (const std::string& save : {hostSave, joinSave}) {
    const std::string againOut = dir.path() + "/again.out", againErr = dir.path() + "/again.err";
    const pid_t again = SpawnRunner(root, {"--days", "1", save + ".SAV"}, againOut, againErr);
    ASSERT_GT(again, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(again, &status, 0), again);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << save << ": " << FileText(againErr);
  }
}

// The live units of the region, or of every other region.
std::vector<UnitRecord*> UnitsOf(World& world, int region, bool others = false) {
  std::vector<UnitRecord*> units;
  UnitRecord* first = world.units;
  for (UnitRecord* u = first; u;) {
    if (IsUnitLive(*u) && !(u->unitFlags & kUnitProvisional) && ((u->owner & 31) == region) != others)
      units.push_back(u);
    u = u->next;
    if (u == first) break;
  }
  return units;
}

GameCommand OrderOf(World& world, uint32_t id, const CommandArgWords& words) {
  GameCommand c = MakeGameCommand(world.gameState, id, world.gameState.localPlayer);
  SetArgWords(c, words);
  return c;
}

// A joiner's orders as its screens post them and as a joiner that speaks
// the protocol could post them, a row at each of its turn ends: on its own
// units they run alike on both peers; on other regions' units and with a
// stock that has no hex they are refused on both, each with one line, and
// change nothing; spare bytes set in its records part nothing. The two
// peers stay in step for seven days.
TEST(HeadlessRunnerThreads, AJoinersOrdersKeepThePeersInStepAndActOnlyOnItsOwn) {
  const std::string root = PrivateGameRoot(), tag = std::to_string(::getpid());
  plat::SetDataRoot(root);
  TempDir dir;
  constexpr int kDays = 7;
  // Region 3 holds missiles in store at its silo and in store with no hex;
  // region 7 holds stock in its reserve.
  constexpr int kJoiner = 3, kOther = 7;
  const uint32_t kAway = PackHex(1, 1);  // where no region sends a unit of its own
  std::vector<uint32_t> missiles, othersTargeted;
  size_t own = 0, refusedWanted = 0, hostile = 0, facilityOrders = 0;
  std::string untouched;
  struct Row {
    const char* name;
    std::function<std::vector<GameCommand>(World&)> orders;
  };
  const Row rows[] = {
      {"a lone 339 on each unit of its own, and its stored missiles deployed",
       [&](World& w) {
         std::vector<GameCommand> out;
         for (UnitRecord* u : UnitsOf(w, kJoiner)) {
           if ((u->unitFlags & kUnitStock) && InReserve(*u)) {
             if (!(u->x || u->y)) {
               ++refusedWanted;  // a stock with no hex stays in store
               out.push_back(OrderOf(w, kCmdScheduleUnit, UnitArgs{u->id}.Pack()));
             } else if (missiles.size() < 2) {
               missiles.push_back(u->id);
               out.push_back(OrderOf(w, kCmdScheduleUnit, UnitArgs{u->id}.Pack()));
             }
             continue;
           }
           if (!(u->x || u->y) || (u->unitFlags & (kUnitStock | kUnitFacility))) continue;
           ++own;
           const uint32_t to = PackHex(std::min<int32_t>(u->x + 3, w.mapWidth - 1), u->y);
           out.push_back(OrderOf(w, kCmdUnitSetDestination, OrderHexArgs{.unit = u->id, .hex = to}.Pack()));
         }
         return out;
       }},
      {"the silo's launch of one missile and the orders' strike of the other",
       [&](World& w) {
         std::vector<GameCommand> out;
         if (missiles.size() < 2) return out;
         const UnitRecord* silo = FindUnitById(w, missiles[0]);
         const uint32_t at = silo ? PackHex(silo->x, silo->y + 4) : kAway;
         // The silo panel's launch.
         const uint32_t a = missiles[0];
         out.push_back(OrderOf(w, kCmdUnitSetDestination, OrderHexArgs{.unit = a, .hex = at}.Pack()));
         out.push_back(OrderOf(w, kCmdUnitSetFireHex, OrderHexArgs{.unit = a, .hex = at}.Pack()));
         out.push_back(
             OrderOf(w, kCmdUnitSetOrdersHeaderBits, OrderBitsArgs{.unit = a, .bits = kHeaderLaunchAllowed, .set = 1}.Pack()));
         out.push_back(OrderOf(w, kCmdUnitSetOrderLevel, OrderValueArgs{.unit = a, .value = 1}.Pack()));
         out.push_back(OrderOf(w, kCmdAddOrderFlags,
                               OrderFlagsArgs{.unit = a, .flags = kOrderLaunchCargo | kOrderHexFacility}.Pack()));
         // The orders screen's missile strike, with no target unit.
         const uint32_t b = missiles[1];
         out.push_back(OrderOf(w, kCmdUnitSetDestination, OrderHexArgs{.unit = b, .hex = at}.Pack()));
         out.push_back(OrderOf(w, kCmdUnitSetFireHex, OrderHexArgs{.unit = b, .hex = at}.Pack()));
         out.push_back(OrderOf(w, kCmdUnitSetFireUnit, OrderTargetArgs{.unit = b, .target = 0}.Pack()));
         out.push_back(
             OrderOf(w, kCmdUnitSetOrdersHeaderBits, OrderBitsArgs{.unit = b, .bits = kHeaderLaunchAllowed, .set = 1}.Pack()));
         out.push_back(OrderOf(w, kCmdUnitSetOrderLevel, OrderValueArgs{.unit = b, .value = 1}.Pack()));
         out.push_back(OrderOf(w, kCmdAddOrderFlags, OrderFlagsArgs{.unit = b, .flags = 0xA00u}.Pack()));
         return out;
       }},
      {"another region's reserve disbanded and deployed, and every other region's unit moved",
       [&](World& w) {
         std::vector<GameCommand> out;
         for (UnitRecord* u : UnitsOf(w, kJoiner, true)) {
           if ((u->owner & 31) == kOther && InReserve(*u)) {
             for (uint32_t id : {kCmdDisbandUnit, kCmdScheduleUnit}) out.push_back(OrderOf(w, id, UnitArgs{u->id}.Pack()));
             refusedWanted += 2;
           }
           out.push_back(OrderOf(w, kCmdUnitSetDestination, OrderHexArgs{.unit = u->id, .hex = kAway}.Pack()));
           othersTargeted.push_back(u->id);
         }
         hostile = out.size();
         return out;
       }},
      {"spare bytes set in a lawful order and a setting",
       [&](World& w) {
         std::vector<GameCommand> out;
         for (UnitRecord* u : UnitsOf(w, kJoiner))
           if ((u->x || u->y) && !(u->unitFlags & (kUnitStock | kUnitFacility)))
             out.push_back(OrderOf(w, kCmdUnitSetDestination, OrderHexArgs{.unit = u->id, .hex = MakeHexPos(u->x, u->y)}.Pack()));
         out.push_back(OrderOf(w, kCmdDefcon, {.arg28 = 2}));
         for (GameCommand& c : out) {
           c.bytes17[0] = 0x11;
           c.bytes17[2] = 0x7F;
           for (uint8_t& b : c.bytes40) b = 0xA5;
         }
         return out;
       }},
      {"a facility built on a hex of its own and another's output set, as the map's panels post them",
       [&](World& w) {
         std::vector<GameCommand> out;
         uint32_t facilityClass = 0;
         for (size_t i = 1; i < w.unitClasses.size() && !facilityClass; ++i)
           if ((w.unitClasses[i].flags & kClassFacility) && UnitClassOrderable(w, static_cast<int32_t>(i)))
             facilityClass = static_cast<uint32_t>(i);
         bool built = false, output = false;
         for (int32_t y = 0; y < w.mapHeight && !(built && output); ++y)
           for (int32_t x = 0; x < w.mapWidth && !(built && output); ++x) {
             const HexCell& cell = w.cells[static_cast<size_t>(y) * static_cast<size_t>(w.mapWidth) + static_cast<size_t>(x)];
             if (CellOwner(cell.word) != kJoiner) continue;
             const HexUnitStack* stack = LoadHexStack(cell);
             const bool led = stack && stack->lead && IsUnitLive(*stack->lead);
             if (!led && !built && facilityClass) {
               out.push_back(OrderOf(w, kCmdHexStack288, HexPlaceArgs{.hex = PackHex(x, y), .classIndex = facilityClass, .size = 1.0f}.Pack()));
               built = true;
             } else if (led && !output) {
               out.push_back(OrderOf(w, kCmdSetFacilityOutput, HexOutputArgs{.hex = PackHex(x, y), .level = 1.0f}.Pack()));
               output = true;
             }
           }
         facilityOrders = out.size();
         return out;
       }},
      {"the other regions' units as they were",
       [&](World& w) {
         for (uint32_t id : othersTargeted) {
           const UnitRecord* u = FindUnitById(w, id);
           if (u && IsUnitLive(*u) && (u->orders[kDestination] == kAway || u->ordersShown[kDestination] == kAway))
             untouched += "unit " + std::to_string(id) + " heads where the joiner sent it\n";
         }
         return std::vector<GameCommand>{};
       }},
  };
  const TwoProcessRun run = PlayAgainstAHostProcess(
      root, dir, kDays, "Savegame/ORDHOST" + tag, "Savegame/ORDJOIN" + tag,
      [&](World& world, int turn) {
        CommandLog* log = CommandLogOf(world);
        if (turn >= static_cast<int>(std::size(rows)) || !log) return;
        ASSERT_EQ(world.gameState.localPlayer, kJoiner);
        for (GameCommand& c : rows[turn].orders(world)) PostCommand(*log, std::move(c), true);
      },
      {"--regions", "1," + std::to_string(kJoiner)});
  EXPECT_TRUE(WIFEXITED(run.hostStatus) && WEXITSTATUS(run.hostStatus) == 0) << run.hostErr;
  EXPECT_EQ(run.joinCode, 0) << run.joinErr << "\nthe host said:\n" << run.hostErr;
  const std::vector<std::string> hostDays = SyncFields(run.hostOut);
  EXPECT_EQ(hostDays.size(), static_cast<size_t>(kDays)) << run.hostOut;
  EXPECT_EQ(SyncFields(run.joined), hostDays);

  EXPECT_GT(own, 20u);
  EXPECT_EQ(missiles.size(), 2u);
  EXPECT_GT(hostile, 100u);
  EXPECT_GT(refusedWanted, 10u);
  EXPECT_EQ(facilityOrders, 2u);
  EXPECT_EQ(untouched, "");
  // Each refused once, with its reason; a unit that left play before its
  // order ran is no refusal.
  const size_t notOwn = Count(run.lines, ", not the sender's"), noHex = Count(run.lines, " with no hex to go to");
  EXPECT_GE(notOwn + noHex, refusedWanted) << run.lines;
  EXPECT_LE(notOwn + noHex, hostile + refusedWanted) << run.lines;
  EXPECT_GT(noHex, 0u);
}

}  // namespace
