/*
 * Resolves an output path without opening or creating anything. PlaceOf follows links one at a
 * time and, before each lookup, asks whether the path itself names a descriptor. What is left is a
 * file to replace, unless standard output or standard error already has that file open. Comparable
 * turns a place into a string, so that two outputs can be checked for a clash.
 */
#include "files/output_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "files/output_file.h"

namespace quarnel {

namespace {

namespace fs = std::filesystem;

// The kernel's own limit on the links one lookup follows.
constexpr int MaxLinks = 40;

// The whole text must be a number: "3" gives 3, while "", "3x", "-1" and a value too large for an
// int give nothing.
std::optional<int> Number(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The descriptor a path names by itself, without opening anything.
std::optional<int> NamedDescriptor(const fs::path& path) {
  const std::string normal = path.lexically_normal().string();
  if (normal == "/dev/stdin") return 0;
  if (normal == "/dev/stdout") return 1;
  if (normal == "/dev/stderr") return 2;
  // A path with a process id counts only when the id is this process's own; another process's
  // folder is treated as an ordinary path.
  const std::string own = "/proc/" + std::to_string(getpid()) + "/fd/";
  for (const std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                        std::string_view("/proc/thread-self/fd/"), std::string_view(own)}) {
    if (normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0) {
      return Number(std::string_view(normal).substr(folder.size()));
    }
  }
  return std::nullopt;
}

// Device and inode together identify a file, whatever path led to it. A closed descriptor fails
// fstat and so matches nothing.
bool SameFile(const struct stat& file, int descriptor) {
  struct stat held {};
  return fstat(descriptor, &held) == 0 && held.st_dev == file.st_dev && held.st_ino == file.st_ino;
}

TOutputPlace Held(int descriptor, const std::string& path) {
  if (descriptor == STDOUT_FILENO) return {TOutputPlace::TKind::StandardOutput, descriptor, {}};
  if (fcntl(descriptor, F_GETFD) == -1) throw EOutputError(path, std::strerror(EBADF), EBADF);
  return {TOutputPlace::TKind::Descriptor, descriptor, {}};
}

}  // namespace

TOutputPlace PlaceOf(const std::string& path) {
  if (path == "-") return {TOutputPlace::TKind::StandardOutput, STDOUT_FILENO, {}};
  fs::path current = fs::absolute(path);
  for (int links = 0;; ++links) {
    // Asked again after each link: a link to /dev/fd/3 is read in one pass and recognised as
    // descriptor 3 in the next.
    if (const auto descriptor = NamedDescriptor(current)) return Held(*descriptor, path);
    struct stat status {};
    // A path that does not exist ends the walk too, so a dangling link yields the file it names.
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    if (links == MaxLinks) throw EOutputError(path, std::strerror(ELOOP), ELOOP);
    std::error_code error;
    const fs::path target = fs::read_symlink(current, error);
    if (error) throw EOutputError(path, error.message(), error.value());
    // A relative target counts from the link's own folder: /data/last -> run.csv becomes
    // /data/run.csv.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  // Only a file would be replaced; a device or pipe is written in place anyway.
  struct stat status {};
  if (stat(current.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
      // Renaming over this file would leave the open descriptor writing to the old, now nameless
      // one.
      if (SameFile(status, descriptor)) return Held(descriptor, path);
    }
  }
  return {TOutputPlace::TKind::File, -1, current.lexically_normal().string()};
}

std::string Comparable(const TOutputPlace& place) {
  // "-" and "/dev/stdout" both become "/dev/fd/1" and so compare equal.
  if (place.Kind != TOutputPlace::TKind::File) return "/dev/fd/" + std::to_string(place.Descriptor);
  // Folders along the way may be links too.
  std::error_code error;
  const fs::path target(place.Target);
  const fs::path folder = fs::weakly_canonical(target.parent_path(), error);
  return error ? place.Target : (folder / target.filename()).string();
}

}  // namespace quarnel
