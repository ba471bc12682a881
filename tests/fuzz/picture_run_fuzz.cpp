// A picture that claims to carry a run, as anyone may hand it to --replay,
// the window's Open… or the page's drop: its PNG chunks or GIF blocks, its
// texts, the link among them and the run options that link gives. Each
// refusal is an EOptionError (or EPngError) with a sentence that shows
// every byte; a run that is taken reads the same from its link as the page
// writes it. A PNG whose texts are read takes the page's texts in and gives
// them back.
//
// Mutations keep the chunks' checksums mostly right, so that they reach
// the texts rather than stop at the checksum.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture_texts.h"
#include "formats/png_chunks.h"
#include "front/option_values.h"
#include "front/picture_run.h"
#include "front/run_link.h"
#include "fuzz_checks.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace quarnel::fuzz {
namespace {

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Each whole chunk of a PNG written again, its checksum made right.
void MendChecksums(std::uint8_t* data, std::size_t size) {
  if (!std::string_view(reinterpret_cast<const char*>(data), size).starts_with(PngSignature)) return;
  for (std::size_t at = PngSignature.size(); size - at >= 12;) {
    const std::uint32_t length = BigEndian(data + at);
    if (length > size - at - 12) return;
    const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
    std::ostringstream chunk;
    WritePngChunk(chunk, type.c_str(), data + at + 8, length);
    std::memcpy(data + at, chunk.str().data(), 12 + length);
    at += 12 + length;
  }
}

void ReadThePicture(std::string_view file) {
  try {
    PictureTexts(file);
  } catch (const EPngError& error) {
    RequireVisible(error.what());
  }

  std::vector<std::string> arguments;
  TRunOptions run;
  try {
    arguments = ReadPictureRun(file, "picture.png");
    ApplyArguments(RunOptionTable("."), run, arguments);
  } catch (const EOptionError& error) {
    RequireVisible(error.what());
    arguments.clear();
  }
  if (!arguments.empty()) {
    Require(SameRun(ReadLink(LinkQuery(arguments), "."), run), "the picture's run and its link are two runs");
  }

  // The page's chart: the browser's PNG with the run's texts put in.
  if (!file.starts_with(PngSignature)) return;
  TPngTexts texts;
  try {
    texts = PictureTexts(file);
  } catch (const EPngError&) {
    return;
  }
  const TPngTexts added{{"Software", "Quarnel"}, {"Quarnel run", "seed=1&steps=2"}};
  TPngTexts expected = added;
  expected.insert(expected.end(), texts.begin(), texts.end());
  std::string withTexts;
  try {
    withTexts = WithPngTexts(file, added);
  } catch (const EPngError& error) {
    RequireVisible(error.what());
    return;
  }
  Require(PictureTexts(withTexts) == expected, "the texts put in do not read back");
}

}  // namespace
}  // namespace quarnel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quarnel::fuzz::ReadThePicture(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

// One mutation in eight keeps a wrong checksum, for the reader's refusal.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if (seed % 8 != 0) quarnel::fuzz::MendChecksums(data, size);
  return size;
}
