/*
 * Initialises, copies and restores region records and reads the two prices builds are priced in;
 * the functions keep no state of their own.
 */
#include "records/player_record.h"

#include <cstring>

#include "records/le_bytes.h"

namespace {

// Nulls the pointer words at 12 and 4,900 to 4,911 of one policy block.
void NullPolicyPointers(PlayerPolicyBlock& block) {
  block.pointerSlot12 = 0;
  for (uint32_t& slot : block.pointerSlots4900) slot = 0;
}

}  // namespace

void PlayerRecordInit(PlayerRecord& record) {
  record.pointerSlot48 = 0;
  NullPolicyPointers(record.displayPolicy);
  NullPolicyPointers(record.simPolicy);
  record.turnBestHex[0] = 0;
  record.turnBestHex[1] = 0;
}

void CopyPlayerRecord(PlayerRecord& destination, const PlayerRecord& source) {
  // A copy onto itself returns at once, since memcpy on overlapping memory is undefined.
  if (&destination == &source) return;
  std::memcpy(&destination, &source, sizeof(PlayerRecord));
}

void TickPolicyRestore(PlayerRecord& record) {
  // The count never drops below zero, so a record with none pending gets the simulation settings
  // on every call.
  if (record.pendingCommands > 0) --record.pendingCommands;
  if (record.pendingCommands == 0) record.displayPolicy = record.simPolicy;
}

float GoodsPrice(const PlayerRecord& record) {
  // The price limit is the little-endian float at byte 80 of the product row.
  return le::LoadF32(record.products[kGoodsProduct].bytes + kProductPriceLimitAt);
}

float MaterialPrice(const PlayerRecord& record) {
  return le::LoadF32(record.products[kMaterialsProduct].bytes + kProductPriceLimitAt);
}
