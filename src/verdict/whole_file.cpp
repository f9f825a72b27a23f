#include "verdict/whole_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

FileWrite WriteWholeFile(const std::string& path, std::string_view bytes) {
  FileWrite result;
  std::FILE* file = CreateBinaryFile(path);
  if (file == nullptr) {
    result.error = errno;
    return result;
  }
  result.created = true;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) {
    result.error = writeError != 0 ? writeError : EIO;
  } else if (!closed) {
    result.error = errno != 0 ? errno : EIO;
  }
  return result;
}
