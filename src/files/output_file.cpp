#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/output_place.h"

namespace quarnel {

namespace {

constexpr std::size_t BufferSize = 1 << 16;
// Room for the temporary name's dot and suffix within a file name's limit.
constexpr std::size_t KeptNameLength = 200;

mode_t CreationMask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

EOutputError::EOutputError(const std::string& path, const std::string& reason, int error)
    : std::runtime_error("cannot write " + (path == "-" ? std::string("standard output") : path) + ": " + reason),
      FReason(reason),
      FError(error) {}

TDescriptorBuffer::TDescriptorBuffer(int descriptor) : FDescriptor(descriptor), FBuffer(BufferSize) {
  setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

TDescriptorBuffer::int_type TDescriptorBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize TDescriptorBuffer::xsputn(const char* text, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(size));
    return count;
  }
  if (!Drain() || !WriteAll(text, size)) return 0;
  return count;
}

bool TDescriptorBuffer::Drain() {
  const bool written = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
  return written;
}

bool TDescriptorBuffer::WriteAll(const char* text, std::size_t count) {
  if (FError != 0) return false;
  while (count > 0) {
    const ssize_t written = write(FDescriptor, text, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      FError = errno;
      return false;
    }
    text += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

std::ostream& StandardOutputStream() {
  static TDescriptorBuffer buffer(STDOUT_FILENO);
  static std::ostream stream(&buffer);
  return stream;
}

TOutputFile::TOutputFile(const std::string& path, std::ostream& standardOutput) : FPath(path) {
  namespace fs = std::filesystem;
  const TOutputPlace place = PlaceOf(path);
  if (place.Kind == TOutputPlace::TKind::StandardOutput) {
    FStandard = &standardOutput;
    return;
  }
  if (place.Kind == TOutputPlace::TKind::Descriptor) {
    // Held by the process, as standard error is: written where it stands.
    FDescriptor = place.Descriptor;
    FOwned = false;
    FBuffer.emplace(FDescriptor);
    FStream.rdbuf(&*FBuffer);
    return;
  }
  // A link is followed, as opening the file would: the file it names is
  // replaced (or created) and the link stays.
  FTarget = place.Target;
  struct stat status {};
  const bool exists = stat(FTarget.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) Fail(EISDIR);
  if (exists && !S_ISREG(status.st_mode)) {
    FDescriptor = open(FTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (FDescriptor < 0) Fail(errno);
  } else {
    // In the target's folder, so that the rename stays on one file system.
    const fs::path target(FTarget);
    FTemporary = (target.parent_path() / ("." + target.filename().string().substr(0, KeptNameLength) + ".XXXXXX"))
                     .string();
    FDescriptor = mkostemp(FTemporary.data(), O_CLOEXEC);
    // The new file gets the old one's permissions, or those of a file
    // created anew.
    const mode_t mode = exists ? (status.st_mode & 07777) : (0666 & ~CreationMask());
    if (FDescriptor < 0 || fchmod(FDescriptor, mode) != 0) {
      const int error = errno;
      if (FDescriptor >= 0) {
        close(FDescriptor);
        unlink(FTemporary.c_str());
      }
      Fail(error);
    }
  }
  FBuffer.emplace(FDescriptor);
  FStream.rdbuf(&*FBuffer);
}

TOutputFile::~TOutputFile() {
  if (FDescriptor >= 0 && FOwned) close(FDescriptor);
  if (!FTemporary.empty()) unlink(FTemporary.c_str());
}

void TOutputFile::Finish() {
  if (FStandard) {
    if (FStandard->flush()) return;
    const auto* buffer = dynamic_cast<const TDescriptorBuffer*>(FStandard->rdbuf());
    Fail(buffer && buffer->Error() != 0 ? buffer->Error() : EIO);
  }
  if (FDescriptor < 0) return;
  FStream.flush();
  int error = FBuffer->Error();
  if (error == 0 && FStream.fail()) error = EIO;
  // The data is on the disk before the name points at it: after a crash
  // the target holds the old contents or the new ones.
  if (error == 0 && !FTemporary.empty() && fsync(FDescriptor) != 0) error = errno;
  if (FOwned && close(FDescriptor) != 0 && error == 0) error = errno;
  FDescriptor = -1;
  if (error != 0) Fail(error);
}

bool TOutputFile::ReaderGone() const {
  const auto* buffer = dynamic_cast<const TDescriptorBuffer*>(FStandard ? FStandard->rdbuf() : FStream.rdbuf());
  return buffer && buffer->Error() == EPIPE;
}

void TOutputFile::Publish() {
  if (FTemporary.empty()) return;
  if (rename(FTemporary.c_str(), FTarget.c_str()) != 0) Fail(errno);
  FTemporary.clear();
}

void TOutputFile::Fail(int error) const { throw EOutputError(FPath, std::strerror(error), error); }

}  // namespace quarnel
