#include "run/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

bool CreateReport(ReportFile& report, const char* reportPath,
                  const std::vector<const char*>& readPaths) {
  report.path = reportPath;
  // Opened without truncation first, so that a report that names the input or the submission
  // can be refused before a single byte of it is lost.
  int fd = open(reportPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    report.error = "cannot create the report file \"" + report.path + "\": " + std::strerror(errno);
    return false;
  }
  struct stat target {};
  if (fstat(fd, &target) == 0) {
    for (const char* path : readPaths) {
      struct stat other {};
      if (stat(path, &other) == 0 && other.st_dev == target.st_dev &&
          other.st_ino == target.st_ino) {
        close(fd);
        report.error = "the report file \"" + report.path + "\" is the same file as \"" + path +
                       "\"; refusing to overwrite it";
        return false;
      }
    }
  }
  if (S_ISREG(target.st_mode) && ftruncate(fd, 0) != 0) {
    report.error =
        "cannot truncate the report file \"" + report.path + "\": " + std::strerror(errno);
    close(fd);
    return false;
  }
  report.file = fdopen(fd, "w");
  if (report.file == nullptr) {
    report.error = "cannot open the report file \"" + report.path + "\": " + std::strerror(errno);
    close(fd);
    return false;
  }
  std::setvbuf(report.file, nullptr, _IOFBF, size_t{1} << 16);
  return true;
}

namespace {

void PutNumber(const ReportSink& put, int64_t value, char after) {
  char text[24];
  char* end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end++ = after;
  put(std::string_view(text, static_cast<size_t>(end - text)));
}

}  // namespace

void SuccessForm(const std::vector<ResultEntry>& results, const ReportSink& put) {
  put("OK\n");
  PutNumber(put, static_cast<int64_t>(results.size()), '\n');
  for (const ResultEntry& entry : results) {
    PutNumber(put, entry.testNumber, ' ');
    PutNumber(put, entry.boxCount, '\n');
  }
}

void FailureForm(const EAssertion& failure, const ReportSink& put) {
  put("Napaka [");
  put(kUnitName);
  put(":");
  PutNumber(put, failure.code, ']');
  put(": ");
  put(failure.message.c_str());  // a C string: it ends at the first NUL
  put("\n-1\n");
}

void UnexpectedForm(const ReportSink& put) {
  put(kUnexpectedText);
  put("\n-1\n");
}

void PutReport(ReportFile& report, std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), report.file);
}

bool CloseReport(ReportFile& report) {
  bool written = std::fflush(report.file) == 0 && !std::ferror(report.file);
  int writeErrno = errno;
  bool closed = std::fclose(report.file) == 0;
  report.file = nullptr;
  if (!written || !closed) {
    report.error = "cannot write the report file \"" + report.path +
                   "\": " + std::strerror(written ? errno : writeErrno);
    return false;
  }
  return true;
}
