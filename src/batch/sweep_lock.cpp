/*
 * Makes the experiment's folder where needed and takes an exclusive flock on its file "lock", held
 * for the object's lifetime. The constructor checks the folder before the lock, which it first
 * tries without blocking, and blocks only when asked to wait. It ends with the lock held, by
 * throwing, or with a warning where locking itself fails.
 */
#include "batch/sweep_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "batch/sweep_definition.h"

namespace quarnel::sweep {

namespace fs = std::filesystem;

TFolderLock::TFolderLock(const fs::path& folder, bool wait) {
  const std::string name = folder.string();
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    throw EFolderRefused(name + " is a file, not a folder: give the experiment a folder of its own");
  }
  if (fs::create_directories(folder, error); error) {
    throw EFolderRefused("cannot make the folder " + name + ": " + error.message());
  }
  const auto unwritable = [&name](int code) {
    return EFolderRefused(name + " cannot be written (" + std::strerror(code) +
                          "): a sweep keeps its rows, stats and sheets there");
  };
  if (::access(name.c_str(), W_OK | X_OK) != 0) throw unwritable(errno);
  const std::string lock = (folder / "lock").string();
  // A flock belongs to the open file, so a child that kept the descriptor across exec would hold
  // the folder after this process ended.
  FDescriptor = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (FDescriptor < 0) throw unwritable(errno);
  if (::flock(FDescriptor, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK && wait) {
    std::cerr << "quarnel-sweep: waiting for the other quarnel-sweep in " << name << " to end\n";
    int taken = 0;
    while ((taken = ::flock(FDescriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (taken == 0) return;
  }
  // Saved at once, since the close and the output below may change errno.
  const int refusal = errno;
  if (refusal == EWOULDBLOCK) {
    ::close(FDescriptor);
    // A constructor that throws runs no destructor, so the descriptor is closed before the throw.
    FDescriptor = -1;
    throw EFolderRefused(name + " is in use by another quarnel-sweep (fuser " + lock +
                         " names it): wait for it to end, or give --wait");
  }
  // Some cluster file systems take no locks at all (Lustre mounted with
  // noflock): the sweep goes on there as it always did, and says what the
  // user must see to.
  std::cerr << "quarnel-sweep: " << name << " takes no locks (" << std::strerror(refusal)
            << "): make sure no other quarnel-sweep runs in it, or every run may run twice\n";
}

TFolderLock::~TFolderLock() {
  if (FDescriptor >= 0) ::close(FDescriptor);
}

}  // namespace quarnel::sweep
