// Buffered line reading of the input file and the submission.
//
// A line ends at a line feed; a carriage return directly before the line feed is not part of
// the line, any other carriage return is. A last line without a line feed is still a line.
// A file that cannot be opened or read (a directory, a read error) reads as a file without
// further lines. Lines may be any length and memory does not grow with them: number lines are
// tokenized piece by piece as they pass through the buffer, and a text line keeps a short
// prefix; the rest of it is read back from the file only when a message quotes the line (or the
// "%d" conversion needs more than the prefix). A file that cannot be read back (a pipe) keeps
// its text lines whole instead.
// Raises only the tokenizer's checks (58, 64) from ReadNumberLine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "input/parse_numbers.h"

inline constexpr size_t kReadBufferSize = size_t{1} << 18;
inline constexpr size_t kTextPrefix = 4096;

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
  int64_t bufferOffset = 0;        // file offset of buffer[0]
  bool atEnd = false;              // no more bytes will come (end of file, error, not opened)
  size_t textLimit = kTextPrefix;  // bytes of a text line kept; unlimited when not seekable
};

// Opens `path` for reading; a file that cannot be opened reads as a file without lines.
void OpenLineReader(LineReader& reader, const char* path, size_t capacity = kReadBufferSize);
// Reads from an already open descriptor, which the reader then owns and closes.
void AttachLineReader(LineReader& reader, int fd, size_t capacity = kReadBufferSize);

// A text line as checks use it. `text` holds the start of the line, up to and including its
// first NUL byte (a message quoting the line is cut at that NUL in the report, and the "%d"
// conversion stops there too), at most the reader's textLimit bytes; `whole` tells that nothing
// of that was left out. `length` is the whole line's length in bytes, without its line end;
// `offset` is the file offset of its first byte.
struct TextLine {
  std::string text;
  int64_t length = 0;
  int64_t offset = 0;
  bool whole = true;
};

// Reads the next line into `line`. False when there is none: the file has ended, or storing the
// line failed for lack of memory, which puts the reader in its failed state (no more lines).
bool ReadTextLine(LineReader& reader, TextLine& line);

// A message quoting the line: `before`, the line's text up to and including its first NUL byte
// (or all of it), then `after`. What `text` left out is read back from the file, straight into
// the message, so a huge quoted line is held once.
std::string QuoteText(const LineReader& reader, const TextLine& line, std::string before,
                      std::string_view after);

// Calls `piece` with the bytes of the line after `text`, in order, until it returns false, the
// line ends, or a NUL byte (delivered as the last byte) ends the line's text.
void ForRestOfText(const LineReader& reader, const TextLine& line,
                   const std::function<bool(std::string_view)>& piece);

// Reads the next line as a number line into `scan` (reset first; out and keep are the caller's).
// False when there is no line. The line's numbers beyond `keep` are checked and counted only.
bool ReadNumberLine(LineReader& reader, NumberScan& scan);
