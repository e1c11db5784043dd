/*
 * Works out a facility type's price, build cost, supplier rate, main product and site output, and
 * PreviewBuild combines them for one hex. The price's own part feeds the foundation. Without a
 * hex, the preview is the full-efficiency cost and the class's base build days. With a hex, the
 * site's supply share eff scales the cost, days and output, and the level byte and engineer effort
 * set the build days. A check-only ProcessUnitStack call decides whether the build is refused.
 */
#include "screens/common/facilities/site_figures.h"

#include <cmath>

#include "records/hex_cell.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "sim/daily/product_fields.h"
#include "units/class_fields.h"
#include "units/facilities/facility_build.h"
#include "world/local_player.h"
#include "world/record_helpers.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// Where the world economy block keeps the scale a site's needs are valued at.
constexpr size_t kWorldGoodsScaleAt = 804;

}  // namespace

float ClassCostScale(const World& world, const UnitClassRecord& cls) {
  const bool bySize = (cls.flags & kClassRoad) && !(cls.flags & kClassSettlementPopulation);
  return bySize ? static_cast<float>(world.mapHeader.hexScale) : world.mapHeader.scaleSquared;
}

FacilityPriceParts FacilityPriceOf(const World& world, const PlayerRecord& buyer, const UnitClassRecord& cls) {
  FacilityPriceParts out;
  out.own = ClassCostScale(world, cls) * cls.price;
  // Goods are always counted at scaleSquared, whatever the class's own cost scale.
  out.goods = (MaterialPrice(buyer) * cls.firepower + GoodsPrice(buyer) * cls.resourceB) * world.mapHeader.scaleSquared;
  return out;
}

float FacilityBuildCost(const FacilityPriceParts& price, float costFactor, float eff) {
  // Example: own 100, goods 50, eff 0.5 and factor 1.2 give (100 x 0.2 + 150 x 0.5) x 1.2 = 114.
  return (price.own * kFoundationShare + (price.goods + price.own) * eff) * costFactor;
}

float HexSupplierRate(const World& world, const HexCell& cell) {
  const int owner = CellOwner(cell.word), loyal = CellLoyalTo(cell.word);
  if (owner != loyal) return 0.0f;
  const UnitRecord* lead = GetActiveObject(&cell, true);
  // GetActiveObject chooses the lead; without one, the loyal region's efficiency is used.
  return lead ? lead->efficiency : world.players[loyal].efficiency;
}

int MainProduct(const UnitClassRecord& cls) {
  float w[11];
  if (!classfields::ProductValues(cls, w)) return -1;
  int best = -1;
  // The strict > keeps the first of equal weights: weights 0, 2, 2 give product 1.
  for (int p = 0; p < 11; ++p)
    if (w[p] > 0.0f && (best < 0 || w[p] > w[best])) best = p;
  return best;
}

float SiteOutput(const World& world, const HexCell& cell, const UnitClassRecord& cls, float e, float need) {
  float v = e * need * SupplyLevelFactor(HexLevelByte(world, cell), HexSupplierRate(world, cell));
  const int p = MainProduct(cls);
  if (p >= 0) {
    const PlayerRecord& owner = world.players[CellOwner(cell.word)];
    // The owner is read from the cell, so a hex held against its loyalty is valued at its holder's
    // factors.
    v = v * product::Get(owner, p, product::kProductivity) * product::Factors(world, owner)[product::kOutputFactor + p];
  }
  return v;
}

float SiteMainProductOutput(const World& world, const UnitClassRecord& cls, float output) {
  float w[11];
  const int p = MainProduct(cls);
  if (p < 0 || !classfields::ProductValues(cls, w)) return 0.0f;
  float valued = 0.0f;
  for (int i = 0; i < 11; ++i) valued += w[i] * product::WorldReal(world, i, product::kWorldOutputWeight);
  const float scale = product::WorldReal(world, 0, kWorldGoodsScaleAt);
  // Written as !(x > 0) so that a NaN total or scale also returns 0 instead of dividing.
  if (!(valued > 0.0f) || !(scale > 0.0f)) return 0.0f;
  const float share = w[p] * product::WorldReal(world, p, product::kWorldOutputWeight) / valued;
  // Example: output 10, share 0.5, scaleSquared 4 and scale 2 give 10 x 0.5 x 4 / 2 = 10.
  return output * share * world.mapHeader.scaleSquared / scale;
}

float PerBuildDay(float amount, float days) { return days > 0.0f ? amount / days : 0.0f; }

float LocalCostFactor(const World& world) {
  const PlayerRecord* local = LocalPlayer(world);
  return local ? local->costFactor : 0.0f;
}

float LocalOutput(const World& world, int product) {
  const PlayerRecord* local = LocalPlayer(world);
  return local ? product::Get(*local, product, product::kOutput) : 0.0f;
}

BuildPreview PreviewBuild(const World& world, int32_t classIndex, const HexCell* cell) {
  BuildPreview out;
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  if (!cls) return out;
  const PlayerRecord* localRecord = LocalPlayer(world);
  if (!localRecord) return out;
  const PlayerRecord& local = *localRecord;
  const FacilityPriceParts price = FacilityPriceOf(world, local, *cls);
  const float mult = local.costFactor;
  out.foundation = price.own * kFoundationShare * mult;
  // With no hex, need and output stay 0 and refused keeps its default of true.
  if (!cell) {
    out.cost = FacilityBuildCost(price, mult);
    out.days = cls->buildWorkPerPoint;
    out.supplied = true;
    return out;
  }
  const SiteSupply site = HexSiteSupply(world, *cell, *cls, classIndex, CellOwner(cell->word));
  out.need = site.need;
  // Example: supply 30 against need 40 gives 0.75; supply at or above need gives 1.
  out.eff = site.need > site.supply ? site.supply / site.need : 1.0f;
  out.cost = FacilityBuildCost(price, mult, out.eff);
  float s = EngineerEffort(world, *cell);
  // Effort above 1 is damped, e.g. 4 becomes 2; effort of 1 or less is used as is.
  if (s > 1.0f) s = std::sqrt(s);
  const uint8_t level = HexLevelByte(world, *cell);
  const float factor = SupplyLevelFactor(level, HexSupplierRate(world, *cell));
  out.level = level;
  // The square root keeps s above 1 exactly when it was above 1, so a fortifying class on a hex
  // with level 0 is still supplied when engineers work there.
  out.supplied = level != 0 || (s > 1.0f && (cls->flags & kClassFortifies));
  // Example: work 20, factor 1, s 2 and eff 0.75 give 20 / 2 x 0.75 = 7.5 days. An unsupplied hex
  // keeps 0 days.
  if (out.supplied) out.days = cls->buildWorkPerPoint / (factor * s) * out.eff;
  // eff 0.75 gives an effective strength of 0.75 - 0.25 x 0.75 x 0.3 = 0.69375.
  out.output = SiteOutput(world, *cell, *cls, EffectiveStrength(out.eff), site.need);
  // The check changes nothing: it only asks whether the local player may build here.
  out.refused = !ProcessUnitStack(const_cast<World&>(world), const_cast<HexCell&>(*cell), 0, 0, classIndex, 1.0f, true,
                                  true, true);
  return out;
}
