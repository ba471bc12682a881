// model_dump: a run of the model alone, its dump on standard output, as
// quarnel-batch --dump writes it. Where quarnel-batch cannot be built (on
// another processor, without Qt), its dump is compared with the batch
// runner's on x86-64. It takes the batch runner's options for the run:
//   model_dump [--steps N] [--seed N] [--lattice COLSxROWS] [--threads N]
//              [--decimal-symbol C] [--<field> TEXT]... [--<check box>]...
// A failed step ends the run, and the dump is of the state it left, as
// quarnel-batch writes it; a failed set-up leaves no dump.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "model/dump_text.h"
#include "model/errors.h"
#include "model/limits.h"
#include "model/session.h"
#include "system/cores.h"

namespace {

using namespace quarnel;

constexpr int ExitUsage = 2;

template <typename T>
std::optional<T> Count(std::string_view text, T high) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > high) return std::nullopt;
  return value;
}

// False for an option it does not know or a value that is not one.
bool TakeOption(std::string_view name, const char* const* value, TSessionOptions& options, std::int32_t& steps,
                int& used) {
  for (const TCheckBoxInfo& box : CheckBoxes) {
    if (name == box.Option) {
      options.IsChecked(box.Box) = true;
      return true;
    }
  }
  if (*value == nullptr) return false;
  const std::string_view text = *value;
  used = 1;
  for (const TFieldInfo& field : Fields) {
    if (name == field.Option) {
      options.Text(field.Field) = std::string(text);
      return true;
    }
  }
  if (name == "steps") {
    const auto count = Count<std::int32_t>(text, std::numeric_limits<std::int32_t>::max());
    if (count) steps = *count;
    return count.has_value();
  }
  if (name == "seed") {
    options.Seed = Count<std::uint64_t>(text, std::numeric_limits<std::uint64_t>::max());
    return options.Seed.has_value();
  }
  if (name == "threads") {
    options.Threads = Count<int>(text, MaxThreads);
    return options.Threads.has_value() && *options.Threads >= 1;
  }
  if (name == "decimal-symbol") {
    options.DecimalSymbol = std::string(text);
    return !text.empty();
  }
  if (name == "lattice") {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto columns = Count<std::int32_t>(text.substr(0, x), MaxLatticeSide);
    const auto rows = Count<std::int32_t>(text.substr(x + 1), MaxLatticeSide);
    if (!columns || !rows || *columns < 1 || *rows < 1) return false;
    options.Columns = *columns;
    options.Rows = *rows;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  TSessionOptions options;
  options.Cores = UsableCores();
  options.WithPicture = false;  // the numbers are the same without it
  std::int32_t steps = 500;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    int used = 0;
    if (arg.substr(0, 2) != "--" || !TakeOption(arg.substr(2), argv + i + 1, options, steps, used)) {
      std::cerr << "model_dump: cannot use '" << arg << "' (see the head of dump_run.cpp)\n";
      return ExitUsage;
    }
    i += used;
  }

  TSession session(options);
  try {
    session.SetUp();
  } catch (const Exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  int status = 0;
  try {
    for (std::int32_t step = 0; step < steps; ++step) session.Step();
  } catch (const Exception& error) {
    std::cerr << error.what() << '\n';
    status = 1;
  }
  WriteDump(std::cout, session.Simulation());
  std::cout.flush();
  return std::cout ? status : 1;
}
