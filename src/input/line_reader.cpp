#include "input/line_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/files.h"
#include "steps/steps.h"

LineReader::~LineReader() {
  CloseFile(fd);
}

void AttachLineReader(LineReader& reader, int fd, size_t capacity) {
  CloseFile(reader.fd);
  reader.fd = fd;
  reader.capacity = capacity;
  // The stop byte and then seven bytes that word-at-a-time reads at the stop byte reach (nothing
  // is decided from them); zeroed once, so that every byte read is defined.
  reader.buffer = std::unique_ptr<char[]>(new char[capacity + kReadSlack]());
  reader.buffer[0] = '\n';  // the stop byte after the (no) data
  reader.begin = reader.end = 0;
  reader.bufferOffset = 0;
  reader.atEnd = fd < 0;
  reader.seekable = ReadsFromStart(fd);
  SetQuoteLimit(reader, reader.quoteLimit);
}

void SetQuoteLimit(LineReader& reader, size_t limit) {
  reader.quoteLimit = limit;
  if (reader.seekable) {
    reader.textLimit = kTextPrefix;
  } else {
    reader.textLimit = limit == SIZE_MAX ? SIZE_MAX : std::max(limit, kTextPrefix);
  }
}

void OpenLineReader(LineReader& reader, const char* path, size_t capacity) {
  AttachLineReader(reader, OpenForReading(path), capacity);
}

namespace {

// Called when every buffered byte has been used: reads the next piece of the file. False when
// no byte came (end of file, or a read error, which ends the file the same way); the last piece
// then stays in the buffer, used up, where a failure at the end of the file can still see it.
bool Refill(LineReader& reader) {
  while (!reader.atEnd) {
    const int64_t got = ReadSome(reader.fd, reader.buffer.get(), reader.capacity);
    if (got > 0) {
      reader.bufferOffset += static_cast<int64_t>(reader.end);
      reader.begin = 0;
      reader.end = static_cast<size_t>(got);
      reader.buffer[reader.end] = '\n';  // the stop byte
      return true;
    }
    reader.atEnd = true;
  }
  reader.begin = reader.end;
  return false;
}

void Fault(LineReader& reader) {
  reader.atEnd = true;
  reader.begin = reader.end = 0;
  reader.buffer[0] = '\n';
}

}  // namespace

bool ReadTextLine(LineReader& reader, TextLine& line) {
  if (reader.begin == reader.end && !Refill(reader)) return false;
  line.text.clear();
  line.length = 0;
  line.offset = reader.bufferOffset + static_cast<int64_t>(reader.begin);
  line.whole = true;
  line.number = IntScan{};
  bool numberSettled = false;
  bool storedNul = false;
  bool endsWithLineFeed = false;
  char last = 0;
  try {
    for (;;) {
      char* p = reader.buffer.get() + reader.begin;
      size_t available = reader.end - reader.begin;
      auto* feed = static_cast<char*>(std::memchr(p, '\n', available));
      size_t n = feed ? static_cast<size_t>(feed - p) : available;
      if (n > 0) {
        // A carriage return that turns out to end the line changes nothing here: it ends the
        // digits, or is skipped as white space, just as the end of the line would.
        if (!numberSettled) numberSettled = FeedInt(line.number, std::string_view(p, n));
        if (!storedNul && line.whole) {
          auto* nul = static_cast<char*>(std::memchr(p, 0, n));
          size_t take = nul ? static_cast<size_t>(nul - p) + 1 : n;
          size_t room = reader.textLimit - line.text.size();
          if (take > room) {
            take = room;
            line.whole = false;
          }
          line.text.append(p, take);
          storedNul = line.whole && nul != nullptr;
        }
        line.length += static_cast<int64_t>(n);
        last = p[n - 1];
      }
      if (feed) {
        reader.begin += n + 1;
        endsWithLineFeed = true;
        break;
      }
      if (!Refill(reader)) break;
    }
  } catch (const std::bad_alloc&) {
    Fault(reader);
    return false;
  }
  if (endsWithLineFeed && last == '\r' && line.length > 0) {
    --line.length;
    if (!storedNul && line.whole) line.text.pop_back();
  }
  return true;
}

void ForRestOfText(const LineReader& reader, const TextLine& line,
                   const std::function<bool(std::string_view)>& piece) {
  if (line.whole) return;
  int64_t at = line.offset + static_cast<int64_t>(line.text.size());
  const int64_t end = line.offset + line.length;
  char chunk[1 << 16];
  while (at < end) {
    size_t want = static_cast<size_t>(std::min<int64_t>(end - at, sizeof chunk));
    const int64_t got = ReadSomeAt(reader.fd, chunk, want, at);
    if (got <= 0) return;  // the file changed under us: the text ends here
    std::string_view bytes(chunk, static_cast<size_t>(got));
    if (size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
      piece(bytes.substr(0, nul + 1));
      return;
    }
    if (!piece(bytes)) return;
    at += got;
  }
}

std::optional<int32_t> ScanLineInt(const TextLine& line) {
  return IntResult(line.number);
}

std::string QuoteText(const LineReader& reader, const TextLine& line, std::string before,
                      std::string_view after) {
  std::string message = std::move(before);
  const size_t quoted = std::min(static_cast<size_t>(line.length), reader.quoteLimit);
  message.reserve(message.size() + quoted + after.size() + 1);
  const size_t end = message.size() + quoted;
  message.append(line.text, 0, quoted);
  if (message.size() < end) {
    ForRestOfText(reader, line, [&](std::string_view bytes) {
      message.append(bytes.substr(0, end - message.size()));
      return message.size() < end;
    });
  }
  message += after;
  return message;
}

namespace {

// Reads up to `size` bytes at `offset` of the file, or of the buffer when the file cannot be
// read back (what the buffer does not hold is not at hand). Returns the bytes got.
size_t ReadAt(const LineReader& reader, int64_t offset, char* into, size_t size) {
  if (offset < 0) return 0;
  if (reader.seekable) {
    const int64_t got = ReadSomeAt(reader.fd, into, size, offset);
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
  const int64_t bufferEnd = reader.bufferOffset + static_cast<int64_t>(reader.end);
  if (offset < reader.bufferOffset || offset >= bufferEnd) return 0;
  const auto n =
      static_cast<size_t>(std::min<int64_t>(bufferEnd - offset, static_cast<int64_t>(size)));
  std::memcpy(into, reader.buffer.get() + (offset - reader.bufferOffset), n);
  return n;
}

// The start of the line that ends at `end` (its line feed, or the end of the file): just after
// the line feed before it, or 0. -1 when that is out of reach.
int64_t StartOfLineEndingAt(const LineReader& reader, int64_t end) {
  char chunk[1 << 16];
  int64_t at = end;
  while (at > 0 && end - at < kExcerptReach) {
    const int64_t from = std::max<int64_t>(0, at - static_cast<int64_t>(sizeof chunk));
    const size_t want = static_cast<size_t>(at - from);
    if (ReadAt(reader, from, chunk, want) != want) return -1;
    if (const char* feed = FindLastByte(chunk, want, '\n')) {
      return from + (feed - chunk) + 1;
    }
    at = from;
  }
  return at == 0 ? 0 : -1;
}

}  // namespace

std::string LineExcerpt(const LineReader& reader, LineSpot spot, size_t limit) {
  int64_t start = -1;
  if (spot == LineSpot::kBeingRead) {
    // `begin` moves only at the end of a line, and a refill puts it at 0: past 0 it is where the
    // line began; at 0 the line began at the buffer's start or in an earlier piece.
    start = reader.begin > 0 ? reader.bufferOffset + static_cast<int64_t>(reader.begin)
                             : StartOfLineEndingAt(reader, reader.bufferOffset);
  } else if (spot == LineSpot::kJustRead) {
    // The reader stands just after the line's line feed, or at the end of a file whose last
    // line has none.
    int64_t end = reader.bufferOffset + static_cast<int64_t>(reader.begin);
    char last = 0;
    if (end > 0 && ReadAt(reader, end - 1, &last, 1) == 1 && last == '\n') --end;
    start = StartOfLineEndingAt(reader, end);
  }
  std::string excerpt;
  if (start < 0) return excerpt;
  excerpt.resize(limit + 1);
  excerpt.resize(ReadAt(reader, start, excerpt.data(), excerpt.size()));
  if (size_t feed = excerpt.find('\n'); feed != std::string::npos) {
    excerpt.resize(feed > 0 && excerpt[feed - 1] == '\r' ? feed - 1 : feed);
  }
  if (excerpt.size() > limit) excerpt.resize(limit);
  return excerpt;
}

namespace {

// ReadNumberLine's loop from where the reader stands, with `scan` as it stands there.
bool ScanRestOfLine(LineReader& reader, NumberScan& scan) {
  for (;;) {
    char* data = reader.buffer.get();
    const char* stop = ScanNumbers(scan, data + reader.begin, data + reader.end);
    if (stop == data + reader.end) {
      if (!Refill(reader)) {
        FinishNumbers(scan);
        return true;
      }
      continue;
    }
    if (*stop == '\n') {
      reader.begin = static_cast<size_t>(stop - data) + 1;
      return true;
    }
    FailBadCharacter(static_cast<unsigned char>(*stop));
  }
}

// The block path's scan of the piece [p, end) of a line (*end is the stop byte): returns where
// it stopped, at a line feed (maybe the stop byte) with `scan` updated, or nullptr when the
// piece holds anything unusual; then `scan` may be partly updated and out[] partly written.
const char* ScanPiece(NumberScan& scan, const char* p, const char* end) {
  constexpr uint64_t kMax = 2147483647;
  int32_t* const out = scan.out;
  const int64_t keep = scan.keep;
  int64_t count = scan.count;
  if (scan.inNumber) {  // the number cut at the end of the last piece: checked digit by digit
    uint64_t value = scan.value;
    for (unsigned digit; (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) {
      value = value * 10 + digit;
      if (value > kMax) return nullptr;
    }
    if (p == end) {
      scan.value = value;
      return p;
    }
    if (count >= keep) return nullptr;
    out[count++] = static_cast<int32_t>(value);
    scan.inNumber = false;
  }
  // A piece of one-digit numbers (heights) is taken eight or four numbers at a time for as long
  // as it goes on so; the rest of it, and any other piece, a number at a time.
  while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  const Steps& steps = ChosenSteps();
  p = steps.takeDigits(p, end, out, count, keep, ' ');
  while (keep - count >= 4 && end - p >= 8 && TakeFourDigits(p, out + count)) {
    p += 8;
    count += 4;
  }
  while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  if (static_cast<unsigned>(static_cast<unsigned char>(*p)) - 48u < 10) {
    p = steps.takePairs(p, end, out, count, keep);
    while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  }
  while (static_cast<unsigned>(static_cast<unsigned char>(*p)) - 48u < 10) {  // at a digit
    uint64_t value = 0;
    p = TakeNumber(p, value);
    if (p == nullptr) return nullptr;
    if (p == end) {  // the number may go on in the next piece
      scan.count = count;
      scan.value = value;
      scan.inNumber = true;
      return p;
    }
    if (count >= keep) return nullptr;
    out[count++] = static_cast<int32_t>(value);
    // Numbers are mostly parted by one space: that, and the digit after it, are told apart from
    // the rest without the table.
    if (*p == ' ' && static_cast<unsigned>(static_cast<unsigned char>(p[1])) - 48u < 10) {
      ++p;
      continue;
    }
    while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  }
  scan.count = count;
  return *p == '\n' ? p : nullptr;
}

}  // namespace

bool ReadNumberLine(LineReader& reader, NumberScan& scan) {
  if (reader.begin == reader.end && !Refill(reader)) return false;
  scan.count = 0;
  scan.value = 0;
  scan.inNumber = false;
  return ScanRestOfLine(reader, scan);
}

bool ReadNumberLineBlock(LineReader& reader, NumberScan& scan) {
  if (reader.begin == reader.end && !Refill(reader)) return false;
  scan.count = 0;
  scan.value = 0;
  scan.inNumber = false;
  for (;;) {
    const char* const data = reader.buffer.get();
    const char* const end = data + reader.end;
    const NumberScan before = scan;
    const char* const stop = ScanPiece(scan, data + reader.begin, end);
    if (stop == nullptr) {
      scan = before;
      return ScanRestOfLine(reader, scan);
    }
    if (stop != end) {
      reader.begin = static_cast<size_t>(stop - data) + 1;
      return true;
    }
    if (!Refill(reader)) {
      FinishNumbers(scan);
      return true;
    }
  }
}
