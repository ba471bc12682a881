#pragma once
// The command line of quarnel-batch.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/parameters.h"

namespace quarnel::batch {

// Beyond this a lattice's picture (4 pixels per cell) and its arrays stop
// being sane to hold in memory.
constexpr std::int32_t MaxLatticeSide = 10000;
constexpr int MaxThreads = 256;
constexpr int DefaultFramesPerSecond = 25;
// A GIF counts a frame's time in hundredths of a second.
constexpr int MaxFramesPerSecond = 100;

struct TBatchOptions {
  std::int32_t Steps = 500;
  // A field's text as given; unset fields keep the window's default text.
  std::array<std::optional<std::string>, Fields.size()> Texts;
  // The check boxes, in the order of their table; all start unchecked.
  std::array<bool, CheckBoxes.size()> Checked{};
  // Unset: the decimal symbol of the regional settings.
  std::optional<std::string> DecimalSymbol;
  // Unset: seeds from the clock, as the window takes them.
  std::optional<std::uint64_t> Seed;
  // Unset: every core the process may use.
  std::optional<int> Threads;
  std::int32_t Columns = 101;
  std::int32_t Rows = 101;
  // Empty: not asked for. "-" is standard output for the text outputs.
  std::string DumpPath;
  std::string TracePath;
  std::string CsvPath;
  std::string PngPath;
  std::string ChartPngPath;
  // The lattice picture every Every steps, from the set-up on: PNG files in
  // a folder, and one animated GIF.
  std::string FramesFolder;
  std::string MoviePath;
  std::optional<std::int32_t> Every;
  std::optional<int> FramesPerSecond;  // unset: DefaultFramesPerSecond
  // One CSV row of the run's inputs and outcome, after a header line
  // unless NoHeader.
  std::string SummaryPath;
  bool NoHeader = false;
  bool Help = false;

  // The outputs that draw the lattice picture, which costs memory.
  bool WantsPicture() const { return !PngPath.empty() || !FramesFolder.empty() || !MoviePath.empty(); }

  std::optional<std::string>& Text(TField field) { return Texts[static_cast<std::size_t>(field)]; }
  const std::optional<std::string>& Text(TField field) const { return Texts[static_cast<std::size_t>(field)]; }
  bool& IsChecked(TCheckBox box) { return Checked[static_cast<std::size_t>(box)]; }
  bool IsChecked(TCheckBox box) const { return Checked[static_cast<std::size_t>(box)]; }
};

// A command line that cannot be run; the caller shows the usage with it.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws EUsageError.
TBatchOptions ParseOptions(std::span<const std::string_view> args);

// The help text; the fields' defaults are shown with the given decimal
// symbol, as the window shows them.
std::string Usage(std::string_view decimalSymbol);

}  // namespace quarnel::batch
