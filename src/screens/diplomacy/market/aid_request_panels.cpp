/*
 * Provides the aid-request panels and the world-market vote panel. AidRequestPanel is shared, and
 * its `shape` supplies the list name, the range of option control ids, an extra tag, whether to
 * keep the list's place and whether to list regions or products. BindControls creates the list.
 * OnOpen may reset it. Refresh rebuilds its rows under g_simulationLock, keeping selection and
 * scroll, and sets REQBUT, the extra control and the GRIDWM overlays visible or hidden. The vote
 * panel fills its region list on open and reveals ACCPBUT once both of its lists have a selection;
 * MakeWorldMarketVotePanel is the only way to reach it from outside.
 */
#include "screens/diplomacy/market/aid_request_panels.h"

#include "records/player_policy.h"
#include "records/player_record.h"
#include "screens/common/frame/side_bars.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/player_list_rows.h"
#include "ui/screen_manager.h"
#include "world/local_player.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// Product rows get ids 1 to 11 (product p gets p + 1), so id 0 is never a product row.
constexpr int32_t kAidProducts = 11;
// Allied, neutral and enemy regions: every region but the local one.
constexpr uint32_t kAidRegions = 14;

// Builds the row options that the request panel and the vote panel both use for their region
// lists; the request panel then adds its own picture settings to a copy.
PlayerListOptions OtherRegions() {
  PlayerListOptions options;
  options.relationMask = kAidRegions;
  options.includeKind3 = true;
  options.copy = 0;
  return options;
}

// A control that is missing from the form counts as not selected, so an option id with no control
// never makes REQBUT appear.
bool Selected(const Screen& s, int32_t id) {
  const Control* c = FormFindControlById(s.currentForm, id);
  return c && c->Selected();
}

}  // namespace

// The request panels.

void AidRequestPanel::BindControls() {
  DockInSecondBotbar2(*this);
  list = MakeListBox(shape.list, 0, currentForm, kListIndicators, this);
  // The two GRIDWM overlays are styled only here; Refresh only shows or hides them.
  StyleOverlay(Tag(*this, "GRIDWM1"));
  StyleOverlay(Tag(*this, "GRIDWM2"));
}

void AidRequestPanel::OnOpen() {
  // Unless the shape keeps its place, the live selection, the saved selection, the saved position
  // and the scroll are all zeroed. That way Refresh has nothing to restore and the list reopens at
  // the top with no row chosen. With a null list the step is skipped.
  if (!shape.keepsPlace && list) {
    list->selectedId = 0;
    list->savedSelectedId = 0;
    list->savedPosition = 0;
    ListResetScroll(list);
  }
  ScreenSlotSelectMapMode(g_screens);
}

void AidRequestPanel::Refresh() {
  bool anyOption = false;
  // Checks every option id from firstOption to lastOption, both ends included; once one is found
  // selected, the || skips the remaining lookups.
  for (int32_t id = shape.firstOption; id <= shape.lastOption; ++id) anyOption = anyOption || Selected(*this, id);
  SetHidden(Tag(*this, "REQBUT"), !anyOption);
  bool member = false;
  if (list) {
    // Selection and scroll are saved before ListClear, which empties the rows; after layout they
    // are put back, so a refresh does not move the user's place.
    list->savedSelectedId = list->selectedId;
    list->savedPosition = list->scrollOffset;
    ListClear(list, 1);
    // The lock covers reading the world and filling rows and is released at the end of this block,
    // before the member check takes its own lock.
    plat::CriticalSectionLock lock(g_simulationLock);
    if (shape.regions) {
      PlayerListOptions options = OtherRegions();
      options.pictureRows = true;
      options.rowScreen = &g_screens.dipPlayerList;
      // With no local player the region list stays empty.
      if (const PlayerRecord* local = LocalPlayer(g_world)) FillPlayerListRow(g_world, *local, list, options);
    } else {
      for (int32_t p = 0; p < kAidProducts; ++p)
        ListAddTextItem(list, TextListText(kListProducts, p), p + 1, p + 1, 0, 0, 0);
    }
    ListLayoutRows(list);
    // A saved id of 0 means nothing was chosen, so no selection is attempted; the scroll is
    // restored last, after the rows are laid out.
    if (list->savedSelectedId != 0) ListSetSelection(0, list, list->savedSelectedId, 0);
    list->scrollOffset = list->savedPosition;
  }
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const PlayerRecord* local = LocalPlayer(g_world);
    // Membership is read from the display copy of the policy; the overlays below are hidden for a
    // member and shown when the region is not a member or there is no local player.
    member = local && (local->displayPolicy.wageFlags & kWorldBodyMember) != 0;
  }
  // The extra control goes with the last option: it shows only while that option is selected.
  SetHidden(Tag(*this, shape.extra), !Selected(*this, shape.lastOption));
  SetHidden(Tag(*this, "GRIDWM1"), member);
  SetHidden(Tag(*this, "GRIDWM2"), member);
}

void AidRequestPanel::OnCommand(Control* control, int32_t id) {
  // An option click only refreshes, which recomputes REQBUT and the extra control from the options
  // now selected.
  if (id >= shape.firstOption && id <= shape.lastOption) {
    Refresh();
    return;
  }
  // The request goes nowhere yet: it only starts the choice again.
  if (control && ControlTagMatches(control->tag, "REQBUT"))
    for (int32_t option = shape.firstOption; option <= shape.lastOption; ++option)
      SetControlFlag(FormFindControlById(currentForm, option), kStateSelected, 0);
}

void AidRequestPanel::OnControlChange(Control* control, int32_t id) {
  // List changes count only while the last option is selected; then REQBUT shows exactly when the
  // chosen row id is non-zero.
  if (!control || control != list || !Selected(*this, shape.lastOption)) return;
  SetHidden(Tag(*this, "REQBUT"), id == 0);
}

// The vote panel.

namespace {

class WorldMarketVotePanel : public Screen {
 public:
  // Tag lookups come from kWorldMarketVoteTags; the panel uses no id lookups.
  WorldMarketVotePanel() : Screen("DIPLOMACY1_SS13", FormLookups{.tags = kWorldMarketVoteTags, .ids = {}}) {}
  void BindControls() override {
    DockInSecondBotbar2(*this);
    regions = MakeListBox("DIPLIST4", 0, currentForm, kListIndicators, this);
    votes = MakeListBox("DIPLIST5", 0, currentForm, kListIndicators, this);
  }
  void OnOpen() override {
    if (regions) {
      // The region list is refilled on every open, while the vote list is only cleared, so ACCPBUT
      // stays hidden until something else fills and selects it.
      ListClear(regions, 1);
      plat::CriticalSectionLock lock(g_simulationLock);
      if (const PlayerRecord* local = LocalPlayer(g_world)) FillPlayerListRow(g_world, *local, regions, OtherRegions());
      ListLayoutRows(regions);
    }
    if (votes) ListClear(votes, 1);
    SetHidden(Tag(*this, "ACCPBUT"), true);
    ScreenSlotSelectMapMode(g_screens);
  }
  void OnCommand(Control* control, int32_t) override {
    // Accept hands over to the aid panel, passing kKeepScreenId.
    if (control && ControlTagMatches(control->tag, "ACCPBUT")) g_screens.diplomacyAidPanel.Show(kKeepScreenId, nullptr);
  }
  void OnControlChange(Control*, int32_t) override {
    // ACCPBUT is only ever revealed here; clearing a selection does not hide it again until the
    // next OnOpen.
    if (regions && votes && regions->selectedId != 0 && votes->selectedId != 0) SetHidden(Tag(*this, "ACCPBUT"), false);
  }

  ListBoxControl* regions = nullptr;  // DIPLIST4
  ListBoxControl* votes = nullptr;    // DIPLIST5
};

}  // namespace

std::unique_ptr<Screen> MakeWorldMarketVotePanel() { return std::make_unique<WorldMarketVotePanel>(); }
