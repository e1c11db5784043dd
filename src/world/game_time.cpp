/*
 * Converts between minutes counted from the map's start day and a calendar date with hour and
 * minute.
 */
#include "world/game_time.h"

#include "world/game_state.h"
#include "world/world.h"

GameDateTime GameMinutesToDate(const World& world, uint32_t minutes) {
  GameDateTime out;
  // Start day plus whole elapsed days gives the day number, which DayNumberToDate turns into
  // calendar fields.
  out.date.dayNumber = static_cast<int32_t>(world.mapHeader.startDay + minutes / kGameDayMinutes);
  DayNumberToDate(out.date);
  const uint32_t ofDay = minutes % kGameDayMinutes;
  out.hour = static_cast<uint8_t>(ofDay / 60);
  out.minute = static_cast<uint8_t>(ofDay % 60);
  return out;
}

int32_t DateTimeToGameMinutes(const World& world, uint32_t dayNumber, uint32_t hourMinute) {
  // Hour is the low byte and minute the next byte, held at 59.
  const uint32_t hour = hourMinute & 0xFFu;
  uint32_t minute = (hourMinute >> 8) & 0xFFu;
  if (minute > 59) minute = 59;
  // Worked in 32-bit words that wrap, as the tick does; the result reads as signed.
  const uint32_t minutes = (dayNumber - world.mapHeader.startDay) * kGameDayMinutes + hour * 60 + minute;
  return static_cast<int32_t>(minutes);
}
