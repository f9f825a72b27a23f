#include "judge/canonical_input.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "input/input_file.h"
#include "platform/files.h"
#include "verdict/shown.h"

namespace {

constexpr int kEnd = -1;                         // Peek at the end of the file
constexpr int64_t kValueCap = int64_t{1} << 40;  // counts beyond this are never reached by bytes
constexpr size_t kChunk = size_t{1} << 16;

struct Source {
  int fd = -1;
  std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kChunk);
  size_t pos = 0, end = 0;
  bool atEnd = false;
  int error = 0;
  int64_t line = 1, column = 1;
};

// The byte at the reading position, or kEnd.
inline int Peek(Source& source) {
  if (source.pos == source.end) {
    if (source.atEnd) return kEnd;
    const int64_t got = ReadSome(source.fd, source.buffer.get(), kChunk);
    if (got <= 0) {
      source.atEnd = true;
      if (got < 0) source.error = errno;
      return kEnd;
    }
    source.pos = 0;
    source.end = static_cast<size_t>(got);
  }
  return static_cast<unsigned char>(source.buffer[source.pos]);
}

inline void Advance(Source& source) {
  if (source.buffer[source.pos] == '\n') {
    ++source.line;
    source.column = 1;
  } else {
    ++source.column;
  }
  ++source.pos;
}

// How a message names the byte `c` found at `column`.
std::string Found(int c, int64_t column) {
  switch (c) {
    case kEnd:
      return "the end of the file";
    case '\n':
      return column == 1 ? "an empty line" : "the line end";
    case '\r':
      return "a carriage return";
    case '\t':
      return "a tab";
    case ' ':
      return "a space";
    default:
      break;
  }
  if (c > 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
  const char byte = static_cast<char>(c);
  return "the byte " + Printable(std::string_view(&byte, 1));
}

struct Checker {
  Source source;
  CanonicalResult result;

  // Records the first byte out of form; always false, for `return Fail(...)`.
  bool Fail(int64_t line, int64_t column, std::string_view expected, const std::string& found) {
    result.canonical = false;
    result.line = line;
    result.column = column;
    result.message = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                     ": expected " + std::string(expected) + ", found " + found;
    return false;
  }
  bool FailHere(std::string_view expected) {
    const int c = Peek(source);
    return Fail(source.line, source.column, expected, Found(c, source.column));
  }

  bool LineEnd() {
    if (Peek(source) != '\n') return FailHere("a line feed");
    Advance(source);
    return true;
  }

  bool Text(std::string_view text) {
    for (const char c : text) {
      if (Peek(source) != static_cast<unsigned char>(c)) {
        return FailHere("the task name \"" + std::string(text) + "\"");
      }
      Advance(source);
    }
    return LineEnd();
  }

  // A line of `count` numbers; the first `keep` of them go to `values` (capped at kValueCap).
  bool Numbers(int64_t count, int64_t* values = nullptr, int64_t keep = 0) {
    for (int64_t i = 0; i < count; ++i) {
      if (i > 0) {
        if (Peek(source) != ' ') {
          return FailHere("one space and number " + std::to_string(i + 1) + " of " +
                          std::to_string(count));
        }
        Advance(source);
      }
      int c = Peek(source);
      if (c < '0' || c > '9') {
        return FailHere(i == 0 ? "a digit at the line's start" : "a digit after one space");
      }
      const int64_t line = source.line, column = source.column;
      int64_t value = c - '0';
      Advance(source);
      c = Peek(source);
      if (value == 0 && c >= '0' && c <= '9') {
        return Fail(line, column, "a number without a leading zero",
                    "'0' followed by '" + std::string(1, static_cast<char>(c)) + "'");
      }
      while (c >= '0' && c <= '9') {
        value = value >= kValueCap ? kValueCap : value * 10 + (c - '0');
        Advance(source);
        c = Peek(source);
      }
      if (i < keep) values[i] = value;
    }
    return LineEnd();
  }

  bool Block(int64_t testNumber) {
    if (Peek(source) != '\n') {
      return FailHere("an empty line before test case " + std::to_string(testNumber));
    }
    Advance(source);
    int64_t size[2] = {0, 0};
    int64_t n = 0;
    if (!Numbers(1) || !Numbers(2, size, 2)) return false;
    for (int64_t y = 0; y < size[1]; ++y) {
      if (!Numbers(size[0])) return false;
    }
    if (!Numbers(1, &n, 1)) return false;
    for (int64_t k = 0; k < n; ++k) {
      if (!Numbers(3)) return false;
    }
    return true;
  }

  bool File() {
    int64_t testCount = 0;
    if (!Text(kTaskName) || !Numbers(1, &testCount, 1)) return false;
    for (int64_t i = 1; i <= testCount; ++i) {
      if (!Block(i)) return false;
    }
    if (Peek(source) != kEnd) return FailHere("the end of the file after the last test case");
    return true;
  }
};

}  // namespace

CanonicalResult CheckCanonicalInput(int fd) {
  Checker checker;
  checker.source.fd = fd;
  checker.File();
  if (checker.source.error != 0) {
    checker.result = CanonicalResult{};
    checker.result.ok = false;
    checker.result.message = std::string("cannot be read: ") + std::strerror(checker.source.error);
  }
  return checker.result;
}
