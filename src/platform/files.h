// Files as the evaluator and the tools use them, the same on every system.
//
// A file read is a descriptor (an int, -1 for none) opened in binary mode and not inherited by
// child processes: every byte comes as it stands in the file (no line-end or end-of-file
// translation), the readers handle CR themselves. Paths are UTF-8 on every system; where the
// system's own calls take another encoding, they are converted here. Failures set errno, so
// that callers word them with std::strerror as before. Nothing here raises a check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Opens `path` for reading. -1, with errno set, when it cannot be opened.
int OpenForReading(const char* path);
// Reads up to `size` bytes from where the descriptor stands: the bytes got, 0 at the end of the
// file, -1 on an error (an interrupted read is retried).
int64_t ReadSome(int fd, char* into, size_t size);
// Reads up to `size` bytes at `offset` without moving where the descriptor stands (as
// ReadSome).
int64_t ReadSomeAt(int fd, char* into, size_t size, int64_t offset);
// True when `fd` is a regular file standing at its start: what is read can be read back.
bool ReadsFromStart(int fd);
// True when `fd` is a folder.
bool IsFolder(int fd);
// Puts `fd` back at its start. False when it cannot be.
bool Rewind(int fd);
void CloseFile(int fd);

// Standard input as a descriptor of its own (binary mode), which the caller closes.
int StandardInput();
// Standard output and standard error written byte for byte (binary mode): the tools' own output
// is the same bytes on every system. Only the evaluator writes text, whose line end is the
// system's.
void BinaryStandardStreams();
// True when standard error is a terminal.
bool StandardErrorIsTerminal();

// A file to write whole, in binary mode (the same bytes on every system): as std::fopen(path,
// "wb").
std::FILE* CreateBinaryFile(const std::string& path);

// The report file: opened for writing without truncation (created when missing), refused when
// it is the same file as one of `readPaths` (by the file's identity, however its path is
// spelled: device and inode, or volume and file index), then truncated when it is a regular
// file, and handed over as a text stream: "\n" becomes the system's line end.
enum class ReportOpening : uint8_t {
  kOpened,          // `file` is the stream
  kCannotCreate,    // opening or creating failed: `error`
  kSameFile,        // it is readPaths[sameAs]; nothing was changed
  kCannotTruncate,  // `error`
  kCannotStream,    // `error`
};
struct ReportStream {
  ReportOpening opening = ReportOpening::kCannotCreate;
  std::FILE* file = nullptr;
  int error = 0;
  size_t sameAs = 0;
};
ReportStream OpenReportStream(const char* path, const std::vector<const char*>& readPaths);

// The last `byte` in data[0, size), or nullptr (memrchr).
const char* FindLastByte(const char* data, size_t size, char byte);

// std::filesystem paths from and to UTF-8 strings, on every system.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);
