#pragma once
// A file the window opens is read where it does not hold the window up: a
// small one at once, a larger one on a thread of its own while the window
// goes on (a file's cap bounds how long that takes; a state file of long
// texts takes seconds). What was read is taken on the window's thread. A
// newer reading, or the window's end, stops one still going, whose result
// is then dropped.
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "files/input_file.h"

namespace quarnel {

class TFileReading : public QObject {
 public:
  explicit TFileReading(QObject* parent) : QObject(parent) {}
  ~TFileReading() override { Stop(); }
  TFileReading(const TFileReading&) = delete;
  TFileReading& operator=(const TFileReading&) = delete;

  // Runs read with the file; then done, on the window's thread, with what
  // read threw (null when nothing). A small file is read and done before
  // Start returns.
  void Start(std::unique_ptr<TInputFile> file, std::function<void(TInputFile&)> read,
             std::function<void(std::exception_ptr)> done);
  // A reading on its thread has not been taken yet.
  bool Busy() const { return FCurrent != nullptr; }

 private:
  struct TReading {
    std::unique_ptr<TInputFile> File;
    std::exception_ptr Error;
  };
  void Stop();

  std::shared_ptr<TReading> FCurrent;
  std::thread FThread;
};

}  // namespace quarnel
