/*
 * Turns a diplomatic offer into the readable block used in message bodies and reckons each side's
 * money value. DescribeOffer writes the section headers, lets DescribeOfferItems write the offered
 * and requested groups straight into the rest of its buffer, and then adds both OfferGroupValue
 * totals, the message and the expiry line. Writer tracks the write position so that every routine
 * keeps the buffer terminated and stops early when room runs short. ShownOffer makes a
 * cancellation show and count the recurring item it cancels. Unit records are read under the units
 * lock.
 */
#include "sim/offer_description.h"

#include <cstdarg>
#include <cstring>

#include "app/calendar.h"
#include "app/number_text.h"
#include "platform/fpenv.h"
#include "sim/dip_offer.h"
#include "world/unit_create.h"
#include "records/unit_record.h"
#include "world/id_lookups.h"
#include "records/le_bytes.h"
#include "world/recurring_item.h"
#include "world/text/rule_tables.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// Formats into a fixed buffer from a position on, never past its end, and
// keeps it terminated.
class Writer {
 public:
  // The buffer is emptied at once so the result is a valid string even if nothing is written. A
  // null or zero-size buffer turns every Put into a no-op.
  Writer(char* buffer, size_t size) : buffer_(buffer), size_(size) {
    if (buffer_ && size_) buffer_[0] = '\0';
  }
  // Put refuses to write once only the terminator slot is left, and it caps the advance at size -
  // pos - 1. With size 10, pos 6 and n 7, pos stops at 9, the last slot, which holds the
  // terminator.
  void Put(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!buffer_ || pos_ + 1 >= size_) return;
    va_list args;
    va_start(args, format);
    const int n = plat::FormatTextV(buffer_ + pos_, size_ - pos_, format, args);
    va_end(args);
    if (n > 0) pos_ += std::min(static_cast<size_t>(n), size_ - pos_ - 1);
  }
  // True when fewer than `margin` characters remain past the position.
  bool Past(size_t margin) const { return static_cast<int64_t>(pos_) > static_cast<int64_t>(size_) - static_cast<int64_t>(margin); }
  int pos() const { return static_cast<int>(pos_); }
  char* here() { return buffer_ + pos_; }
  size_t room() const { return size_ - pos_; }
  // Advance adopts characters another routine wrote at here(), capped at size - 1 so pos always
  // rests on the terminator.
  void Advance(int n) {
    if (n > 0) pos_ = std::min(pos_ + static_cast<size_t>(n), size_ ? size_ - 1 : 0);
  }

 private:
  char* buffer_;
  size_t size_;
  size_t pos_ = 0;
};

// A deal item as shown: the recurring item it cancels when that one is still
// active, else the item itself.
struct ShownItem {
  bool goods;
  int frequency;
  int count;
  int product;
  float amount;
  float arrears;
};

// A nonzero id names a recurring item to cancel. While that item is found and not finished, its
// stored fields (payments left, arrears) are shown in place of the deal item's. Otherwise the deal
// item's own values are used.
ShownItem ShownOffer(World& world, const DealItem& item) {
  if (item.id != 0) {
    if (const RecurringItem* r = FindRecurringItemById(world, item.id)) {
      const RecurringFields f = LoadRecurringFields(*r);
      if (f.kind != kRecurringFinished)
        return ShownItem{(f.flags & kRecurringGoods) != 0, f.periodKind, f.paymentsLeft, f.product, f.amount,
                         f.arrears};
    }
  }
  return ShownItem{item.goods(), item.frequency, item.paymentCount, item.product, item.amount, item.arrears};
}

// Goods print with the product's tab label and unit text, and money prints in currency form.
void AmountText(const ShownItem& item, float amount, char (&out)[kNumberTextSize]) {
  if (item.goods)
    FormatNumberText(out, 0, 0, TextListText(kListProdtabs, item.product), 0, TextListText(kListProdunits, item.product),
                     0, amount);
  else
    FormatNumberText(out, 1, 0, "", 1, "", 0, amount);
}

// Index 0 and indexes beyond the class table both mean no class.
const UnitClassRecord* OfferedClass(const World& world, int32_t index) {
  return index > 0 && static_cast<size_t>(index) < world.unitClasses.size() ? &world.unitClasses[static_cast<size_t>(index)]
                                                                            : nullptr;
}

// The name field may fill its array without a terminator, so its length is bounded by the array
// size.
std::string ClassName(const UnitClassRecord& c) { return std::string(c.name, strnlen(c.name, sizeof c.name)); }

// Missiles are the units of missile (stock) classes.
bool IsMissileClass(const UnitClassRecord& c) { return (c.flags & kClassStock) != 0; }

float ClassCost(const UnitClassRecord& c) { return static_cast<float>(c.valuePerPoint); }

// The price is the float at byte 12 of the local player's record for the product. An invalid local
// player or product gives 0, so such goods add nothing to a value.
float ProductPrice(const World& world, int product) {
  const int local = world.gameState.localPlayer;
  if (local < 0 || local >= kMaxPlayers || product < 0 || product >= kProductCount) return 0.0f;
  return le::LoadF32(world.players[local].products[product].bytes + 12);
}

}  // namespace

// Writes one line per item in a fixed order: agreements (from type 1), deal items, reserve units,
// missiles, unit designs, land tags and discoveries. After each line it stops if fewer than 64
// characters remain. It returns the number of characters written, not counting the terminator.
int DescribeOfferItems(World& world, const OfferItemGroup& group, char* buffer, size_t size) {
  Writer w(buffer, size);
  const auto full = [&] { return w.Past(64); };
  const TreatyTypeTable& treaties = RuleTablesOf(world).rTreatyTypes;
  for (int i = 1; i < kAgreementTypes; ++i) {
    const TreatyTypeEntry* type = TreatyType(treaties, i);
    if (!type || !type->name || group.agreements[i] == 0) continue;
    // The agreement byte read as signed marks a cancellation when negative, so 0xFF prints "CANCEL
    // " before the treaty name.
    w.Put("%s%s\n", static_cast<int8_t>(group.agreements[i]) < 0 ? "CANCEL " : "", type->name.get());
    if (full()) return w.pos();
  }
  for (const DealItem& item : group.dealItems) {
    const ShownItem shown = ShownOffer(world, item);
    const char* prefix = item.id != 0 ? "CANCEL " : "";
    char amount[kNumberTextSize];
    AmountText(shown, shown.amount, amount);
    const char* frequency = TextListText(kListPayfrequency, shown.frequency);
    // With both a count and a frequency, the line reads like "12x Monthly $ 2.50 M". Otherwise the
    // frequency label goes straight before the amount.
    if (shown.count != 0 && shown.frequency != 0)
      w.Put("%s%dx %s %s", prefix, shown.count, frequency, amount);
    else
      w.Put("%s%s %s", prefix, frequency, amount);
    if (shown.arrears != 0.0f) {
      char arrears[kNumberTextSize];
      AmountText(shown, shown.arrears, arrears);
      w.Put(" Arrears %s", arrears);
    }
    w.Put("\n");
    if (full()) return w.pos();
  }
  {
    WorldLockGuard hold(world, kLockUnits);
    // Pass 0 lists units of ordinary classes and pass 1 those of missile classes. A unit with no
    // class counts as ordinary.
    for (int pass = 0; pass < 2; ++pass) {
      for (const OfferUnit& entry : group.units) {
        const UnitRecord* unit = FindUnitById(world, entry.unitId);
        if (!unit) continue;
        const UnitClassRecord* c = OfferedClass(world, unit->classIndex);
        const bool missile = c && IsMissileClass(*c);
        if (missile != (pass == 1)) continue;
        if (!missile) {
          w.Put("%s Reserve Unit\n", UnitDisplayName(world, *unit).c_str());
        } else {
          // Class flag bit 3 marks the intercontinental kinds.
          w.Put((c->flags & kClassSpecialWeaponB) ? "%dx %s %s ICBM\n" : "%dx %s %s Missile\n", static_cast<int>(entry.quantity),
                ClassName(*c).c_str(), TextListText(kListWeaptype, WarheadLabel(c->flags)));
        }
        if (full()) return w.pos();
      }
    }
  }
  for (int32_t design : group.designs) {
    if (const UnitClassRecord* c = OfferedClass(world, design)) {
      w.Put("%s Unit Design\n", ClassName(*c).c_str());
      if (full()) return w.pos();
    }
  }
  const int hexSize = static_cast<int>(world.mapHeader.hexScale);
  for (int n = 0; n < kAreaTags; ++n) {
    // Bit n of the mask selects tag n, printed as n + 1. The area is hexes × hexScale²: for
    // example, 10 hexes at scale 20 give 4000.
    if (!(group.areaMask & (1u << n))) continue;
    const int hexes = static_cast<int>(group.areas[n].size());
    // A large tag on a large-hex map passes the 32-bit range.
    const long long area = static_cast<long long>(hexes) * hexSize * hexSize;
    w.Put("Land Tag %d (%lld sq km) (%d)\n", n + 1, area, hexes);
    if (full()) return w.pos();
  }
  for (int32_t tech : group.discoveries) {
    if (tech < 0 || static_cast<size_t>(tech) >= world.techs.size()) continue;
    w.Put("%s Research Discovery\n", world.techs[static_cast<size_t>(tech)].name.c_str());
    if (full()) return w.pos();
  }
  return w.pos();
}

// Sums the group's worth. A deal item counts count times when count exceeds 1 and once otherwise,
// and goods are priced at the local player's price; 12 payments of 2.5 M give 30 M. Units, designs
// and discoveries add class and tech values. Items that cannot be found add nothing.
float OfferGroupValue(World& world, const OfferItemGroup& group) {
  float value = 0.0f;
  for (const DealItem& item : group.dealItems) {
    const ShownItem shown = ShownOffer(world, item);
    const float times = static_cast<float>(shown.count > 1 ? shown.count : 1);
    value += times * (shown.goods ? ProductPrice(world, shown.product) * shown.amount : shown.amount);
  }
  {
    WorldLockGuard hold(world, kLockUnits);
    for (const OfferUnit& entry : group.units) {
      const UnitRecord* unit = FindUnitById(world, entry.unitId);
      if (!unit) continue;
      const UnitClassRecord* c = OfferedClass(world, unit->classIndex);
      if (!c) continue;
      // Upkeep is reckoned at the owner's prices.
      const float priceFactor = unit->owner < kMaxPlayers ? world.players[unit->owner].costFactor : 0.0f;
      if (!IsMissileClass(*c)) {
        // A unit held in the second placement costs half its upkeep.
        const float f = unit->byte18 == 2 ? 0.5f : 1.0f;
        value += ClassCost(*c) * unit->strength + priceFactor * c->costPerElement * f * unit->strength;
      } else {
        const float q = entry.quantity;
        // Classes of kind 2 or 3 count half their per-element cost.
        const float f = (c->kind == 2 || c->kind == 3) ? 0.5f : 1.0f;
        const float size = static_cast<float>(c->targetSize);
        value += q * ClassCost(*c) * size + (f * c->costPerElement * size * q + 0.9f) * priceFactor + 0.9f;
      }
    }
  }
  // The factor is chosen by the low two bits of the class kind: 0 gives 3, 1 gives 2, 2 gives 0.5
  // and 3 gives 1.
  static constexpr float kBranchFactors[4] = {3.0f, 2.0f, 0.5f, 1.0f};
  for (int32_t design : group.designs) {
    if (const UnitClassRecord* c = OfferedClass(world, design))
      value += (static_cast<float>(c->targetSize) * ClassCost(*c) + 0.9f) * kBranchFactors[c->kind & 3];
  }
  for (int32_t tech : group.discoveries)
    if (tech >= 0 && static_cast<size_t>(tech) < world.techs.size()) value += world.techs[static_cast<size_t>(tech)].value32;
  return value;
}

// Each item group is written straight into the remaining buffer and then adopted with Advance. The
// text ends early whenever fewer than 64 characters remain, and the result is its length.
int DescribeOffer(World& world, const DipOffer& offer, char* buffer, size_t size) {
  Writer w(buffer, size);
  w.Put("\n----- Items OFFERED:\n");
  w.Advance(DescribeOfferItems(world, offer.offered, w.here(), w.room()));
  if (w.Past(64)) return w.pos();
  w.Put("\n----- Items REQUESTED:\n");
  w.Advance(DescribeOfferItems(world, offer.requested, w.here(), w.room()));
  if (w.Past(64)) return w.pos();

  char offered[kNumberTextSize];
  char requested[kNumberTextSize];
  FormatNumberText(offered, 1, 0, "", 1, "", 0, OfferGroupValue(world, offer.offered));
  FormatNumberText(requested, 1, 0, "", 1, "", 0, OfferGroupValue(world, offer.requested));
  w.Put("\nFinancial Value: Offered %s, Requested %s.\n", offered, requested);

  if (offer.message) {
    // A message that would not fit with 64 characters to spare ends the text before it. An empty
    // message prints no section.
    if (w.Past(64 + offer.message->size())) return w.pos();
    if (!offer.message->empty()) {
      w.Put("\nMessage:\n");
      w.Put("%s\n", offer.message->c_str());
    }
  }
  if (w.Past(64)) return w.pos();

  GameDate expiry;
  expiry.dayNumber = static_cast<int32_t>(offer.expiryDay);
  DayNumberToDate(expiry);
  char date[32];
  FormatDateShort(expiry, date);
  // An expiry day before today prints as expired; on the expiry day itself the offer still reads
  // as valid.
  if (offer.expiryDay < world.gameState.currentDay) {
    w.Put("\nThis Offer EXPIRED on %s.\n", date);
    if (w.Past(0)) return w.pos();
  } else {
    w.Put("\nOffer Valid Until %s.\n", date);
    if (w.Past(64)) return w.pos();
  }
  w.Put("\n");
  return w.pos();
}

// Returns only the offered items. A null text gives an empty string, and the result is trimmed to
// the length written in a 4096-byte buffer.
std::string OfferItemsText(World& world, const char* dipOfferText) {
  if (!dipOfferText) return {};
  DipOffer offer;
  ParseDipOffer(world, dipOfferText, offer, false, false);
  std::string text(4096, '\0');
  const int n = DescribeOfferItems(world, offer.offered, text.data(), text.size());
  text.resize(static_cast<size_t>(n));
  return text;
}
