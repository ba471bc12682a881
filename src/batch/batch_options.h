#pragma once
// The command line of quarnel-batch.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/gif_movie.h"
#include "front/run_options.h"

namespace quarnel::batch {

// What quarnel-batch can write, in the order its help lists them.
enum class TOutput { Dump, Save, Trace, Csv, Measures, Png, ChartPng, Frames, Movie, Summary };
constexpr std::size_t OutputCount = 10;

// The run as a session takes it (lattice, seed, texts, check boxes, decimal
// symbol, threads), with what quarnel-batch adds: how long, and where the
// outputs go.
struct TBatchOptions : TRunOptions {
  // A state file to go on from instead of a set-up; empty: a set-up.
  std::string Resume;
  // Empty: not asked for. "-" is standard output for the text outputs.
  std::array<std::string, OutputCount> Paths;
  // Frames of --frames and --movie, and rows of --measures, every Every
  // steps from the set-up on.
  std::optional<std::int32_t> Every;
  std::optional<int> FramesPerSecond;  // unset: DefaultFramesPerSecond
  // --summary without its header line.
  bool NoHeader = false;
  bool Help = false;
  bool Version = false;

  std::string& Path(TOutput output) { return Paths[static_cast<std::size_t>(output)]; }
  const std::string& Path(TOutput output) const { return Paths[static_cast<std::size_t>(output)]; }
  // Some output draws the lattice picture, which costs memory.
  bool WantsPicture() const;
};

// A command line that cannot be run; the caller shows the usage with it.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program name. The decimal symbol of the texts is
// the regional one unless --decimal-symbol gives another. Throws
// EUsageError.
TBatchOptions ParseOptions(std::span<const std::string_view> args, std::string_view regionalDecimalSymbol);

// The help text; the fields' defaults are shown with the given decimal
// symbol, as the window shows them.
std::string Usage(std::string_view decimalSymbol);

}  // namespace quarnel::batch
