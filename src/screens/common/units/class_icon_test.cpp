// A class's picture in a control: the cell of a frame, the sheet of its
// picture numbers, the goods' records and the picture of a text button.
#include "screens/common/units/class_icon.h"

#include <gtest/gtest.h>

#include <tuple>

#include "records/le_bytes.h"
#include "records/unit_record.h"
#include "support/global_guard.h"
#include "ui/bitmap_control.h"
#include "ui/control_test_support.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/world.h"

namespace class_icon_test {
namespace {

// Rect edges as a tuple, so a mismatch prints all four.
auto Edges(const plat::Rect& r) { return std::tuple(r.left, r.top, r.right, r.bottom); }

// Tall means the second table's cells are the tall ones.
void SetPictures(UnitClassRecord& cls, int16_t first, int16_t second, bool tall) {
  cls.symbol = first;
  cls.secondSymbol = second;
  cls.secondFlags = tall ? 1 : 0;
}

TEST(ClassIconTest, FrameSheetAndRecordOfEachCall) {
  const GlobalGuard<std::vector<UnitClassRecord>> classes(g_world.unitClasses);
  // 4040 records, so the goods' records 4023 and 4032 exist.
  g_world.unitClasses.assign(4040, UnitClassRecord{});
  // Class 5 uses first-table picture 7; class 6 uses only the second table, picture 3, tall.
  SetPictures(g_world.unitClasses[5], 7, 0, false);
  SetPictures(g_world.unitClasses[6], 0, 3, true);
  // Picture 500 is expected to land in slot 0.
  SetPictures(g_world.unitClasses[9], 500, 0, false);
  // Class 10 matches class 5 except that it turns on its own.
  SetPictures(g_world.unitClasses[10], 7, 0, false);
  g_world.unitClasses[10].sweepMode = 1;  // turns on its own: shows frame 2 whatever its facing
  g_world.unitClasses[10].sweepLower = 2;
  // The records that goods 7 and 8 are expected to use.
  SetPictures(g_world.unitClasses[4023], 11, 0, false);
  SetPictures(g_world.unitClasses[4032], 12, 0, false);
  UiBitmaps& b = g_ui.bitmaps;
  struct Row {  // heading -1: no unit
    const char* what; int32_t number; bool byClass; int heading; int32_t frame;
    Texture* const* wantSlot; plat::Rect wantSource; bool wantMirrored;
  };
  // Wide cell (c, r): (168c + 2, 84r + 2)-(168c + 166, 84r + 82); tall:
  // (168c + 34, 102r + 2)-(168c + 134, 102r + 102).
  const Row rows[] = {
      {"frame 12: column 0, row 4", 5, true, -1, 12, &b.unitPictures[7], {2, 338, 166, 418}, false},
      {"explicit 14: cell 10 mirrored", 5, true, -1, 14, &b.unitPictures[7], {170, 254, 334, 334}, true},
      {"default: cell 14", 5, true, -1, -1, &b.unitPictures[7], {338, 338, 502, 418}, false},
      {"a unit's facing", 5, true, 4, -1, &b.unitPictures[7], {170, 86, 334, 166}, false},
      {"frame 13: cell 11 mirrored", 5, true, -1, 13, &b.unitPictures[7], {338, 254, 502, 334}, true},
      {"frame 24: cell 0 mirrored", 5, true, -1, 24, &b.unitPictures[7], {2, 2, 166, 82}, true},
      {"fixed facing over the unit's", 10, true, 4, -1, &b.unitPictures[7], {338, 2, 502, 82}, false},
      {"an explicit frame over fixed facing", 10, true, 4, 1, &b.unitPictures[7], {170, 2, 334, 82}, false},
      {"second table, tall cells", 6, true, -1, 0, &b.unitPictures2[3], {34, 2, 134, 102}, false},
      {"picture 500: slot 0", 9, true, -1, 0, &b.unitPictures[0], {2, 2, 166, 82}, false},
      {"good 7: record 4023", 7, false, -1, 0, &b.unitPictures[11], {2, 2, 166, 82}, false},
      {"good 8: record 4032", 8, false, -1, 0, &b.unitPictures[12], {2, 2, 166, 82}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new control for each row, so no row inherits another's slot or flags.
    BitmapControl bitmap(controltest::Init("PIC", nullptr, 0, 0, 50, 25), {}, {}, {});
    // The animate flag is set first; mirrored counts only when mirror is set and animate is
    // cleared.
    bitmap.flags = kCtlAnimate;
    UnitRecord unit{};
    // Heading -1 casts to 255, but then no unit is passed.
    unit.heading = static_cast<uint8_t>(r.heading);
    DrawUnitClassIcon(r.number, r.heading >= 0 ? &unit : nullptr, nullptr, &bitmap, r.byClass, r.frame);
    EXPECT_EQ(std::tuple(bitmap.pictureSlot, Edges(bitmap.images[kLookSelected].source),
                         (bitmap.flags & (kCtlMirrorX | kCtlAnimate)) == kCtlMirrorX),
              std::tuple(r.wantSlot, Edges(r.wantSource), r.wantMirrored));
  }
  StringControl button(controltest::Init("VALUE1", nullptr, 0, 0, 100, 22), StringInit{});
  // Drawn twice: the second call must not add a second picture child.
  for (int i = 0; i < 2; ++i) DrawUnitClassIcon(7, nullptr, nullptr, &button, false, -1);
  ASSERT_NE(button.firstChild, nullptr);  // one square picture child; the label starts after it
  // The child is as wide as the 22-high button is tall, and the label is inset by that same 22.
  EXPECT_EQ(std::tuple(button.firstChild->NextInRing(), button.firstChild->rect.right,
                       static_cast<BitmapControl*>(button.firstChild)->pictureSlot, button.textInset),
            std::tuple(nullptr, 22, &b.unitPictures[11], 22));
}

}  // namespace
}  // namespace class_icon_test
