// Files on POSIX systems (Linux, and the WebAssembly build's emulated file system).
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int OpenForReading(const char* path) {
  return open(path, O_RDONLY | O_CLOEXEC);
}

int64_t ReadSome(int fd, char* into, size_t size) {
  for (;;) {
    const ssize_t got = read(fd, into, size);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

int64_t ReadSomeAt(int fd, char* into, size_t size, int64_t offset) {
  for (;;) {
    const ssize_t got = pread(fd, into, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

bool ReadsFromStart(int fd) {
  struct stat status {};
  return fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
         lseek(fd, 0, SEEK_CUR) == 0;
}

bool IsFolder(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

bool Rewind(int fd) {
  return lseek(fd, 0, SEEK_SET) == 0;
}

void CloseFile(int fd) {
  if (fd >= 0) close(fd);
}

int StandardInput() {
  return dup(STDIN_FILENO);
}

void BinaryStandardStreams() {}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}

std::FILE* CreateBinaryFile(const std::string& path) {
  return std::fopen(path.c_str(), "wb");
}

ReportStream OpenReportStream(const char* path, const std::vector<const char*>& readPaths) {
  ReportStream report;
  // Opened without truncation first, so that a report that names the input or the submission
  // can be refused before a single byte of it is lost.
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    report.error = errno;
    return report;
  }
  struct stat target {};
  if (fstat(fd, &target) == 0) {
    for (size_t i = 0; i < readPaths.size(); ++i) {
      struct stat other {};
      if (stat(readPaths[i], &other) == 0 && other.st_dev == target.st_dev &&
          other.st_ino == target.st_ino) {
        close(fd);
        report.opening = ReportOpening::kSameFile;
        report.sameAs = i;
        return report;
      }
    }
  }
  if (S_ISREG(target.st_mode) && ftruncate(fd, 0) != 0) {
    report.error = errno;
    report.opening = ReportOpening::kCannotTruncate;
    close(fd);
    return report;
  }
  report.file = fdopen(fd, "w");
  if (report.file == nullptr) {
    report.error = errno;
    report.opening = ReportOpening::kCannotStream;
    close(fd);
    return report;
  }
  report.opening = ReportOpening::kOpened;
  return report;
}

const char* FindLastByte(const char* data, size_t size, char byte) {
  return static_cast<const char*>(memrchr(data, byte, size));
}

std::filesystem::path PathFromUtf8(std::string_view text) {
  return {text};
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return path.string();
}
