// The whole program on the sample scenario as Westholm: war declared on
// Kessaria on the diplomacy page, a jet at its airbase picked with a click
// on the base (the base's units listed, the jet's row chosen) and sent on
// an Air Strike at the nearest Kessarian facility from the order menu;
// with the clock run on Page Down it takes off, flies there and hits the
// facility within a few days. Home again, weakened, it goes into the base's
// reserve to be repaired; the base pop-up's Deploy puts it back on the map,
// and, still weakened, it goes in again: the pop-up lists it as stored, and
// the mail says why. Deployed once more from U's page of commands, it stays
// in the reserve with that Deploy drawn up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/main/popups/hex_list_popups.h"
#include "screens/military/facilities/base_popup.h"
#include "screens/military/units/unit_list_popup.h"
#include "screens/screen_set.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "sim/sim_ui_link.h"
#include "sim/simulation_lock.h"
#include "support/control_layout.h"
#include "support/global_guard.h"
#include "support/sample_game.h"
#include "support/silo_steps.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_vocabulary.h"
#include "units/hex_geometry.h"
#include "world/game_speed.h"
#include "world/id_lookups.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

constexpr int32_t kSampleJets = 18;

// The mails that tell the local region the jet falls back for repair.
int FallBackMails(uint32_t jet) {
  int mails = 0;
  FirstMail([&](const PlayerMessage& m) {
    mails += m.typeId == kMsgAircraftFallsBack && m.params[0] == jet;
    return false;
  });
  return mails;
}

// Whether the jet fired at the hex while it lives. A shot is announced
// before the shooter's ammunition is spent, and every shot of the local
// side's jet is announced: a shot at the hex was the jet's when, by the
// next announcement or look, the jet's ammunition per strength point has
// fallen (a hit on the jet costs ammunition and strength alike). Installed
// and removed with the clock stopped; the hook and Saw() run under the
// simulation lock.
class ShotWatch {
 public:
  ShotWatch(uint32_t jet, uint32_t hex) : chained_(g_simUi.unitFired) {
    Watch() = {jet, hex, -1.0f, false, chained_};
    g_simUi.unitFired = Record;
  }
  ~ShotWatch() { g_simUi.unitFired = chained_; }
  ShotWatch(const ShotWatch&) = delete;
  ShotWatch& operator=(const ShotWatch&) = delete;
  static bool Saw() {
    Settle();
    return Watch().jetFired;
  }

 private:
  using Hook = decltype(SimUiLink::unitFired);
  struct State {
    uint32_t jet, hex;
    float ammoAtShot;  // the jet's per strength point at a shot at the hex, -1 none
    bool jetFired;
    Hook chained;
  };
  static State& Watch() {
    static State state{};
    return state;
  }
  static float JetAmmo() {
    const UnitRecord* jet = FindUnitById(g_world, Watch().jet);
    return jet && jet->strength > 0.0f ? jet->ammo / jet->strength : -1.0f;
  }
  static void Settle() {
    State& w = Watch();
    if (w.ammoAtShot >= 0.0f && JetAmmo() >= 0.0f && JetAmmo() < w.ammoAtShot * 0.9999f) w.jetFired = true;
    w.ammoAtShot = -1.0f;
  }
  static void Record(uint32_t hex, int32_t x, int32_t y, int sound) {
    Settle();
    if (hex == Watch().hex) Watch().ammoAtShot = JetAmmo();
    if (Watch().chained) Watch().chained(hex, x, y, sound);
  }
  Hook chained_;
};

struct Target {
  uint32_t id = 0;
  uint32_t hex = 0;
  float strength = 0.0f;
};

// Kessaria's live facility nearest to the hex. The caller holds
// g_simulationLock.
Target NearestFacility(int32_t owner, uint32_t from) {
  const World& w = g_world;
  const HexMapShape shape = MapShape(w);
  Target best;
  int32_t bestDistance = 0;
  for (const UnitRecord* u = w.units; u; u = u->next == w.units ? nullptr : u->next) {
    if (u->owner != owner || !(u->unitFlags & kUnitFacility) || !IsUnitLive(*u) || u->x == 0) continue;
    const uint32_t at = MakeHexPos(u->x, u->y);
    const int32_t d = HexDistance(shape, from, at);
    if (!best.id || d < bestDistance) best = {u->id, at, u->strength}, bestDistance = d;
  }
  return best;
}

struct Strike {
  std::vector<uint32_t> jets;
  Target target;
  uint32_t startDay = 0;
  float jetStrength = 0.0f;  // the first jet's, as it set out
};

// War on Kessaria, and the base's first jet sent on an Air Strike at its
// nearest facility, as the test below tells.
void SendAJetOnAStrike(Strike& out) {
  ScreenSet& s = g_screens;
  World& w = g_world;
  SetGameSpeed(w.gameState, 0);
  const int32_t local = w.gameState.localPlayer;
  const int32_t kessaria = SampleGame::RegionNamed("Kessaria");
  ASSERT_NE(kessaria, 0);

  // War, as the diplomacy page declares it.
  SampleGame::PressKey(plat::kVkF1 + 4);  // F5
  ASSERT_NO_FATAL_FAILURE(ChooseRow(s.diplomacyScreen.regionList, kessaria));
  SampleGame::ClickControl(FormFindControlByTag(s.regionRelations->currentForm, "WAR"));
  if (Control* sure = FormFindControlByTag(s.warDeclaration->currentForm, "WARACCPBUT"); sure && ShownInTree(sure))
    SampleGame::ClickControl(sure);
  ASSERT_TRUE(
      SampleGame::RunClockUntil([&] { return (w.players[local].simPolicy.hostileMask & (1u << kessaria)) != 0; }))
      << "the war is declared";

  std::vector<uint32_t> jets;
  uint32_t base = 0;
  Target target;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    for (const UnitRecord* u : SampleGame::OwnUnitsOnMap(kSampleJets))
      if (IsUnitLive(*u)) jets.push_back(u->id);
    ASSERT_FALSE(jets.empty());
    const UnitRecord* first = FindUnitById(w, jets.front());
    base = MakeHexPos(first->x, first->y);
    target = NearestFacility(kessaria, base);
    ASSERT_NE(target.id, 0u) << "Kessaria has a facility";
  }
  SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SampleGame::PointOn(base, x, y));
  SampleGame::Click(x, y);
  // The base holds both jets: the click lists its units, and the player
  // picks the first jet's row.
  HexListPopupB& stack = s.stackList;
  ASSERT_TRUE(stack.currentForm && ShownInTree(stack.currentForm)) << "the click lists the base's units";
  ASSERT_NO_FATAL_FAILURE(ChooseRow(stack.list, static_cast<int32_t>(jets.front()))) << "the list shows the jet";
  ASSERT_TRUE(s.selectionOrdersShown) << "the jets are picked";
  ASSERT_TRUE(SampleGame::PointOn(target.hex, x, y));
  SampleGame::Click(x, y, true);
  HexListPopupA& menu = s.hexListA;
  ASSERT_TRUE(menu.currentForm && ShownInTree(menu.currentForm)) << "the order menu opens on the facility's hex";
  const int strike = RowWithText(menu.list, "Air Strike");
  ASSERT_GE(strike, 0) << "the menu offers Air Strike";
  SampleGame::ClickControl(menu.list, strike);
  plat::CriticalSectionLock lock(g_simulationLock);
  out = {jets, target, w.gameState.currentDay, FindUnitById(w, jets.front())->strength};
}

TEST(AirStrikePlay, AJetStrikesAKessarianFacilityAndGoesInForRepairWhileWeakened) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.StartUnasked());
  ScreenSet& s = g_screens;
  World& w = g_world;
  Strike sent;
  ASSERT_NO_FATAL_FAILURE(SendAJetOnAStrike(sent));
  const Target target = sent.target;
  const uint32_t startDay = sent.startDay;
  const uint32_t jet = sent.jets.front();
  // Other sides at war with Kessaria strike it too: the shot asked for is
  // the jet's own.
  ShotWatch shots(sent.jets.front(), target.hex);
  bool struck = false, jetFired = false;
  ASSERT_TRUE(SampleGame::RunClockUntil([&] {
    const UnitRecord* f = FindUnitById(w, target.id);
    struck = struck || !f || !IsUnitLive(*f) || f->strength < target.strength;
    jetFired = jetFired || ShotWatch::Saw();
    return (struck && jetFired) || w.gameState.currentDay > startDay + 4;
  }));
  EXPECT_TRUE(struck) << "the facility is struck within four days";
  EXPECT_TRUE(jetFired) << "the jet itself fired at the facility's hex";

  uint32_t home = 0;  // the base it goes in at: its own, or another of its region's
  const auto inReserve = [&] {
    const UnitRecord* u = FindUnitById(w, jet);
    home = u ? MakeHexPos(u->x, u->y) : 0;
    return u && IsUnitLive(*u) && InReserve(*u);
  };
  ASSERT_TRUE(SampleGame::PlayUntil(10, inReserve)) << "the jet comes home and goes into the reserve";
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    ASSERT_LT(FindUnitById(w, jet)->strength, sent.jetStrength) << "weakened by the strike";
  }

  // The jet's row of the units stored at its base, and Deploy.
  const int mailsBefore = FallBackMails(jet);
  ASSERT_NO_FATAL_FAILURE(SampleGame::PickBaseAndPressB(home));
  const Control* offline = FormFindControlByTag(s.basePopup.currentForm, "OFFLINE");
  ASSERT_FALSE(offline && ShownInTree(offline)) << "the base is in service: an inactive one lists no stored units";
  ASSERT_NO_FATAL_FAILURE(ChooseRow(s.basePopup.storedList, static_cast<int32_t>(jet))) << "the jet is stored there";
  ASSERT_NO_FATAL_FAILURE(SampleGame::ClickOnTop(FormFindControlByTag(s.basePopup.currentForm, "DEPLOY")));
  SampleGame::PressKey(plat::kVkEscape);

  // Still below its retreat threshold, it goes in again within hours (where
  // the Deploy held, it stayed out), and the base pop-up lists it as stored.
  ASSERT_TRUE(SampleGame::PlayUntil(2, inReserve)) << "the weakened jet goes in for repair";
  SetGameSpeed(w.gameState, 0);
  ASSERT_NO_FATAL_FAILURE(SampleGame::PickBaseAndPressB(home));
  ASSERT_NO_FATAL_FAILURE(ChooseRow(s.basePopup.storedList, static_cast<int32_t>(jet))) << "stored there again";
  EXPECT_GT(FallBackMails(jet), mailsBefore) << "the mail tells why the Deploy did not hold";

  // U, its reserve of aircraft, the jet and its page of commands: Deploy
  // there too leaves it in the reserve before long, and the button is drawn
  // up again as the jet stands, not pressed as the click left it.
  SampleGame::PressKey(plat::kVkEscape);
  SampleGame::PressKey('U');
  UnitListPopup& units = s.unitList;
  ASSERT_TRUE(units.currentForm && ShownInTree(units.currentForm)) << "U opens the unit list";
  SampleGame::ClickControl(FormFindControlByTag(FormFindControlByTag(units.currentForm, "MODEBOX"), "211"));
  SampleGame::ClickControl(FormFindControlByTag(FormFindControlByTag(units.currentForm, "CATBOX"), "201"));
  const int jetRow = RowWithId(units.list, static_cast<int32_t>(jet));
  ASSERT_GE(jetRow, 0) << "the reserve lists the jet";
  SampleGame::ClickControl(units.list, jetRow);
  SampleGame::ClickControl(FormFindControlByTag(s.unitListOrders.currentForm, "4A"));
  Control* deploy = FormFindControlById(s.unitTabGrid.currentForm, 110);
  ASSERT_TRUE(deploy && ShownInTree(deploy)) << "the jet in the reserve is offered Deploy";
  SampleGame::ClickControl(deploy);
  ASSERT_TRUE(SampleGame::PlayUntil(2, inReserve)) << "the weakened jet stays in, or goes in again";
  SampleGame::Pump();
  EXPECT_TRUE(ShownInTree(deploy));
  EXPECT_FALSE(Pressed(deploy)) << "Deploy is drawn up while the jet stands in the reserve";
  // The list keeps its mode and kind for the next game: active land units,
  // as a game finds it.
  SampleGame::ClickControl(FormFindControlByTag(FormFindControlByTag(units.currentForm, "MODEBOX"), "210"));
  SampleGame::ClickControl(FormFindControlByTag(FormFindControlByTag(units.currentForm, "CATBOX"), "200"));
  SampleGame::ClickControl(FormFindControlByTag(units.currentForm, "CLOSEBUT"));
}

}  // namespace
