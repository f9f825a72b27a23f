// Files on Windows: paths converted from UTF-8 to the system's UTF-16, descriptors of the C
// runtime in binary mode and not inherited, the file's identity from its volume and index.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/files.h"

namespace {

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool Information(HANDLE handle, BY_HANDLE_FILE_INFORMATION& information) {
  return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &information) != 0;
}

bool IsFolderHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return Information(handle, information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The identity of the file at `path` (which is only looked at, never opened for reading).
bool IdentityOf(const char* path, BY_HANDLE_FILE_INFORMATION& information) {
  const HANDLE handle =
      CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  CloseHandle(handle);
  return known;
}

}  // namespace

int OpenForReading(const char* path) {
  const std::wstring wide = Wide(path);
  const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd >= 0 || errno != EACCES) return fd;
  // A folder opens as on POSIX systems (and then reads as a file without bytes); the C runtime
  // refuses to open one.
  const int refusal = errno;
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE && IsFolderHandle(handle)) {
    const int folder = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (folder >= 0) return folder;
  }
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  errno = refusal;
  return -1;
}

int64_t ReadSome(int fd, char* into, size_t size) {
  if (IsFolderHandle(HandleOf(fd))) {
    errno = EISDIR;
    return -1;
  }
  return _read(fd, into, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
}

int64_t ReadSomeAt(int fd, char* into, size_t size, int64_t offset) {
  const HANDLE handle = HandleOf(fd);
  // A positioned read of a handle opened for ordinary reads moves its file pointer: put it back.
  LARGE_INTEGER standing{};
  if (!SetFilePointerEx(handle, LARGE_INTEGER{}, &standing, FILE_CURRENT)) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xffffffffU);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  const BOOL read =
      ReadFile(handle, into, static_cast<DWORD>(std::min<size_t>(size, 1U << 30)), &got, &at);
  const DWORD why = read ? 0 : GetLastError();
  SetFilePointerEx(handle, standing, nullptr, FILE_BEGIN);
  if (!read) {
    if (why == ERROR_HANDLE_EOF) return 0;
    errno = EIO;
    return -1;
  }
  return got;
}

bool ReadsFromStart(int fd) {
  if (fd < 0) return false;
  const HANDLE handle = HandleOf(fd);
  return GetFileType(handle) == FILE_TYPE_DISK && !IsFolderHandle(handle) &&
         _lseeki64(fd, 0, SEEK_CUR) == 0;
}

bool IsFolder(int fd) {
  return IsFolderHandle(HandleOf(fd));
}

bool Rewind(int fd) {
  return _lseeki64(fd, 0, SEEK_SET) == 0;
}

void CloseFile(int fd) {
  if (fd >= 0) _close(fd);
}

int StandardInput() {
  const int fd = _dup(0);
  if (fd >= 0) _setmode(fd, _O_BINARY);
  return fd;
}

void BinaryStandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardErrorIsTerminal() {
  return _isatty(2) != 0;
}

std::FILE* CreateBinaryFile(const std::string& path) {
  return _wfopen(Wide(path).c_str(), L"wbN");
}

ReportStream OpenReportStream(const char* path, const std::vector<const char*>& readPaths) {
  ReportStream report;
  // Opened without truncation first, so that a report that names the input or the submission
  // can be refused before a single byte of it is lost.
  const int fd = _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_TEXT | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    report.error = errno;
    return report;
  }
  const HANDLE handle = HandleOf(fd);
  BY_HANDLE_FILE_INFORMATION target{};
  if (Information(handle, target)) {
    for (size_t i = 0; i < readPaths.size(); ++i) {
      BY_HANDLE_FILE_INFORMATION other{};
      if (IdentityOf(readPaths[i], other) &&
          other.dwVolumeSerialNumber == target.dwVolumeSerialNumber &&
          other.nFileIndexHigh == target.nFileIndexHigh &&
          other.nFileIndexLow == target.nFileIndexLow) {
        _close(fd);
        report.opening = ReportOpening::kSameFile;
        report.sameAs = i;
        return report;
      }
    }
  }
  if (GetFileType(handle) == FILE_TYPE_DISK && _chsize_s(fd, 0) != 0) {
    report.error = errno;
    report.opening = ReportOpening::kCannotTruncate;
    _close(fd);
    return report;
  }
  report.file = _fdopen(fd, "w");
  if (report.file == nullptr) {
    report.error = errno;
    report.opening = ReportOpening::kCannotStream;
    _close(fd);
    return report;
  }
  report.opening = ReportOpening::kOpened;
  return report;
}

const char* FindLastByte(const char* data, size_t size, char byte) {
  for (size_t i = size; i > 0; --i) {
    if (data[i - 1] == byte) return data + i - 1;
  }
  return nullptr;
}

std::filesystem::path PathFromUtf8(std::string_view text) {
  return {std::u8string(text.begin(), text.end())};
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}
