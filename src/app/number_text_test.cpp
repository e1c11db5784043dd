/*
 * Tests FormatNumberText through a helper that fills the buffer with '#' before each call, checks
 * that the function returns the buffer it was given, and checks that the result is terminated
 * inside it. A table of rows then pins the text for flooring, rounding to decimals, thousands
 * groups, the million abbreviation, larger values, currency, padding, leading and trailing texts,
 * and values that are not numbers. Two further tests bound the output at 47 characters and keep
 * huge abbreviated values inside the buffer.
 */
#include "app/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The helper takes the value first and gives every other argument a neutral default, so that each
// row names only what it varies.
std::string Number(double value, int32_t decimals = 0, int32_t abbreviate = 0, int32_t currency = 0, int32_t pad = 0,
                   const char* leading = "", const char* trailing = "") {
  char out[kNumberTextSize];
  // Without a terminator the '#' filler runs to the buffer's end, so unterminated output shows up
  // as too long at the length check below rather than passing by chance.
  std::memset(out, '#', sizeof out);
  // FormatNumberText takes its arguments in a different order from this helper: buffer, currency,
  // decimals, leading, abbreviate, trailing, pad, value.
  char* result = FormatNumberText(out, currency, decimals, leading, abbreviate, trailing, pad, value);
  EXPECT_EQ(result, out);
  EXPECT_LT(std::strlen(out), kNumberTextSize);
  return out;
}

TEST(FormatNumberText, TheFormsOfANumber) {
  // The default member initializers let a row stop after its last non-default field, for example
  // {"1.23 M", 1234567, 0, 1} sets only decimals and abbreviate.
  const struct {
    const char* want;
    double value;
    int32_t decimals = 0, abbreviate = 0, currency = 0, pad = 0;
    const char* leading = "";
    const char* trailing = "";
  } rows[] = {
      // Decimals 0 floors first.
      {"2", 2.9}, {"-3", -2.1}, {"-1", -0.5}, {"0", 0.0}, {"999", 999.5}, {"999.50", 999.5, 2}, {"-1,001", -1000.5},
      // Decimals round to nearest in game mode: under round toward zero the C
      // library would print 0.0 and 45.
      {"0.1", 0.07, 1}, {"45.6", 45.6, 1}, {"12.346", 12.345678, 3},
      // Thousands groups.
      {"1,000", 1000},
      {"1,234", 1234.56, 2},  // no decimals once grouped
      {"-1,500", -1500}, {"-1,500", -1500, 0, 1}, {"999,999", 999999}, {"1,234,567", 1234567},
      {"1,000,007", 1000007}, {"-1,234,567", -1234567},
      // Millions.
      {"1.23 M", 1234567, 0, 1}, {"1.00 M", 1000000, 0, 1}, {"1.05 M", 1059999, 0, 1}, {"-1.50 M", -1500000, 0, 1},
      {"999.99 M", 999999999, 0, 1},
      // Billions drop the units.
      {"1,234,567,000", 1234567890}, {"1,234 M", 1234567890, 0, 1}, {"-1,234,567,000", -1234567890},
      {"1,000,000,000", 1000000000}, {"1,234,567,890,000", 1234567890123.0}, {"1,234,567 M", 1234567890123.0, 0, 1},
      {"-2,000,000 M", -2000000000000.0, 0, 1},
      // Currency, pad and texts.
      {" $ 5 ", 5, 0, 0, 1, 1}, {"$ 5", 5, 0, 0, 1, 0}, {"Cost: $ 1,500 /day", 1500, 0, 0, 1, 1, "Cost:", "/day"},
      {"(2.50 M)", 2500000, 0, 1, 0, 0, "(", ")"}, {"7", 7, 0, 0, 0, 0, nullptr, nullptr},
      // Values that are no numbers.
      {"nan", NAN, 2}, {"inf", INFINITY, 2}, {"-inf", -INFINITY, 0},
  };
  for (const auto& row : rows) {
    const std::string got =
        Number(row.value, row.decimals, row.abbreviate, row.currency, row.pad, row.leading, row.trailing);
    // Streaming the value names the failing row's input in the failure message.
    EXPECT_EQ(got, row.want) << row.value;
  }
}

// A 60-character leading text comes back as only its first 47 characters, and no number follows
// it. Asking for 60 decimals of one third is also cut to 47.
TEST(FormatNumberText, CutTo47Characters) {
  const std::string lead(60, 'a');
  EXPECT_EQ(Number(5, 0, 0, 0, 0, lead.c_str()), std::string(47, 'a'));
  EXPECT_EQ(Number(1.0 / 3.0, 60).size(), 47u);
}

TEST(FormatNumberText, HugeValuesStayWithinTheBuffer) {
  // Beyond 32-bit leading groups: bounded nonsense, never a crash.
  const std::string huge = Number(1e30, 0, 1);
  // rfind with position 0 matches only at the start, so this checks a prefix: the leading group
  // wraps to the smallest 32-bit integer.
  EXPECT_EQ(huge.rfind("-2147483648,", 0), 0u) << huge;
  EXPECT_EQ(huge.substr(huge.size() - 2), " M") << huge;
}

}  // namespace
