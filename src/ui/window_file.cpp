/*
 * Wraps an output file so that its errors leave as std::runtime_error with the path in the text.
 * Writes go to the file's stream, and Commit finishes the file, then publishes it.
 */
#include "ui/window_file.h"

#include <QFile>

#include <stdexcept>

namespace quarnel {

void CannotWrite(const QString& path, const QString& reason) {
  throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, reason).toStdString());
}

namespace {

[[noreturn]] void Failed(const QString& path, const EOutputError& error) {
  CannotWrite(path, QString::fromLocal8Bit(error.Reason()));
}

}  // namespace

TWindowFile::TWindowFile(const QString& path) : FPath(path) {
  try {
    FFile.emplace(QFile::encodeName(path).toStdString(), StandardOutputStream());
  } catch (const EOutputError& error) {
    Failed(FPath, error);
  }
}

bool TWindowFile::Write(const char* bytes, std::size_t count) {
  // A failed stream stays failed, so later writes return false too.
  return FFile && FFile->Stream().write(bytes, static_cast<std::streamsize>(count));
}

void TWindowFile::Commit(bool encoded) {
  try {
    // Finish runs first so that a write error is reported ahead of an encoder failure, which drops
    // the file unpublished.
    FFile->Finish();
    if (!encoded) {
      FFile.reset();
      CannotWrite(FPath, QStringLiteral("the encoder failed"));
    }
    FFile->Publish();
  } catch (const EOutputError& error) {
    Failed(FPath, error);
  }
}

}  // namespace quarnel
