/*
 * Looks up the named set-ups and expands one into an argument list or into run options. PresetRun
 * parses the arguments with the point they are written with, and only then has InDecimalSymbol
 * rewrite the real numbers for the caller.
 */
#include "front/presets.h"

#include "front/option_values.h"

namespace quarnel {

const TPreset* FindPreset(std::string_view name) {
  for (const TPreset& preset : Presets) {
    if (preset.Name == name) return &preset;
  }
  return nullptr;
}

std::vector<std::string> PresetArguments(const TPreset& preset) {
  std::vector<std::string> arguments{"--decimal-symbol", "."};
  std::string_view rest = preset.Arguments;
  while (!rest.empty()) {
    // The text --seed 7 --steps 40 gives four entries after the symbol's two. Two blanks in a row
    // would give an empty argument, so the table keeps single ones.
    const std::size_t end = rest.find(' ');
    arguments.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return arguments;
}

TRunOptions PresetRun(const TPreset& preset, std::string_view decimalSymbol) {
  const std::vector<TRunOption> table = RunOptionTable(".");
  TRunOptions run;
  ApplyArguments(table, run, PresetArguments(preset));
  return InDecimalSymbol(std::move(run), decimalSymbol);
}

TRunOptions InDecimalSymbol(TRunOptions run, std::string_view decimalSymbol) {
  for (const TFieldInfo& info : Fields) {
    std::optional<std::string>& text = run.Text(info.Field);
    if (!text || info.Kind != TFieldKind::Real) continue;
    // The search uses the run's old symbol, which is why DecimalSymbol changes only after the
    // loop. From point to comma, 0.06 becomes 0,06; a text without the symbol stays as it is.
    const std::size_t symbol = text->find(run.DecimalSymbol);
    if (symbol != std::string::npos) text->replace(symbol, run.DecimalSymbol.size(), decimalSymbol);
  }
  run.DecimalSymbol = std::string(decimalSymbol);
  return run;
}

std::string PresetNames() {
  std::string names;
  for (const TPreset& preset : Presets) names += (names.empty() ? "" : ", ") + std::string(preset.Name);
  return names;
}

}  // namespace quarnel
