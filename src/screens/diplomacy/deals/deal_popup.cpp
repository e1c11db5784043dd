/*
 * Runs the deal pop-up for talks with one partner region, whose index is the pop-up's id. On open
 * it prepares the shared offer against that partner, shows the pending-deals and deal-editor
 * sub-screens in their hosts, and fills one header side per region. It then picks the approach
 * panel or the approach chooser for the editor's approach host. The panel lists deals in force
 * each way and offers cancelling while a row is picked. Chooser and panel swap places in the same
 * host, and the chooser writes the chosen kind into the offer; the two openers load an offer,
 * advance offerSerial and pop the dialog up for its addressee.
 */
#include "screens/diplomacy/deals/deal_popup.h"

#include <string>

#include "app/number_text.h"
#include "records/player_relations.h"
#include "screens/diplomacy/deals/deal_offer.h"
#include "screens/common/region_row.h"
#include "screens/common/units/unit_lists.h"
#include "screens/screen_set.h"
#include "sim/mail_ui_link.h"
#include "sim/region_names.h"
#include "sim/simulation_lock.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/local_player.h"
#include "world/player_names.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

constexpr int32_t kApproachIds = 101;  // 101..107 the seven approaches; 108, 109 take the same path
// The chooser treats ids 101 to 109 as approach buttons; any index at or past kOfferKinds is
// dropped in OnCommand.
constexpr int32_t kApproachIdSpan = 9;
// The relation class for which the stance label is drawn selected; every other class clears that
// state.
constexpr int32_t kRelationEnemy = 3;

DealPopup& ThePopup() { return g_screens.dealPopup; }

// An id outside 0..kMaxPlayers-1 falls back to player 0, so indexing g_world.players stays in
// range.
int32_t OfferPartner() {
  const intptr_t id = ThePopup().id;
  return id >= 0 && id < kMaxPlayers ? static_cast<int32_t>(id) : 0;
}

bool HumanLed(int32_t player) {
  plat::CriticalSectionLock lock(g_simulationLock);
  return g_world.players[player].kind == kKindHuman;
}

// One side of the pop-up: `self` seen against `other`.
void FillSide(Control* form, int side, int32_t self, int32_t other) {
  // Side 0 fills the controls tagged with 1, such as REGION1, and side 1 those tagged with 2, such
  // as REGION2.
  const char* suffix = side == 0 ? "1" : "2";
  const auto tag = [&](const char* stem) { return Tag(form, (std::string(stem) + suffix).c_str()); };
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord& record = g_world.players[self];
  SetControlText(tag("REGION"), RegionDisplayName(g_world, self));
  FillRegionRow(tag("FLAG"), "", self);
  SetControlText(tag("LEADER"), GetPlayerDisplayName(g_world, record));
  SetControlText(tag("GOVTYPE"), TextListText(kListGovtype, record.govtype));
  // The portrait cell is kLeaderPortraits offset by the leader's avatar index.
  IconCellRect(kLeaderPortraits + record.avatar, tag("LEADPIC"), nullptr);
  // The class is how `self` sees `other`, so each side shows its own view of the other region.
  const int32_t relation = RelationClass(record, other);
  if (Control* stance = tag("STANCE")) {
    SetControlText(stance, TextListText(kListDiprel, relation));
    // The selected bit is cleared for any other class so that an earlier enemy mark does not
    // linger when the pop-up is reused.
    if (relation == kRelationEnemy)
      stance->state |= kStateSelected;
    else
      stance->state &= ~kStateSelected;
  }
}

// Selects the one control among ids firstId..firstId+count-1 that equals chosen and clears the
// rest, skipping ids with no control or a null form; e.g. firstId 101, count 7, chosen 103 selects
// only control 103.
void SelectOnly(Control* form, int32_t firstId, int32_t count, int32_t chosen) {
  for (int32_t i = 0; i < count; ++i)
    if (Control* c = form ? FormFindControlById(form, firstId + i) : nullptr) {
      if (firstId + i == chosen)
        c->state |= kStateSelected;
      else
        c->state &= ~kStateSelected;
    }
}

}  // namespace

// The pop-up.

void DealPopup::BindControls() {
  // SUBPARENT2 hosts the deal editor and SUBPARENT10 the pending-deals panel; OnOpen shows both
  // sub-screens in these hosts.
  editorHost = Tag(currentForm, "SUBPARENT2");
  pendingHost = Tag(currentForm, "SUBPARENT10");
}

void DealPopup::OnOpen() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const int32_t other = OfferPartner();
  // offerSerial advances only when PrepareDealOffer reports that the offer was set up.
  if (PrepareDealOffer(g_world, offer, other)) ++offerSerial;
  ScreenSet& s = g_screens;
  // Both sub-screens get the pop-up's id, so they work on the same partner.
  s.pendingDeals.Show(id, pendingHost);
  s.dealEditor.Show(id, editorHost);
  const int32_t local = LocalPlayerIndex(g_world);
  // With no local player, the header sides and the approach host are left untouched.
  if (local < 0) return;
  // Each side faces the other: the first side shows the local region against the partner, the
  // second the partner against the local region.
  FillSide(currentForm, 0, local, other);
  FillSide(currentForm, 1, other, local);
  Control* approachHost = s.dealEditor.approachHost;
  // A human-led partner opens on the panel showing the current approach; any other partner opens
  // on the chooser, whose OK button is hidden in that case.
  if (HumanLed(other))
    s.dealApproachPanel->Show(offer->kind, approachHost);
  else
    s.dealApproachChooser->Show(offer->kind, approachHost);
}

void DealPopup::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  // The local GDP is written only when there is a local player; the partner's is always written,
  // through OfferPartner's range check.
  if (const PlayerRecord* local = LocalPlayer(g_world))
    SetControlNumberText(0, 0, "", 1, "", 0, local->gdp, Tag(currentForm, "GDP1"));
  SetControlNumberText(0, 0, "", 1, "", 0, g_world.players[OfferPartner()].gdp, Tag(currentForm, "GDP2"));
}

void DealPopup::OnCommand(Control* control, int32_t) {
  if (Is(control, "CLOSEBUT")) Close();
}

// The deals already running.

void PendingDealsPanel::BindControls() {
  // DIPLIST5 lists what the local region receives from the partner and DIPLIST6 what it gives,
  // matching Refresh's argument order.
  received = MakeListBox("DIPLIST5", 0, currentForm, kListIndicators, this);
  given = MakeListBox("DIPLIST6", 0, currentForm, kListIndicators, this);
  cancelHost = Tag(currentForm, "SUBPARENT11");
}

void PendingDealsPanel::OnOpen() {
  // Each open starts both lists with no row picked and scrolled to the top.
  for (ListBoxControl* list : {received, given})
    if (list) {
      ListDeselectAll(list);
      ListResetScroll(list);
    }
  // The cancel sub-screen is shown in its host and then hidden; OnControlChange unhides it once a
  // row is picked.
  g_screens.pendingDealCancel->Show(kKeepScreenId, cancelHost);
  SetHidden(cancelHost, true);
}

void PendingDealsPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const int32_t local = LocalPlayerIndex(g_world), other = OfferPartner();
  if (local < 0) return;
  FillPendingDeals(g_world, received, local, other, receivedRows);
  FillPendingDeals(g_world, given, other, local, givenRows);
}

void PendingDealsPanel::OnControlChange(Control* control, int32_t) {
  // Picking a row in one list clears the other, so at most one pending deal is selected at a time.
  ListBoxControl* partner = control == received ? given : control == given ? received : nullptr;
  // The cast result is only read when partner is set, that is when control is one of the two
  // lists.
  auto* list = static_cast<ListBoxControl*>(control);
  if (partner && list->selectedId != 0) ListDeselectAll(partner);
  // The cancel host stays visible while either list has a selection.
  SetHidden(cancelHost, !((received && received->selectedId) || (given && given->selectedId)));
}

void PendingDealsPanel::OnActivate(Control* control, int32_t) {
  // Activating a row in either list runs the cancel command with a null control, which passes the
  // CANBUT check and cancels at once.
  if (control == received || control == given) g_screens.pendingDealCancel->OnCommand(nullptr, 0);
}

namespace {

// Hosts the cancel button for the pending-deal lists and cancels the picked deal on the shared
// offer.
class PendingDealCancel : public Screen {
 public:
  PendingDealCancel() : Screen("POPUP_DIPLOMACY_SS2a", FormLookups{.tags = kPendingCancelTags, .ids = {}}) {}
  void OnCommand(Control* control, int32_t) override {
    plat::CriticalSectionLock lock(g_simulationLock);
    // A null control comes from a row activation and proceeds; any control other than CANBUT is
    // ignored.
    if (control && !Is(control, "CANBUT")) return;
    PendingDealsPanel& panel = g_screens.pendingDeals;
    // Both selections are passed, and SelectedPendingDeal gives null for a list with no row
    // picked.
    if (DipOffer* offer = ThePopup().offer.get())
      CancelPendingDeal(g_world, *offer, SelectedPendingDeal(panel.received, panel.receivedRows),
                        SelectedPendingDeal(panel.given, panel.givenRows));
    g_screens.dealEditor.Refresh();
  }
};

}  // namespace

std::unique_ptr<Screen> MakePendingDealCancel() { return std::make_unique<PendingDealCancel>(); }

// The approach.

namespace {

// Lets the player pick the offer's approach; its id is the current approach index.
class DealApproachChooser : public Screen {
 public:
  DealApproachChooser() : Screen("POPUP_DIPLOMACY_SS3", FormLookups{.tags = kApproachChooserTags, .ids = kApproachChooserIds}) {}
  void OnOpen() override {
    SetControlText(Tag(currentForm, "APPROACH"), TextListText(kListEmoticons, static_cast<int32_t>(id)));
    // Only the button of the current approach is selected; e.g. id 2 selects control 103.
    SelectOnly(currentForm, kApproachIds, kOfferKinds, kApproachIds + static_cast<int32_t>(id));
    // OK leads to the approach panel and is shown only for a human-led partner.
    SetHidden(Tag(currentForm, "OK"), !HumanLed(OfferPartner()));
  }
  void BindControls() override {
    for (int32_t i = 0; i < kOfferKinds; ++i)
      if (auto* c = dynamic_cast<StringControl*>(FormFindControlById(currentForm, kApproachIds + i))) {
        // A control's tooltip is its record text.
        const char* name = TextListText(kListEmoticons, i);
        // A missing text gives an empty tooltip instead of a null one.
        c->recordText = name ? name : "";
      }
  }
  void OnCommand(Control* control, int32_t controlId) override {
    if (controlId >= kApproachIds && controlId < kApproachIds + kApproachIdSpan) {
      const int32_t approach = controlId - kApproachIds;
      if (approach >= kOfferKinds) return;
      // The kind is stored in the shared offer, then the chooser reopens with the new id so its
      // label and selection follow it.
      if (DipOffer* offer = ThePopup().offer.get()) offer->kind = static_cast<uint8_t>(approach);
      Show(approach, nullptr);
    } else if (Is(control, "OK")) {
      // OK replaces the chooser with the panel in the same host and keeps the approach id.
      g_screens.dealApproachPanel->Show(id, g_screens.dealEditor.approachHost);
    }
  }
};

// Shows the current approach as text and picture; ALTER swaps back to the chooser in the editor's
// approach host.
class DealApproachPanel : public Screen {
 public:
  DealApproachPanel() : Screen("POPUP_DIPLOMACY_SS4", FormLookups{.tags = kApproachPanelTags, .ids = {}}) {}
  void OnOpen() override {
    SetControlText(Tag(currentForm, "APPROACH"), TextListText(kListEmoticons, static_cast<int32_t>(id)));
    // ALTER shows the approach's picture: frame n of its strip is approach n.
    if (auto* alter = TagAs<BitmapControl>(currentForm, "ALTER"); alter && id >= 0 && id < kOfferKinds) {
      alter->frame = static_cast<uint8_t>(id);
      alter->state |= kStateDirty;
    }
  }
  void BindControls() override { MakeTextBox("TEXTBOX", 0, currentForm); }
  void OnCommand(Control* control, int32_t) override {
    if (Is(control, "ALTER")) g_screens.dealApproachChooser->Show(id, g_screens.dealEditor.approachHost);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeDealApproachChooser() { return std::make_unique<DealApproachChooser>(); }
std::unique_ptr<Screen> MakeDealApproachPanel() { return std::make_unique<DealApproachPanel>(); }

// Opening offers.

void OpenOfferTextInDealEditor(const char* text, bool swap) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // OpenOfferText loads the offer and returns its addressee, negative when there is none; the
  // serial advances either way, and the pop-up opens only for a valid addressee.
  const int32_t addressee = OpenOfferText(g_world, ThePopup().offer, text, swap);
  ++ThePopup().offerSerial;
  if (addressee >= 0) ThePopup().Popup(addressee, nullptr);
}

void OpenOfferInDealEditor(uint32_t messageSerial) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // Same flow as the text opener, but the offer is loaded from the mail message with this serial.
  const int32_t addressee = OpenOfferMail(g_world, ThePopup().offer, messageSerial);
  ++ThePopup().offerSerial;
  if (addressee >= 0) ThePopup().Popup(addressee, nullptr);
}

// Only the mail opener is installed as a mail-UI hook; the text opener is not registered here.
void InstallDealEditorHooks() { g_mailUi.openOfferInDealEditor = OpenOfferInDealEditor; }
