/*
 * Tests the due-day rules and one day's settlement of recurring items. A table checks
 * RecurringItemDueOn for every period kind. A fixture builds a world with a prime rate of 0.05,
 * day 1 January 2000 and players numbered by index, adds items to the world's list, and runs
 * RunRecurringItems for region 1 and sometimes region 2. Each test reads the item back with
 * LoadRecurringFields and checks treasuries, stocks, interest, arrears, credit ratings and totals
 * against traced numbers.
 */
#include "sim/daily/recurring_payments.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/calendar.h"
#include "app/list_node.h"
#include "records/le_bytes.h"
#include "records/player_record.h"
#include "world/recurring_item.h"
#include "world/region_figures.h"
#include "world/world.h"

namespace {

// Turns a calendar date into the day number that RunRecurringItems and RecurringItemDueOn read.
int32_t Day(int year, int month, int day) {
  GameDate d;
  d.year = static_cast<int16_t>(year);
  d.month = static_cast<uint8_t>(month);
  d.day = static_cast<uint8_t>(day);
  DateToDayNumber(d);
  return d.dayNumber;
}

// A zeroed item due monthly on dueDay; every other field, including kind and flags, starts at 0.
RecurringFields Monthly(uint8_t dueDay) {
  RecurringFields f{};
  f.periodKind = kPeriodMonthly;
  f.dueDay = dueDay;
  return f;
}

// Each row gives a period kind, a due day and a day number, and whether the item is due on that
// day.
TEST(RecurringDueDays, EachPeriodFallsDueOnItsDays) {
  // Pins the day numbering that the weekday rows below rely on.
  EXPECT_EQ(Day(2000, 1, 1), 2451544);
  const struct {
    const char* name;
    uint8_t periodKind, dueDay;
    int32_t day;
    bool due;
  } rows[] = {
      // Day 31 of a month falls on the month's last day.
      {"monthly 31: 31 January", kPeriodMonthly, 31, Day(2000, 1, 31), true},
      {"monthly 31: 30 January", kPeriodMonthly, 31, Day(2000, 1, 30), false},
      {"monthly 31: 30 April", kPeriodMonthly, 31, Day(2000, 4, 30), true},
      {"monthly 31: 29 April", kPeriodMonthly, 31, Day(2000, 4, 29), false},
      {"monthly 31: 29 February 2000", kPeriodMonthly, 31, Day(2000, 2, 29), true},
      {"monthly 31: 28 February 2000", kPeriodMonthly, 31, Day(2000, 2, 28), false},
      {"monthly 31: 28 February 2001", kPeriodMonthly, 31, Day(2001, 2, 28), true},
      {"monthly 31: 1 March 2001", kPeriodMonthly, 31, Day(2001, 3, 1), false},
      // Day 15 is an ordinary day of every month.
      {"monthly 15: 15 February", kPeriodMonthly, 15, Day(2001, 2, 15), true},
      {"monthly 15: 28 February", kPeriodMonthly, 15, Day(2001, 2, 28), false},
      // Yearly day 60 pays twice in a leap year. 2000: 29 February is day 60
      // and 1 March day 61, counted as 60.
      {"yearly 60: 29 February 2000", kPeriodYearly, 60, Day(2000, 2, 29), true},
      {"yearly 60: 1 March 2000", kPeriodYearly, 60, Day(2000, 3, 1), true},
      {"yearly 60: 2 March 2000", kPeriodYearly, 60, Day(2000, 3, 2), false},
      {"yearly 60: 28 February 2000", kPeriodYearly, 60, Day(2000, 2, 28), false},
      // 2001: only 1 March is day 60.
      {"yearly 60: 1 March 2001", kPeriodYearly, 60, Day(2001, 3, 1), true},
      {"yearly 60: 28 February 2001", kPeriodYearly, 60, Day(2001, 2, 28), false},
      // Later in a leap year the count runs one behind: day 201 counts as 200,
      // and day 200 as 199, so only day 60 is doubled.
      {"yearly 200: day 200 of 2000", kPeriodYearly, 200, Day(2000, 1, 1) + 199, false},
      {"yearly 200: day 201 of 2000", kPeriodYearly, 200, Day(2000, 1, 1) + 200, true},
      {"yearly 200: day 202 of 2000", kPeriodYearly, 200, Day(2000, 1, 1) + 201, false},
      {"yearly 200: day 200 of 2001", kPeriodYearly, 200, Day(2001, 1, 1) + 199, true},
      {"yearly 200: day 201 of 2001", kPeriodYearly, 200, Day(2001, 1, 1) + 200, false},
      // (2451544 + 2) mod 7 = 6, so 1 January 2000 is weekday 7.
      {"weekly 7: 1 January 2000", kPeriodWeekly, 7, 2451544, true},
      {"weekly 7: 2 January 2000", kPeriodWeekly, 7, 2451545, false},
      {"weekly 7: 8 January 2000", kPeriodWeekly, 7, 2451551, true},
      {"weekly 1: 2 January 2000", kPeriodWeekly, 1, 2451545, true},
      {"period 0: 2 January 2000", 0, 1, 2451545, true},
      {"daily: 3 January 2000", kPeriodDaily, 1, 2451546, true},
      {"period 9: 3 January 2000", 9, 1, 2451546, false},
  };
  // Only the period kind and due day are set, so the table exercises RecurringItemDueOn alone.
  for (const auto& row : rows) {
    RecurringFields f{};
    f.periodKind = row.periodKind;
    f.dueDay = row.dueDay;
    EXPECT_EQ(RecurringItemDueOn(f, row.day), row.due) << row.name;
  }
}

// The world is heap-allocated and reached through the reference w; Add links new items into its
// list.
class RecurringItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.worldEconomy.assign(1024, 0);
    // The prime rate is stored where BaseRate reads it, so non-positive item rates resolve to 0.05
    // plus their magnitude.
    le::StoreF32(w.worldEconomy.data() + kWorldPrimeRateAt, 0.05f);
    // Day 1 January 2000 makes every Money item, which is due on the 1st, fall due on the first
    // run.
    w.gameState.currentDay = static_cast<uint32_t>(Day(2000, 1, 1));
    for (int p = 0; p < kMaxPlayers; ++p) w.players[p].number = static_cast<uint8_t>(p);
    w.players[1].kind = kKindHuman;
    w.players[2].kind = kKindComputer;
    // Region 1 starts at 0.5 so the rating cuts can be read as plain products: 0.49, 0.4802,
    // 0.475.
    w.players[1].creditRating = 0.5f;
  }
  // The first item becomes the list head; later ones are appended to it. The returned pointer lets
  // tests reload the stored fields.
  RecurringItem* Add(const RecurringFields& f) {
    auto* item = NewZeroed<RecurringItem>();
    StoreRecurringFields(*item, f);
    if (world_->recurringItems)
      world_->recurringItems->Append(item);
    else
      world_->recurringItems = item;
    return item;
  }
  // A monthly item due on the 1st between the given payer and payee, of the given kind.
  RecurringFields Money(uint8_t kind, uint8_t payer, uint8_t payee) {
    RecurringFields f = Monthly(1);
    f.kind = kind;
    f.payer = payer;
    f.payee = payee;
    return f;
  }
  std::unique_ptr<World> world_ = std::make_unique<World>();
  World& w = *world_;
};

// A repaying loan with interest, due today, paid by region 1 to region 2, with enough money to
// cover the installment.
TEST_F(RecurringItemsTest, AnInstallmentWithInterestIsPaidAndTheTotalsAreKept) {
  RecurringFields f = Money(0, 1, 2);
  f.flags = kRecurringInterest | kRecurringRepays;
  // With rate 0.1, daily interest on 3650 is exactly 1.0.
  f.amount = 3650.0f;
  f.installment = 100.0f;
  f.rate = 0.1f;
  RecurringItem* item = Add(f);
  w.players[1].treasury = 1000.0f;
  // Region 2 has treasury 0 here, so its 100 afterwards is only this payment.
  RunRecurringItems(w, w.players[1]);
  // Interest 0.1 x 3650 / 365 = 1.0 a day, booked on both sides.
  EXPECT_FLOAT_EQ(w.players[1].dayInterestPaid, 1.0f);
  EXPECT_FLOAT_EQ(w.players[2].dayInterestReceived, 1.0f);
  // Due on the 1st: min(100, 3650) repays 100 of the amount.
  const RecurringFields after = LoadRecurringFields(*item);
  EXPECT_FLOAT_EQ(after.amount, 3550.0f);
  EXPECT_FLOAT_EQ(w.players[1].treasury, 900.0f);
  EXPECT_FLOAT_EQ(w.players[2].treasury, 100.0f);
  // The total counts the amount as it stood before the payment.
  EXPECT_FLOAT_EQ(w.players[1].debtKind0, 3650.0f);
  EXPECT_FLOAT_EQ(w.players[1].creditRating, 0.5f);
  // The payee's walk only counts what it holds.
  RunRecurringItems(w, w.players[2]);
  // Held is read after the first walk has stored the reduced amount, so it is 3550, not 3650.
  EXPECT_FLOAT_EQ(w.players[2].heldDebt, 3550.0f);
  EXPECT_FLOAT_EQ(w.players[2].debtKind0, 0.0f);
  EXPECT_FLOAT_EQ(w.players[2].treasury, 100.0f);
}

// A non-repaying daily item of kind 1: its amount stays 1000, so the kind-1 total stays 1000 while
// arrears grow.
TEST_F(RecurringItemsTest, ADefaultCarriesTheShortfallAndCostsTwoPerCentOfTheRating) {
  RecurringFields f = Money(1, 1, 2);
  f.periodKind = kPeriodDaily;
  f.installment = 100.0f;
  f.amount = 1000.0f;
  f.rate = 0.1f;
  RecurringItem* item = Add(f);
  // Only 30 of the 100 installment can be paid.
  w.players[1].treasury = 30.0f;
  RunRecurringItems(w, w.players[1]);
  // 30 of 100 paid: arrears 70, rating 0.5 x 0.98 = 0.49.
  RecurringFields after = LoadRecurringFields(*item);
  EXPECT_FLOAT_EQ(after.arrears, 70.0f);
  EXPECT_FLOAT_EQ(w.players[1].treasury, 0.0f);
  EXPECT_FLOAT_EQ(w.players[2].treasury, 30.0f);
  EXPECT_FLOAT_EQ(w.players[1].creditRating, 0.49f);
  EXPECT_FLOAT_EQ(w.players[1].turnDefaulted, 70.0f);
  EXPECT_FLOAT_EQ(w.players[1].dayInterestPaid, 0.0f) << "no interest flag and no arrears yet";
  EXPECT_FLOAT_EQ(w.players[1].debtKind1, 1000.0f);
  // Next day, penniless (a debt below 0 counts as nothing): the whole
  // installment goes to arrears, the rating falls again, and the arrears
  // bear interest 0.1 x 70 / 365.
  w.players[1].treasury = -5.0f;
  // The next day is also due, because the item is daily.
  w.gameState.currentDay += 1;
  RunRecurringItems(w, w.players[1]);
  after = LoadRecurringFields(*item);
  EXPECT_FLOAT_EQ(after.arrears, 170.0f);
  // 0.49 x 0.98 = 0.4802.
  EXPECT_FLOAT_EQ(w.players[1].creditRating, 0.4802f);
  EXPECT_FLOAT_EQ(w.players[1].turnDefaulted, 170.0f);
  // The interest uses yesterday's arrears of 70, since it is booked before today's shortfall is
  // added.
  EXPECT_NEAR(w.players[1].dayInterestPaid, 0.0191781f, 1e-6f);
  EXPECT_FLOAT_EQ(w.players[1].treasury, -5.0f);
  // With money again: the installment and as much of the arrears as one
  // more installment: min(1000 - 100, 100, 170) = 100; paid 200.
  w.players[1].treasury = 1000.0f;
  w.gameState.currentDay += 1;
  RunRecurringItems(w, w.players[1]);
  after = LoadRecurringFields(*item);
  EXPECT_FLOAT_EQ(after.arrears, 70.0f);
  EXPECT_FLOAT_EQ(w.players[1].treasury, 800.0f);
}

// A kind 0 loan to region 0 that matures today but is not due, because its due day is the 15th, so
// only the term-end rules apply.
TEST_F(RecurringItemsTest, AnUnpaidLoanAtMaturityBecomesADailyRepayment) {
  RecurringFields f = Money(0, 1, 0);
  f.dueDay = 15;
  f.amount = 3650.0f;
  f.installment = 10.0f;
  f.rate = 0.02f;
  // Maturity today ends the term whatever the due day.
  f.maturityDay = w.gameState.currentDay;
  f.termYears = 5;
  RecurringItem* item = Add(f);
  w.players[1].treasury = 100.0f;
  // 3650 exceeds the 100 available, so the loan is not paid off but converted.
  RunRecurringItems(w, w.players[1]);
  const RecurringFields after = LoadRecurringFields(*item);
  EXPECT_EQ(after.kind, 0);
  EXPECT_EQ(after.periodKind, kPeriodDaily);
  EXPECT_EQ(after.dueDay, 1);
  EXPECT_EQ(after.paymentsLeft, 0);
  EXPECT_EQ(after.flags, kRecurringInterest | kRecurringRepays);
  EXPECT_FLOAT_EQ(after.installment, 10.0f);  // 3650 / 365
  EXPECT_EQ(after.startDay, w.gameState.currentDay);
  EXPECT_EQ(after.maturityDay, 0u);
  EXPECT_FLOAT_EQ(after.rate, 0.07f);  // base 0.05 + 0.02
  EXPECT_FLOAT_EQ(w.players[1].creditRating, 0.475f);  // x 0.95
  // Conversion moves no money; it only rewrites the item and cuts the rating.
  EXPECT_FLOAT_EQ(w.players[1].treasury, 100.0f);
}

// A loan to region 2 with arrears, maturing today and affordable, so it is paid off in one
// transfer.
TEST_F(RecurringItemsTest, ALoanRepaidAtMaturityIsFinishedAndSkippedAfterwards) {
  RecurringFields f = Money(0, 1, 2);
  f.dueDay = 15;
  f.amount = 3650.0f;
  f.arrears = 50.0f;
  f.rate = -0.01f;  // base 0.05 + 0.01
  f.maturityDay = w.gameState.currentDay;
  RecurringItem* item = Add(f);
  w.players[1].treasury = 5000.0f;
  // No interest flag, so only the arrears bear interest.
  RunRecurringItems(w, w.players[1]);
  // Interest on the arrears: 0.06 x 50 / 365.
  EXPECT_NEAR(w.players[1].dayInterestPaid, 0.00821918f, 1e-7f);
  RecurringFields after = LoadRecurringFields(*item);
  EXPECT_EQ(after.kind, kRecurringFinished);
  EXPECT_FLOAT_EQ(after.amount, 0.0f);
  EXPECT_FLOAT_EQ(after.arrears, 0.0f);
  // 3650 + 50 paid over at once.
  EXPECT_FLOAT_EQ(w.players[1].treasury, 1300.0f);
  EXPECT_FLOAT_EQ(w.players[2].treasury, 3700.0f);
  EXPECT_FLOAT_EQ(w.players[1].debtKind0, 3650.0f);
  // The next day the item is finished and skipped, so the kind-0 total drops to 0 and no money
  // moves.
  w.gameState.currentDay += 1;
  RunRecurringItems(w, w.players[1]);
  EXPECT_FLOAT_EQ(w.players[1].debtKind0, 0.0f);
  EXPECT_FLOAT_EQ(w.players[1].treasury, 1300.0f);
}

// A goods delivery of kind 2 with one payment left: the payment ends the term, and a one-year term
// is not clipped.
TEST_F(RecurringItemsTest, DeliveriesMoveStockAndTheLastPaymentEndsTheItem) {
  RecurringFields f = Money(2, 1, 2);
  f.flags = kRecurringGoods;
  f.product = 3;
  f.installment = 40.0f;
  f.paymentsLeft = 1;
  f.termYears = 1;
  RecurringItem* item = Add(f);
  // The test writes the stock directly at byte 8 of the product record and expects the transfer to
  // move it.
  le::StoreF32(w.players[1].products[3].bytes + 8, 100.0f);
  w.players[1].treasury = 7.0f;
  RunRecurringItems(w, w.players[1]);
  // 40 of the 100 units move to region 2; the treasury is untouched because goods items never
  // charge money.
  EXPECT_FLOAT_EQ(le::LoadF32(w.players[1].products[3].bytes + 8), 60.0f);
  EXPECT_FLOAT_EQ(le::LoadF32(w.players[2].products[3].bytes + 8), 40.0f);
  EXPECT_FLOAT_EQ(w.players[1].treasury, 7.0f);
  const RecurringFields after = LoadRecurringFields(*item);
  EXPECT_EQ(after.paymentsLeft, 0);
  // Kind 2 rolls over: a maturity one year on.
  EXPECT_EQ(after.maturityDay, static_cast<uint32_t>(Day(2001, 1, 1)));
  EXPECT_EQ(after.kind, 2);
}

// A goods item naming product 40 fails the range check, so nothing is paid, totalled or written
// back.
TEST_F(RecurringItemsTest, AGoodsItemNamingNoProductIsLeftAlone) {
  RecurringFields f = Money(0, 1, 2);
  f.flags = kRecurringGoods;
  f.product = 40;
  f.installment = 10.0f;
  f.amount = 5.0f;
  Add(f);
  w.players[1].treasury = 50.0f;
  RunRecurringItems(w, w.players[1]);
  // Even though the item is due today and the money would cover it, the treasury is unchanged.
  EXPECT_FLOAT_EQ(w.players[1].treasury, 50.0f);
  EXPECT_FLOAT_EQ(w.players[1].debtKind0, 0.0f);
}

}  // namespace
