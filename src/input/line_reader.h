// Buffered line reading of the input file and the submission.
//
// A line ends at a line feed; a carriage return directly before the line feed is not part of
// the line, any other carriage return is. A last line without a line feed is still a line.
// A file that cannot be opened or read (a directory, a read error) reads as a file without
// further lines. Lines may be any length: number lines are tokenized piece by piece as they
// pass through the buffer, and text lines keep only the bytes a message can show, so memory
// stays one buffer plus the caller's numbers, whatever the file holds.
// Raises only the tokenizer's checks (58, 64) from ReadNumberLine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "input/parse_numbers.h"

inline constexpr size_t kReadBufferSize = size_t{1} << 18;

struct LineReader {
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  int fd = -1;
  size_t capacity = 0;
  std::unique_ptr<char[]> buffer;  // capacity + 1 bytes: room for a stop byte after the data
  size_t begin = 0;                // unread bytes are buffer[begin, end)
  size_t end = 0;
  bool atEnd = false;              // no more bytes will come (end of file, error, not opened)
};

// Opens `path` for reading; a file that cannot be opened reads as a file without lines.
void OpenLineReader(LineReader& reader, const char* path, size_t capacity = kReadBufferSize);
// Reads from an already open descriptor, which the reader then owns and closes.
void AttachLineReader(LineReader& reader, int fd, size_t capacity = kReadBufferSize);

// A text line as messages and checks use it. `text` holds the line up to and including its
// first NUL byte (the whole line when it has none): a message quoting the line is cut at that
// NUL in the report, and the "%d" conversion stops there too. `length` is the whole line's
// length in bytes, without its line end.
struct TextLine {
  std::string text;
  int64_t length = 0;
};

// Reads the next line into `line`. False when there is none: the file has ended, or storing the
// line failed for lack of memory, which puts the reader in its failed state (no more lines).
bool ReadTextLine(LineReader& reader, TextLine& line);

// Reads the next line as a number line into `scan` (reset first; out and keep are the caller's).
// False when there is no line. The line's numbers beyond `keep` are checked and counted only.
bool ReadNumberLine(LineReader& reader, NumberScan& scan);
