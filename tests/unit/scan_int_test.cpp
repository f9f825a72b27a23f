#include "input/scan_int.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct ScanCase {
  std::string text;
  std::optional<int32_t> value;
};

TEST(ScanInt, ConvertsAsPercentD) {
  const ScanCase cases[] = {
      {"3", 3},
      {"  \t3", 3},
      {"+3", 3},
      {"003", 3},
      {"3 and more", 3},
      {"3abc", 3},
      {"-5", -5},
      {"-05", -5},
      {"\v\f\r\n 7", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"+-5", std::nullopt},
      {std::string("\0"
                   "5",
                   2),
       std::nullopt},
      {std::string(" 4\0"
                   "5",
                   4),
       4},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(ScanInt(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
