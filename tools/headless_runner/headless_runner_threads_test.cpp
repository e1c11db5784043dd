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
#include <bit>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/game_messages.h"
#include "net/held_sends.h"
#include "net/net_session.h"
#include "net/net_slots.h"
#include "net_game/lobby_file_check.h"
#include "net_game/net_game_link.h"
#include "net_game/sync_check.h"
#include "net/net_test_support.h"
#include "platform/paths.h"
#include "net/text_message.h"
#include "records/command_ids.h"
#include "records/game_command_record.h"
#include "records/game_params_block.h"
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
#include "records/hex_unit_stack.h"
#include "world/hex_extra.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/id_lookups.h"
#include "support/absurd_commands.h"
#include "world/scenario_load.h"
#include "world/world.h"
#include "support/temp_dir.h"
#include "support/private_game_root.h"

namespace {

// The port a runner host prints once it listens; 0 when it ended first,
// having failed (`ended` set, its wait status in `status`).
unsigned HostPort(pid_t host, const std::string& hostOut, int& status, bool& ended) {
  unsigned port = 0;
  ended = host <= 0;
  while (std::sscanf(FileText(hostOut).c_str(), "host port %u", &port) != 1 && !ended) {
    ended = ::waitpid(host, &status, WNOHANG) == host;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return port;
}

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

// A runner its host kicks in the lobby says why, as the session gave it,
// and ends as a dropped player, not as one whose host went away.
TEST(HeadlessRunnerThreads, AJoinerItsHostDropsInTheLobbySaysWhyAndEndsAsDropped) {
  plat::SetDataRoot(PrivateGameRoot());
  plat::InProcessNetwork network;
  TestPeer host("Ho", &network);
  host.game.gameRuns = [] { return false; };  // its lobby
  host.Host();
  headless::Options options;
  options.joinAddress = "127.0.0.1";
  options.joinPort = static_cast<uint16_t>(host.session.identity.port);
  options.makePeer = [&network](plat::PeerHandler& handler) { return plat::MakeInProcessPeer(network, handler); };
  std::thread hostSide([&] {
    if (Eventually([&] { return host.Slot(2).state == kSlotHuman && host.Slot(2).ready; }))
      (void)KickSlotPlayer(host.session, 2);
  });
  std::FILE *out = std::tmpfile(), *err = std::tmpfile();
  const int code = headless::Run(options, out, err);
  hostSide.join();
  (void)runner_test::ReadAll(out);
  const std::string said = runner_test::ReadAll(err);
  EXPECT_EQ(code, headless::kExitDropped) << said;
  EXPECT_NE(said.find(": The host dropped this player.\n"), std::string::npos) << said;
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

// The runner hosts the sample (the arguments given first) for `days` as a
// process of its own, and this process joins it, calling `afterTurn` with its
// world and turn at each turn end. Both end well, in step, and save games
// that a fresh program loads (its reader checks every figure) and plays.
// Returns the joiner's game log; the host's goes to `hostLog` when given.
std::string PlayAgainstAHostProcess(std::string name, int days, const std::function<void(World&, int)>& afterTurn,
                                    std::vector<std::string> args = {},
                                    const std::function<void(int)>& givenRegion = nullptr,
                                    std::string* hostLog = nullptr) {
  const std::string root = PrivateGameRoot(), tag = std::to_string(::getpid());
  plat::SetDataRoot(root);
  TempDir dir;
  const std::string hostSave = "Savegame/" + name + "HOST" + tag, joinSave = "Savegame/" + name + "JOIN" + tag;
  const std::string hostOut = dir.path() + "/host.out", hostErr = dir.path() + "/host.err";
  args.insert(args.end(), {"--days", std::to_string(days), "--save", hostSave, "--host", "0", "Channel"});
  const pid_t host = SpawnRunner(root, args, hostOut, hostErr);
  int status = 0, code = -1, turn = 0;
  bool ended = false;
  const unsigned port = HostPort(host, hostOut, status, ended);
  EXPECT_NE(port, 0u) << FileText(hostErr);
  headless::Options options;
  options.days = days;
  options.joinAddress = "127.0.0.1";
  options.joinPort = static_cast<uint16_t>(port);
  options.save = joinSave;
  options.afterTurnEnd = [&](World& world) { afterTurn(world, turn++); };
  options.givenRegion = givenRegion;
  std::FILE *out = std::tmpfile(), *err = std::tmpfile(), *log = std::tmpfile();
  if (port != 0) {
    const runner_test::LogMirrorTo mirror(log);
    code = headless::Run(options, out, err);
  }
  if (!ended) {
    EXPECT_EQ(::waitpid(host, &status, 0), host);
  }
  const std::string joined = runner_test::ReadAll(out), lines = runner_test::ReadAll(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(hostErr);
  EXPECT_EQ(code, 0) << runner_test::ReadAll(err) << "\nthe host said:\n" << FileText(hostErr);
  const std::vector<std::string> hostDays = SyncFields(FileText(hostOut));
  EXPECT_EQ(hostDays.size(), static_cast<size_t>(days)) << FileText(hostOut);
  EXPECT_EQ(SyncFields(joined), hostDays);
  for (const std::string& save : {hostSave, joinSave}) {
    const std::string againOut = dir.path() + "/again.out", againErr = dir.path() + "/again.err";
    const pid_t again = SpawnRunner(root, {"--days", "1", save + ".SAV"}, againOut, againErr);
    EXPECT_TRUE(again > 0 && ::waitpid(again, &status, 0) == again && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << save << ": " << FileText(againErr);
  }
  if (hostLog) *hostLog = FileText(hostErr);
  return lines;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A joined peer sends every command id with each absurd word in each of its
// argument words, one argument word at each of its first four turn ends:
// its world and the host's take none of them (each refused says so in one
// line), and the two play on in step to the end.
TEST(HeadlessRunnerThreads, AbsurdCommandsOfAJoinerAreRefusedAndBothPeersPlayOnInStep) {
  size_t sent = 0, refused = 0;
  std::string absurd;
  const std::string lines = PlayAgainstAHostProcess("ABS", 6, [&](World& world, int word) {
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
  EXPECT_EQ(absurd, "") << "the joiner's world took an absurd figure";
  EXPECT_EQ(sent, 4 * testsupport::AllCommandIds().size() * std::size(testsupport::kAbsurdWords));
  EXPECT_GT(refused, 0u);
  EXPECT_EQ(Count(lines, " refused: "), refused) << "one line for each command refused";
}

// The live units of the region, or of every other region.
std::vector<UnitRecord*> UnitsOf(World& world, int region, bool others = false) {
  std::vector<UnitRecord*> units;
  for (UnitRecord* u = world.units; u; u = u->next == world.units ? nullptr : u->next)
    if (IsUnitLive(*u) && !(u->unitFlags & kUnitProvisional) && ((u->owner & 31) == region) != others)
      units.push_back(u);
  return units;
}

// A unit of the map that takes orders of its own (no stock, no facility).
bool Fighting(const UnitRecord& u) { return (u.x || u.y) && !(u.unitFlags & (kUnitStock | kUnitFacility)); }

// A joiner's orders as its screens, or a peer that speaks the protocol,
// post them, a row at each turn end: on its own units they run alike on both
// peers; on others' units, or for a stock with no hex, both refuse them with
// a line each and change nothing; spare bytes set change nothing. Commands it
// sends in the lobby, from the moment it has its region, run nowhere: the
// host refuses each with a line. The peers stay in step for seven days.
TEST(HeadlessRunnerThreads, AJoinersOrdersKeepThePeersInStepAndActOnlyOnItsOwn) {
  // The joiner plays region 3 (given with --regions), which holds missiles in
  // store at its silo and in store with no hex; region 7 holds stock in its reserve.
  constexpr int kDays = 7, kJoiner = 3, kOther = 7;
  const uint32_t kAway = PackHex(1, 1);  // where no region sends a unit of its own
  std::vector<uint32_t> missiles;
  size_t own = 0, refusedWanted = 0, strayed = 0, posted[6] = {};
  int row = 0;
  const auto post = [&](World& w, uint32_t id, const CommandArgWords& words) {
    GameCommand c = MakeGameCommand(w.gameState, id, w.gameState.localPlayer);
    SetArgWords(c, words);
    if (row == 3) {  // the row of spare bytes
      c.bytes17[0] = 0x11, c.bytes17[2] = 0x7F;
      for (uint8_t& b : c.bytes40) b = 0xA5;
    }
    ++posted[row];
    PostCommand(*CommandLogOf(w), std::move(c), true);
  };
  const std::function<void(World&)> rows[] = {
      // A lone 339 on each unit of its own; missiles deployed (none with no hex).
      [&](World& w) {
        for (UnitRecord* u : UnitsOf(w, kJoiner)) {
          if ((u->unitFlags & kUnitStock) && InReserve(*u)) {
            if (!(u->x || u->y)) ++refusedWanted;
            else if (missiles.size() < 2) missiles.push_back(u->id);
            else continue;
            post(w, kCmdScheduleUnit, UnitArgs{u->id}.Pack());
          } else if (Fighting(*u)) {
            ++own;
            const uint32_t to = PackHex(std::min<int32_t>(u->x + 3, w.mapWidth - 1), u->y);
            post(w, kCmdUnitSetDestination, OrderHexArgs{.unit = u->id, .hex = to}.Pack());
          }
        }
      },
      // The silo panel's launch of one, the orders screen's strike of the other.
      [&](World& w) {
        const UnitRecord* silo = missiles.size() == 2 ? FindUnitById(w, missiles[0]) : nullptr;
        const uint32_t at = silo ? PackHex(silo->x, silo->y + 4) : kAway;
        for (size_t i = 0; i < missiles.size(); ++i) {
          const uint32_t m = missiles[i];
          post(w, kCmdUnitSetDestination, OrderHexArgs{.unit = m, .hex = at}.Pack());
          post(w, kCmdUnitSetFireHex, OrderHexArgs{.unit = m, .hex = at}.Pack());
          if (i == 1) post(w, kCmdUnitSetFireUnit, OrderTargetArgs{.unit = m, .target = 0}.Pack());
          post(w, kCmdUnitSetOrdersHeaderBits, OrderBitsArgs{.unit = m, .bits = kHeaderLaunchAllowed, .set = 1}.Pack());
          post(w, kCmdUnitSetOrderLevel, OrderValueArgs{.unit = m, .value = 1}.Pack());
          const uint32_t flags = i == 0 ? kOrderLaunchCargo | kOrderHexFacility : 0xA00u;
          post(w, kCmdAddOrderFlags, OrderFlagsArgs{.unit = m, .flags = flags}.Pack());
        }
      },
      // Another region's reserve disbanded and deployed, every other unit moved.
      [&](World& w) {
        for (UnitRecord* u : UnitsOf(w, kJoiner, true)) {
          if ((u->owner & 31) == kOther && InReserve(*u)) {
            for (uint32_t id : {kCmdDisbandUnit, kCmdScheduleUnit}) post(w, id, UnitArgs{u->id}.Pack());
            refusedWanted += 2;
          }
          post(w, kCmdUnitSetDestination, OrderHexArgs{.unit = u->id, .hex = kAway}.Pack());
        }
      },
      // Spare bytes set in a lawful order and a setting.
      [&](World& w) {
        for (UnitRecord* u : UnitsOf(w, kJoiner))
          if (Fighting(*u)) post(w, kCmdUnitSetDestination, OrderHexArgs{.unit = u->id, .hex = PackHex(u->x, u->y)}.Pack());
        post(w, kCmdDefcon, {.arg28 = 2});
      },
      // A facility built on an empty hex of its own, another's output set.
      [&](World& w) {
        uint32_t facilityClass = 0;
        for (size_t i = 1; i < w.unitClasses.size() && !facilityClass; ++i)
          if ((w.unitClasses[i].flags & kClassFacility) && UnitClassOrderable(w, static_cast<int32_t>(i)))
            facilityClass = static_cast<uint32_t>(i);
        bool built = !facilityClass, output = false;
        for (size_t i = 0; i < w.cells.size(); ++i) {
          if (CellOwner(w.cells[i].word) != kJoiner) continue;
          const HexUnitStack* stack = LoadHexStack(w.cells[i]);
          const bool led = stack && stack->lead && IsUnitLive(*stack->lead);
          const uint32_t hex = PackHex(static_cast<int32_t>(i % w.mapWidth), static_cast<int32_t>(i / w.mapWidth));
          if (!led && !std::exchange(built, true))
            post(w, kCmdHexStack288, HexPlaceArgs{.hex = hex, .classIndex = facilityClass, .size = 1.0f}.Pack());
          else if (led && !std::exchange(output, true))
            post(w, kCmdSetFacilityOutput, HexOutputArgs{.hex = hex, .level = 1.0f}.Pack());
        }
      },
      // The other regions' units as they were.
      [&](World& w) {
        for (const UnitRecord* u : UnitsOf(w, kJoiner, true))
          strayed += u->orders[kDestination] == kAway || u->ordersShown[kDestination] == kAway;
      },
  };
  const auto afterTurn = [&](World& world, int turn) {
    if (turn >= static_cast<int>(std::size(rows)) || !CommandLogOf(world)) return;
    ASSERT_EQ(world.gameState.localPlayer, kJoiner);
    rows[row = turn](world);
  };
  // Before the start, as many as the host forgives a joiner: a minimum wage
  // and a readiness of its own, which no game is there to take.
  constexpr int kEarly = 5;
  const auto inLobby = [&](int region) {
    for (int i = 0; i < kEarly; ++i) {
      GameCommand c = MakeGameCommand(g_world.gameState, i < 3 ? kCmdMinWage : kCmdDefcon, region);
      c.arg28 = i < 3 ? std::bit_cast<uint32_t>(0.2f * static_cast<float>(i + 1)) : 1u;
      const std::vector<uint8_t> wire = EncodeGameCommand(c);
      (void)NetSendToPeers(g_netSession, wire.data(), wire.size());
    }
  };
  std::string hostLog;
  const std::string lines = PlayAgainstAHostProcess("ORD", kDays, afterTurn, {"--regions", "1," + std::to_string(kJoiner)},
                                                    inLobby, &hostLog);
  EXPECT_EQ(Count(hostLog, kCommandBeforeStart), static_cast<size_t>(kEarly)) << hostLog;
  EXPECT_GT(own, 20u);
  EXPECT_EQ(missiles.size(), 2u);
  EXPECT_GT(posted[2], 100u) << "orders on others' units";
  EXPECT_GT(refusedWanted, 10u);
  EXPECT_EQ(posted[4], 2u) << "facility orders";
  EXPECT_EQ(strayed, 0u) << "other regions' units head where the joiner sent them";
  // Each refused once, with its reason; a unit that left play before its
  // order ran is no refusal.
  const size_t notOwn = Count(lines, ", not the sender's"), noHex = Count(lines, " with no hex to go to");
  EXPECT_GE(notOwn + noHex, refusedWanted) << lines;
  EXPECT_LE(notOwn + noHex, posted[2] + refusedWanted) << lines;
  EXPECT_GT(noHex, 0u);
}

// A saved network game goes on from the runner's host: its set-up offers
// the save as a saved game (the block's flag, message 104's value), the
// joiner reads its copy under the save's name and both play on; the host
// compares the joiner's entries of the save's last turn end, which waited
// among the saved commands, with its own kept in the save. The joiner posts
// five orders of its own as soon as its game has started, while the host
// may still be loading the save: they wait there for the host's game and
// run on both peers at their tick, and the peers stay in step. Five it
// posts from the moment its network role is set, before its save has
// loaded, are refused there with a line each and run nowhere.
TEST(HeadlessRunnerThreads, AHostsSaveIsOfferedAsASavedGameAndItsLastEntriesAreCompared) {
  (void)PlayAgainstAHostProcess("OFFER", 1, [](World&, int) {});
  const std::string root = plat::DataRoot(), save = "Savegame/OFFERHOST" + std::to_string(::getpid()) + ".SAV";
  TempDir dir;
  const std::string hostOut = dir.path() + "/host.out", hostErr = dir.path() + "/host.err";
  const pid_t host = SpawnRunner(root, {"--days", "1", "--host", "0", save}, hostOut, hostErr);
  int status = 0;
  bool ended = false;
  const unsigned port = HostPort(host, hostOut, status, ended);
  ASSERT_NE(port, 0u) << FileText(hostErr);
  headless::Options options;
  options.days = 1;
  options.joinAddress = "127.0.0.1";
  options.joinPort = static_cast<uint16_t>(port);
  uint32_t offered = 0;
  options.afterTurnEnd = [&](World& world) { offered = world.campaignMessage.flags; };
  constexpr int kFirst = 5;
  const auto postFive = [&](World& world) {
    for (int i = 0; i < kFirst; ++i) {
      GameCommand c = MakeGameCommand(world.gameState, kCmdMinWage, world.gameState.localPlayer);
      c.arg28 = std::bit_cast<uint32_t>(0.2f * static_cast<float>(i + 1));
      PostCommand(*CommandLogOf(world), std::move(c), true);
    }
  };
  options.gameStarted = postFive;
  options.netRoleSet = postFive;
  std::FILE *out = std::tmpfile(), *err = std::tmpfile(), *log = std::tmpfile();
  {
    const runner_test::LogMirrorTo mirror(log);
    EXPECT_EQ(headless::Run(options, out, err), 0) << runner_test::ReadAll(err);
  }
  const std::string joined = runner_test::ReadAll(out);
  EXPECT_EQ(Count(runner_test::ReadAll(log), "dropped: posted before the game had loaded"), static_cast<size_t>(kFirst));
  EXPECT_EQ(::waitpid(host, &status, 0), host);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(hostErr);
  EXPECT_EQ(offered & kGameParamsSavedGame, kGameParamsSavedGame);
  const std::string logged = FileText(hostErr);
  EXPECT_NE(logged.find("Log On."), std::string::npos) << logged;
  EXPECT_EQ(logged.find("not compared"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Sync Error"), std::string::npos) << logged;
  EXPECT_EQ(Count(logged, "due too far ahead"), 0u) << logged;
  const std::vector<std::string> hostDay = SyncFields(FileText(hostOut));
  EXPECT_EQ(hostDay.size(), 1u) << FileText(hostOut);
  EXPECT_EQ(SyncFields(joined), hostDay);
}

}  // namespace
