#pragma once
// A file taken in as every front end takes one: a regular file, or a link
// to one, no larger than a file of its kind can be. A folder, a FIFO, a
// socket or a device is refused without being read, and opening one never
// waits (the open of a FIFO would wait for a writer, that of a terminal for
// its line): the descriptor is opened without blocking and looked at before
// anything is read, so nothing can swap the file between a look and the
// open. A file larger than its kind's cap is refused from its size before
// a byte is read, and no byte beyond the size seen then is read later.
// Readers take the pieces they need (formats/byte_source.h) or a stream
// of lines (TInputStream).
#include <atomic>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"

namespace quarnel {

// What a file is taken in as: its name in sentences ("state file") and the
// most bytes one can hold.
struct TInputKind {
  std::string_view Noun;
  std::uint64_t MaxBytes;
};

// "N bytes, more than a NOUN can hold (M bytes at most)": why a file too
// large for its kind is refused. Inline, for the page too, which refuses a
// dropped file so before it reads it.
inline std::string TooLargeReason(const TInputKind& kind, std::uint64_t size) {
  return std::to_string(size) + " bytes, more than a " + std::string(kind.Noun) + " can hold (" +
         std::to_string(kind.MaxBytes) + " bytes at most)";
}

// Why a file is not taken in: the system's error (open or read failed) or a
// refusal ("a folder, not a state file"). Error() is an error number either
// way (EISDIR for a folder, EINVAL for another file that is not a regular
// one, EFBIG for one too large), for a front end that reports numbers.
class EInputError : public std::runtime_error {
 public:
  EInputError(const std::string& reason, int error, bool refused);
  int Error() const { return FError; }
  // Refused by the rule, not failed in the system.
  bool Refused() const { return FRefused; }

 private:
  int FError;
  bool FRefused;
};

class TInputFile : public TByteSource {
 public:
  // Throws EInputError.
  TInputFile(const std::string& path, const TInputKind& kind);
  ~TInputFile() override;
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // The size the file had when it was opened: all that is ever read.
  std::uint64_t Size() const { return FSize; }
  std::uint64_t Position() const { return FAt; }
  // Throw EInputError when the system fails, or once Stop was called.
  std::size_t Read(std::uint8_t* bytes, std::size_t count) override;
  std::uint64_t Skip(std::uint64_t count) override;
  void MoveTo(std::uint64_t position);
  // From another thread: the reading ends at its next piece.
  void Stop() { FStopped = true; }

 private:
  void CheckStopped() const;

  int FDescriptor = -1;
  std::uint64_t FSize = 0;
  std::uint64_t FAt = 0;
  std::atomic<bool> FStopped = false;
};

// The file as a stream, for a reader of lines (the state file's). It can
// tell and seek, within the size the file had; a failed read throws the
// EInputError out of the reader.
class TInputStream {
 public:
  explicit TInputStream(TInputFile& file);
  std::istream& Stream() { return FStream; }

 private:
  class TBuffer : public std::streambuf {
   public:
    explicit TBuffer(TInputFile& file);

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override {
      return seekoff(off_type(position), std::ios::beg, which);
    }

   private:
    TInputFile& FFile;
    std::vector<char> FBytes;
  };

  TBuffer FBuffer;
  std::istream FStream;
};

}  // namespace quarnel
