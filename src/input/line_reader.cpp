#include "input/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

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
  reader.atEnd = fd < 0;
}

void OpenLineReader(LineReader& reader, const char* path, size_t capacity) {
  AttachLineReader(reader, open(path, O_RDONLY | O_CLOEXEC), capacity);
}

namespace {

// Called when every buffered byte has been used: reads the next piece of the file. False when
// no byte came (end of file, or a read error, which ends the file the same way).
bool Refill(LineReader& reader) {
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
        if (!storedNul) {
          auto* nul = static_cast<char*>(std::memchr(p, 0, n));
          line.text.append(p, nul ? static_cast<size_t>(nul - p) + 1 : n);
          storedNul = nul != nullptr;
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
    if (!storedNul) line.text.pop_back();
  }
  return true;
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
