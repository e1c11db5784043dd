/*
 * Holds the nested panels that edit one shared OrderEditState, the orders screen's edit, for the
 * units being ordered. MissionPanel docks in the second bottom bar and, from whether ATTACK or
 * DEFEND is ticked, shows the target-and-tactic panel or the order choice box inside its
 * subParent. The target-and-tactic panel in turn shows one of three objective boxes inside its own
 * subParent, picked by its target radios. Each OnOpen copies edit fields and header bits into
 * controls, each control change goes back through ForwardOrderControlChange, and each Refresh
 * writes text from the edit state. An objective box's Refresh stores the objective that the
 * target-and-tactic panel's Refresh then shows.
 */
#include "screens/military/orders/mission_panels.h"

#include "screens/common/frame/side_bars.h"
#include "screens/common/units/order_settings.h"
#include "screens/military/orders/orders_screen.h"
#include "screens/screen_set.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/text/text_lists.h"

namespace {

// Every panel here reads and writes this one edit state, so a change made in one panel shows up in
// the others on their next refresh.
OrderEditState& Edit() { return g_screens.ordersScreen.edit; }
bool MissionBoxTicked(const Screen& s, const char* tag) {
  const Control* c = Tag(s, tag);
  return c && c->Selected();
}
// The form itself when it carries the tag, else the tagged control.
Control* SubParent(const Screen& s, const char* tag) {
  if (!s.currentForm) return nullptr;
  if (ControlTagMatches(s.currentForm->tag, tag)) return s.currentForm;
  return s.currentForm->firstChild ? Tag(s, tag) : nullptr;
}
// Gives 0 when the form has no slide bar with this id, so Refresh still finds a text entry without
// the slider.
int32_t MissionSliderValue(const Screen& s, int32_t id) {
  const auto* bar = dynamic_cast<const SlideBarControl*>(FormFindControlById(s.currentForm, id));
  return bar ? SliderGetValueInt(bar) : 0;
}

}  // namespace

void MissionPanel::BindControls() {
  // Docking comes first, then subParent is looked up in the docked form.
  DockInSecondBotbar2(*this);
  subParent = SubParent(*this, "SUBPARENT2");
}

void MissionPanel::OnOpen() {
  LoadDefaultsForParameter(*this);
  const int32_t* f = Edit().commonOrders;
  // The last argument is the slider's fallback. The settings test expects 1 for importance and 2
  // for loss tolerance when the selection's fields are mixed.
  SetOrderSlider(*this, 116, f[kFieldImportance], 1);
  SetOrderSlider(*this, 117, f[kFieldLossTolerance], 2);
  // ATTACK is tested first, so it wins when both boxes are ticked. With neither ticked, no sub box
  // is shown.
  if (MissionBoxTicked(*this, "ATTACK"))
    g_screens.targetTactic.Show(kKeepScreenId, subParent);
  else if (MissionBoxTicked(*this, "DEFEND"))
    g_screens.orderChoice->Show(kKeepScreenId, subParent);
  OrdersDockStep(g_screens, 3);
}

void MissionPanel::Refresh() {
  // The texts come from the slider positions, not from the edit fields, so they follow the slider
  // as it moves.
  SetControlText(Tag(*this, "IMPORTANCE"), TextListEntry(g_textLists, kListOrdimportance, MissionSliderValue(*this, 116)));
  SetControlText(Tag(*this, "LOSSTOL"), TextListEntry(g_textLists, kListOrdlosstol, MissionSliderValue(*this, 117)));
  ShowSettingsPostButtons(*this);
}

void MissionPanel::OnCommand(Control* control, int32_t) {
  if (Is(control, "ATTACK")) {
    g_screens.targetTactic.Show(kKeepScreenId, subParent);
    Refresh();
  } else if (Is(control, "DEFEND")) {
    g_screens.orderChoice->Show(kKeepScreenId, subParent);
    Refresh();
  } else {
    // Any control other than ATTACK and DEFEND is handed to the shared settings post buttons.
    OnSettingsPostButton(*this, control);
  }
}

void MissionPanel::OnControlChange(Control* control, int32_t id) { ForwardOrderControlChange(*this, control, id); }

void TargetTacticPanel::BindControls() {
  // The address of the mission panel's subParent is stored, not its value, so this panel follows
  // whatever that panel's BindControls last bound.
  hostLink = &g_screens.missionPanel.subParent;
  subParent = SubParent(*this, "SUBPARENT3");
}

void TargetTacticPanel::OnOpen() {
  const int32_t* f = Edit().commonOrders;
  // A negative target field, such as a mixed one, is raised to 0 before it checks a radio in the
  // group at 101.
  const int32_t target = f[kFieldTarget] < 0 ? 0 : f[kFieldTarget];
  CheckOrderRadio(*this, 101, target);
  CheckOrderRadio(*this, 110, f[kFieldTactic]);
  ObjectiveChoiceBox* boxes[] = {&g_screens.objectiveChoiceA, &g_screens.objectiveChoiceB, &g_screens.objectiveChoiceC};
  const Control* first = FormFindControlById(currentForm, 101);
  const Control* second = FormFindControlById(currentForm, 102);
  // When radio 101 is selected box A is shown, when 102 is selected box B, and otherwise box C,
  // which covers 103 and a group with nothing selected.
  const int shown = first && first->Selected() ? 0 : second && second->Selected() ? 1 : 2;
  boxes[shown]->Show(kKeepScreenId, subParent);
}

void TargetTacticPanel::Refresh() {
  const int32_t* f = Edit().commonOrders;
  SetControlText(Tag(*this, "TARGET"), OrderFieldName(kListOrdtarget, f[kFieldTarget]));
  SetControlText(Tag(*this, "OBJECTIVE"), TextListEntry(g_textLists, kListOrdobjective, objective));
  SetControlText(Tag(*this, "TACTIC"), OrderFieldName(kListOrdtactic, f[kFieldTactic]));
}

void TargetTacticPanel::OnCommand(Control*, int32_t id) {
  // A new target kind brings its own objective box.
  if (id >= 101 && id <= 103) Show(kKeepScreenId, nullptr);
}

void TargetTacticPanel::OnControlChange(Control* control, int32_t id) { ForwardOrderControlChange(*this, control, id); }

// Maps a box kind and the header bits to an objective index. Kind 0 gives bit 3 as 0 or 1. Kind 1
// gives 4 for bit 5, else 2 for bit 4, else 3, so header 0x30 gives 4. Every other kind gives 5
// plus bit 6.
int32_t ObjectiveOfHeader(int kind, uint32_t header) {
  if (kind == 0) return (header >> 3) & 1u;
  if (kind == 1) return (header & (1u << 5)) ? 4 : (header & (1u << 4)) ? 2 : 3;
  return 5 + static_cast<int32_t>((header >> 6) & 1u);
}

void ObjectiveChoiceBox::BindControls() { hostLink = &g_screens.targetTactic.subParent; }

void ObjectiveChoiceBox::OnOpen() {
  const uint32_t header = Edit().commonHeaderBits;
  if (kind_ == 0) {
    // Control 121 shows bit 3, 122 bit 4, 124 bit 5 and 126 bit 6, the same bits ObjectiveOfHeader
    // reads for each kind.
    SetCheck(*this, 121, (header & (1u << 3)) != 0);
  } else if (kind_ == 1) {
    SetCheck(*this, 122, (header & (1u << 4)) != 0);
    SetCheck(*this, 124, (header & (1u << 5)) != 0);
  } else {
    SetCheck(*this, 126, (header & (1u << 6)) != 0);
  }
}

// Writes into the target-and-tactic panel, whose Refresh turns this index into the OBJECTIVE text.
void ObjectiveChoiceBox::Refresh() { g_screens.targetTactic.objective = ObjectiveOfHeader(kind_, Edit().commonHeaderBits); }

void ObjectiveChoiceBox::OnControlChange(Control* control, int32_t id) { ForwardOrderControlChange(*this, control, id); }

namespace {

class OrderChoiceBox : public Screen {
 public:
  OrderChoiceBox() : Screen("ORDERS1_ss3a2", FormLookups{.tags = kOrderChoiceTags, .ids = kOrderChoiceIds}) {}
  void BindControls() override { hostLink = &g_screens.missionPanel.subParent; }
  void OnOpen() override {
    CheckOrderRadio(*this, 130, Edit().commonOrders[kFieldPatrol]);
    const bool areaPatrol = (Edit().commonHeaderBits & (1u << 7)) != 0;
    // Header bit 7 ticks control 140, otherwise control 141 is ticked.
    SetCheck(*this, areaPatrol ? 140 : 141, true);
  }
  void Refresh() override {
    const int32_t patrol = Edit().commonOrders[kFieldPatrol];
    SetControlText(Tag(*this, "ORDER1"), OrderFieldName(kListOrdpatrol, patrol));
    // HIDEBOX is hidden whenever the patrol field is nonzero.
    SetHidden(Tag(*this, "HIDEBOX"), patrol != 0);
    SetControlText(Tag(*this, "ORDER2"),
                   TextListEntry(g_textLists, kListOrdpattype, (Edit().commonHeaderBits & (1u << 7)) ? 1 : 0));
  }
  void OnControlChange(Control* control, int32_t id) override { ForwardOrderControlChange(*this, control, id); }
};

}  // namespace

// OrderChoiceBox lives only in this file's anonymous namespace, so other code gets it through this
// factory.
std::unique_ptr<Screen> MakeOrderChoiceBox() { return std::make_unique<OrderChoiceBox>(); }
