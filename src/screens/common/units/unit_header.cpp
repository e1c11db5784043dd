/*
 * Fills the header of a unit form: designation, flag, yearly cost, crew and orders button, plus a
 * stock class's warhead markers and platform panel, and the unit picture with its overlay.
 * FillUnitHeader works for a real unit or, given no unit, for its class alone, and ends by calling
 * DrawUnitPicture. Pictures come from the texture tables in g_ui.bitmaps. Each bitmap control
 * keeps the address of a table slot, which TableSlot clamps into range and loads on first use.
 * World figures are read under g_simulationLock.
 */
#include "screens/common/units/unit_header.h"

#include <cstdio>

#include "app/game_math.h"
#include "app/gfx/bitmap_sets.h"
#include "app/gfx/texture.h"
#include "app/ordinal_suffix.h"
#include "records/order_words.h"
#include "records/text_field.h"
#include "records/unit_record.h"
#include "screens/common/region_row.h"
#include "screens/common/units/unit_tab_figures.h"
#include "sim/simulation_lock.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/data_tables.h"
#include "world/text/text_lists.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// The style every unit picture gets. SetFrameBit later sets or clears only the kCtlAnimate part of
// it.
constexpr uint32_t kPictureStyle = kCtlMultiLine | kCtlAnimate;
constexpr uint8_t kPictureDrawMode = 1;

// Checks the control's kind field before the cast, so a tagged control of another kind is treated
// as absent.
BitmapControl* AsBitmap(Control* control) {
  return control && control->kind == kKindBitmap ? static_cast<BitmapControl*>(control) : nullptr;
}

// A number outside the table shows its first picture rather than nothing.
Texture** TableSlot(Texture** table, int32_t count, int32_t number) {
  if (number < 0 || number >= count) number = 0;
  Texture** slot = &table[number];
  // The texture is acquired the first time a slot with no device texture is used. Callers store
  // the slot's address, not the texture.
  if (*slot && !(*slot)->deviceTexture) TextureAcquire(*slot);
  return slot;
}

// Every image of the bitmap reads from the same cell. Clearing kCtlMirrorX undoes any mirroring
// left on the control.
void SetPicture(BitmapControl& bitmap, Texture** slot, const plat::Rect& cell) {
  bitmap.pictureSlot = slot;
  for (BitmapImage& image : bitmap.images) image.source = cell;
  bitmap.flags |= kPictureStyle;
  bitmap.flags &= ~kCtlMirrorX;
  bitmap.frameCount = static_cast<uint8_t>(kUnitPictureFrames);
  bitmap.framesPerRow = static_cast<uint8_t>(kUnitPictureFramesPerRow);
  bitmap.frameDelay = kPictureDrawMode;
}

// Setting or clearing the animation bit is followed by an invalidate so the change is drawn.
void SetFrameBit(Control* control, bool on) {
  if (!control) return;
  if (on) {
    control->flags |= kCtlAnimate;
  } else {
    control->flags &= ~kCtlAnimate;
  }
  control->Invalidate();
}

// The money and crew figures want a text control with room for them.
void SetWholeMoney(Control* control, float value) {
  // The tests show how the two calls differ: money comes out as "$ 1,101", while a plain figure
  // comes out as "40".
  SetControlNumberText(1, 0, "", 1, "", 0, static_cast<double>(WholeFigure(value)), control);
}
void SetWholeFigure(Control* control, float value) {
  SetControlNumberText(0, 0, "", 0, "", 0, static_cast<double>(WholeFigure(value)), control);
}

// Classes of kind 2 or 3 are costed at sea. In the tests this lowers the base for the same class
// from 1001.35 to 751.35.
AnnualCostInputs CostInputs(const UnitClassRecord& cls, float costRate) {
  AnnualCostInputs in;
  in.atSea = cls.kind == 2 || cls.kind == 3;
  in.weight = cls.weight;
  in.defaultStrength = cls.strengthPerSize;
  in.runningCost = cls.costPerElement;
  in.costFactor = costRate;
  return in;
}

// A player out of range gets a cost rate of 0.
float CostRateOf(int32_t player) {
  plat::CriticalSectionLock lock(g_simulationLock);
  return player >= 0 && player < kMaxPlayers ? g_world.players[player].costFactor : 0.0f;
}

// Non-stock classes leave all three markers as they were. For a stock class, 665 shows only when
// neither flag is set, 666 with kClassSpecialWeapons and 667 with kClassSpecialImmune; with both
// flags, both 666 and 667 show.
void FillStockMarkers(Control* form, const UnitClassRecord& cls) {
  if (!(cls.flags & kClassStock)) return;
  const bool chemical = (cls.flags & kClassSpecialImmune) != 0;
  const bool nuclear = (cls.flags & kClassSpecialWeapons) != 0;
  SetHidden(FormFindControlById(form, 665), chemical || nuclear);
  SetHidden(FormFindControlById(form, 666), !nuclear);
  SetHidden(FormFindControlById(form, 667), !chemical);
}

// Finds the class's place in g_world.unitClasses by pointer arithmetic. A record held anywhere
// else, such as a copy, gives 0.
int32_t HeaderClassIndex(const UnitClassRecord& cls) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const std::vector<UnitClassRecord>& classes = g_world.unitClasses;
  if (classes.empty() || &cls < classes.data() || &cls >= classes.data() + classes.size()) return 0;
  return static_cast<int32_t>(&cls - classes.data());
}

}  // namespace

// A CheckedTrunc result of INT32_MIN is shown as 0.
int32_t WholeFigure(float value) {
  const int32_t whole = CheckedTrunc(value);
  return whole == INT32_MIN ? 0 : whole;
}

// Classes with bit 0 of secondFlags use a 166 by 102 cell inset by 2. All others use a 168 by 84
// cell at the origin.
plat::Rect UnitPictureRect(const UnitClassRecord& cls) {
  if (cls.secondFlags & 1u) return {2, 2, 166, 102};
  return {0, 0, 168, 84};
}

// Reads the posture word of orders, not of ordersShown, and counts only live units. In the tests,
// a gone unit with the construction bit is therefore not under construction.
bool UnitUnderConstruction(const UnitRecord& unit) {
  return IsUnitLive(unit) && (unit.orders[kPostureBits] & kPostureUnderConstruction) != 0;
}

// The text is the serial, its ordinal suffix, the class's short name and echelon 0 of the list
// picked by kind. In the tests, serial 21 of kind 2 with typeByte 2 gives "21" + suffix + " Inf
// Flt". Kinds 4 and up fall back to the Army list.
std::string UnitIdText(const UnitRecord& unit, const UnitClassRecord& cls) {
  // The records keep no echelon above the single unit: every unit is at
  // level 0 and numbered by its own number.
  const int32_t level = 0;
  const int32_t number = unit.serial;
  const int32_t category = unit.kind < 4 ? unit.kind : 0;
  const std::string suffix = OrdinalSuffix(number, OrdinalSuffixTexts(g_textLists));
  static_assert(kListMilgroupsSub == kListMilgroupsArmy + 3, "the echelon lists follow one another");
  const TextListId echelons = static_cast<TextListId>(kListMilgroupsArmy + category);
  char text[96];
  std::snprintf(text, sizeof text, "%d%s %s %s", number, suffix.c_str(), TextListText(kListMilclassshort, cls.typeByte),
                TextListText(echelons, level));
  return text;
}

// With a unit, cost uses the owner's rate plus its strength and training, and crew is
// valuePerPoint times strength. Without one, it shows the class's name, the base cost at the local
// player's rate, and a crew of valuePerPoint times strengthPerSize. CostRateOf and
// HeaderClassIndex take the lock again inside it.
void FillUnitHeader(Control* form, const UnitRecord* unit, const UnitClassRecord& cls, Screen* platformPanel) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!form) return;
  if (unit) {
    FillRegionRow(Tag(form, "FLAG"), "", unit->controller);
    SetControlText(Tag(form, "UNITID"), UnitIdText(*unit, cls).c_str());
    AnnualCostInputs in = CostInputs(cls, CostRateOf(unit->owner));
    in.strength = unit->strength;
    in.alert = unit->training;
    SetWholeMoney(Tag(form, "ANNCOST"), AnnualCost(in));
    SetWholeFigure(Tag(form, "TOTALCREW"), static_cast<float>(cls.valuePerPoint) * unit->strength);
    // The orders button shows only for the local player's own units that are not being built.
    const bool own = unit->owner == g_world.gameState.localPlayer;
    SetHidden(Tag(form, "UNITORDER"), !own || UnitUnderConstruction(*unit));
  } else {
    SetControlText(Tag(form, "UNITNAME"), FieldText(cls.name).c_str());
    SetWholeMoney(Tag(form, "ANNCOST"), AnnualCostBase(CostInputs(cls, CostRateOf(g_world.gameState.localPlayer))));
    SetWholeFigure(Tag(form, "TOTALCREW"), static_cast<float>(cls.valuePerPoint) * static_cast<float>(cls.strengthPerSize));
  }
  FillStockMarkers(form, cls);
  // The platform panel opens in PLATSTAT for stock classes only, with the class's index in the
  // world table as its id.
  if (platformPanel && (cls.flags & kClassStock))
    if (Control* host = Tag(form, "PLATSTAT")) platformPanel->Show(HeaderClassIndex(cls), host);
  // Frame -1 keeps the picture's frame, and frameBit 1 leaves it animating unless the unit is
  // active.
  DrawUnitPicture(form, cls, unit, -1, 1);
}

void DrawUnitPicture(Control* form, const UnitClassRecord& cls, const UnitRecord* unit, int32_t frame,
                     int32_t frameBit) {
  BitmapControl* picture = form ? AsBitmap(Tag(form, "UNITPIC")) : nullptr;
  if (!picture) return;
  UiBitmaps& b = g_ui.bitmaps;
  const plat::Rect cell = UnitPictureRect(cls);
  // A class with no main picture but with an overlay draws the overlay's picture, from
  // unitPictures2, as its main one too.
  const bool overlayOnly = cls.symbol == 0 && cls.secondSymbol != 0;
  SetPicture(*picture,
             overlayOnly ? TableSlot(b.unitPictures2, kUnitPictureCount, cls.secondSymbol)
                         : TableSlot(b.unitPictures, kUnitPictureCount, cls.symbol),
             cell);
  BitmapControl* overlay = AsBitmap(Tag(form, "UNITPICT"));
  if (overlay) {
    SetHidden(overlay, cls.secondSymbol == 0);
    if (cls.secondSymbol != 0) {
      SetPicture(*overlay, TableSlot(b.unitPictures2, kUnitPictureCount, cls.secondSymbol), cell);
      // Copying the delay counter keeps the overlay's animation in step with the main picture.
      overlay->delayCounter = picture->delayCounter;
    }
  }
  // A frame given as a number is cut to 8 bits, and -1 keeps the current frame.
  uint8_t shown = frame == -1 ? picture->frame : static_cast<uint8_t>(frame);
  uint8_t overlayShown = shown;
  // An active unit (not gone, class not 0, not in reserve as shown) is drawn at its own heading,
  // with angle2 on the overlay, and stops animating. For example, heading 5 and angle2 7 give
  // frames 5 and 7.
  const bool active = unit && !(unit->unitFlags & kUnitGone) && unit->classIndex != 0 &&
                      !(unit->ordersShown[kPostureBits] & kPostureInReserve);
  if (active) {
    shown = unit->heading;
    overlayShown = unit->angle2;
    frameBit = 0;
  }
  picture->frame = shown;
  SetFrameBit(picture, frameBit != 0);
  if (overlay) {
    overlay->frame = overlayShown;
    SetFrameBit(overlay, frameBit != 0);
  }
}

// Tech pictures use a 102 by 102 cell laid out 5 frames to a row, and always start from frame 0.
void ShowTechPicture(Control* form, int32_t picture, int32_t frameBit) {
  BitmapControl* bitmap = form ? AsBitmap(Tag(form, "TECHPIC")) : nullptr;
  if (!bitmap) return;
  bitmap->pictureSlot = TableSlot(g_ui.bitmaps.techPictures, kTechPictureCount, picture);
  for (BitmapImage& image : bitmap->images) image.source = {0, 0, 102, 102};
  bitmap->frameCount = static_cast<uint8_t>(kUnitPictureFrames);
  bitmap->framesPerRow = 5;
  bitmap->frameDelay = kPictureDrawMode;
  bitmap->frame = 0;
  SetFrameBit(bitmap, frameBit != 0);
}

// Puts the unit picture at its resting frame and sets kCtlAutoRepeat on the next and previous
// buttons.
void BindUnitPictureAndStepping(Control* form) {
  if (auto* picture = dynamic_cast<BitmapControl*>(Tag(form, "UNITPIC")))
    picture->frame = static_cast<uint8_t>(kUnitPictureRestingFrame);
  for (const char* tag : {"NEXTBUT", "PREVBUT"})
    if (Control* c = Tag(form, tag)) c->flags |= kCtlAutoRepeat;
}
