/*
 * Tests for the editor's unit tool panel and its attribute pop-up, run against a small world the
 * fixture builds fresh for each test: a 20 by 10 map, eight class records with four of them named,
 * and player 1 as the local player. Each test selects a hex through the game state's current hex,
 * picks a class, moves the panel's sliders and checks boxes through their tags, then reads back
 * the unit that PlaceUnit or the attribute panel produced. The guard members restore every global
 * a test touches, and TearDown frees the unit ring and the hex stacks built along the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/editor_class_lists.h"
#include "editor/editor_map_input.h"
#include "editor/editor_screens.h"
#include "editor/editor_unit_attributes.h"
#include "editor/editor_unit_tool.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "support/global_guard.h"
#include "support/world_map_guard.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_test_support.h"
#include "ui/slide_bar.h"
#include "units/unit_queries.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/map_data.h"
#include "world/unit_class_flags.h"
#include "world/unit_ring.h"
#include "world/world.h"

namespace {

constexpr int kWidth = 20;
enum : int16_t { kTank = 1, kShip = 2, kBase = 3, kPort = 4 };

// The fixture's form carries the RES, GAR and UNITNAME tags plus eight slide bars, so the panel
// finds every control it reads by tag.
class EditorUnitToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_editorScreens = EditorScreens{};
    g_editorLinks = EditorScreenLinks{};
    // Each cell index below is kWidth times y plus x, so row 1 starts at index 20.
    ASSERT_EQ(ResizeMap(g_world, kWidth, 10), 0);
    g_world.unitClasses.assign(8, UnitClassRecord{});
    const auto named = [](int16_t c, const char* name, uint8_t kind, uint32_t flags) {
      UnitClassRecord& cls = g_world.unitClasses[static_cast<size_t>(c)];
      std::strncpy(cls.name, name, sizeof cls.name - 1);
      cls.kind = kind, cls.flags = flags, cls.strengthPerSize = 10, cls.buildWorkPerPoint = 2.0f;
    };
    named(kTank, "Tank", 0, 0);
    named(kShip, "Frigate", 2, 0);
    named(kBase, "Base", 0, kClassFacility | kClassSettlement);
    named(kPort, "Port", 0, kClassFacility | kClassSettlement | kClassHaven);
    // Only the two facility classes are given a loadable mask; the tank and ship keep the zero
    // from UnitClassRecord{}.
    for (int16_t c : {kBase, kPort}) g_world.unitClasses[static_cast<size_t>(c)].loadableMask = 1;
    g_world.players[1].number = 1;
    // PlaceUnit takes its ids from this counter, so the first unit placed gets 42 in the low bits
    // (see the test below).
    g_world.players[1].commandCounter = 41;
    g_world.localPlayerRecord = &g_world.players[1];
    g_world.gameState.localPlayer = 1;
    form_ = std::make_unique<controltest::PanelForm>(panel_, "MAPEDITORB_SS6",
                                                     std::initializer_list<const char*>{"RES", "GAR", "UNITNAME"});
    for (const char* tag : {"MAXSTRSLDR", "SSTRSLDR", "DAYSSLDR", "EXPSLDR", "MORSLDR", "EFFSLDR", "SENTSLDR", "ALESLDR"})
      ControlAddChild(form_->root, new SlideBarControl(controltest::Init(tag, &panel_, 0, 0, 100, 8), {}));
  }
  void TearDown() override {
    form_.reset();
    // The unit list is a ring, so the walk stops when next points back at the head; without that
    // stop it would delete the head a second time.
    for (UnitRecord* u = g_world.units; u;) {
      UnitRecord* next = u->next == g_world.units ? nullptr : u->next;
      delete u;
      u = next;
    }
    g_world.units = nullptr;
    ReindexUnits(g_world);
    for (HexCell& cell : g_world.cells) FreeHexStack(cell);
  }
  // A confirmed facility of the class leading the hex (x, 1), which region
  // 1 owns.
  UnitRecord& Facility(int16_t cls, int16_t x) {
    auto* u = new UnitRecord{};
    u->id = 100u + static_cast<uint32_t>(x), u->classIndex = cls, u->x = x, u->y = 1;
    u->unitFlags = kUnitFacility;
    // The facility leads the stack at the hex (x, 1), and the cell's owner is set to 1 so that the
    // hex counts as player 1's.
    HexCell& cell = g_world.cells[static_cast<size_t>(kWidth + x)];
    cell.word = WithCellOwner(cell.word, 1);
    MakeHexStack(cell)->lead = u;
    InsertUnitInRing(g_world, *u);
    return *u;
  }
  void Slide(const char* tag, float v) { SliderSetValueFloatNotify(static_cast<SlideBarControl*>((*form_)[tag]), v); }
  void Check(const char* tag, bool on) { SetControlFlag((*form_)[tag], kStateSelected, on ? 1 : 0); }
  // A unit counts as stacked only when one of the stack's chainB lists reaches it; a hex with no
  // stack holds nothing.
  static bool InStack(const UnitRecord& u) {
    const HexUnitStack* s = LoadHexStack(g_world.cells[static_cast<size_t>(kWidth + u.x)]);
    if (!s) return false;
    for (const UnitRecord* head : s->chainB)
      for (const UnitRecord* v = head; v; v = v->nextInChainB)
        if (v == &u) return true;
    return false;
  }

  // Each guard saves one global on construction and puts it back on destruction, so no test sees
  // another's units, players or editor state.
  WorldMapGuard worldMap_;
  GlobalGuard<std::vector<uint8_t>> designs_{g_world.designRows};
  GlobalGuard<UnitRecord*> units_{g_world.units};
  GlobalGuard<PlayerRecord*> local_{g_world.localPlayerRecord};
  GlobalGuard<EditorUnitClassChoice> classChoice_{g_editorUnitClass};
  GlobalGuard<decltype(g_world.players)> players_{g_world.players};
  GlobalGuard<EditorScreens> screens_{g_editorScreens};
  GlobalGuard<EditorScreenLinks> links_{g_editorLinks};
  GlobalGuard<EditorMapState> map_{g_editorMap};
  EditorUnitToolPanel panel_;
  std::unique_ptr<controltest::PanelForm> form_;
};

TEST_F(EditorUnitToolTest, ThePlacedUnitTakesTheSliders) {
  // Size 1.5 and half strength; a ship takes neither.
  const struct {
    int16_t cls;
    float strength, factor;
  } kRows[] = {{kTank, 7.5f, 1.5f}, {kShip, 15.0f, 1.0f}};
  // Tracks the player's command counter, which each placement is expected to advance by one.
  uint32_t counter = 41;
  for (const auto& r : kRows) {
    g_world.gameState.currentHex = HexPosition{3, 1, kWidth + 3, 0};
    SetEditorUnitClass(r.cls);
    panel_.FillEquipmentPanel();
    Slide("MAXSTRSLDR", 1.0f);
    Slide("SSTRSLDR", 0.5f);
    UnitRecord* u = panel_.PlaceUnit(g_world);
    ASSERT_NE(u, nullptr);
    // The top byte of the id is 1, the local player's number; the low bits are the counter, so the
    // two rows get 42 and then 43.
    EXPECT_EQ(u->id, (1u << 24) | ++counter);
    EXPECT_EQ(u->classIndex, r.cls);
    // within a step of each slider: 15 x 0.0001 and 10 x 0.5 x 0.0001
    EXPECT_NEAR(u->strength, r.strength, 20.0f / 10000) << r.cls;
    EXPECT_NEAR(u->targetStrength, r.factor, 1.0f / 10000) << r.cls;
    EXPECT_NEAR(u->efficiency, 0.8f, 1.5f / 10000);
    EXPECT_NEAR(u->morale, 0.75f, 1.0f / 10000);
    EXPECT_FALSE(u->unitFlags & kUnitProvisional);
    EXPECT_EQ(u->orders[kPostureBits] & 3u, 0u);
    EXPECT_TRUE(InStack(*u));
  }
}

TEST_F(EditorUnitToolTest, ReserveAndGarrisonFollowTheHexFacility) {
  Facility(kBase, 5);  // holds land units
  Facility(kPort, 6);  // holds ships only
  // A tank's build work is 10 x 2 x 1 + 1 = 21 days.
  const struct {
    int16_t x;
    bool res, gar;
    bool reserve;
    float days;
    bool garrison;
  } kRows[] = {{5, true, false, true, 21.0f * 0.5f, false},
               {6, true, false, false, 0.0f, false},
               {5, false, true, false, 0.0f, true},
               {4, false, true, false, 0.0f, false}};
  for (const auto& r : kRows) {
    Check("RES", r.res);
    Check("GAR", r.gar);
    g_world.gameState.currentHex = HexPosition{r.x, 1, static_cast<uint32_t>(kWidth + r.x), 0};
    SetEditorUnitClass(kTank);
    panel_.FillEquipmentPanel();
    Slide("DAYSSLDR", 0.5f);
    UnitRecord* u = panel_.PlaceUnit(g_world);
    ASSERT_NE(u, nullptr);
    // Only the tank on the base's hex with RES checked goes into reserve; the port takes no land
    // unit, so the same checkbox has no effect there.
    EXPECT_EQ((u->orders[kPostureBits] & kPostureInReserve) != 0, r.reserve) << r.x;
    // A unit in reserve is left out of the hex's chain lists, and every other unit is found in
    // them.
    EXPECT_EQ(InStack(*u), !r.reserve) << r.x;
    EXPECT_NEAR(u->buildWork, r.days, 0.01f) << r.x;
    // The bit is checked by its raw mask and must follow GAR only where the hex has a facility,
    // which is why the row on hex 4 expects it clear.
    EXPECT_EQ((u->unitFlags & 0x100000u) != 0, r.garrison) << r.x;
    EXPECT_EQ(u->ordersShown[kPostureBits], u->orders[kPostureBits]);
  }
}

TEST_F(EditorUnitToolTest, TheAvailabilityResetTakesAllClassesOrThePage) {
  // Eight bytes per player row, so player 1's row starts at byte 8 and its byte for a class c is
  // at 8 + c.
  g_world.gameState.designRowBytes = 8;
  g_world.designRows.assign(8 * 32, 0);
  g_world.players[1].techLevel = 40.0f;
  g_world.unitClasses[5] = g_world.unitClasses[kTank];
  g_world.unitClasses[5].flags = 1u << 21;  // never made available
  g_world.unitClasses[6] = g_world.unitClasses[kTank];
  g_world.unitClasses[6].flags = kClassObsolete;
  const struct {
    int32_t id;
    uint8_t tank, ship;
  } kRows[] = {{999, 1, 1}, {7, 1, 0}};  // page 0 is the land page
  for (const auto& r : kRows) {
    // Every byte starts at 1 and only the tank's and ship's bytes start at 0, so a 1 in the wanted
    // row can come only from the reset, and a 0 in any other class means the reset cleared that
    // byte.
    std::fill(g_world.designRows.begin(), g_world.designRows.end(), uint8_t{1});
    g_world.designRows[8 + kTank] = g_world.designRows[8 + kShip] = 0;
    panel_.page = 0;
    // The reset button is addressed by its tag, and its id selects the scope: 999 resets every
    // class and 7 only the current page.
    Control button(controltest::Init("RESETRES", &panel_, 0, 0, 10, 10));
    button.id = r.id;
    panel_.OnCommand(&button, r.id);
    // The facility classes 3 and 4, the two classes made unavailable by their flags, and the
    // unnamed classes 0 and 7 must all end at 0.
    const uint8_t want[8] = {0, r.tank, r.ship, 0, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(ClassAvailabilityByte(g_world, 1, c) & 1u, want[c]) << r.id << " class " << c;
  }
}

// The pop-up that hosts the attribute panel, counting its closings.
class HostPopup : public Screen {
 public:
  HostPopup() : Screen("POPUP_MILITARY1") {}
  // Counts the closings so the test can check that deleting the unit closes the pop-up exactly
  // once.
  int32_t Close(int32_t) override { return ++closed; }
  int closed = 0;
};

// The forgetUnit hook is a lambda that captures nothing, so the unit it is given is kept in this
// global for the test to compare.
const UnitRecord* g_forgotten = nullptr;

TEST_F(EditorUnitToolTest, TheAttributePanelEditsTheUnitAndDeletesIt) {
  // Frames wrap at both ends, between 0 and 23.
  EXPECT_EQ(SteppedUnitFrame(23, 1), 0);
  EXPECT_EQ(SteppedUnitFrame(0, -1), 23);
  Facility(kBase, 5);
  g_world.gameState.currentHex = HexPosition{5, 1, kWidth + 5, 0};
  SetEditorUnitClass(kTank);
  panel_.FillEquipmentPanel();
  Check("RES", true);
  UnitRecord* u = panel_.PlaceUnit(g_world);
  ASSERT_NE(u, nullptr);
  // No build work and half of the 10 that size 1.0 gives a tank, so the strength slider has a
  // known starting point.
  u->buildWork = 0.0f;
  u->strength = 5.0f;
  u->heading = 23;
  ReindexUnits(g_world);
  EditorUnitAttributesPanel attributes;
  HostPopup popup;
  attributes.popup = &popup;
  // The list holds the entry 7 and the unit's id; deleting the unit must leave only the 7.
  popup.parameterList = new ScreenParameterList{{7, static_cast<intptr_t>(u->id)}, static_cast<intptr_t>(u->id), nullptr};
  controltest::PanelForm form(attributes, "MAPEDITORB_SS6C", {"RES", "NEXTFR", "RESET", "DEL", "STR", "MAXSTR"});
  for (const char* tag : {"MAXSTRSLDR", "SSTRSLDR", "DAYSSLDR"})
    ControlAddChild(form.root, new SlideBarControl(controltest::Init(tag, &attributes, 0, 0, 100, 8), {}));
  // The panel finds its unit through this id, so the id must be set before OnOpen.
  attributes.id = static_cast<int32_t>(u->id);
  attributes.OnOpen();
  EXPECT_TRUE(form.Shown("RES") && (form["RES"]->state & kStateSelected));
  // From frame 23 the next frame wraps to 0, and all four frame fields follow it.
  attributes.OnCommand(form["NEXTFR"], 0);
  EXPECT_EQ(u->heading + u->wantedHeading + u->angle2 + u->wantedAngle2, 0);
  // Size 1.0 to 1.5 keeps half strength: 5 of 10 becomes 7.5 of 15.
  SliderSetValueFloatNotify(static_cast<SlideBarControl*>(form["MAXSTRSLDR"]), 1.0f);
  EXPECT_NEAR(u->strength, 7.5f, 20.0f / 10000);
  // 7.5 is shown as 7.
  EXPECT_EQ(form.Text("STR"), "7");
  // Reset puts strength back to the full 10 of size 1.0 and the target factor to 1, and the unit
  // stays in reserve.
  attributes.OnCommand(form["RESET"], 0);
  EXPECT_EQ(u->strength, 10.0f);
  EXPECT_EQ(u->targetStrength, 1.0f);
  EXPECT_TRUE(u->orders[kPostureBits] & kPostureInReserve);
  g_forgotten = nullptr;
  g_editorLinks.forgetUnit = [](const UnitRecord& unit) { g_forgotten = &unit; };
  const uint32_t gone = u->id;
  // Delete calls the forget hook with the unit, removes it from the id lookup, drops its id from
  // the pop-up's list, closes the pop-up and clears the panel's id.
  attributes.OnCommand(form["DEL"], 0);
  EXPECT_EQ(g_forgotten, u);
  EXPECT_EQ(FindUnitById(g_world, gone), nullptr);
  EXPECT_EQ(popup.parameterList->entries, std::vector<intptr_t>{7});
  EXPECT_EQ(popup.closed, 1);
  EXPECT_EQ(attributes.id, 0);
}

}  // namespace
