/*
 * Fills the contact-rules panel and the movement-options panel from the shared OrderEditState of
 * the orders screen. Both panels dock in the second bottom bar and load parameter defaults when
 * opened. They set checks, radios and sliders from header bits and order fields, and write text
 * labels on Refresh. Control changes go through ForwardOrderControlChange, and other commands go
 * to the settings post buttons.
 */
#include "screens/military/orders/order_option_panels.h"

#include "screens/common/frame/side_bars.h"
#include "screens/common/units/order_settings.h"
#include "screens/military/orders/orders_screen.h"
#include "screens/screen_set.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/text/text_lists.h"

namespace {

OrderEditState& OrderEdit() { return g_screens.ordersScreen.edit; }
// Gives 1 when bit b of the header is set, else 0.
bool HeaderBitSet(uint32_t header, int b) { return (header >> b) & 1u; }

// Rule boxes and the header bit each shows.
struct RuleBox {
  int32_t id;
  int bit;
};
// The ids and bits are paired so that OnOpen can set every rule box in one loop. For example, box
// 146 shows header bit 11.
constexpr RuleBox kRuleBoxes[] = {{142, 8}, {144, 5}, {145, 9}, {146, 11}, {147, 10}, {148, 12}, {149, 14}, {150, 15}};

}  // namespace

// Bit 8 gives option 0 and wins over bit 5, which gives 2. With neither bit set the option is 1.
// Header 0x120 therefore gives 0.
int32_t ContactOptionOfHeader(uint32_t header) { return HeaderBitSet(header, 8) ? 0 : HeaderBitSet(header, 5) ? 2 : 1; }

namespace {

class ContactOptionsPanel : public Screen {
 public:
  ContactOptionsPanel() : Screen("ORDERS1_ss3b", FormLookups{.tags = kContactTags, .ids = kContactIds}) {}
  void BindControls() override { DockInSecondBotbar2(*this); }
  void OnOpen() override {
    LoadDefaultsForParameter(*this);
    const OrderEditState& e = OrderEdit();
    // Control 143 is not in the table. It is checked first, before the table boxes take their
    // values from the header bits.
    SetCheck(*this, 143, true);
    for (const RuleBox& r : kRuleBoxes) SetCheck(*this, r.id, HeaderBitSet(e.commonHeaderBits, r.bit));
    // Only a flag value of exactly 1 ticks box 151.
    SetCheck(*this, 151, e.commonFlag12 == 1);
    // Slider 118 falls back to 0 when the initiative field is mixed.
    SetOrderSlider(*this, 118, e.commonOrders[kFieldInitiative], 0);
    OrdersDockStep(g_screens, 3);
  }
  void Refresh() override {
    const OrderEditState& e = OrderEdit();
    SetControlText(Tag(*this, "CONTACTOP"),
                   TextListEntry(g_textLists, kListOrdcontact, ContactOptionOfHeader(e.commonHeaderBits)));
    SetControlText(Tag(*this, "INITIATIVE"), OrderFieldName(kListOrdinitiative, e.commonOrders[kFieldInitiative]));
    ShowSettingsPostButtons(*this);
  }
  void OnCommand(Control* control, int32_t) override { OnSettingsPostButton(*this, control); }
  void OnControlChange(Control* control, int32_t id) override { ForwardOrderControlChange(*this, control, id); }
};

}  // namespace

std::unique_ptr<Screen> MakeContactOptionsPanel() { return std::make_unique<ContactOptionsPanel>(); }

void MovementOptionsPanel::BindControls() {
  DockInSecondBotbar2(*this);
  calParent = nullptr;
  // calParent stays null when there is no form. Otherwise it is the form itself when the form
  // carries the tag, else the tagged child.
  if (!currentForm) return;
  if (ControlTagMatches(currentForm->tag, "CALPARENT"))
    calParent = currentForm;
  else if (currentForm->firstChild)
    calParent = Tag(*this, "CALPARENT");
}

void MovementOptionsPanel::OnOpen() {
  LoadDefaultsForParameter(*this);
  const OrderEditState& e = OrderEdit();
  CheckOrderRadio(*this, 31, e.commonOrders[kFieldSpeed]);
  CheckOrderRadio(*this, 35, e.commonOrders[kFieldRoute]);
  // Header bit 0 sets box 41 and bit 1 sets box 43, the same bits Refresh shows as TRANSPORTS and
  // FORMATION.
  SetCheck(*this, 41, HeaderBitSet(e.commonHeaderBits, 0));
  SetCheck(*this, 43, HeaderBitSet(e.commonHeaderBits, 1));
  OrdersDockStep(g_screens, 3);
}

void MovementOptionsPanel::Refresh() {
  const OrderEditState& e = OrderEdit();
  SetControlText(Tag(*this, "SPEED"), OrderFieldName(kListOrdspeed, e.commonOrders[kFieldSpeed]));
  SetControlText(Tag(*this, "ROUTE"), OrderFieldName(kListOrdroute, e.commonOrders[kFieldRoute]));
  SetControlText(Tag(*this, "TRANSPORTS"), HeaderBitSet(e.commonHeaderBits, 0) ? "YES" : "NO");
  SetControlFlag(Tag(*this, "FORMATION"), kStateSelected, HeaderBitSet(e.commonHeaderBits, 1) ? 1 : 0);
  // The schedule box is shown only when a schedule exists and the form has a CALPARENT.
  if (schedule && calParent) schedule->Show(0, calParent);
  ShowSettingsPostButtons(*this);
}

void MovementOptionsPanel::OnCommand(Control* control, int32_t) {
  // SCHEDBUT is taken here and goes no further, so it never reaches the settings post buttons.
  if (Is(control, "SCHEDBUT")) return;
  if (Is(control, "FYES")) {
    // FORMPARENT is shown only while FYES is selected.
    SetHidden(Tag(*this, "FORMPARENT"), !control->Selected());
    return;
  }
  OnSettingsPostButton(*this, control);
}

void MovementOptionsPanel::OnControlChange(Control* control, int32_t id) {
  ForwardOrderControlChange(*this, control, id);
}
