/*
 * Fills the waiting room rows for one region each and handles the host's kick of a region's
 * player. Both row views share FillNames for the region name, the player's name and the flag,
 * reading the world under the simulation lock, and each hides or shows its own extra controls.
 * Pressing KICK in a players row closes the waiting room pop-up and opens the kick question with
 * that row's player as its id. The question records the player id of the region's slot when it
 * opens, and OKBUT kicks by that id.
 */
#include "screens/frontend/waiting_room_rows.h"

#include "net/net_session.h"
#include "net/net_slots.h"
#include "records/player_kinds.h"
#include "screens/common/region_flag.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "records/net_slot.h"
#include "world/player_names.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

constexpr const char* kLoadRowTags[] = {"RNAME", "PNAME", "DATA"};
constexpr const char* kPlayersRowTags[] = {"DEAD", "RNAME", "PNAME", "KICKGRID"};
constexpr const char* kKickTags[] = {"OKBUT", "CANBUT"};
constexpr uint32_t kTurnByTurn = 1;

// Player 0 and indexes from kMaxPlayers up are never filled, so a row left at its default of 0
// stays untouched.
bool ValidPlayer(int32_t p) { return p > 0 && p < kMaxPlayers; }

// A network slot number outside the table maps to a default-built slot instead of indexing past
// the table.
const NetSlot& SlotOf(const World& world, int32_t player) {
  static const NetSlot kNone{};
  const uint32_t s = world.players[player].networkSlot;
  return s < kMaxPlayers ? world.slotTable[s] : kNone;
}

// Both views name the region and its player the same way.
void FillNames(const Screen& row, int32_t p) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  ControlSetText(Tag(row, "RNAME"), WaitingRoomRegionName(w, p).c_str());
  ControlSetText(Tag(row, "PNAME"), GetPlayerDisplayName(w, w.players[p]));
  SetRowFlag(Tag(row, "FLAG"), p);
  // Marking the form dirty makes the new texts get drawn.
  if (row.currentForm) row.currentForm->state |= kStateDirty;
}

}  // namespace

std::string WaitingRoomRegionName(const World& world, int32_t player) {
  if (!ValidPlayer(player)) return {};
  const char* name = LookupLocalizedName(world, world.players[player]);
  // A region with no localized name gives an empty string.
  return name ? name : "";
}

std::string WaitingRoomStatus(const NetSlot& slot, int32_t kind) {
  // A human slot reads Waiting while its progress is 0 and Ready once it is anything else.
  if (slot.state == kSlotHuman) return slot.progress == 0 ? "Waiting" : "Ready";
  return TextListText(kListPlayerstatus, kind);
}

WaitingRoomLoadRow::WaitingRoomLoadRow() : Screen("MULTI_WAIT1A", {kLoadRowTags, {}}) {}

void WaitingRoomLoadRow::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!ValidPlayer(player)) return;
  FillNames(*this, player);
  const World& w = g_world;
  ControlSetText(Tag(*this, "DATA"), WaitingRoomStatus(SlotOf(w, player), w.players[player].kind).c_str());
  // The loading view never offers DROP.
  ShowTag(currentForm, "DROP", false);
}

WaitingRoomPlayers::WaitingRoomPlayers() : Screen("MULTI_WAIT1B", {kPlayersRowTags, {}}) {}

void WaitingRoomPlayers::BindControls() {
  // The grid sits see-through over the row, framed in green.
  StyleOverlay(form ? FormFindControlByTag(form, "KICKGRID") : nullptr);
}

void WaitingRoomPlayers::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!ValidPlayer(player)) return;
  FillNames(*this, player);
  const World& w = g_world;
  const int32_t kind = w.players[player].kind;
  // DEAD shows for an empty region or one that is out.
  ShowTag(currentForm, "DEAD", kind == kKindEmpty || kind == kKindOut);
  // Banked time and readiness apply only when the speed lock mode is turn by turn.
  const bool turns = w.gameState.speedLockMode == kTurnByTurn;
  ShowTag(currentForm, "BANKEDTIME", turns);
  ShowTag(currentForm, "READY", turns);
  // Only the host can drop a player, so only the host is offered it, and
  // never for its own region.
  ShowTag(currentForm, "KICKGRID", g_netSession.isHost.load() != 0 && player != w.gameState.localPlayer);
}

void WaitingRoomPlayers::OnCommand(Control* control, int32_t) {
  if (!Is(control, "KICK")) return;
  WaitingRoom& room = g_screens.waitingRoom;
  // The waiting room is closed before the question opens, so the question does not stand over it.
  if (room.currentForm) ClosePopupForm(g_ui, room.currentForm, 0, 0);
  // The player goes out as the pop-up's id, which OnOpen reads back.
  room.kick.Popup(player, nullptr);
}

KickPopup::KickPopup() : Screen("POPUP_KICK", {kKickTags, {}}) {}

void KickPopup::OnOpen() {
  plat::CriticalSectionLock lock(g_simulationLock);
  player = static_cast<int32_t>(id);
  // Cleared first, so a question reopened for a region no human holds keeps no id from the earlier
  // question.
  playerId = 0;
  if (ValidPlayer(player)) {
    const NetSlot& slot = SlotOf(g_world, player);
    // The slot's state and id are read under the session's slot lock.
    plat::CriticalSectionLock hold(g_netSession.slotLock);
    if (slot.state == kSlotHuman) playerId = slot.playerId;
  }
  ControlSetText(Tag(*this, "RNAME"), WaitingRoomRegionName(g_world, player).c_str());
}

void KickPopup::OnCommand(Control* control, int32_t) {
  // The kick goes to the network with the world's lock let go, by the id
  // taken as the question opened: a newcomer given the slot since stays.
  if (Is(control, "OKBUT") && ValidPlayer(player) && playerId != 0 && g_netSession.isHost.load() != 0)
    (void)KickPlayer(g_netSession, playerId);
  // Either answer closes the question, whether or not a kick was sent.
  if (Is(control, "OKBUT") || Is(control, "CANBUT")) Close(0);
}
