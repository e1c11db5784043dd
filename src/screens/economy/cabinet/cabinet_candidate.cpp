/*
 * Reads cabinet candidates out of the world's packed people bytes, places a leaning in one of
 * three political bands, ages a candidate by the game days elapsed, and shows a candidate's
 * portrait and name. It also reads the local player's cabinet seat for a department. Every seat
 * and portrait read holds g_simulationLock. A seat lookup with the department or local player out
 * of range gives null, and the three seat accessors then return 0, so callers can treat 0 as
 * "nothing seated or chosen".
 */
#include "screens/economy/cabinet/cabinet_candidate.h"

#include <cstring>

#include "records/le_bytes.h"
#include "records/player_record.h"
#include "screens/common/units/unit_lists.h"
#include "sim/simulation_lock.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "world/data_tables.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {

// Leanings below -40 fall in band 0, above 40 in band 2, and -40 through 40 inclusive in band 1.
constexpr int32_t kLeftLeaning = -40;
constexpr int32_t kRightLeaning = 40;

// Returns the local player's policy for the department, or null when the department or local
// player index is out of range.
const CabinetPolicy* CabinetSeat(int32_t department) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const int32_t local = g_world.gameState.localPlayer;
  if (department < 0 || department >= kCabinetPosts || local < 0 || local >= kMaxPlayers) return nullptr;
  return &g_world.players[local].displayPolicy.cabinetPolicy[department];
}

}  // namespace

// Candidate c's entry starts at c times kPeopleEntrySize; candidate 5 starts at five entry sizes.
// An out-of-range c, or an entry that would run past the end of people, gives a default candidate.
CabinetCandidate ReadCandidate(const World& world, int32_t c) {
  CabinetCandidate out;
  if (c < kFirstCandidate || c > kLastCandidate) return out;
  const size_t at = static_cast<size_t>(c) * kPeopleEntrySize;
  if (at + kPeopleEntrySize > world.people.size()) return out;
  const uint8_t* e = world.people.data() + at;
  namespace a = candidate_at;
  out.status = e[a::kStatus];
  // The leaning byte is read as signed, so 0xFF is -1.
  out.leaning = static_cast<int8_t>(e[a::kLeaning]);
  out.age = e[a::kAge];
  out.popularity = e[a::kPopularity];
  out.charisma = e[a::kCharisma];
  out.competence = e[a::kCompetence];
  out.initiative = e[a::kInitiative];
  out.integrity = e[a::kIntegrity];
  out.militaryIq = e[a::kMilitaryIq];
  out.generalIq = e[a::kGeneralIq];
  out.diplomaticIq = e[a::kDiplomaticIq];
  out.economicIq = e[a::kEconomicIq];
  out.productionIq = e[a::kProductionIq];
  out.domesticIq = e[a::kDomesticIq];
  out.leadership = e[a::kLeadership];
  out.tactics = e[a::kTactics];
  // Experience and military rating are little-endian 16-bit values; the other fields are single
  // bytes.
  out.experience = le::LoadI16(e + a::kExperience);
  out.militaryRating = le::LoadI16(e + a::kMilitaryRating);
  std::memcpy(out.name, e + a::kName, a::kNameSize);
  // The byte after the copied name is zeroed, so a name filling all kNameSize bytes still ends.
  out.name[a::kNameSize] = '\0';
  return out;
}

// For example, -41 gives 0, -40 and 40 give 1, and 41 gives 2.
int32_t PoliticIndex(int32_t leaning) {
  if (leaning < kLeftLeaning) return 0;
  return leaning > kRightLeaning ? 2 : 1;
}

int32_t CandidateAge(const World& world, const CabinetCandidate& c) {
  // The day difference is taken in 64 bits, so subtracting the start day cannot overflow.
  const int64_t days = static_cast<int64_t>(world.gameState.currentDay) - world.gameState.startDay;
  // Only whole years count: 729 days adds 1 to the stored age.
  return c.age + static_cast<int32_t>(days / 365);
}

void ShowCandidatePortrait(int32_t c, Control* picture, Control* caption) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (c < kFirstCandidate || c > kLastCandidate) {
    // An empty seat shows no picture, not the form's own sheet cut where
    // the last portrait stood.
    if (picture && picture->kind == kKindBitmap) {
      auto* b = static_cast<BitmapControl*>(picture);
      b->pictureSlot = nullptr;
      // A set of -1 leaves no image to draw, which the tests check as a negative set.
      for (BitmapImage& image : b->images) image.set = -1;
      // Marked dirty so the cleared picture is redrawn.
      picture->state |= kStateDirty;
    }
    if (caption) ControlSetText(caption, "");
    return;
  }
  // A candidate in range gets its cell of the cabinet portrait sheet.
  IconCellRect(c, picture, nullptr);
  if (caption) ControlSetText(caption, ReadCandidate(g_world, c).name);
}

// Slot 0 of the seat; 0 when there is no seat.
uint8_t SeatState(int32_t department) {
  const CabinetPolicy* s = CabinetSeat(department);
  return s ? CabinetId(*s, 0) : 0;
}

// Slot 1 of the seat, the seated candidate's number; 0 when there is no seat.
uint8_t SeatedMinister(int32_t department) {
  const CabinetPolicy* s = CabinetSeat(department);
  return s ? CabinetId(*s, 1) : 0;
}

// The seat's chosen-priority mask; 0 when there is no seat.
uint32_t DepartmentPriorities(int32_t department) {
  const CabinetPolicy* s = CabinetSeat(department);
  return s ? CabinetPriorities(*s) : 0;
}
