#include "ui/file_reading.h"

#include <utility>

namespace quarnel {

namespace {

// Read at once: a state file of the window's lattice (about half a
// megabyte) or a picture takes milliseconds.
constexpr std::uint64_t AtOnceBytes = std::uint64_t{1} << 20;

}  // namespace

void TFileReading::Stop() {
  if (FCurrent) FCurrent->File->Stop();
  FCurrent.reset();
  if (FThread.joinable()) FThread.join();
}

void TFileReading::Start(std::unique_ptr<TInputFile> file, std::function<void(TInputFile&)> read,
                         std::function<void(std::exception_ptr)> done) {
  Stop();
  auto reading = std::make_shared<TReading>();
  reading->File = std::move(file);
  if (reading->File->Size() <= AtOnceBytes) {
    try {
      read(*reading->File);
    } catch (...) {
      reading->Error = std::current_exception();
    }
    done(reading->Error);
    return;
  }
  FCurrent = reading;
  FThread = std::thread([this, reading, read = std::move(read), done = std::move(done)] {
    try {
      read(*reading->File);
    } catch (...) {
      reading->Error = std::current_exception();
    }
    // Dropped with this object, which waits for the thread first; and
    // dropped when a newer reading took its place meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, reading, done] {
          if (FCurrent != reading) return;
          FCurrent.reset();
          FThread.join();
          done(reading->Error);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace quarnel
