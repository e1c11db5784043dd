/*
 * Decides which sub-panels the missile pop-up shows and fills them in. ChooseMissileDesignPanel
 * chooses build, research or nothing for a unit class. It reads the player's availability byte and
 * the class's level and flags. ChooseStockPanel chooses construction, deployment, status or
 * platform for one stock unit from its posture words, carrier and position. MissileViewBase caches
 * the form's host controls and swaps one panel into panelHost. The design view (MissilePopup,
 * keyed by class index) and the stock view (MissilePopupB, keyed by unit id) fill their slot of
 * the class sheets on OnOpen and choose a panel on Refresh, copying world values under
 * g_simulationLock before touching controls.
 */
#include "screens/military/silo/missile_popup.h"

#include <cmath>
#include <cstdio>

#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/military/production/unit_build_popup.h"
#include "screens/common/units/unit_header.h"
#include "screens/common/units/unit_sheets.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/sim_ui_link.h"
#include "sim/simulation_lock.h"
#include "sim/unit_order_args.h"
#include "records/command_ids.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "units/unit_queries.h"
#include "world/data_tables.h"
#include "world/id_lookups.h"
#include "world/list_items.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"
#include "world/local_player.h"

namespace {

// The class sheet's list box id, which is also the sheet's only id lookup.
constexpr int32_t kSheetListId = 0x2000;
// The military class rows the two class sheets show their badge in.
constexpr size_t kSheetClassRow = 16;

// Tags MissileViewBase and its two views look up on the POPUP_MISSILE form.
constexpr const char* kViewTags[] = {"SUBPARENT2", "SUBPARENT3", "SUBPARENT4", "SUBPARENT5", "PAR3C",
                                     "UNITPIC",    "NEXTBUT",    "PREVBUT",    "CLOSEBUT",   "HIDEBOX1",
                                     "HIDEQTY",    "MISPACK",    "AUTOBUT",    "CONTBUT"};
// Two rows of five: 490+i is shown when kind i is loadable, and 495+i is shown when it is not.
constexpr int32_t kCarrierIds[] = {490, 491, 492, 493, 494, 495, 496, 497, 498, 499};
constexpr int32_t kSheetIds[] = {kSheetListId};

// Called when the form is bound and after it closes, so the picture always starts on its resting
// frame.
void RestPicture(Control* form) {
  if (auto* picture = dynamic_cast<BitmapControl*>(Tag(form, "UNITPIC")))
    picture->frame = static_cast<uint8_t>(kUnitPictureRestingFrame);
}

// The lock covers both the class lookup and the header fill; a class index with no record leaves
// the header untouched.
void FillMissileClassHeader(Control* form, int32_t classIndex, Screen* platformPanel) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (const UnitClassRecord* cls = ClassRecordAt(g_world, classIndex))
    FillUnitHeader(form, nullptr, *cls, platformPanel);
}

}  // namespace

// Each test returns false at the first rule the class breaks; the top flag bit is checked last.
// With no valid player the level stays 0, so only level-0 classes can pass, and the player's mask,
// row byte and threshold rules are skipped.
bool MissileDesignResearchable(const World& world, int32_t player, int32_t classIndex) {
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  if (!cls || cls->name[0] == 0 || (cls->flags & kClassFacility)) return false;
  if ((cls->flags & kClassObsolete) && SimUiMode() == kSimUiInGame) return false;
  const bool hasPlayer = player >= 0 && player < kMaxPlayers;
  // Rounded, so a tech level of 4.4 counts as 4: a level-4 class passes and a level-5 class does
  // not.
  const float level = hasPlayer ? std::round(world.players[player].techLevel) : 0.0f;
  if (static_cast<float>(cls->level) > level) return false;
  if (hasPlayer) {
    if (!(cls->availability & world.players[player].classMask)) return false;
    // A design already available or with a project open on its row is not offered for research
    // again.
    if (ClassAvailabilityByte(world, player, classIndex) & (kDesignAvailable | kRowProjectOpen)) return false;
    // A nonzero threshold below the rounded level bars the class. For example, threshold 3 against
    // level 4 gives kNone, while threshold 4 against level 4 still passes.
    if (cls->buildThreshold != 0 && static_cast<float>(cls->buildThreshold) < level) return false;
  }
  return ((cls->flags >> 31) & 1u) == 0;  // the class's top bit bars it from research
}

// The availability byte is read only for a class and player in range, otherwise it counts as 0.
// kDesignAvailable wins over every research rule, so an obsolete class above the player's level
// still gets the build panel.
MissileDesignPanel ChooseMissileDesignPanel(const World& world, int32_t player, int32_t classIndex) {
  const bool known = classIndex >= 0 && classIndex < static_cast<int32_t>(world.unitClasses.size());
  const uint8_t bits = known && player >= 0 && player < kMaxPlayers ? ClassAvailabilityByte(world, player, classIndex) : 0;
  if (bits & kDesignAvailable) return MissileDesignPanel::kBuild;
  return MissileDesignResearchable(world, player, classIndex) ? MissileDesignPanel::kResearch
                                                              : MissileDesignPanel::kNone;
}

// Reads the shown order words, not the pending ones in orders.
bool StockUnderConstruction(const UnitRecord& stock) {
  return (stock.ordersShown[kPostureBits] & kPostureUnderConstruction) != 0;
}

// Construction is checked first, so a stock being built shows that panel even while in reserve.
StockPanel ChooseStockPanel(const UnitRecord& stock) {
  if (StockUnderConstruction(stock)) return StockPanel::kConstruction;
  // The reserve may keep its stock by the silo that holds it rather than
  // off the map: in reserve it is still stock to deploy, wherever it waits.
  const bool inReserve = (stock.orders[kPostureBits] & kPostureInReserve) != 0;
  // A carried stock always gets the platform panel. An uncarried one counts as stock when in
  // reserve or at (0,0). For example, in reserve at x 5 it gets deployment, while out of reserve
  // at x 5 it gets platform.
  if (stock.carrier == 0 && (inReserve || (stock.x == 0 && stock.y == 0))) {
    // A stock flagged kUnitGone only gets the status panel, even in reserve.
    const bool deployable = inReserve && !(stock.unitFlags & kUnitGone);
    return deployable ? StockPanel::kDeployment : StockPanel::kStatus;
  }
  return StockPanel::kPlatform;
}

// ---- the carrier panel and the class sheet ----

MissileStockPanelA::MissileStockPanelA(const char* formName)
    : Screen(formName, FormLookups{.tags = {}, .ids = kCarrierIds}) {}

// The panel's id is a class index. A missing class leaves the mask 0, so all five of 495–499 show
// and 490–494 hide.
void MissileStockPanelA::OnOpen() {
  uint32_t mask = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitClassRecord* cls = ClassRecordAt(g_world, static_cast<int32_t>(id))) mask = cls->loadableMask;
  }
  for (int32_t i = 0; i < 5; ++i) {
    const bool may = ((mask >> i) & 1u) != 0;
    SetHidden(FormFindControlById(currentForm, 490 + i), !may);
    SetHidden(FormFindControlById(currentForm, 495 + i), may);
  }
}

MissileClassPanel::MissileClassPanel(const char* formName)
    : Screen(formName, FormLookups{.tags = {}, .ids = kSheetIds}) {}

// Only the second entry of g_screens.missileClassPanels is slot 1; any other instance, including
// the first, is slot 0.
int32_t MissileClassPanel::Slot() const { return this == &g_screens.missileClassPanels[1] ? 1 : 0; }

void MissileClassPanel::BindControls() {
  if (ListBoxControl* list = MakeListBox(nullptr, kSheetListId, currentForm, kListIndicators, this))
    list->fills[0] = list->fills[2] = 0xFF5A5A5Au;
}

// The slot chooses the badge row and class entry. Slot 0 uses militaryClass[16] and
// missileClass[0], and slot 1 uses militaryClass[17] and missileClass[1].
void MissileClassPanel::Refresh() {
  if (!currentForm) return;
  const size_t slot = static_cast<size_t>(Slot());
  plat::CriticalSectionLock lock(g_simulationLock);
  if (const UnitClassRecord* cls = ClassRecordAt(g_world, static_cast<int32_t>(id)))
    FillUnitClassSheet(currentForm, *cls, &g_screens.militaryClass[kSheetClassRow + slot], &g_screens.missileClass[slot]);
}

// ---- both views ----

MissileViewBase::MissileViewBase() : Screen("POPUP_MISSILE", FormLookups{.tags = kViewTags, .ids = {}}) {}

void MissileViewBase::BindControls() {
  classHost = Tag(currentForm, "SUBPARENT2");
  statsHost = Tag(currentForm, "SUBPARENT3");
  panelHost = Tag(currentForm, "SUBPARENT4");
  progressHost = Tag(currentForm, "SUBPARENT5");
  extraHost = Tag(currentForm, "PAR3C");
  RestPicture(currentForm);
  // Auto-repeat lets a held button keep stepping through the parameter list.
  for (const char* tag : {"NEXTBUT", "PREVBUT"})
    if (Control* c = Tag(currentForm, tag)) c->flags |= kCtlAutoRepeat;
}

// The picture is reset after the base close, so the next open starts from the resting frame.
int32_t MissileViewBase::Close(int32_t noReturn) {
  const int32_t result = Screen::Close(noReturn);
  RestPicture(currentForm);
  return result;
}

void MissileViewBase::OnCommand(Control* control, int32_t) {
  if (Is(control, "CLOSEBUT")) {
    Close(0);
  } else if (Is(control, "NEXTBUT")) {
    // Steps the parameter list forward or back by one entry.
    SelectListItem(*this, 1);
  } else if (Is(control, "PREVBUT")) {
    SelectListItem(*this, -1);
  }
}

// The host is unhidden on every call. The panel's Show runs only when it differs from
// currentPanel, so repeated refreshes do not reopen it; each OnOpen clears currentPanel so the
// first refresh shows it.
void MissileViewBase::ShowPanel(Screen* panel, intptr_t object) {
  SetHidden(panelHost, false);
  if (panel == currentPanel) return;  // its own refresh comes with the screen update
  currentPanel = panel;
  panel->Show(object, panelHost);
}

// ---- the design view ----

void MissilePopup::OnOpen() {
  // Syncing the list's current entry makes next and previous step from this class.
  if (parameterList) parameterList->current = id;
  classIndex = static_cast<int32_t>(id);
  // The design view uses slot 0 of the class sheets and stats; the stock view uses slot 1.
  g_screens.missileClassPanels[0].Show(classIndex, classHost);
  // The stats panel takes its class from this field, so it is set before Show.
  g_screens.missileClassStats[0].classIndex = classIndex;
  g_screens.missileClassStats[0].Show(0, statsHost);
  g_screens.missileExtraFill.Show(classIndex, extraHost);
  SetHidden(Tag(currentForm, "HIDEBOX1"), true);
  currentPanel = nullptr;
}

void MissilePopup::Refresh() {
  if (!currentForm) return;
  MissileDesignPanel choice = MissileDesignPanel::kNone;
  bool underResearch = false;
  uint32_t project = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const int32_t local = LocalPlayerIndex(g_world);
    choice = ChooseMissileDesignPanel(g_world, local, classIndex);
    // The progress host is used only when the research panel is chosen and the design is under
    // research.
    underResearch = choice == MissileDesignPanel::kResearch && DesignUnderResearch(g_world, local, classIndex);
    if (underResearch) project = DesignProjectId(g_world, local, classIndex);
  }
  SetHidden(progressHost, !underResearch);
  // A project id of 0 leaves the progress panel unshown.
  if (project != 0) g_screens.techProgress->Show(static_cast<intptr_t>(project), progressHost);
  if (choice == MissileDesignPanel::kBuild) {
    ShowPanel(g_screens.missileBuild.get(), classIndex);
  } else if (choice == MissileDesignPanel::kResearch) {
    ShowPanel(&g_screens.unitResearch[1], classIndex);
  } else {
    // The host is hidden but currentPanel is kept, so a later return to the same panel only
    // unhides it.
    SetHidden(panelHost, true);
  }
  // Quantity stays hidden in the design view; the stock view shows it.
  SetHidden(Tag(currentForm, "HIDEQTY"), true);
  FillMissileClassHeader(currentForm, classIndex, &g_screens.missileStockPanels[0]);
  UpdateNextPrevButtons(parameterList, currentForm);
}

// ---- the stock view ----

void MissilePopupB::OnOpen() {
  // Here id is a unit id. If no unit matches, classIndex stays 0 for the sheets.
  if (parameterList) parameterList->current = id;
  stockId = static_cast<uint32_t>(id);
  int32_t classIndex = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitRecord* stock = FindUnitById(g_world, stockId)) classIndex = stock->classIndex;
  }
  g_screens.missileClassPanels[1].Show(classIndex, classHost);
  g_screens.missileClassStats[1].classIndex = classIndex;
  g_screens.missileClassStats[1].Show(0, statsHost);
  g_screens.unitExtraFill.Show(classIndex, extraHost);
  currentPanel = nullptr;
}

// All hosts and the cover are hidden first. If the stock has vanished the refresh stops there and
// leaves them hidden.
void MissilePopupB::Refresh() {
  if (!currentForm) return;
  SetHidden(progressHost, true);
  SetHidden(panelHost, true);
  Control* cover = Tag(currentForm, "HIDEBOX1");
  SetHidden(cover, true);
  int32_t classIndex = 0;
  bool own = false, building = false, autoSet = false, contSet = false;
  StockPanel panel = StockPanel::kStatus;
  float strength = 0.0f;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* stock = FindUnitById(g_world, stockId);
    if (!stock) return;
    classIndex = stock->classIndex;
    strength = stock->strength;
    // A stock counts as own only when there is a valid local player, so a negative local index
    // never matches an owner.
    own = LocalPlayerIndex(g_world) >= 0 && stock->owner == LocalPlayerIndex(g_world);
    building = StockUnderConstruction(*stock);
    panel = ChooseStockPanel(*stock);
    autoSet = (stock->ordersShown[kStateFlags] & kStateDeployRefused) != 0;
    contSet = (stock->ordersShown[kStateFlags] & kStateDeployDue) != 0;
  }
  // Only own stock gets a panel; a foreign stock shows just its header and strength.
  if (own) {
    // While building, the progress, the two toggles' state and the HIDEBOX1 cover are shown.
    if (building) {
      SetHidden(progressHost, false);
      g_screens.unitProgress->Show(stockId, progressHost);
      SetControlFlag(Tag(currentForm, "AUTOBUT"), kStateSelected, autoSet ? 1 : 0);
      SetControlFlag(Tag(currentForm, "CONTBUT"), kStateSelected, contSet ? 1 : 0);
      SetHidden(cover, false);
    }
    // The platform panel is the default; the three other choices replace it.
    Screen* shown = g_screens.missilePlatform.get();
    if (panel == StockPanel::kConstruction) shown = &g_screens.missileCancel;
    if (panel == StockPanel::kDeployment) shown = &g_screens.missileDeploy;
    if (panel == StockPanel::kStatus) shown = g_screens.missileStatus.get();
    ShowPanel(shown, stockId);
  }
  SetHidden(Tag(currentForm, "HIDEQTY"), false);
  if (Control* pack = Tag(currentForm, "MISPACK")) {
    char text[16];
    // Rounded to nearest, halves away from zero, so a strength of 12.5 shows as 13.
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(std::lround(strength)));
    SetControlText(pack, text);
  }
  FillMissileClassHeader(currentForm, classIndex, &g_screens.missileStockPanels[1]);
  UpdateNextPrevButtons(parameterList, currentForm);
}

int32_t MissilePopupB::Close(int32_t noReturn) {
  const int32_t result = MissileViewBase::Close(noReturn);
  // Clearing the id stops a later command from acting on the stock of a closed view.
  stockId = 0;
  return result;
}

// Only the two toggles are handled here; every other control goes to the base handler.
void MissilePopupB::OnCommand(Control* control, int32_t id) {
  if (!Is(control, "AUTOBUT") && !Is(control, "CONTBUT")) {
    MissileViewBase::OnCommand(control, id);
    return;
  }
  // Only the local player's own stock takes orders from here.
  bool own = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* stock = FindUnitById(g_world, stockId);
    own = stock && LocalPlayerIndex(g_world) >= 0 && stock->owner == LocalPlayerIndex(g_world);
  }
  // Ownership is checked again at click time, because the stock may have changed hands since the
  // last refresh.
  if (!own) return;
  // AUTOBUT sets or clears kStateDeployRefused and CONTBUT sets or clears kStateDeployDue,
  // following the button's selected state after the click.
  const uint32_t bit = Is(control, "AUTOBUT") ? kStateDeployRefused : kStateDeployDue;
  PostArgs(kCmdUnitSetStateBits,
           OrderBitsArgs{.unit = stockId, .bits = bit, .set = control->Selected() ? 1u : 0u});
}
