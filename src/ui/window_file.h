#pragma once
// A file the window writes, written as quarnel-batch writes its outputs:
// beside the target and renamed over it once complete and on the disk,
// links followed, devices and pipes written where they are. Failures throw
// std::runtime_error "Cannot write PATH: REASON" for the error box.
#include <QString>

#include <cstddef>
#include <optional>

#include "files/output_file.h"

namespace quarnel {

class TWindowFile {
 public:
  explicit TWindowFile(const QString& path);

  // False once a write has failed; Commit then says why.
  bool Write(const char* bytes, std::size_t count);
  // Puts the file in place when encoded, what was written is all written
  // and on the disk. A failed write is named before a failed encoder, as
  // the likelier cause.
  void Commit(bool encoded = true);
  // Leaves the target as it was.
  void Cancel() { FFile.reset(); }
  const QString& FileName() const { return FPath; }

 private:
  QString FPath;
  std::optional<TOutputFile> FFile;
};

[[noreturn]] void CannotWrite(const QString& path, const QString& reason);

}  // namespace quarnel
