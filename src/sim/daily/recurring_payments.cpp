/*
 * Settles each region's recurring obligations for one day. RunRecurringItems walks the world's
 * circular list of recurring items and uses RecurringItemDueOn to pick those due today. For each
 * item the region pays, it books daily interest, pays the installment from treasury or product
 * stock, and carries any shortfall as arrears with default messages. When the term ends it pays
 * the item off, turns it into a forced daily repayment, or rolls it over. Each item is copied into
 * a RecurringFields and written back only when the region is its payer; the per-kind totals and
 * the held amount go onto the region at the end.
 */
#include "sim/daily/recurring_payments.h"

#include <algorithm>

#include "app/calendar.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "records/le_bytes.h"
#include "records/player_record.h"
#include "sim/player_services.h"
#include "world/recurring_item.h"
#include "world/region_figures.h"
#include "world/world.h"

namespace {



// The stock is a little-endian float at kProductStockAt inside the product's byte record; goods
// items move it directly.
float StockOf(const PlayerRecord& r, int p) { return le::LoadF32(r.products[p].bytes + kProductStockAt); }
void SetStock(PlayerRecord& r, int p, float v) { le::StoreF32(r.products[p].bytes + kProductStockAt, v); }

// The base (prime) rate falls back to 0 when the world economy buffer is too short to hold it, so
// an empty world yields no base interest.
float BaseRate(const World& world) {
  if (world.worldEconomy.size() < kWorldPrimeRateAt + 4) return 0.0f;
  return le::LoadF32(world.worldEconomy.data() + kWorldPrimeRateAt);
}

bool IsGoods(const RecurringFields& f) { return (f.flags & kRecurringGoods) != 0; }

// What the payer has to pay with: its money, or its stock of the product;
// never below 0.
float Available(const PlayerRecord& payer, const RecurringFields& f) {
  const float have = IsGoods(f) ? StockOf(payer, f.product) : payer.treasury;
  return have > 0.0f ? have : 0.0f;
}

// What goes to region 0 pays back a loan; anything else between regions is
// aid, tribute or a deal's instalment.
void Transfer(World& world, PlayerRecord& payer, PlayerRecord& payee, const RecurringFields& f, float paid) {
  if (IsGoods(f)) {
    SetStock(payer, f.product, StockOf(payer, f.product) - paid);
    SetStock(payee, f.product, StockOf(payee, f.product) + paid);
  } else {
    // Money paid to region 0 is booked as a repayment; anything else is booked as a foreign
    // expense. The payee always sees foreign income.
    ChargeTreasury(world, payer, f.payee == 0 ? Ledger::kRepaid : Ledger::kForeignExpense, paid);
    CreditTreasury(world, payee, Ledger::kForeignIncome, paid);
  }
}


}  // namespace

// The date is converted only for monthly and yearly periods; daily and weekly items use the raw
// day number.
bool RecurringItemDueOn(const RecurringFields& f, int32_t today) {
  GameDate date;
  date.dayNumber = today;
  switch (f.periodKind) {
    // Period kind 0 is treated like daily, so a zeroed item is due every day.
    case 0:
    case kPeriodDaily:
      return true;
    case kPeriodWeekly:
      // The second modulo keeps the weekday in 1..7 even for negative day numbers.
      return ((today + 2) % 7 + 7) % 7 + 1 == f.dueDay;
    case kPeriodMonthly: {
      DayNumberToDate(date);
      if (date.day == f.dueDay) return true;
      // A due day past the month's end falls on its last day: due day 31 pays on 30 April and on
      // 28 February in a non-leap year.
      const int32_t days = DaysInMonth(date);
      return days < f.dueDay && date.day == days;
    }
    case kPeriodYearly: {
      DayNumberToDate(date);
      int32_t day = DayOfYear(date);
      // 29 February and 1 March of a leap year are both day 60.
      if (IsLeapYear(date) && day >= 61) --day;
      return day == f.dueDay;
    }
    // Unknown period kinds are never due.
    default:
      return false;
  }
}

// The list may hold items of every region; this walk pays only those whose payer is this region
// and counts those whose payee it is.
void RunRecurringItems(World& world, PlayerRecord& region) {
  // Per-kind outstanding amounts for kinds 0 to 2, taken before today's payment reduces them.
  float totals[3] = {0.0f, 0.0f, 0.0f};
  float held = 0.0f;
  const int32_t today = static_cast<int32_t>(world.gameState.currentDay);
  const float baseRate = BaseRate(world);
  const int self = region.number;

  // The list is circular; the walk stops when it returns to the first item, and runs zero times
  // when the list is empty.
  RecurringItem* first = world.recurringItems;
  RecurringItem* item = first;
  while (item) {
    RecurringFields f = LoadRecurringFields(*item);
    // Finished items, out-of-range players and goods items naming an out-of-range product are
    // skipped entirely and never written back.
    const bool usable = f.kind != kRecurringFinished && f.payer < kMaxPlayers && f.payee < kMaxPlayers &&
                        (!IsGoods(f) || f.product < kProductCount);
    // An item the region both pays and receives is only counted as held.
    if (usable && f.payee == self) {
      held += f.amount;
    } else if (usable && f.payer == self) {
      PlayerRecord& payer = world.players[f.payer];
      PlayerRecord& payee = world.players[f.payee];
      if (f.kind < 3) totals[f.kind] += f.amount;

      if (!IsGoods(f)) {
        // A positive rate is used as is; a zero or negative rate means a spread over the base
        // rate. With base 0.05, a rate of -0.01 gives 0.06.
        const float r = f.rate > 0.0f ? f.rate : baseRate - f.rate;
        float interest = 0.0f;
        if (f.flags & kRecurringInterest) interest = r * f.amount / 365.0f;
        // Arrears bear interest whether or not the interest flag is set.
        if (f.arrears != 0.0f) interest += r * f.arrears / 365.0f;
        // Interest is only tallied on both sides here; no money moves for it.
        payer.dayInterestPaid += interest;
        payee.dayInterestReceived += interest;
      }

      bool ended = false;
      if (RecurringItemDueOn(f, today)) {
        const float available = Available(payer, f);
        float due = f.installment;
        // Repaying items never pay more than what remains and reduce the amount by the payment.
        if (f.flags & kRecurringRepays) {
          due = std::min(f.installment, f.amount);
          f.amount -= due;
        }
        float paid;
        if (due <= available) {
          // Money left after the installment pays down arrears, capped at one more installment.
          const float extra = f.arrears > 0.0f ? std::min({available - due, f.installment, f.arrears}) : 0.0f;
          f.arrears -= extra;
          paid = due + extra;
        } else {
          // Default: everything available is paid and the rest joins the arrears.
          const float shortfall = due - available;
          f.arrears += shortfall;
          paid = available;
          if (!IsGoods(f)) {
            BroadcastPlayerMessage(world, payer, 0, kMsgDefaultMoneyFriendly, kMsgDefaultMoneyOthers,
                                   kMsgDefaultMoneyOthers, nullptr, MessageParams{});
            PostPlayerMessage(world, payer, self, kMsgYouDefaultedMoney, nullptr, MessageParams{});
            if (f.payee != 0) {
              MessageParams p;
              p.p1 = static_cast<uint32_t>(self);
              p.p2 = static_cast<uint32_t>(f.arrears);
              PostPlayerMessage(world, payee, self, kMsgPayerDefaultedMoney, nullptr, p);
            }
            // Only money defaults cut the credit rating and add to the turn's defaulted total;
            // goods defaults only send messages.
            payer.creditRating *= 0.98f;
            payer.turnDefaulted += shortfall;
          } else {
            BroadcastPlayerMessage(world, payer, 0, kMsgDefaultGoodsFriendly, kMsgDefaultGoodsOthers,
                                   kMsgDefaultGoodsOthers, nullptr, MessageParams{});
            PostPlayerMessage(world, payer, self, kMsgYouDefaultedGoods, nullptr, MessageParams{});
            if (f.payee != 0) {
              MessageParams p;
              p.p1 = static_cast<uint32_t>(self);
              p.p2 = f.product;
              PostPlayerMessage(world, payee, self, kMsgPayerDefaultedGoods, nullptr, p);
            }
          }
        }
        Transfer(world, payer, payee, f, paid);
        // paymentsLeft counts down only from a positive value; 0 means no limit on payments.
        if (f.paymentsLeft > 0) {
          --f.paymentsLeft;
          if (f.paymentsLeft == 0) ended = true;
        }
      }

      // The term can also end on the maturity day or, for repaying items, once both the amount and
      // the arrears drop below 1.
      if (f.maturityDay == static_cast<uint32_t>(today)) ended = true;
      if ((f.flags & kRecurringRepays) && f.amount < 1.0f && f.arrears < 1.0f) ended = true;
      if (ended) {
        // months uses the term as it stood before the clip below.
        const float months = 12.0f * static_cast<float>(f.termYears);
        if (f.kind != 0 && PlayerRatingB(world, payer, months) >= 0.5f && f.termYears > 1) f.termYears = 1;
        // Arrears are folded into the amount so the final settlement covers both.
        f.amount += f.arrears;
        f.arrears = 0.0f;
        if (f.kind == 0) {
          if (f.amount <= Available(payer, f)) {
            Transfer(world, payer, payee, f, f.amount);
            if (!IsGoods(f) && f.payee == 0) {
              MessageParams p;
              p.p1 = static_cast<uint32_t>(f.amount);
              PostPlayerMessage(world, payer, self, kMsgLoanRepaid, nullptr, p);
            }
            f.amount = 0.0f;
            f.kind = kRecurringFinished;
          } else {
            // Unpaid at term end: the whole amount becomes a daily repayment of one 365th, so 3650
            // gives 10 a day, with interest.
            payer.creditRating *= 0.95f;
            f.flags |= kRecurringInterest | kRecurringRepays;
            f.kind = 0;
            f.periodKind = kPeriodDaily;
            f.dueDay = 1;
            f.paymentsLeft = 0;
            f.installment = f.amount / 365.0f;
            f.startDay = static_cast<uint32_t>(today);
            f.maturityDay = 0;
            // A positive rate gains the base rate; a non-positive one moves further below zero by
            // the base rate.
            f.rate = f.rate > 0.0f ? baseRate + f.rate : f.rate - baseRate;
            if (!IsGoods(f) && f.payee == 0) {
              PostPlayerMessage(world, payer, self, kMsgForcedRepayment, nullptr, MessageParams{});
              BroadcastPlayerMessage(world, payer, kMsgForcedRepaymentNews, kMsgForcedRepaymentNews,
                                     kMsgForcedRepaymentNews, kMsgForcedRepaymentNews, nullptr, MessageParams{});
            }
          }
        } else {
          // Other kinds roll over: a new maturity termYears later and a rate from the payer's
          // rating.
          GameDate date;
          date.dayNumber = today;
          DayNumberToDate(date);
          date.year = static_cast<int16_t>(date.year + f.termYears);
          DateToDayNumber(date);
          f.maturityDay = static_cast<uint32_t>(date.dayNumber);
          f.rate = PlayerRatingB(world, payer, months);
          PostPlayerMessage(world, payer, self, kMsgRolledOver, nullptr, MessageParams{});
        }
      }
      StoreRecurringFields(*item, f);
    }
    // Step to the next node before any early exit so the loop condition sees null or the wrap to
    // the first item.
    ListNode* next = item->next();
    if (next == first) break;
    item = static_cast<RecurringItem*>(next);
  }

  // Totals and held are overwritten, not accumulated, so each walk reflects only today's state.
  region.debtKind0 = totals[0];
  region.debtKind1 = totals[1];
  region.debtKind2 = totals[2];
  region.heldDebt = held;
}
