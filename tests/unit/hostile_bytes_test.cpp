// Every byte value 0..255 in every kind of line, through the whole run: the report is exactly
// what the line rules give for it.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// A valid pair: one test case of one column of height 1, answered once with one box.
const std::string kInput = "Terasovje\n1\n\n1\n1 1\n1\n1\n1 1 1\n";
const std::string kSubmission = "123456\nTerasovje\n1\n1\n";
const std::string kOk = "OK\n1\n1 1\n";

bool IsSpace(int b) {
  return b == ' ' || (b >= 9 && b <= 13);
}
bool IsDigit(int b) {
  return b >= '0' && b <= '9';
}
std::string Byte(int b) {
  return std::string(1, static_cast<char>(b));
}

// The report of a failure; the message is cut at its first NUL byte.
std::string Failure(int code, const std::string& message) {
  return "Napaka [Vzm38Terasovje:" + std::to_string(code) +
         "]: " + message.substr(0, message.find('\0')) + "\n-1\n";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(HostileBytes, InputTaskNameLine) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string line = "Terasovje" + Byte(b);
    std::string expected;
    if (b == '\r' || b == '\n') {
      expected = b == '\r' ? kOk
                           : Failure(144,
                                     "v drugi vrstici bi moralo biti stevilo testnih "
                                     "primerov, ne pa \"\"");
    } else {
      expected =
          Failure(138, "v prvi vrstici bi moral biti niz \"Terasovje\", ne pa \"" + line + "\"");
    }
    EXPECT_EQ(ReportOf(Replace(kInput, "Terasovje", line), kSubmission), expected);
  }
}

TEST(HostileBytes, InputTestCountLine) {
  for (int b = 0; b < 256; ++b) {
    if (IsDigit(b)) continue;  // a digit makes another count; covered by the count cases
    SCOPED_TRACE(b);
    const std::string line = Byte(b) + "1";
    std::string expected = kOk;
    if (b == '\n') {
      expected =
          Failure(144, "v drugi vrstici bi moralo biti stevilo testnih primerov, ne pa \"\"");
    } else if (!IsSpace(b) && b != '+') {
      expected = Failure(
          144, "v drugi vrstici bi moralo biti stevilo testnih primerov, ne pa \"" + line + "\"");
    }
    EXPECT_EQ(ReportOf(Replace(kInput, "\n1\n\n", "\n" + line + "\n\n"), kSubmission), expected);
  }
}

TEST(HostileBytes, InputSeparatorLine) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    std::string expected;
    if (b == '\r') {
      expected = kOk;
    } else if (b == '\n') {
      expected = Failure(102,
                         "v 4. vrstici bi moralo biti 1 stevilo (stevilka testnega primera), "
                         "ne pa 0");
    } else {
      expected = Failure(100, "vrstica 3 bi morala biti prazna, ne pa \"" + Byte(b) + "\"");
    }
    EXPECT_EQ(ReportOf(Replace(kInput, "1\n\n1\n", "1\n" + Byte(b) + "\n1\n"), kSubmission),
              expected);
  }
}

// A byte before the numbers of an input number line (the size line) and of a label line.
TEST(HostileBytes, NumberLines) {
  for (int b = 0; b < 256; ++b) {
    if (IsDigit(b)) continue;  // a digit makes another number; covered by the tokenizer cases
    SCOPED_TRACE(b);
    const std::string bad =
        Failure(58, "namesto stevke se pojavlja znak s kodo " + std::to_string(b));
    std::string sizes = kOk, labels = kOk;
    if (b == '\n') {
      sizes = Failure(124,
                      "v 8. vrstici bi morala biti 3 stevila (dimenzije 1. dovoljene "
                      "velikosti kvadra), ne pa 0");
      labels = Failure(180, "v vrstici za z = 1, y = 1 je 0 stevil, moralo bi jih biti w = 1");
    } else if (!IsSpace(b)) {
      sizes = labels = bad;
    }
    EXPECT_EQ(ReportOf(Replace(kInput, "1 1 1\n", Byte(b) + "1 1 1\n"), kSubmission), sizes);
    EXPECT_EQ(ReportOf(kInput, kSubmission + "1\n" + Byte(b) + "1\n"),
              labels == kOk ? "OK\n2\n1 1\n1 1\n" : labels);
  }
}

TEST(HostileBytes, ContestantNumberLine) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string line = Byte(b) + "12345";
    std::string expected = kOk;
    if (b == '\n') {
      expected = Failure(250, "stevilka tekmovalca bi morala imeti 6 stevk");
    } else if (!IsSpace(b) && !IsDigit(b) && b != '+' && b != '-') {
      expected =
          Failure(252, "v prvi vrstici bi morala biti stevilka tekmovalca, ne pa \"" + line + "\"");
    }
    EXPECT_EQ(ReportOf(kInput, Replace(kSubmission, "123456", line)), expected);
  }
}

TEST(HostileBytes, SubmissionTaskNameLine) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string line = "Terasovje" + Byte(b);
    std::string expected =
        Failure(254, "v drugi vrstici bi moral biti niz \"Terasovje\", ne pa \"" + line + "\"");
    if (b == '\r' || b == '\n') expected = kOk;  // a line end, or an empty line after the name
    EXPECT_EQ(ReportOf(kInput, Replace(kSubmission, "Terasovje", line)), expected);
  }
}

TEST(HostileBytes, EntryLine) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string line = Byte(b) + "1";
    std::string expected = kOk;
    if (b == '-') {
      expected = Failure(264, "v 3. vrstici se pojavlja neveljavna stevilka testnega primera: -1");
    } else if (IsDigit(b) && b != '0') {
      expected =
          Failure(264, "v 3. vrstici se pojavlja neveljavna stevilka testnega primera: " + line);
    } else if (!IsSpace(b) && !IsDigit(b) && b != '+') {
      expected = Failure(
          262, "v 3. vrstici bi morala biti stevilka testnega primera, ne pa \"" + line + "\"");
    }
    EXPECT_EQ(ReportOf(kInput, Replace(kSubmission, "Terasovje\n1\n", "Terasovje\n" + line + "\n")),
              expected);
  }
}

}  // namespace
