#pragma once
// Where an output's bytes go: the path taken as a shell redirect takes it.
// A descriptor the process already holds (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N, or a path to the very file standard output or standard
// error is) is written through in place; links are followed one by one,
// to the file they name, which a dangling link then creates.
#include <string>

namespace quarnel {

struct TOutputPlace {
  enum class TKind { StandardOutput, Descriptor, File };
  TKind Kind = TKind::File;
  int Descriptor = -1;  // Descriptor: one this process holds open
  std::string Target;   // File: the file itself, which may not exist yet
};

// Throws EOutputError for a loop of links (or a chain too long to follow)
// and for a descriptor that is not open.
TOutputPlace PlaceOf(const std::string& path);

// The file two places would write, to compare: an absolute, normal path.
std::string Comparable(const TOutputPlace& place);

}  // namespace quarnel
