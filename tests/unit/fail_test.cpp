/*
 * Checks IntToStr's decimal text for zero, a negative and both int32_t limits.
 */
#include "fail/fail.h"

#include <gtest/gtest.h>

#include <climits>

TEST(IntToStr, RendersAsPercentD) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntToStr(INT32_MAX), "2147483647");
}
