/*
 * Reads a run's options through one table: each row holds an option's name, its help and a
 * function that stores its value in TRunOptions. ApplyArguments walks the arguments, finds the row
 * with FindRunOption, has CheckValueGiven settle whether a value must follow, and calls the row's
 * Take. Options act in the order given, so a later value replaces an earlier one, while --until
 * rules add up. A preset is itself a list of arguments and goes the same way.
 */
#include "front/run_options.h"

#include "front/option_values.h"
#include "front/presets.h"
#include "model/escaped_text.h"

namespace quarnel {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// The decimal symbol goes into the default texts of the help alone; how a typed text is read
// depends on options.DecimalSymbol instead.
std::vector<TRunOption> RunOptionTable(std::string_view decimalSymbol) {
  std::vector<TRunOption> table;
  table.push_back({"--steps", "N", "steps to run after the setup (default 500)",
                   [](TRunOptions& options, std::string_view text) {
                     options.Steps = static_cast<std::int32_t>(ReadCount(StepsOption, text));
                     // Lets a caller tell a typed --steps 500 from the default of 500.
                     options.StepsGiven = true;
                   }});
  table.push_back({"--until", "RULE",
                   "end the run before --steps where RULE holds, at the start or after a step (given again: the "
                   "first that holds): " + StopRulesHelp(),
                   [](TRunOptions& options, std::string_view text) {
                     // Appended in the order typed, which is the order HoldingRule tries them in.
                     options.Until.push_back(ReadStopRule("--until", text));
                   }});
  for (const TFieldInfo& field : Fields) {
    table.push_back({"--" + std::string(field.Option), "TEXT",
                     "text of " + Quoted(field.Caption) + " (default " + DefaultText(field.Field, decimalSymbol) +
                         "): " + FieldHelp(field.Field),
                     [id = field.Field](TRunOptions& options, std::string_view text) {
                       // The text is stored as it is, without a check that it converts to a
                       // number.
                       options.Text(id) = std::string(text);
                     },
                     true});
  }
  for (const TCheckBoxInfo& box : CheckBoxes) {
    table.push_back({"--" + std::string(box.Option), "", "tick " + Quoted(box.Caption) + ": " + std::string(box.Help),
                     [id = box.Box](TRunOptions& options, std::string_view) { options.IsChecked(id) = true; },
                     true});
  }
  table.push_back({"--decimal-symbol", "C", "the decimal symbol of the texts (default: the regional settings')",
                   [](TRunOptions& options, std::string_view text) { options.DecimalSymbol = ReadDecimalSymbol(text); },
                   true});
  table.push_back({"--seed", "N", "make the random generator reproducible (default: the clock)",
                   [](TRunOptions& options, std::string_view text) { options.Seed = ReadCount(SeedOption, text); },
                   true});
  table.push_back({"--threads", "N",
                   "threads a step is spread over, 1 to " + std::to_string(MaxThreads) +
                       " (default: every core the process may use); the results are the same for any number",
                   [](TRunOptions& options, std::string_view text) {
                     options.Threads = static_cast<int>(ReadCount(ThreadsOption, text));
                   }});
  table.push_back({"--lattice", "COLSxROWS",
                   "lattice size in cells, 1 to " + std::to_string(MaxLatticeSide) + " each (default 101x101)",
                   [](TRunOptions& options, std::string_view text) {
                     // Both sides are assigned after ReadLattice has returned, so a refused text
                     // leaves the size as it was.
                     std::tie(options.Columns, options.Rows) = ReadLattice(text);
                   },
                   true});
  table.push_back({"--preset", "NAME",
                   "a named setup: " + PresetNames() +
                       "; its seed, texts (with \".\"), boxes and steps, which options after it change",
                   [](TRunOptions& options, std::string_view name) {
                     const TPreset* preset = FindPreset(name);
                     if (preset == nullptr) {
                       throw EOptionError("--preset wants one of " + PresetNames() + ", not " + QuotedText(name));
                     }
                     // The preset's texts are written with ".", hence a table made for that
                     // symbol. Its arguments overwrite what came before, and later ones overwrite
                     // them: "--preset NAME --seed 7" ends with seed 7.
                     ApplyArguments(RunOptionTable("."), options, PresetArguments(*preset));
                   },
                   true});
  return table;
}

const TRunOption* FindRunOption(const std::vector<TRunOption>& table, std::string_view name) {
  for (const TRunOption& option : table) {
    // The match is exact, and the pointer leads into the table, so it holds only while the table
    // lives unchanged.
    if (option.Name == name) return &option;
  }
  return nullptr;
}

void CheckValueGiven(std::string_view name, bool isSwitch, bool valueGiven) {
  if (isSwitch && valueGiven) throw EOptionError(std::string(name) + " takes no value");
  if (!isSwitch && !valueGiven) throw EOptionError(std::string(name) + " needs a value");
}

void ApplyArguments(const std::vector<TRunOption>& table, TRunOptions& options,
                    const std::vector<std::string>& arguments) {
  // A failure throws midway, and the options taken before it stay applied.
  for (std::size_t a = 0; a < arguments.size(); ++a) {
    const TRunOption* option = FindRunOption(table, arguments[a]);
    if (option == nullptr) throw EOptionError("unknown option " + EscapedText(arguments[a]));
    const bool isSwitch = option->Value.empty();
    // A switch is never credited with the next argument, which is read as an option name of its
    // own. Another option takes whatever follows, even a word that starts with "--"; as the last
    // argument it has no value and throws.
    CheckValueGiven(arguments[a], isSwitch, !isSwitch && a + 1 < arguments.size());
    // The increment steps over the value: with "--seed", "7", "--aging", a goes from 0 to 1 for
    // the "7", and the loop moves on to 2.
    option->Take(options, isSwitch ? std::string_view{} : std::string_view(arguments[++a]));
  }
}

}  // namespace quarnel
