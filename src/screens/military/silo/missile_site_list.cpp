/*
 * Decides whether a missile class is silo-based and fills a list box with the local player's
 * facilities that can take it. A class counts as silo-based when its loadable mask has the silo
 * bit, or when the caller passes the silo platform kind. Silo designs list silo facilities (type
 * 2, kind filter -1), others list site-production facilities (kind 4, type filter -1).
 */
#include "screens/military/silo/missile_site_list.h"

#include <cstdint>

#include "screens/common/units/unit_lists.h"
#include "screens/military/inventory/missile_load_lists.h"
#include "sim/simulation_lock.h"
#include "ui/list_control.h"
#include "world/list_holder.h"
#include "world/local_player.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

constexpr uint8_t kSiloPlatform = 0x10;
constexpr int32_t kSiloFacility = 2;
constexpr int32_t kSiteProductionFacility = 4;

}  // namespace

bool SiloBasedDesign(const UnitClassRecord& cls) { return (cls.loadableMask & kSiloPlatform) != 0; }

bool FillMissileSiteList(ListBoxControl* list, const UnitClassRecord& cls, int32_t kind) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const bool silo = SiloBasedDesign(cls) || kind == kPlatformSilo;
  // With no list the silo answer is still returned, so callers can use the call as a plain test.
  if (!list) return silo;
  ListHolder found{};
  CollectFacilitiesAvailableFirst(g_world, CollectFacilityArgs{.resultList = &found,
                                                               .list = list,
                                                               .facilityKind = silo ? -1 : kSiteProductionFacility,
                                                               .owner = LocalPlayerIndex(g_world),
                                                               .facilityType = silo ? kSiloFacility : -1});
  // The collected holder only feeds the list rows and is emptied before layout.
  ListHolderClear(found);
  ListLayoutRows(list);
  return silo;
}
