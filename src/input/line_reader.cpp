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
  struct stat status {};
  const bool seekable =
      fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && lseek(fd, 0, SEEK_CUR) == 0;
  reader.textLimit = seekable ? kTextPrefix : SIZE_MAX;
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

bool ReadTextLine(LineReader& reader, TextLine& line) {
  if (reader.begin == reader.end && !Refill(reader)) return false;
  line.text.clear();
  line.length = 0;
  line.offset = reader.bufferOffset + static_cast<int64_t>(reader.begin);
  line.whole = true;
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

std::string QuoteText(const LineReader& reader, const TextLine& line, std::string before,
                      std::string_view after) {
  std::string message = std::move(before);
  message.reserve(message.size() + static_cast<size_t>(line.length) + after.size() + 1);
  message += line.text;
  ForRestOfText(reader, line, [&](std::string_view bytes) {
    message.append(bytes);
    return true;
  });
  message += after;
  return message;
}

bool ReadNumberLine(LineReader& reader, NumberScan& scan) {
  if (reader.begin == reader.end && !Refill(reader)) return false;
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
