/*
 * Draws the list rows for a single unit: UnitProgressRow for ordinary units and MissileProgressRow
 * for missile stocks. Each row first runs BindControls, which finds its controls and saves their
 * form positions. OnOpen fills the class badge, the picture and the name. Refresh holds the
 * simulation lock while it looks the unit up by id. It then shows either a build bar or the
 * strength bar and cargo or target mark, and sets the name's colour and indent. OnHostNotify with
 * code 99 fits the row to the host's width from the saved positions; when the name lacks kNameRoom
 * it hides the badges and packs the mark and name at the left.
 */
#include "screens/military/units/unit_progress_row.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "records/order_words.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/units/orders_summary.h"
#include "screens/common/units/progress_row_controls.h"
#include "screens/common/units/unit_header.h"
#include "screens/common/units/unit_tab_figures.h"
#include "screens/military/units/unit_performance.h"
#include "screens/common/units/unit_sheets.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "units/unit_queries.h"
#include "world/data_tables.h"
#include "world/id_lookups.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/unit_create.h"
#include "world/world.h"

namespace {

// Alpha sits in the top byte, then red, green and blue, the same layout ReadinessColour builds.
constexpr uint32_t kNameGrey = 0xFFC8C8C8u;
constexpr uint32_t kNameYellow = 0xFFFFFF64u;
// Where a missile row's CLASSPAR2 badge ends.
constexpr int32_t kMissileBadgeRight = 32;
// The room the longest class names need ("Transport Helos"); a row with
// less past its badges (the combat odds' lists, the silo panel's) shows the
// name from the row's left end, its mark before it, and no badges or
// picture.
constexpr int32_t kNameRoom = 96;
// In a narrow row the mark sits at x 2, and the name at 2 with no mark or at 17 after one.
constexpr int32_t kNarrowMarkLeft = 2, kNarrowNameLeft = 2, kNarrowMarkedNameLeft = 17;
// The band under the name the build bar takes, and in a narrow row the
// strength bar.
constexpr int32_t kBarBandTop = 12, kBarBandBottom = 17;

// Both setters take null, so callers pass controls the form may lack without checking.
void SetLeft(Control* c, int32_t left) {
  if (c) c->rect.left = left;
}
void SetRightEdge(Control* c, int32_t right) {
  if (c) c->rect.right = right;
}

// What the carried units other than missiles weigh with their loads, and
// the missiles they make.
struct Aboard {
  float missiles = 0.0f, cargo = 0.0f;
};
// Walks the cargo chain from unit.cargoNext. It stops at id 0, at an id with no unit, or after
// kCargoChainLimit steps, so a chain that loops back still ends.
Aboard CountAboard(const World& world, const UnitRecord& unit) {
  Aboard a;
  int guard = 0;
  for (uint32_t next = unit.cargoNext; next != 0 && guard < kCargoChainLimit; ++guard) {
    const UnitRecord* u = FindUnitById(world, next);
    if (!u) break;
    // The next id is taken before the class check, so a carried unit with no class record is
    // skipped without ending the walk.
    next = u->cargoNext;
    const UnitClassRecord* k = ClassRecordAt(world, u->classIndex);
    if (!k) continue;
    // Every carried unit with a class adds slotSize x strength here, before the strength and stock
    // tests.
    a.missiles += static_cast<float>(k->slotSize) * u->strength;
    // The negated test also turns away a NaN strength.
    if (!(u->strength > 0.0f)) continue;
    if (!(u->unitFlags & kUnitStock))
      a.cargo += k->weight * u->strength + UnitLoadTotal(world, *u, true, true, true) + u->ammo;
  }
  return a;
}

// Order matters: state bit 30 makes the name grey even while building, building makes it yellow,
// bit 26 makes it grey, and otherwise it is yellow only when both order words are zero.
uint32_t ProgressNameColour(const UnitRecord& unit, bool building) {
  const OrderBlock& shown = unit.ordersShown;
  if (shown[kStateFlags] & (1u << 30)) return kNameGrey;
  if (building) return kNameYellow;
  if (shown[kStateFlags] & (1u << 26)) return kNameGrey;
  return shown[kOrderFlags] == 0 && shown[kOrderMask] == 0 ? kNameYellow : kNameGrey;
}

// The build bar: the days gone of the whole build time, as the bar's value
// or, with the option's second style, as its second value.
void ShowBuildBar(SlideBarControl* bar, const BuildProgress& p) {
  SetHidden(bar, false);
  if (!bar) return;
  SliderSetMaxFloat(bar, p.total);
  // With style 0 the bar's value is the days gone and its raw int is 0. With any other style the
  // value is 0 and the raw int is the position of the days gone: for 7 of 11, the slider position
  // of 7.
  const bool second = g_uiOptions.buiprogbarstyle != 0;
  SliderSetValueFloatNotify(bar, second ? 0.0f : p.elapsed);
  SliderSetValueIntRaw(bar, second ? SliderPositionOfFloat(bar, p.elapsed) : 0);
}

}  // namespace

// The missile mark wins. The cargo mark needs a unit that nobody carries (carrier 0) with a chain
// whose non-stock cargo weighs more than 0.
CargoMark CargoMarkOf(const World& world, const UnitRecord& unit) {
  const Aboard aboard = CountAboard(world, unit);
  if (aboard.missiles > 0.0f) return CargoMark::kMissiles;
  if (unit.carrier == 0 && unit.cargoNext != 0 && aboard.cargo > 0.0f) return CargoMark::kCargo;
  return CargoMark::kNone;
}

// Example: disruption 0.1, morale 1 and efficiency 0.8 give 1.0 x 1 x 0.8 x 1.5 = 1.2. Ammo below
// a fifth of capacity scales r down in proportion, so ammo 10 of room 100 (a fifth is 20) halves
// it. Fuel is scaled the same way against a fifth of fuelCapacity x strength.
uint32_t ReadinessColour(const World& world, const UnitRecord& unit, const UnitClassRecord& cls) {
  float r = (1.1f - unit.disruption) * unit.morale * unit.efficiency * 1.5f;
  const float ammoRoom = AmmunitionRoomOf(world, unit, cls).capacity;
  if (unit.ammo < ammoRoom / 5.0f) r *= unit.ammo / (ammoRoom / 5.0f);
  const float fuelRoom = cls.fuelCapacity * unit.strength / 5.0f;
  if (unit.fuel < fuelRoom) r *= unit.fuel / fuelRoom;
  // A negative or unknown readiness is none at all: the channels stay bytes.
  r = r > 0.0f ? std::min(r, 1.0f) : 0.0f;
  const auto channel = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
  // Red is 1 - r and green is r, with no blue. r = 0.5 gives lround(127.5) = 128 on each channel,
  // 0xFF808000.
  return 0xFF000000u | channel(1.0f - r) << 16 | channel(r) << 8;
}

// The saved rectangles and lefts are what OnHostNotify restores on each resize, so this must run
// before any OnHostNotify.
void UnitProgressRow::BindControls() {
  c_.Bind(currentForm);
  if (c_.strengthBar) strengthRect_ = c_.strengthBar->rect;
  if (c_.icons[0]) iconLeft_ = c_.icons[0]->rect.left;
  if (c_.progressBar) progressLeft_ = c_.progressBar->rect.left;
}

void UnitProgressRow::OnOpen() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* unit = id > 0 ? FindUnitById(g_world, static_cast<uint32_t>(id)) : nullptr;
  const UnitClassRecord* cls = unit ? ClassRecordAt(g_world, unit->classIndex) : nullptr;
  if (!cls) return;
  // A stock hides its CLASSPAR badge instead of filling the class header.
  if (unit->unitFlags & kUnitStock) {
    SetHidden(Tag(currentForm, "CLASSPAR"), true);
  } else {
    FillUnitClassHeader(currentForm, *cls, classRow, nullptr);
  }
  SetControlText(c_.nameText, UnitDisplayName(g_world, *unit, true).c_str());
}

void UnitProgressRow::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* unit = id > 0 ? FindUnitById(g_world, static_cast<uint32_t>(id)) : nullptr;
  const UnitClassRecord* cls = unit ? ClassRecordAt(g_world, unit->classIndex) : nullptr;
  // With no unit, class or form, the row keeps whatever it showed last.
  if (!cls || !currentForm) return;
  const bool building = UnitUnderConstruction(*unit);
  if (auto* name = dynamic_cast<StringControl*>(c_.nameText)) name->textColour = ProgressNameColour(*unit, building);
  // This badge overhang is added to every name indent below.
  const int32_t overhang = BadgeOverhang(currentForm, "CLASSPAR", kProgressBadgeRight);
  if (building) {
    // The build bar is fed the unit's target strength as the size and buildWork as the days left.
    // The icons and the strength bar give way to it.
    ShowBuildBar(c_.progressBar, UnitBuildProgress(*cls, unit->targetStrength, unit->buildWork));
    SetLeft(c_.nameText, kProgressPlainIndent + overhang);
    for (Control* icon : c_.icons) SetHidden(icon, true);
    SetHidden(c_.strengthBar, true);
    return;
  }
  SetHidden(c_.progressBar, true);
  SetHidden(c_.icons[kResearchIcon], true);
  SetHidden(c_.strengthBar, false);
  if (c_.strengthBar) {
    c_.strengthBar->fills[kLookNormal] = ReadinessColour(g_world, *unit, *cls);
    // The bar's maximum is a whole unit's elements at its target strength, for example 12 x 0.5 =
    // 6 against a current strength of 3.
    SliderSetMaxFloat(c_.strengthBar, static_cast<float>(cls->strengthPerSize) * unit->targetStrength);
    SliderSetValueFloatNotify(c_.strengthBar, unit->strength);
  }
  // This leaves 24 pixels for the strength bar, which OnHostNotify puts at width-22 to width-2.
  SetRightEdge(c_.nameText, currentForm->rect.right - 24);
  // The records keep no landed mark: the landed icon stays hidden.
  const CargoMark mark = CargoMarkOf(g_world, *unit);
  // -1 means no mark, and then the loop hides all three icons.
  const int shown = mark == CargoMark::kMissiles ? kMissileIcon : (mark == CargoMark::kCargo ? kCargoIcon : -1);
  for (int i : {kCargoIcon, kMissileIcon, kLandedIcon}) SetHidden(c_.icons[i], i != shown);
  SetLeft(c_.nameText, (shown < 0 ? kProgressPlainIndent : kProgressMarkedIndent) + overhang);
}

// Only code 99 is handled. The saved lefts go back first, so each resize starts from the form's
// layout and not from an earlier narrow one.
void UnitProgressRow::OnHostNotify(int32_t code, int32_t width) {
  if (code != 99 || !currentForm) return;
  currentForm->rect.right = width;
  SetRightEdge(c_.nameText, width);
  SetLeft(c_.progressBar, progressLeft_);
  SetRightEdge(c_.progressBar, width - 4);
  if (c_.strengthBar) c_.strengthBar->rect = {width - 22, strengthRect_.top, width - 2, strengthRect_.bottom};
  for (Control* icon : c_.icons)
    if (icon) RectMoveTo(&icon->rect, iconLeft_, icon->rect.top);
  // Example: width 150, bar 20 and name left 40 give 150-20-4-40 = 86, which is below 96, so the
  // row goes narrow.
  if (!c_.nameText || width - Width(c_.strengthBar) - 4 - c_.nameText->rect.left >= kNameRoom) return;
  SetHidden(Tag(currentForm, "CLASSPAR"), true);
  bool marked = false;
  for (Control* icon : c_.icons) {
    if (!icon) continue;
    RectMoveTo(&icon->rect, kNarrowMarkLeft, icon->rect.top);
    // Any visible icon counts as the mark, and the name then starts at 17 to clear it.
    marked = marked || !icon->Hidden();
  }
  const int32_t left = marked ? kNarrowMarkedNameLeft : kNarrowNameLeft;
  c_.nameText->rect.left = left;
  SetRightEdge(c_.nameText, width - 2);
  SetLeft(c_.progressBar, left);
  // In a narrow row the strength bar drops into the 12-17 band under the name, from the name's
  // left to width-4.
  if (c_.strengthBar) c_.strengthBar->rect = {left, kBarBandTop, width - 4, kBarBandBottom};
}

namespace {

// 32 clears the CLASSPAR2 badge (kMissileBadgeRight), and 47 leaves room for the target mark
// before the name.
constexpr int32_t kMissileIndent = 32, kTargetIndent = 47;
// The frame the rows show a class picture in, turned but not turning.
constexpr int32_t kRowPictureFrame = 9;

// A stock is drawn grey once its orders are spent or it has none to wait
// for, yellow while it waits on orders.
uint32_t MissileNameColour(const UnitRecord& unit) {
  const OrderBlock& shown = unit.ordersShown;
  if (shown[kStateFlags] & (1u << 30)) return kNameGrey;
  return shown[kOrderFlags] == 0 ? kNameYellow : kNameGrey;
}

}  // namespace

void MissileProgressRow::BindControls() {
  Control* f = currentForm;
  // The name is found by id 2 and the rest by tag. The cast gives null for a PROGBAR that is not a
  // slide bar, and every later use tolerates null.
  nameText_ = f ? FormFindControlById(f, 2) : nullptr;
  progressBar_ = dynamic_cast<SlideBarControl*>(Tag(f, "PROGBAR"));
  targetIcon_ = Tag(f, "TARGICON");
  picture_ = Tag(f, "UNITPIC");
  if (targetIcon_) targetIconLeft_ = targetIcon_->rect.left;
  if (progressBar_) progressLeft_ = progressBar_->rect.left;
}

void MissileProgressRow::OnOpen() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* unit = id > 0 ? FindUnitById(g_world, static_cast<uint32_t>(id)) : nullptr;
  const UnitClassRecord* cls = unit ? ClassRecordAt(g_world, unit->classIndex) : nullptr;
  if (cls) FillUnitClassHeader(currentForm, *cls, classRow, carrierRow);
  // The picture shows only with bshowequipulistob set and a class found; otherwise it is hidden.
  const bool pictured = cls && g_uiOptions.bshowequipulistob != 0;
  if (pictured) DrawUnitPicture(currentForm, *cls, nullptr, kRowPictureFrame, 0);
  SetHidden(picture_, !pictured);
}

void MissileProgressRow::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* unit = id > 0 ? FindUnitById(g_world, static_cast<uint32_t>(id)) : nullptr;
  const UnitClassRecord* cls = unit ? ClassRecordAt(g_world, unit->classIndex) : nullptr;
  if (!cls || !currentForm) return;
  const std::string name = UnitDisplayName(g_world, *unit, true);
  // The count is the strength rounded, so 2.6 reads "3x " before the name.
  const std::string count = std::to_string(WholeFigure(std::round(unit->strength))) + "x " + name;
  SetControlText(nameText_, count.c_str());
  const int32_t overhang = BadgeOverhang(currentForm, "CLASSPAR2", kMissileBadgeRight);
  if (auto* text = dynamic_cast<StringControl*>(nameText_)) text->textColour = MissileNameColour(*unit);
  if (UnitUnderConstruction(*unit)) {
    ShowBuildBar(progressBar_, UnitBuildProgress(*cls, unit->targetStrength, unit->buildWork));
    SetHidden(targetIcon_, true);
    SetLeft(nameText_, kMissileIndent + overhang);
    return;
  }
  SetHidden(progressBar_, true);
  // A nonzero fire hex word is what makes a stock count as aimed.
  const bool aimed = unit->ordersShown[kFireHex] != 0;
  SetHidden(targetIcon_, !aimed);
  SetLeft(nameText_, (aimed ? kTargetIndent : kMissileIndent) + overhang);
}

void MissileProgressRow::OnHostNotify(int32_t code, int32_t width) {
  if (code != 99 || !currentForm) return;
  currentForm->rect.right = width;
  if (targetIcon_) RectMoveTo(&targetIcon_->rect, targetIconLeft_, targetIcon_->rect.top);
  SetLeft(progressBar_, progressLeft_);
  // A hidden picture takes no room.
  int32_t picture = picture_ && !picture_->Hidden() ? Width(picture_) : 0;
  // The name's room here is what is left after the picture. A narrow row drops both badges and the
  // picture and moves the mark and name to the left.
  const bool narrow = nameText_ && width - picture - nameText_->rect.left < kNameRoom;
  if (narrow) {
    for (const char* badge : {"CLASSPAR", "CLASSPAR2"}) SetHidden(Tag(currentForm, badge), true);
    SetHidden(picture_, true);
    picture = 0;
    const bool marked = targetIcon_ && !targetIcon_->Hidden();
    if (targetIcon_) RectMoveTo(&targetIcon_->rect, kNarrowMarkLeft, targetIcon_->rect.top);
    nameText_->rect.left = marked ? kNarrowMarkedNameLeft : kNarrowNameLeft;
    SetLeft(progressBar_, nameText_->rect.left);
  }
  if (picture) RectMoveTo(&picture_->rect, width - picture, picture_->rect.top);
  // The name and bar end before the picture, the bar 4 pixels short. A narrow name also stops 2
  // pixels short of the edge.
  SetRightEdge(nameText_, width - picture - (narrow ? 2 : 0));
  SetRightEdge(progressBar_, width - 4 - picture);
}
