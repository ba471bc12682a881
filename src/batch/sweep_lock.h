#pragma once
// One sweep at a time in an experiment's folder: an advisory lock (flock)
// on DIR/lock, which the kernel lets go when the process ends, however it
// ends, so that a killed sweep never holds back the next. The runs do not
// inherit it: one a killed sweep leaves running holds nothing.
#include <filesystem>

namespace quarnel::sweep {

class TFolderLock {
 public:
  // Makes the folder where there is none and takes its lock; with wait,
  // waits for the sweep that holds it. Throws EFolderRefused for a folder
  // that is a file, cannot be made or written, or that another sweep
  // holds (without wait).
  TFolderLock(const std::filesystem::path& folder, bool wait);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

 private:
  int FDescriptor = -1;
};

}  // namespace quarnel::sweep
