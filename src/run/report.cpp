#include "run/report.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/files.h"

bool CreateReport(ReportFile& report, const char* reportPath,
                  const std::vector<const char*>& readPaths) {
  report.path = reportPath;
  const ReportStream stream = OpenReportStream(reportPath, readPaths);
  switch (stream.opening) {
    case ReportOpening::kOpened:
      report.file = stream.file;
      std::setvbuf(report.file, nullptr, _IOFBF, size_t{1} << 16);
      return true;
    case ReportOpening::kCannotCreate:
      report.error = "cannot create the report file \"" + report.path + "\": ";
      break;
    case ReportOpening::kSameFile:
      report.error = "the report file \"" + report.path + "\" is the same file as \"" +
                     readPaths[stream.sameAs] + "\"; refusing to overwrite it";
      return false;
    case ReportOpening::kCannotTruncate:
      report.error = "cannot truncate the report file \"" + report.path + "\": ";
      break;
    case ReportOpening::kCannotStream:
      report.error = "cannot open the report file \"" + report.path + "\": ";
      break;
  }
  report.error += std::strerror(stream.error);
  return false;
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
