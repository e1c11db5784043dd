/*
 * Tests `ParseCommandLine`, `ReadFormEditorOption` and `CommandLineAsksHelp`, each driven by a
 * table of command lines. For every `ParseRow` a fresh `Parsed` seeds the identity with a default
 * player, session, broadcast host and port 4321. It then sets the row's starting role, parses, and
 * checks only the fields the row names. Form editor rows start the out name as "left over", so the
 * call's reset to an empty name shows. Help rows pass an argv-like array.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"

namespace {

// Holds the four outputs that `ParseCommandLine` writes to, so every row starts from the same
// known values.
struct Parsed {
  AppObject app;
  NetIdentity net;
  int32_t role = 0;
  int32_t mapEditor = 0;

  // These seeds are what rows such as the missing and empty line compare against to prove nothing
  // changed.
  Parsed() {
    std::strcpy(net.playerName, "PLAYER");
    std::strcpy(net.sessionName, "New Game");
    std::strcpy(net.hostAddress, "255.255.255.255");
    net.port = 4321;
  }
  void Parse(const char* line) { ParseCommandLine(app, net, role, mapEditor, line); }
};

// What one command line leaves in the identity; a null text or a negative
// number is not looked at for that row.
struct ParseRow {
  const char* name;
  const char* line;
  // Role before parsing; the port row starts at 2 to show that a line without -host or -client
  // keeps it.
  int32_t roleBefore = 0;
  const char* player = nullptr;
  const char* session = nullptr;
  const char* host = nullptr;
  const char* connect = nullptr;
  // A value of -1 skips the check, because `ExpectNumber` only compares values of zero or more.
  int32_t role = -1;
  int64_t port = -1;
  int32_t mapEditor = -1;
};

void ExpectText(const char* field, const char* got, const char* want) {
  if (want) {
    EXPECT_STREQ(got, want) << field;
  }
}
// The field name is streamed into the failure, and `SCOPED_TRACE` adds the row name.
void ExpectNumber(const char* field, int64_t got, int64_t want) {
  if (want >= 0) {
    EXPECT_EQ(got, want) << field;
  }
}

TEST(ParseCommandLine, OptionsSetTheirFields) {
  // In the second row the unquoted player name takes the rest of the line and is cut to 15
  // characters: "Roberta" (7), a space (8), "-host" (13), a space (14) and "T" (15). Meanwhile
  // -host still finds its own value further on.
  const ParseRow rows[] = {
      {.name = "an unquoted player name runs to the end of the line", .line = "-player Bob -host Game",
       .player = "Bob -host Game", .session = "Game", .role = 1, .port = 0, .mapEditor = 0},
      {.name = "the player name is cut to 15 characters", .line = "-player Roberta -host The Long Game",
       .player = "Roberta -host T", .session = "The Long Game"},
      {.name = "a quoted session name ends at its quote", .line = "-host \"My Game\" -player Ann", .player = "Ann",
       .session = "My Game", .role = 1, .port = 0},
      {.name = "a keyword inside a longer word is not found", .line = "-hostile", .session = "New Game", .role = 0,
       .port = 0},
      {.name = "-client sets the host and connect addresses", .line = "-client 10.0.0.5", .player = "PLAYER",
       .session = "New Game", .host = "10.0.0.5", .connect = "10.0.0.5", .role = 2},
      {.name = "-host wins over -client", .line = "-client \"10.0.0.5\" -host \"G\"", .session = "G",
       .host = "10.0.0.5", .role = 1},
      // The role is left as it was without -host and -client, and without
      // -client the current host address stands as the connect address.
      {.name = "port, map editor and ignored options", .line = "-maxplayers 8 -pw secret -port 2302 -mapedit",
       .roleBefore = 2, .player = "PLAYER", .session = "New Game", .connect = "255.255.255.255", .role = 2,
       .port = 2302, .mapEditor = 1},
      {.name = "a missing line changes nothing", .line = nullptr, .player = "PLAYER", .connect = "", .role = 0,
       .port = 4321},
      {.name = "an empty line changes nothing", .line = "", .player = "PLAYER", .connect = "", .role = 0,
       .port = 4321},
  };
  // A new `Parsed` per row, so no row sees another's results.
  for (const ParseRow& row : rows) {
    SCOPED_TRACE(row.name);
    Parsed p;
    p.role = row.roleBefore;
    p.Parse(row.line);
    ExpectText("player", p.net.playerName, row.player);
    ExpectText("session", p.net.sessionName, row.session);
    ExpectText("host", p.net.hostAddress, row.host);
    ExpectText("connect", p.net.connectAddress, row.connect);
    ExpectNumber("role", p.role, row.role);
    ExpectNumber("port", p.net.port, row.port);
    ExpectNumber("map editor", p.mapEditor, row.mapEditor);
  }
}

// `p` is reused, so the -host parse runs on top of the -client results; each field keeps the first
// 259 of the 400 characters.
TEST(ParseCommandLine, OverlongValuesStayWithinTheirBuffers) {
  Parsed p;
  const std::string name(400, 'n');
  const std::string line = "-client " + name;
  p.Parse(line.c_str());
  EXPECT_EQ(std::string(p.net.hostAddress), std::string(259, 'n'));
  EXPECT_EQ(std::string(p.net.connectAddress), std::string(259, 'n'));
  const std::string hostLine = "-host " + name;
  p.Parse(hostLine.c_str());
  EXPECT_EQ(std::string(p.net.sessionName), std::string(259, 'n'));
}

TEST(ReadFormEditorOption, OpensTheEditorWithTheNamedForm) {
  // A bare -formedit opens with an empty name; "-formeditor" does not match because the keyword
  // sits inside a longer word; a null line returns false and still clears the name.
  struct Row { const char* line; bool open; const char* name; } rows[] = {
      {"-formedit TITLEBAR", true, "TITLEBAR"}, {"-formedit", true, ""}, {"-mapedit -formedit \"A B\"", true, "A B"},
      {"-formeditor X", false, ""},             {"-mapedit", false, ""}, {nullptr, false, ""}};
  for (const Row& row : rows) {
    std::string name = "left over";
    EXPECT_EQ(ReadFormEditorOption(row.line, &name), row.open) << (row.line ? row.line : "(none)");
    EXPECT_EQ(name, row.name) << (row.line ? row.line : "(none)");
  }
}

TEST(CommandLineAsksHelp, OnlyAnArgumentOfItsOwnAsks) {
  // Argument 0 is skipped as the program name, so a lone "--help" does not ask, and "-help" and
  // longer words starting with "--help" do not count either.
  struct Row { std::vector<const char*> args; bool asks; } rows[] = {
      {{"veldrane", "-mapedit", "--help"}, true}, {{"--help"}, false}, {{"veldrane", "-help"}, false},
      {{"veldrane", "--helper"}, false}, {{"veldrane", "-player", "--help-me"}, false}};
  for (const Row& row : rows)
    EXPECT_EQ(CommandLineAsksHelp(static_cast<int>(row.args.size()), row.args.data()), row.asks) << row.args.back();
}

}  // namespace
