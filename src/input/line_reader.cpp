#include "input/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

LineReader::~LineReader() {
  if (fd >= 0) close(fd);
}

void AttachLineReader(LineReader& reader, int fd, size_t capacity) {
  if (reader.fd >= 0) close(reader.fd);
  reader.fd = fd;
  reader.capacity = capacity;
  reader.buffer = std::make_unique_for_overwrite<char[]>(capacity + 1);
  reader.begin = reader.end = 0;
  reader.bufferOffset = 0;
  reader.atEnd = fd < 0;
  reader.lineNumber = 0;
  reader.lineStart = 0;
  struct stat status {};
  reader.seekable =
      fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && lseek(fd, 0, SEEK_CUR) == 0;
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
  AttachLineReader(reader, open(path, O_RDONLY | O_CLOEXEC), capacity);
}

namespace {

// Called when every buffered byte has been used: reads the next piece of the file. False when
// no byte came (end of file, or a read error, which ends the file the same way).
bool Refill(LineReader& reader) {
  reader.bufferOffset += static_cast<int64_t>(reader.end);
  reader.begin = reader.end = 0;
  while (!reader.atEnd) {
    ssize_t got = read(reader.fd, reader.buffer.get(), reader.capacity);
    if (got > 0) {
      reader.end = static_cast<size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    reader.atEnd = true;
  }
  return false;
}

void Fault(LineReader& reader) {
  reader.atEnd = true;
  reader.begin = reader.end = 0;
}

}  // namespace

namespace {

// Counts the line about to be read (or found missing) and notes where it starts.
void StartLine(LineReader& reader) {
  ++reader.lineNumber;
  reader.lineStart = reader.bufferOffset + static_cast<int64_t>(reader.begin);
}

}  // namespace

bool ReadTextLine(LineReader& reader, TextLine& line) {
  StartLine(reader);
  if (reader.begin == reader.end && !Refill(reader)) return false;
  reader.lineStart = reader.bufferOffset + static_cast<int64_t>(reader.begin);
  line.text.clear();
  line.length = 0;
  line.offset = reader.lineStart;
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
    ssize_t got = pread(reader.fd, chunk, want, at);
    if (got < 0 && errno == EINTR) continue;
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

std::string LineExcerpt(const LineReader& reader, size_t limit) {
  std::string excerpt;
  const int64_t bufferEnd = reader.bufferOffset + static_cast<int64_t>(reader.end);
  if (reader.seekable) {
    excerpt.resize(limit + 1);
    ssize_t got;
    do {
      got = pread(reader.fd, excerpt.data(), excerpt.size(), reader.lineStart);
    } while (got < 0 && errno == EINTR);
    excerpt.resize(got > 0 ? static_cast<size_t>(got) : 0);
  } else if (reader.lineStart >= reader.bufferOffset && reader.lineStart < bufferEnd) {
    const char* from = reader.buffer.get() + (reader.lineStart - reader.bufferOffset);
    excerpt.assign(from, static_cast<size_t>(std::min<int64_t>(bufferEnd - reader.lineStart,
                                                               static_cast<int64_t>(limit) + 1)));
  }
  if (size_t feed = excerpt.find('\n'); feed != std::string::npos) {
    excerpt.resize(feed > 0 && excerpt[feed - 1] == '\r' ? feed - 1 : feed);
  }
  if (excerpt.size() > limit) excerpt.resize(limit);
  return excerpt;
}

bool ReadNumberLine(LineReader& reader, NumberScan& scan) {
  StartLine(reader);
  if (reader.begin == reader.end && !Refill(reader)) return false;
  reader.lineStart = reader.bufferOffset + static_cast<int64_t>(reader.begin);
  scan.count = 0;
  scan.value = 0;
  scan.inNumber = false;
  for (;;) {
    char* data = reader.buffer.get();
    data[reader.end] = '\n';  // stop byte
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
