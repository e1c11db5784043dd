/*
 * Shows one news item and the scenario summary. NewsViewerPanel::Refresh takes the simulation
 * lock, reads the item whose serial is the panel's id, and hands it to ShowItem. It redraws only
 * when that serial differs from lastDrawn. ShowItem uses the body, level and category controls
 * cached by BindControls, so BindControls must run first. Its mute toggle and the turn thread
 * share each message type's mute byte, which is only touched through std::atomic_ref.
 * ScenarioInfoPanel::Fill writes the scenario, region, dates and capital from the world. Its
 * centre button packs the capital under the lock and moves the map after releasing it.
 */
#include "screens/economy/status/news_viewer_panels.h"

#include <atomic>

#include "net/command_network.h"
#include "platform/fpenv.h"
#include "records/player_record.h"
#include "screens/common/region_row.h"
#include "screens/docked_panels.h"
#include "screens/economy/policy/policy_figures.h"
#include "screens/economy/status/status_screen.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_view_state.h"
#include "sim/daily/elimination.h"
#include "sim/player_messages.h"
#include "sim/region_names.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "ui/text_box.h"
#include "units/class_fields.h"
#include "units/unit_texts.h"
#include "world/id_lookups.h"
#include "world/text/message_types.h"
#include "world/text/scenario_text.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// First of kNewsCategoryCount consecutive ids that BindControls labels from the category list; the
// control with this id is also the one ShowItem turns into the item's category icon.
constexpr int32_t kCategoryControl = 51;
// Region rows come in pairs of ids: 210+n is shown or hidden, 310+n is filled with the region;
// kRegionRows caps n at 2.
constexpr int32_t kRegionRowShown = 210;
constexpr int32_t kRegionRowFilled = 310;
constexpr int32_t kRegionRows = 2;
// Caps on the importance step (importance + 5) / 11: the icon has frames 0 to 4, the description
// list is read at 0 to 3.
constexpr int32_t kNewsTopLevelFrame = 4;
constexpr int32_t kHighestLevelText = 3;
constexpr int32_t kStackLimit = 7;
// CAPHEX shows at most this many characters of the hex's text.
constexpr size_t kCapitalLabelLength = 47;

// The user's mute bit is read by the turn thread while this one writes it.
uint8_t& MuteByte(const MessageTypeRecord& type) { return const_cast<uint8_t&>(type.muteFlags); }

// Writes a day number as the status screen's date text.
void ShowDate(Control* c, int32_t day) { SetControlText(c, StatusDateText(day).c_str()); }

// Both the hex selection and the map view's centre are moved to the packed position.
void CentreOn(uint32_t packed) {
  GotoHexPacked(packed);
  CentreMapOnHex(g_mapView, packed);
}

}  // namespace

void NewsViewerPanel::OnOpen() { ClosePanelsAbove(g_ui, 2, 0); }

// Labels every category control from the category text list, then caches LEVEL and the first
// category control for ShowItem; body may be null, and ShowItem checks it before writing.
void NewsViewerPanel::BindControls() {
  DockInBotbar2(*this);
  body = MakeTextBox("LIST1", 0, form);
  for (int32_t i = 0; i < kNewsCategoryCount; ++i)
    ControlSetText(Id(form, kCategoryControl + i), TextListText(g_textLists, kListEmailcategory, i));
  level = Tag(form, "LEVEL");
  category = Id(form, kCategoryControl);
}

void NewsViewerPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  // The panel's id holds the selected item's serial; redrawing only on a new serial means an
  // unchanged selection costs no reading under the lock.
  const auto serial = static_cast<uint32_t>(id);
  if (serial == lastDrawn) return;
  lastDrawn = serial;
  ShowItem(g_world, ReadNewsItem(g_world, g_world.gameState.localPlayer, serial));
}

// An item that was not found leaves type null, so it gets no mute bit, no region rows, no category
// icon, position 0 and an empty level.
void NewsViewerPanel::ShowItem(World& world, const NewsItemView& item) {
  Control* f = currentForm;
  const MessageTypeRecord* type = item.found ? MessageType(item.typeId) : nullptr;
  SetControlText(Tag(f, "HEADLINE"), item.headline.c_str());
  SetControlText(Tag(f, "NEWSDATE"), item.found ? StatusDateText(item.day).c_str() : "");
  // The length passed counts the terminating zero.
  if (body) TextBoxSetText(body, item.text.c_str(), static_cast<uint32_t>(item.text.size() + 1), 1);
  // The load goes through std::atomic_ref because the turn thread reads this byte.
  const uint8_t mute = type ? std::atomic_ref<uint8_t>(MuteByte(*type)).load(std::memory_order_relaxed) : 0;
  Press(Tag(f, "HIDEH"), (mute & kHideHeadlinesBit) != 0);
  int32_t rows = 0;
  // Scans the four parameter slots in order and fills a row for each region-kind argument until
  // two are filled; with regions in slots 0, 1 and 2, slot 2 gets no row.
  for (int i = 0; type && i < 4 && rows < kRegionRows; ++i) {
    if (type->paramKinds[i] != kArgRegion && type->paramKinds[i] != kArgRegionB) continue;
    FillRegionRow(Id(f, kRegionRowFilled + rows), "", static_cast<int32_t>(item.args[i]));
    SetHidden(Id(f, kRegionRowShown + rows), false);
    ++rows;
  }
  // Rows left over are hidden so a previous item's regions do not stay on screen.
  for (int32_t n = rows; n < kRegionRows; ++n) SetHidden(Id(f, kRegionRowShown + n), true);
  SetHidden(Tag(f, "SHOWPIC"), true);
  // Position 0 stands for "no place", which hides CENTER and makes OnCommand's centring do
  // nothing.
  position = item.found ? NewsItemPosition(world, item) : 0;
  SetHidden(Tag(f, "CENTER"), position == 0);
  SetHidden(category, true);
  // The lowest set bit among the first kNewsCategoryCount bits picks the icon; with none set the
  // category stays hidden.
  const uint8_t pictures = type ? type->bytes[kPictureCategoriesByte] : 0;
  for (int32_t b = 0; b < kNewsCategoryCount; ++b) {
    if (!(pictures & (1u << b))) continue;
    SetHidden(category, false);
    SetNewsIconFrame(category, b);
    ControlSetText(category, TextListText(g_textLists, kListEmailcategory, b));
    break;
  }
  // Returns before the icon frame is set; only the level number and description are emptied.
  if (!item.found) {
    ControlSetText(level, nullptr);
    SetControlText(Tag(f, "LVLDESC"), "");
    return;
  }
  // Example: importance 28 gives 33 / 11 = 3, so frame 3 and description 3; importance 255 gives
  // 23, clamped to frame 4 and description 3.
  const int32_t l = (item.importance + 5) / 11;
  SetNewsIconFrame(level, l < kNewsTopLevelFrame ? l : kNewsTopLevelFrame);
  char number[8];
  plat::FormatText(number, sizeof number, "%d", static_cast<int>(item.importance));
  ControlSetText(level, number);
  SetControlText(Tag(f, "LVLDESC"), TextListText(g_textLists, kListOrdimportance, l < kHighestLevelText ? l : kHighestLevelText));
}

void NewsViewerPanel::OnCommand(Control* control, int32_t) {
  // The whole handler runs under the lock, centring included.
  plat::CriticalSectionLock lock(g_simulationLock);
  const auto serial = static_cast<uint32_t>(id);
  if (Is(control, "SHOWPIC")) {
    picturePage.Show(id, nullptr);
  } else if (Is(control, "HIDEH")) {
    // Rereads the item by serial, so an item deleted since it was drawn changes no mute bit.
    const NewsItemView item = ReadNewsItem(g_world, g_world.gameState.localPlayer, serial);
    if (const MessageTypeRecord* type = item.found ? MessageType(item.typeId) : nullptr) {
      std::atomic_ref<uint8_t> mute(MuteByte(*type));
      // fetch_or and fetch_and change only the hide-headlines bit, leaving the byte's other bits
      // as the turn thread last saw them.
      if (control->Selected()) mute.fetch_or(kHideHeadlinesBit, std::memory_order_relaxed);
      else mute.fetch_and(static_cast<uint8_t>(~kHideHeadlinesBit), std::memory_order_relaxed);
    }
  } else if (Is(control, "CENTER")) {
    if (position != 0) CentreOn(position);
  }
}

void NewsPicturePanel::OnOpen() { ClosePanelsAbove(g_ui, 3, 0); }
void NewsPicturePanel::BindControls() { picture = Tag(form, "PICTURE"); }

void ScenarioInfoPanel::OnOpen() { ClosePanelsAbove(g_ui, 2, 0); }
void ScenarioInfoPanel::BindControls() { DockInBotbar2(*this); }

// Fill takes the world as a parameter so it can run on a world other than g_world; Refresh
// supplies g_world under the lock.
void ScenarioInfoPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  Fill(g_world);
}

void ScenarioInfoPanel::Fill(const World& world) {
  Control* f = currentForm;
  const GameState& state = world.gameState;
  const int32_t local = state.localPlayer;
  // With no form or a local player outside 0 to kMaxPlayers - 1, nothing is written.
  if (!f || local < 0 || local >= kMaxPlayers) return;
  const PlayerRecord& region = world.players[local];
  char text[64];
  SetControlText(Tag(f, "SCENARIO"), g_scenarioText.scenarioName.c_str());
  SetControlText(Tag(f, "REGION"), RegionDisplayName(world, local));
  ShowDate(Tag(f, "STDATE"), static_cast<int32_t>(state.startDay));
  SetControlText(Tag(f, "VICTORY"), TextListText(g_textLists, kListGamevictory, world.scenario.head.svictorycond));
  // An end day of 0 means the scenario has no end date; ENDHIDE is then hidden and ENDDATE left as
  // it was.
  SetHidden(Tag(f, "ENDHIDE"), state.endDay == 0);
  if (state.endDay != 0) ShowDate(Tag(f, "ENDDATE"), static_cast<int32_t>(state.endDay));
  const CapitalPosition capital = CapitalHex(region.displayPolicy);
  // A capital at (0, 0) counts as none, and HIDEHEX is hidden.
  const bool hasCapital = capital.x != 0 || capital.y != 0;
  if (hasCapital) {
    int32_t x = capital.x;
    const int32_t width = static_cast<int32_t>(world.mapHeader.width);
    // Wraps x into 0 to width - 1, so x -1 on a map 160 wide becomes 159.
    if (width > 0) x = ((x % width) + width) % width;
    const std::string place = HexPositionText(world, unitbytes::PackPosition(static_cast<int16_t>(x), capital.y));
    SetControlText(Tag(f, "CAPHEX"), place.substr(0, kCapitalLabelLength).c_str());
  }
  SetHidden(Tag(f, "HIDEHEX"), !hasCapital);
  SetControlText(Tag(f, "GOVTYPE"), TextListText(g_textLists, kListGovtype, region.govtype));
  // The election line shows only for government type 1 outside a network game; its date is written
  // either way.
  SetHidden(Tag(f, "HIDEELECT"), region.govtype != 1 || IsNetworkGame(g_commandNet));
  ShowDate(Tag(f, "ELECTDATE"), static_cast<int32_t>(region.electionDay));
  // The same buffer is reused for each number.
  plat::FormatText(text, sizeof text, "%d", static_cast<int>(world.mapHeader.hexScale));
  SetControlText(Tag(f, "HEX"), text);
  plat::FormatText(text, sizeof text, "%d", kStackLimit);
  SetControlText(Tag(f, "STACK"), text);
}

void ScenarioInfoPanel::OnCommand(Control* control, int32_t) {
  if (!Is(control, "CAPCENTRE")) return;
  uint32_t packed = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const int32_t local = g_world.gameState.localPlayer;
    if (local < 0 || local >= kMaxPlayers) return;
    const CapitalPosition capital = CapitalHex(g_world.players[local].displayPolicy);
    // Unlike Fill, this uses the capital's x without wrapping it to the map width.
    packed = unitbytes::PackPosition(capital.x, capital.y);
  }
  CentreOn(packed);
}
