/*
 * Works out a facility's daily running charge: its class's price per build day, scaled by hex size
 * or area, weighed by strength and the owner's GDP a head.
 */
#include "sim/daily/facility_running.h"

#include "world/data_tables.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

float FacilityRunningCharge(const World& world, const UnitClassRecord& cls, float strength, float gdpPerCapita,
                            bool idle, bool idleForNothing) {
  const float t = cls.buildWorkPerPoint;
  // A class with no build time has no price per day: it costs nothing to keep.
  if (!(cls.flags & (kClassSettlement | kClassProduction)) || !(t > 0.0f)) return 0.0f;
  // Roads that are not populated settlements scale by the hex scale, everything else by its
  // square.
  const bool bySize = (cls.flags & kClassRoad) && !(cls.flags & kClassSettlementPopulation);
  const float k = bySize ? static_cast<float>(world.mapHeader.hexScale) : world.mapHeader.scaleSquared;
  const float perDay = cls.price / t * k;
  if (!idle) return (strength + 1.0f) * (perDay / kWorkingUpkeepDivisor) * gdpPerCapita;
  if (!idleForNothing) return (2.0f * strength + 1.0f) * (perDay / kIdleUpkeepDivisor) * gdpPerCapita;
  return 0.0f;
}
