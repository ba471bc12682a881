#include "batch/batch_options.h"

#include <charconv>
#include <limits>

namespace quarnel::batch {

namespace {

struct TTextOption {
  std::string_view Name;
  TField Field;
};

constexpr TTextOption TextOptions[] = {
    {"--iterations", TField::E_iterate},     {"--diffusion", TField::E_diffEff},
    {"--interface-const", TField::E_interEff}, {"--death-age", TField::E_death},
    {"--threshold", TField::E_thresh},       {"--interface-size", TField::E_interf},
    {"--noise", TField::E_noise},            {"--multiplier", TField::E_multi},
};

// Digits only: a sign, blanks or a hexadecimal prefix are not counts.
template <typename T>
std::optional<T> ParseCount(std::string_view text, T low, T high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// One character of UTF-8, as the regional settings hold it.
bool IsOneCharacter(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (lead < 0x80) length = 1;
  else if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  if (length == 0 || text.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

void ParseLattice(std::string_view text, TBatchOptions& options) {
  const std::size_t x = text.find('x');
  if (x != std::string_view::npos) {
    const auto columns = ParseCount<std::int32_t>(text.substr(0, x), 1, MaxLatticeSide);
    const auto rows = ParseCount<std::int32_t>(text.substr(x + 1), 1, MaxLatticeSide);
    if (columns && rows) {
      options.Columns = *columns;
      options.Rows = *rows;
      return;
    }
  }
  throw EUsageError("--lattice wants COLSxROWS, each from 1 to " + std::to_string(MaxLatticeSide) + ", not '" +
                    std::string(text) + "'");
}

}  // namespace

TBatchOptions ParseOptions(std::span<const std::string_view> args) {
  TBatchOptions options;
  bool dumpToStdout = false;
  bool csvToStdout = false;
  bool traceToStdout = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> inlineValue;
    if (name.starts_with("--")) {
      if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    // Values are taken as they stand, also when they start with "-": a
    // negative death age is a text like any other.
    const auto value = [&]() -> std::string_view {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw EUsageError(std::string(name) + " needs a value");
      return args[++i];
    };
    const auto flag = [&](bool& target) {
      if (inlineValue) throw EUsageError(std::string(name) + " takes no value");
      target = true;
    };

    if (name == "--help" || name == "-h") {
      flag(options.Help);
    } else if (name == "--aging") {
      flag(options.Aging);
    } else if (name == "--random-seed") {
      flag(options.RandomSeed);
    } else if (name == "--field") {
      flag(options.JustTheField);
    } else if (name == "--steps") {
      const std::string_view text = value();
      const auto steps = ParseCount<std::int32_t>(text, 0, std::numeric_limits<std::int32_t>::max());
      if (!steps) throw EUsageError("--steps wants a count of steps, not '" + std::string(text) + "'");
      options.Steps = *steps;
    } else if (name == "--seed") {
      const std::string_view text = value();
      const auto seed = ParseCount<std::uint64_t>(text, 0, std::numeric_limits<std::uint64_t>::max());
      if (!seed) throw EUsageError("--seed wants a whole number from 0 to 2^64-1, not '" + std::string(text) + "'");
      options.Seed = *seed;
    } else if (name == "--decimal-symbol") {
      const std::string_view text = value();
      if (!IsOneCharacter(text)) throw EUsageError("--decimal-symbol wants one character, not '" + std::string(text) + "'");
      options.DecimalSymbol = std::string(text);
    } else if (name == "--lattice") {
      ParseLattice(value(), options);
    } else if (name == "--dump" || name == "--trace" || name == "--csv" || name == "--png" || name == "--chart-png") {
      const std::string_view path = value();
      if (path.empty()) throw EUsageError(std::string(name) + " needs a file name");
      const bool textOutput = name == "--dump" || name == "--trace" || name == "--csv";
      if (path == "-" && !textOutput) throw EUsageError(std::string(name) + " cannot go to standard output");
      if (name == "--dump") {
        options.DumpPath = path;
        dumpToStdout = path == "-";
      } else if (name == "--trace") {
        options.TracePath = path;
        traceToStdout = path == "-";
      } else if (name == "--csv") {
        options.CsvPath = path;
        csvToStdout = path == "-";
      } else if (name == "--png") {
        options.PngPath = path;
      } else {
        options.ChartPngPath = path;
      }
    } else {
      bool known = false;
      for (const TTextOption& option : TextOptions) {
        if (name == option.Name) {
          options.Text(option.Field) = std::string(value());
          known = true;
          break;
        }
      }
      if (!known) {
        if (name.starts_with("-")) throw EUsageError("unknown option " + std::string(name));
        throw EUsageError("unexpected argument '" + std::string(name) + "'");
      }
    }
  }
  if (int(dumpToStdout) + int(traceToStdout) + int(csvToStdout) > 1) {
    throw EUsageError("only one of --dump, --trace and --csv can go to standard output");
  }
  return options;
}

std::string Usage() {
  return R"(usage: quarnel-batch [options]
Runs the growth model without a window: the set-up of a new window, then
a number of steps, and writes what was asked for.

  --steps N               steps to run after the setup (default 500)
  --iterations TEXT       text of "iteration steps :"        (default 5)
  --diffusion TEXT        text of "diffusion const. :"       (default 1<d>0)
  --interface-const TEXT  text of "interface const. :"       (default 1<d>5)
  --death-age TEXT        text of "die at age :"             (default 500)
  --threshold TEXT        text of "undercooling threshold:"  (default 0<d>09)
  --interface-size TEXT   text of "interface size :"         (default 0<d>02)
  --noise TEXT            text of "noise amplitude :"        (default 0<d>4)
  --multiplier TEXT       text of "pot. multi. :"            (default 2)
  --aging --random-seed --field      tick the three check boxes
  --decimal-symbol C      the decimal symbol (default: the regional settings'; <d> above)
  --seed N                make the random generator reproducible (default: the clock)
  --lattice COLSxROWS     lattice size in cells, 1 to 10000 each (default 101x101)
  --dump FILE             the final state, exact; - for standard output
  --trace FILE            the chart segments: "plot <x1> <y1> <x2> <y2>" per line
  --csv FILE              one row per step: step,solid_cells,potential_sum
  --png FILE              the lattice picture, pixel for pixel
  --chart-png FILE        the potential chart as the window draws it
  --help                  this text

Exit codes: 0 done; 1 an output could not be written; 2 bad options or a
text that does not convert; 3 an arithmetic error in the run.
)";
}

}  // namespace quarnel::batch
