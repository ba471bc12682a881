/*
 * Opens a regular file within a size cap and reads it through a descriptor, either in pieces or as
 * a standard stream. The constructor settles type and size before any read, and later reads and
 * moves are held within that size. The stream's buffer fills itself from the file object and seeks
 * through it, so the two share one position, and the file object must outlive the stream.
 */
#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quarnel {

namespace {

constexpr std::size_t BufferSize = 1 << 16;

// What a file that is no regular file is, by its type.
struct TFileType {
  mode_t Type;
  std::string_view What;
};
constexpr TFileType FileTypes[] = {
    {S_IFDIR, "a folder"},   {S_IFIFO, "a FIFO (named pipe)"}, {S_IFSOCK, "a socket"},
    {S_IFCHR, "a device"},   {S_IFBLK, "a device"},
};

std::string_view TypeName(mode_t mode) {
  for (const TFileType& type : FileTypes) {
    if ((mode & S_IFMT) == type.Type) return type.What;
  }
  return "not a regular file";
}

// For errors of the system, as opposed to refusals; callers save errno first where a close comes
// between, since close can change it.
[[noreturn]] void SystemFailure(int error) { throw EInputError(std::strerror(error), error, false); }

}  // namespace

EInputError::EInputError(const std::string& reason, int error, bool refused)
    : std::runtime_error(reason), FError(error), FRefused(refused) {}

// The destructor does not run when a constructor throws, so each failure after the open closes the
// descriptor itself.
TInputFile::TInputFile(const std::string& path, const TInputKind& kind) {
  // Without blocking, and never as a controlling terminal: only the type is
  // wanted before the file is read.
  FDescriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (FDescriptor < 0) SystemFailure(errno);
  struct stat status {};
  if (fstat(FDescriptor, &status) != 0) {
    const int error = errno;
    close(FDescriptor);
    SystemFailure(error);
  }
  const auto refuse = [this](const std::string& reason, int error) {
    close(FDescriptor);
    throw EInputError(reason, error, true);
  };
  // The type is looked at before the size, as st_size tells the content's length only for a
  // regular file.
  if (!S_ISREG(status.st_mode)) {
    refuse(std::string(TypeName(status.st_mode)) + ", not a " + std::string(kind.Noun),
           S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  FSize = static_cast<std::uint64_t>(status.st_size);
  if (FSize > kind.MaxBytes) refuse(TooLargeReason(kind, FSize), EFBIG);
  // A regular file's reads wait for the disk, as they should.
  const int flags = fcntl(FDescriptor, F_GETFL);
  if (flags < 0 || fcntl(FDescriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    close(FDescriptor);
    SystemFailure(error);
  }
}

TInputFile::~TInputFile() { close(FDescriptor); }

// Looked at on entry to Read and Skip, so a read already under way finishes its piece first.
void TInputFile::CheckStopped() const {
  if (FStopped) throw EInputError("the reading was stopped", ECANCELED, false);
}

std::size_t TInputFile::Read(std::uint8_t* bytes, std::size_t count) {
  CheckStopped();
  // FAt never exceeds FSize, so the difference cannot wrap. Taking the minimum in 64 bits before
  // narrowing keeps large files right where size_t is smaller.
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, FSize - FAt));
  std::size_t done = 0;
  // A read may give fewer bytes than asked or be interrupted by a signal, so it is repeated until
  // the count is met or the file ends. A result below the count therefore means the end.
  while (done < count) {
    const ssize_t got = read(FDescriptor, bytes + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      SystemFailure(errno);
    }
    if (got == 0) break;  // the file shrank meanwhile
    done += static_cast<std::size_t>(got);
  }
  FAt += done;
  return done;
}

std::uint64_t TInputFile::Skip(std::uint64_t count) {
  CheckStopped();
  // In a file of 100 bytes at position 90, skipping 50 moves to 100 and returns 10.
  const std::uint64_t skipped = std::min(count, FSize - FAt);
  MoveTo(FAt + skipped);
  return skipped;
}

void TInputFile::MoveTo(std::uint64_t position) {
  position = std::min(position, FSize);
  // FAt changes only after the seek succeeded, so a failed one leaves the recorded position as it
  // was.
  if (lseek(FDescriptor, static_cast<off_t>(position), SEEK_SET) < 0) SystemFailure(errno);
  FAt = position;
}

TInputStream::TBuffer::TBuffer(TInputFile& file) : FFile(file), FBytes(BufferSize) {}

// Called when the buffer is used up; hands out the next character without consuming it, as
// streambuf requires.
TInputStream::TBuffer::int_type TInputStream::TBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::size_t got = FFile.Read(reinterpret_cast<std::uint8_t*>(FBytes.data()), FBytes.size());
  if (got == 0) return traits_type::eof();
  setg(FBytes.data(), FBytes.data(), FBytes.data() + got);
  return traits_type::to_int_type(*gptr());
}

TInputStream::TBuffer::pos_type TInputStream::TBuffer::seekoff(off_type offset, std::ios::seekdir from,
                                                               std::ios::openmode) {
  // The file stands at the end of the buffered bytes, so the unread ones are taken off: after
  // 65536 bytes read and 100 consumed, 65536 - 65436 = 100.
  const auto here = static_cast<off_type>(FFile.Position()) - (egptr() - gptr());
  const auto size = static_cast<off_type>(FFile.Size());
  const off_type target = offset + (from == std::ios::beg ? 0 : from == std::ios::cur ? here : size);
  if (target < 0 || target > size) return pos_type(off_type(-1));
  // A tell comes here as a move by 0 and keeps the buffer. A real move empties it, so that the
  // next character is read from the new place.
  if (target != here) {
    FFile.MoveTo(static_cast<std::uint64_t>(target));
    setg(nullptr, nullptr, nullptr);
  }
  return pos_type(target);
}

// The buffer is declared before the stream and so exists when the stream takes its address. With
// badbit in the mask, istream rethrows what the buffer threw instead of only setting the bit.
TInputStream::TInputStream(TInputFile& file) : FBuffer(file), FStream(&FBuffer) {
  // A read that fails leaves the reader with its own error.
  FStream.exceptions(std::ios::badbit);
}

}  // namespace quarnel
