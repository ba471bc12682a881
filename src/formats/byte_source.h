#pragma once
// Bytes taken in order, from a file as it is walked or from memory, so that
// the reader of a format takes only the bytes it needs and holds little of
// the rest: what it steps over need not be read at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Up to count bytes; fewer only where the bytes end.
  virtual std::size_t Read(std::uint8_t* bytes, std::size_t count) = 0;
  // Steps over up to count bytes without reading them; fewer only where
  // the bytes end.
  virtual std::uint64_t Skip(std::uint64_t count) = 0;
};

// Bytes held in memory (a page's dropped file, a test's).
class TMemorySource : public TByteSource {
 public:
  explicit TMemorySource(std::string_view bytes) : FBytes(bytes) {}
  std::size_t Read(std::uint8_t* bytes, std::size_t count) override;
  std::uint64_t Skip(std::uint64_t count) override;

 private:
  std::string_view FBytes;
};

// A source taken in pieces of a buffer, for a reader that walks a format a
// few bytes at a time. Each call takes exactly what it asks for, or returns
// false where the bytes end first.
class TByteReader {
 public:
  explicit TByteReader(TByteSource& source);

  bool Read(std::uint8_t* bytes, std::size_t count);
  // Appended to text as they come: a length that a damaged file claims
  // costs no more memory than the bytes it has.
  bool Append(std::size_t count, std::string& text);
  bool Skip(std::uint64_t count);

 private:
  bool Fill();

  TByteSource& FSource;
  std::vector<std::uint8_t> FBuffer;
  std::size_t FAt = 0;
  std::size_t FEnd = 0;
};

}  // namespace quarnel
