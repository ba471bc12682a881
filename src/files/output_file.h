#pragma once
// An output that a reader sees whole or not at all. A regular file is
// written to a temporary file in the target's folder, synced, and renamed
// over the target only when complete, so the old file stays as it was when
// the writing fails or the process is killed. Standard output ("-" or any
// name of it), descriptors the process holds, devices and pipes cannot be
// replaced: they are written in place. Every write, the sync and the close
// are checked.
#include <cerrno>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace quarnel {

// "cannot write PATH: REASON".
class EOutputError : public std::runtime_error {
 public:
  EOutputError(const std::string& path, const std::string& reason, int error = 0);
  // Writing to a pipe whose reader has gone.
  bool ReaderGone() const { return FError == EPIPE; }
  // The system's error number, 0 for a failure of another kind.
  int Error() const { return FError; }
  const std::string& Reason() const { return FReason; }

 private:
  std::string FReason;
  int FError;
};

// A stream buffer writing to a file descriptor, which it does not own. It
// keeps the error number of the first failed write; the stream then fails.
// What is not flushed when it goes is dropped: the descriptor may be closed
// by then.
class TDescriptorBuffer : public std::streambuf {
 public:
  explicit TDescriptorBuffer(int descriptor);
  TDescriptorBuffer(const TDescriptorBuffer&) = delete;
  TDescriptorBuffer& operator=(const TDescriptorBuffer&) = delete;

  int Error() const { return FError; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain();
  bool WriteAll(const char* text, std::size_t count);

  int FDescriptor;
  int FError = 0;
  std::vector<char> FBuffer;
};

// A stream on standard output, for a front end that has none of its own
// to hand TOutputFile for "-" and the other names of standard output.
std::ostream& StandardOutputStream();

class TOutputFile {
 public:
  // Opens the output's place; "-" writes to standardOutput. Throws
  // EOutputError when the place cannot be written.
  TOutputFile(const std::string& path, std::ostream& standardOutput);
  // A temporary file that was not published is removed.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  std::ostream& Stream() { return FStandard ? *FStandard : FStream; }

  // Writes out what is buffered and closes; a temporary file is synced to
  // the disk first. Throws EOutputError with the first failure's reason.
  void Finish();
  // Renames a finished temporary file over the target. Throws EOutputError.
  void Publish();
  // A write has found the pipe's reader gone.
  bool ReaderGone() const;

 private:
  [[noreturn]] void Fail(int error) const;

  std::string FPath;       // as the user named it, for messages
  std::string FTarget;     // the file that is replaced, links followed
  std::string FTemporary;  // empty when written in place
  std::ostream* FStandard = nullptr;
  int FDescriptor = -1;
  bool FOwned = true;  // closed here; not one the process held before
  std::optional<TDescriptorBuffer> FBuffer;
  std::ostream FStream{nullptr};
};

}  // namespace quarnel
