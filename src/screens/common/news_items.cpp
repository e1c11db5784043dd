/*
 * Copies a player's message out under the mail lock and marks it read, and sets a news icon on
 * whichever kind of control shows it. It also finds the hex an item concerns from its type's
 * argument kinds. ReadNewsItem produces the view that NewsItemPosition later reads, so the
 * position needs no mail lock.
 */
#include "screens/common/news_items.h"

#include "sim/player_messages.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/string_control.h"
#include "sim/simulation_lock.h"
#include "units/class_fields.h"
#include "world/id_lookups.h"
#include "world/text/message_types.h"
#include "world/world.h"

void SetNewsIconFrame(Control* c, int32_t frame, const char* name) {
  if (auto* bitmap = dynamic_cast<BitmapControl*>(c)) {
    bitmap->frame = static_cast<uint8_t>(frame);
    if (name) ControlSetText(c, name);
  } else if (name) {
    SetControlText(c, name);
  }
}

NewsItemView ReadNewsItem(World& world, int32_t owner, uint32_t serial) {
  NewsItemView view;
  // The guard holds until return, so the copied fields and the read flag come from the same
  // message state.
  WorldLockGuard hold(world, kLockMail);
  PlayerMessage* message = FindPlayerMessage(world, owner, serial);
  if (!message) return view;
  view.found = true;
  view.typeId = message->typeId;
  view.day = static_cast<int32_t>(message->day);
  view.importance = message->priority;
  for (int i = 0; i < 4; ++i) view.args[i] = message->params[i];
  view.headline = message->texts[0] ? message->texts[0] : "";
  view.text = message->texts[1] ? message->texts[1] : "";
  message->flags |= kNewsItemRead;
  return view;
}

uint32_t NewsItemPosition(World& world, const NewsItemView& item) {
  const MessageTypeRecord* type = MessageType(item.typeId);
  if (!type) return 0;
  // Hex arguments come first: every slot is checked for a hex before any unit is looked up.
  for (int i = 0; i < 4; ++i)
    if (type->paramKinds[i] == kArgHex) return item.args[i];
  for (int i = 0; i < 4; ++i) {
    if (type->paramKinds[i] != kArgUnit) continue;
    // Only the first unit slot counts: an empty id there ends the search with 0 and does not move
    // on to a later unit slot.
    if (item.args[i] == 0) return 0;
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* unit = FindUnitById(world, item.args[i]);
    return unit ? unitbytes::UnitPosition(*unit) : 0;
  }
  return 0;
}
