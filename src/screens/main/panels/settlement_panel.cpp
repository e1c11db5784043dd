/*
 * Shows the facility on the selected map hex and lets its owner act on it. Refresh copies what it
 * needs from the world while holding the simulation lock, then fills the controls after the lock
 * is released. The unit class flags decide which sub-pages fill the three sub-parents:
 * construction, condition, population, upgrade, facility output and city output. They also decide
 * which capital marks and transport buttons appear. OnCommand reads the selected hex again under
 * the lock and either posts a game command carrying it or opens a related screen.
 */
#include "screens/main/panels/settlement_panel.h"

#include "platform/threads.h"
#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/player_record.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/common/units/class_icon.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/screen_set.h"
#include "sim/daily/elimination.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "world/relation_fields.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "screens/docked_panels.h"
#include "ui/screen_manager.h"
#include "world/local_player.h"
#include "world/hex_extra.h"
#include "world/scenario_settings.h"
#include "world/text/text_lists.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// A map label's link-state bytes: a link in either direction (bits 4 and
// 5), broken when bit 3 is set as well.
constexpr uint8_t kLinkBits = 0x30;
constexpr uint8_t kLinkBroken = 0x08;

// Packs the block's capital into one word, x in the low 16 bits and y in the high 16. For example,
// (2, 3) becomes 0x00030002. This is the same form as TargetHex's result, so the two can be
// compared. Each coordinate is cut to 16 bits first, so -1 would become 0xFFFF.
uint32_t CapitalOfBlock(const PlayerPolicyBlock& block) {
  const CapitalPosition c = CapitalHex(block);
  return static_cast<uint16_t>(c.x) | static_cast<uint32_t>(static_cast<uint16_t>(c.y)) << 16;
}

}  // namespace

// Wires the output page's confirm and cancel pages to this panel, so both report to it as their
// host.
SettlementPanel::SettlementPanel() : Screen("MAP1_ss1b", FormLookups{.tags = kSettlementTags, .ids = kSettlementIds}) {
  outputPage.confirm = &outputConfirm;
  outputPage.cancel = &outputCancel;
  outputConfirm.hostScreen = this;
  outputCancel.hostScreen = this;
}

// Fills the sub-parent and actions pointers that OnOpen and Refresh rely on, so it must run before
// either of them.
void SettlementPanel::BindControls() {
  DockInBotbar2(*this);
  subParent1 = FormFindControlByTag(currentForm, "SUBPARENT1");
  subParent2 = FormFindControlByTag(currentForm, "SUBPARENT2");
  subParent3 = FormFindControlByTag(currentForm, "SUBPARENT3");
  actions = FormFindControlById(currentForm, kSettlementActionsId);
}

void SettlementPanel::OnOpen() {
  outputPage.Show(kKeepScreenId, subParent3);
  ScreenSlotResetMapMode(g_screens);
}

// Nothing is drawn without a form. The defaults below stand when there is no local player or no
// cell: zero capitals and zero link bytes, so no capital match and no transport button.
void SettlementPanel::Refresh() {
  Control* f = currentForm;
  if (!f) return;
  auto tagged = [f](const char* tag) { return FormFindControlByTag(f, tag); };
  SettlementView v;
  int32_t status = 1;
  uint32_t pending = 0, capital = 0, ownerCapital = 0;
  uint8_t links[2] = {};
  bool noCapitalMove = false, noBase = false;
  {
    // Everything read from the world is copied in this block, so the control work below runs
    // without the lock.
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    v = ViewSelectedHex(w);
    status = SettlementStatus(w, v);
    if (const PlayerRecord* local = LocalPlayer(w)) {
      pending = TargetHex(local->displayPolicy);
      capital = CapitalOfBlock(local->displayPolicy);
    }
    if (v.cell) {
      // The regional capital is the capital of the cell's owner, which may not be the local
      // player.
      ownerCapital = CapitalOfBlock(w.players[CellOwner(v.cell->word)].displayPolicy);
      // Link bytes come only from a stack that has an extra record. Otherwise they stay zero and
      // both transport buttons stay hidden.
      if (const HexUnitStack* s = LoadHexStack(*v.cell); s && s->extra) {
        links[0] = s->extra->pairA[0];
        links[1] = s->extra->pairA[1];
      }
    }
    noCapitalMove = (w.scenario.head.gameFlags & kGameFlagNoCapitalMove) != 0;
    // A settlement class with no base room hides the base details, the same way a foreign hex
    // does.
    noBase = v.cls && (v.cls->flags & kClassSettlement) && v.cls->baseRoom == 0.0f;
  }
  const uint32_t flags = v.cls ? v.cls->flags : 0;
  const bool town = (flags & kClassSettlementPopulation) != 0;
  const bool linear = (flags & kClassRoad) != 0;
  SetHidden(subParent1, false);

  // Non-production facilities get the construction or condition page. Towns then also get the
  // population page, shown after it into the same sub-parent. Production facilities get facility
  // output unless they are still being built.
  if (!(flags & kClassProduction)) {
    if (v.underConstruction) {
      constructionPage.Show(kKeepScreenId, subParent2);
    } else {
      conditionPage.Show(kKeepScreenId, subParent2);
    }
    upgradePage.Show(kKeepScreenId, subParent1);
    if (town) populationPage.Show(kKeepScreenId, subParent2);
    SetControlFlag(tagged("HEADER"), kStateSelected, 1);
  } else {
    upgradePage.Show(kKeepScreenId, subParent1);
    if (v.underConstruction) {
      constructionPage.Show(kKeepScreenId, subParent2);
    } else {
      facilityOutputPage.Show(kKeepScreenId, subParent2);
    }
    SetControlFlag(tagged("HEADER"), kStateSelected, 0);
  }
  outputPage.Refresh();

  // A road that is not also a town counts like a foreign hex. Its details, actions and third
  // sub-parent are hidden.
  const bool foreignOrLinear = !v.ownHex || (linear && !town);
  SetHidden(tagged("REPAIRBUT"), !v.ownHex || town || linear);
  const bool noDetails = foreignOrLinear || noBase;
  for (const char* tag : {"BASEDETAILS", "INDPIC", "HIDE1", "HIDE2"}) SetHidden(tagged(tag), noDetails);
  if (!noDetails && v.cls) DrawUnitClassIcon(v.classIndex, nullptr, v.cls, tagged("INDPIC"), true, -1);
  SetHidden(actions, foreignOrLinear);
  SetHidden(subParent3, foreignOrLinear);

  Control* note = tagged("NOTE");
  ControlSetText(note, TextListEntry(g_textLists, kListUgstatus, status));
  SetControlFlag(note, kStateSelected, v.underConstruction && v.repairOrdered);
  SetControlFlag(tagged("REPAIRBUT"), kStateSelected, v.repairOrdered);

  // All capital marks and the third sub-parent are hidden first, so only the branches below reopen
  // them. This overrides the visibility set a few lines above.
  for (const char* tag : {"CAPITOL", "GRIDCAP1", "GRIDCAP2"}) SetHidden(tagged(tag), true);
  SetHidden(subParent3, true);
  if (town) {
    // Take capital A and pending capital P. A town at P when P equals A reads "CAPITAL". A town at
    // P when P differs reads "Pending Capital". A town at A while P is elsewhere reads "Previous
    // Capital". Any other own town shows CAPITOL, with GRIDCAP2 shown only when the scenario
    // forbids capital moves.
    if (v.packed == pending) {
      if (pending == capital) {
        ControlSetText(note, "CAPITAL");
      } else {
        ControlSetText(note, "Pending Capital");
        SetHidden(tagged("CAPITOL"), false);
        SetHidden(tagged("GRIDCAP1"), false);
      }
    } else if (v.packed == capital) {
      ControlSetText(note, " Previous Capital");
      SetHidden(tagged("CAPITOL"), false);
      SetHidden(tagged("GRIDCAP1"), false);
    } else {
      if (v.ownHex) {
        SetHidden(tagged("CAPITOL"), false);
        SetHidden(tagged("GRIDCAP2"), !noCapitalMove);
      }
      ControlSetText(note, v.packed == ownerCapital ? "Regional Capital" : "");
    }
    // A town never shows the actions control. Its own city output takes the third sub-parent
    // instead.
    SetHidden(actions, true);
    if (v.ownHex) {
      SetHidden(subParent3, false);
      cityOutputPage.Show(kKeepScreenId, subParent3);
    }
  } else if ((flags & kClassProduction) && v.ownHex) {
    SetHidden(subParent3, false);
  }

  // A byte counts as broken only if it also has a link bit. So {0x10, 0} shows DESTRANSP, {0x18,
  // 0} shows REPTRANSP, and {0x08, 0} shows neither.
  const bool linked = ((links[0] | links[1]) & kLinkBits) != 0;
  const bool broken = (((links[0] & kLinkBits) && (links[0] & kLinkBroken)) ||
                       ((links[1] & kLinkBits) && (links[1] & kLinkBroken)));
  SetHidden(tagged("DESTRANSP"), !(v.ownHex && linked && !broken));
  SetHidden(tagged("REPTRANSP"), !(v.ownHex && linked && broken));
}

// A HEADER toggle that ends up unselected pops the popups back to level 1, and nothing else runs.
void SettlementPanel::OnCommand(Control* control, int32_t commandId) {
  if (!control) return;
  if (ControlTagMatches(control->tag, "HEADER")) {
    if (!control->Selected()) PopPopupsTo(g_ui, 1);
    return;
  }
  // Only the hex, ownership and cell pointer are taken from one view under the lock. Every branch
  // below uses these copies.
  uint32_t hex = 0;
  bool ownHex = false;
  const HexCell* cell = nullptr;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const SettlementView v = ViewSelectedHex(g_world);
    hex = v.packed;
    ownHex = v.ownHex;
    cell = v.cell;
  }
  if (ControlTagMatches(control->tag, "BASEDETAILS")) {
    if (ownHex) OpenObjectPopup(g_screens, cell, 0);
  } else if (ControlTagMatches(control->tag, "REPAIRBUT")) {
    // The posted value is the opposite of the button's selection at the time of the command: 0
    // when selected, 1 when not.
    PostArgs(kCmdHexStack294, HexValueArgs{.hex = hex, .value = control->Selected() ? 0u : 1u});
  } else if (commandId == kSettlementActionsId) {
    g_screens.mapScreen.facilityActions.Show(kKeepScreenId, nullptr);
  } else if (ControlTagMatches(control->tag, "CAPITOL")) {
    PostArgs(kCmdRelationSet298, HexArgs{.hex = hex});
  } else if (ControlTagMatches(control->tag, "NAMEBUT")) {
    g_screens.nameHex->Popup(kKeepScreenId, nullptr);
  } else if (ControlTagMatches(control->tag, "DESTRANSP")) {
    PostArgs(kCmdHexStack295, HexArgs{.hex = hex});
  } else if (ControlTagMatches(control->tag, "REPTRANSP")) {
    PostArgs(kCmdHexStack296, HexArgs{.hex = hex});
  }
}
