/*
 * Turns quarnel-sweep's command line into a checked TSweepDefinition, works out the points and run
 * arguments that follow from it, and writes it as text that ReadDefinitions takes back.
 * ParseSweepCommand reads in two passes: the first sorts the arguments into own options and
 * quarnel-batch's, the second checks the values once the decimal symbol is known. Each point has a
 * place number, which PointValues turns into one value per varied parameter; RunArguments makes a
 * run's argument list of those. Text and ReadDefinitions are a pair: a change of format in one has
 * to be made in the other.
 */
#include "batch/sweep_definition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "batch/option_arguments.h"
#include "batch/wrapped_lines.h"
#include "front/option_values.h"
#include "front/run_options.h"
#include "model/parameters.h"

namespace quarnel::sweep {

namespace {

// The first line of each definition, compared whole on reading: with another text here, experiment
// files already written would be refused.
constexpr std::string_view FileFormat = "quarnel-sweep 1";
// Significant digits of an evenly spaced value: enough for any step a
// person types, few enough that 0.05 + 2 * 0.05 reads 0.15.
constexpr int SpacedDigits = 12;

// Accepts the text only if the number takes up all of it, so 3x, an empty text, a leading plus or
// a leading blank is refused, as is a number too large for T.
template <typename T>
T Whole(std::string_view option, std::string_view text, T low) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low) {
    throw EUsageError(std::string(option) + " wants a whole number from " + std::to_string(low) + ", not '" +
                      std::string(text) + "'");
  }
  return value;
}

// The options a sweep sets itself, or that have no place in a run of it.
bool SweepsOwn(std::string_view name) { return name == "--seed" || name == "--threads"; }

// Keeps empty parts, so 1,,2 gives three and an empty text gives one. The result therefore has at
// least one part, which ParseSweepCommand relies on when it divides by the number of values.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A value goes into the experiment's file, a line each, and into every
// run's row: a line break or another control character in it would end or
// hide in those lines.
void RefuseControlCharacters(const std::string& option, std::string_view value) {
  for (const char c : value) {
    // Through unsigned char, so that the bytes of UTF-8 letters, from 0x80 up, are not negative
    // and taken for control characters where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      throw EUsageError(option + ": a value holds a control character");
    }
  }
}

// Puts a point in place of the first decimal symbol, then wants the whole text to be a finite
// number. With a comma as the symbol 0,5 reads as 0.5, while 1,2,3 becomes 1.2,3 and is refused.
// from_chars reads inf and nan as numbers, hence the test with isfinite.
double Number(const TVaried& varied, const std::string& text, const std::string& decimalSymbol) {
  std::string plain = text;
  if (const std::size_t at = plain.find(decimalSymbol); at != std::string::npos) plain.replace(at, decimalSymbol.size(), ".");
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (plain.empty() || error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) {
    throw EUsageError("--vary " + varied.Name + ": '" + text + "' is not a number");
  }
  return value;
}

// FROM:TO:COUNT as COUNT texts from FROM to TO, evenly spaced.
std::vector<std::string> Spaced(const TVaried& varied, std::string_view given, const std::string& decimalSymbol) {
  const std::vector<std::string> parts = Split(given, ':');
  if (parts.size() != 3) throw EUsageError("--vary " + varied.Name + "=FROM:TO:COUNT has three parts");
  const double from = Number(varied, parts[0], decimalSymbol);
  const double to = Number(varied, parts[1], decimalSymbol);
  const auto count = Whole<std::int32_t>("the COUNT of --vary " + varied.Name, parts[2], 1);
  std::vector<std::string> values;
  for (std::int32_t i = 0; i < count; ++i) {
    // With 0:1:5 the values are 0, 0.25, 0.5, 0.75 and 1, both ends included. A COUNT of 1 takes
    // FROM alone, as the division would be by zero.
    const double value = count == 1 ? from : from + (to - from) * i / (count - 1);
    char text[64];
    std::string written(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, SpacedDigits).ptr);
    if (const std::size_t at = written.find('.'); at != std::string::npos) written.replace(at, 1, decimalSymbol);
    values.push_back(written);
  }
  return values;
}

// NAME=V1,V2,... or NAME=FROM:TO:COUNT, checked by quarnel-batch's own
// option table.
TVaried ReadVaried(std::string_view given, const std::string& decimalSymbol, const std::vector<TRunOption>& table) {
  const std::size_t equals = given.find('=');
  if (equals == std::string_view::npos) throw EUsageError("--vary wants NAME=VALUES, not '" + std::string(given) + "'");
  TVaried varied{std::string(given.substr(0, equals)), {}};
  const TRunOption* option = FindRunOption(table, "--" + varied.Name);
  // Varying the decimal symbol would change how the other values are read, and the seed follows
  // from the repetition, so neither can be a parameter.
  if (option == nullptr || !option->SetUp || varied.Name == "decimal-symbol" || SweepsOwn(option->Name)) {
    throw EUsageError("--vary takes a field, a check box or lattice, not '" + varied.Name + "'");
  }
  const std::string_view values = given.substr(equals + 1);
  const bool isSwitch = option->Value.empty();
  if (values.find(':') != std::string_view::npos) {
    // A colon anywhere means the spaced form, so a list of texts cannot hold one.
    if (option->Value != "TEXT") throw EUsageError("--vary " + varied.Name + " takes no FROM:TO:COUNT");
    varied.Values = Spaced(varied, values, decimalSymbol);
  } else {
    // A comma is the decimal symbol's where it is one: the values are then
    // apart by semicolons.
    varied.Values = Split(values, decimalSymbol == "," ? ';' : ',');
  }
  for (const std::string& value : varied.Values) {
    // RunArguments turns 1 into the bare option and anything else into nothing, so another value
    // let through here would count as 0 without a word.
    if (isSwitch && value != "0" && value != "1") {
      throw EUsageError("--vary " + varied.Name + " takes 0 and 1, not '" + value + "'");
    }
    RefuseControlCharacters("--vary " + varied.Name, value);
    // The option's own Take does the checking, on options that are thrown away; the text itself is
    // kept as given. EOptionError becomes EUsageError, the error this parser reports.
    TRunOptions scratch;
    try {
      if (!isSwitch) option->Take(scratch, value);
    } catch (const EOptionError& error) {
      throw EUsageError(error.what());
    }
  }
  return varied;
}

// What the command line gives, in its order: the command, and what is read
// only once the decimal symbol is known.
struct TGiven {
  TSweepCommand Command;
  std::vector<std::string_view> Varies;
  // quarnel-batch's set-up options: the name, and the value but for a switch.
  std::vector<std::pair<std::string, std::optional<std::string>>> RunOptions;
};

// One of quarnel-sweep's own options: its name, the placeholder of its
// value (empty for a switch), its help, and what it sets from its value.
struct TSweepOption {
  std::string_view Name;
  std::string_view Value;
  std::string_view Help;
  void (*Take)(TGiven& given, std::string_view value);
};

// In the order the help lists them.
constexpr TSweepOption SweepOptions[] = {
    {"--vary", "NAME=VALUES",
     "NAME=V1,V2,...: the texts as given (\";\" between them where the decimal symbol is \",\"), a check box takes "
     "0,1; NAME=FROM:TO:COUNT: COUNT texts evenly spaced (fields only). NAME is a field's option (threshold, noise, "
     "...), a check box's (aging, random-seed, field) or lattice",
     [](TGiven& given, std::string_view text) { given.Varies.push_back(text); }},
    {"--repeat", "N", "runs of every point (default 1); repetition r of every point runs with the seed --seed + r",
     [](TGiven& given, std::string_view text) {
       given.Command.Definition.Repeat = Whole<std::int32_t>("--repeat", text, 1);
     }},
    {"--seed", "N", "the first repetition's seed (default 1)",
     [](TGiven& given, std::string_view text) {
       given.Command.Definition.Seed = Whole<std::uint64_t>("--seed", text, 0);
     }},
    {"--decimal-symbol", "C", "the decimal symbol of the texts (default \".\")",
     [](TGiven& given, std::string_view text) { given.Command.Definition.DecimalSymbol = ReadDecimalSymbol(text); }},
    {"--measures-every", "N",
     "every run's measures every N steps (quarnel-batch's --measures with --every N), all in DIR/series.csv",
     [](TGiven& given, std::string_view text) {
       given.Command.Definition.MeasuresEvery = Whole<std::int32_t>("--measures-every", text, 1);
     }},
    {"--jobs", "N", "runs at once (default: the cores the process may use), each on one thread",
     [](TGiven& given, std::string_view text) { given.Command.Jobs = Whole<int>("--jobs", text, 1); }},
    {"--list", "",
     "print a quarnel-batch command per run without a row instead; each writes DIR/rows/RUN.csv, which the next "
     "plain invocation takes into runs.csv",
     [](TGiven& given, std::string_view) { given.Command.List = true; }},
    {"--wait", "",
     "wait for a sweep that works in DIR to end, and go on then, instead of refusing DIR while another holds it",
     [](TGiven& given, std::string_view) { given.Command.Wait = true; }},
    {"--yes", "", "run a grid of more runs than the limit above",
     [](TGiven& given, std::string_view) { given.Command.Yes = true; }},
    {"--page", "URL",
     "the page the tiles of DIR/sheet.html open their runs in (default: DIR/page/index.html, the page found beside "
     "quarnel-sweep and copied there)",
     [](TGiven& given, std::string_view text) { given.Command.Page = text; }},
    {"--plot", "M1,M2,...",
     "the measures of DIR/plots/M-vs-P.svg and .png, each point's mean and standard error against each varied "
     "parameter P (default: every numeric measure of DIR/stats.csv)",
     [](TGiven& given, std::string_view text) { given.Command.Plot = Split(text, ','); }},
    {"--sheet-repetition", "R",
     "the repetition (0 to --repeat - 1, as runs.csv numbers them) whose final pictures the sheets show, or all "
     "(default 0); the runs it shows keep their pictures in DIR/pictures, and one that has its row but no picture "
     "runs again for it",
     [](TGiven& given, std::string_view text) {
       // Negative numbers are refused here; the upper bound has to wait for --repeat, which may
       // come later on the command line.
       given.Command.SheetRepetition = text == "all" ? AllRepetitions : Whole<std::int32_t>("--sheet-repetition", text, 0);
     }},
    {"--slurm", "",
     "run them as one Slurm job array instead (sbatch, squeue and scancel from PATH), wait for it and take its "
     "rows in; runs a task did not finish are submitted again next time",
     [](TGiven& given, std::string_view) { given.Command.Slurm = true; }},
    {"--slurm-chunk", "N", "runs per task (default 1)",
     [](TGiven& given, std::string_view text) { given.Command.SlurmChunk = Whole<int>("--slurm-chunk", text, 1); }},
    {"--slurm-throttle", "N", "tasks at once (sbatch's %N)",
     [](TGiven& given, std::string_view text) {
       given.Command.SlurmThrottle = Whole<int>("--slurm-throttle", text, 1);
     }},
    {"--slurm-arg", "ARG", "an argument for sbatch (--partition=..., ...)",
     [](TGiven& given, std::string_view text) { given.Command.SlurmArguments.emplace_back(text); }},
    {"--version", "", "the program's version", [](TGiven& given, std::string_view) { given.Command.Version = true; }},
    {"--help", "", "this text", [](TGiven& given, std::string_view) { given.Command.Help = true; }},
};

}  // namespace

// The product of the value counts, and 1 when nothing is varied: an experiment of one point. For a
// parsed command the limit on the runs keeps it from overflowing.
std::int64_t TSweepDefinition::PointCount() const {
  std::int64_t count = 1;
  for (const TVaried& varied : Varied) count *= static_cast<std::int64_t>(varied.Values.size());
  return count;
}

// Reads place as a number with one digit per parameter, the last changing fastest. With two values
// for the first parameter and three for the second, place 4 gives 4 % 3 = 1, the second's middle
// value, then 4 / 3 = 1, the first's last value. Places run from 0 to PointCount() - 1, and
// another order of the parameters would give them other values.
std::vector<std::string> TSweepDefinition::PointValues(std::int64_t place) const {
  std::vector<std::string> values(Varied.size());
  for (std::size_t k = Varied.size(); k-- > 0;) {
    const auto size = static_cast<std::int64_t>(Varied[k].Values.size());
    values[k] = Varied[k].Values[static_cast<std::size_t>(place % size)];
    place /= size;
  }
  return values;
}

// values holds one text per varied parameter in the order of Varied, as PointValues returns them.
// The fixed options come first, then the varied ones, then what the sweep sets for every run.
std::vector<std::string> TSweepDefinition::RunArguments(const std::vector<std::string>& values,
                                                        std::int32_t repetition) const {
  std::vector<std::string> arguments = Options;
  const std::vector<TRunOption> table = RunOptionTable(DecimalSymbol);
  for (std::size_t k = 0; k < Varied.size(); ++k) {
    const std::string name = "--" + Varied[k].Name;
    const std::string& value = values[k];
    // A switch takes no value, so its 0 is told by leaving the option out.
    if (FindRunOption(table, name)->Value.empty()) {
      if (value == "1") arguments.push_back(name);
    } else {
      arguments.push_back(name);
      arguments.push_back(value);
    }
  }
  // One thread per run, since --jobs sets how many runs go at once. The seed is worked out from
  // the repetition and not from the point, so within a repetition all points share it.
  for (std::string argument : {std::string("--decimal-symbol"), DecimalSymbol, std::string("--seed"),
                               std::to_string(SeedOf(repetition)), std::string("--threads"), std::string("1")}) {
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

// The text a setting has in this definition before any variation, for a name without its dashes.
// It replays Options on fresh run options and reads the result back, so a field that was not given
// yields its default in this decimal symbol. An unknown name yields an empty text.
std::string TSweepDefinition::SetUpText(const std::string& name) const {
  const std::vector<TRunOption> table = RunOptionTable(DecimalSymbol);
  TRunOptions options;
  options.DecimalSymbol = DecimalSymbol;
  ApplyArguments(table, options, Options);
  if (name == "lattice") return std::to_string(options.Columns) + "x" + std::to_string(options.Rows);
  for (const TFieldInfo& field : Fields) {
    if (field.Option == name) return options.Text(field.Field).value_or(DefaultText(field.Field, DecimalSymbol));
  }
  for (const TCheckBoxInfo& box : CheckBoxes) {
    if (box.Option == name) return options.IsChecked(box.Box) ? "1" : "0";
  }
  return {};
}

// One item per line, in a fixed order, as ReadDefinitions compares the result byte for byte. An
// option and its value take a line each: --threshold 0.5 becomes option --threshold, then option
// 0.5. A value line follows the vary it belongs to.
std::string TSweepDefinition::Text() const {
  std::string text(FileFormat);
  text += "\ndecimal-symbol " + DecimalSymbol + "\nseed " + std::to_string(Seed) + "\nrepeat " + std::to_string(Repeat);
  // Only where it is given, so that a folder without series reads as before.
  if (MeasuresEvery > 0) text += "\nmeasures-every " + std::to_string(MeasuresEvery);
  for (const std::string& option : Options) text += "\noption " + option;
  for (const TVaried& varied : Varied) {
    text += "\nvary " + varied.Name;
    for (const std::string& value : varied.Values) text += "\nvalue " + value;
  }
  return text + "\n";
}

TSweepCommand ParseSweepCommand(std::span<const std::string_view> args) {
  // Only the names and whether an option takes a value are used from this table, since
  // --decimal-symbol may still be to come; the values are checked later against a second one.
  const std::vector<TRunOption> batchTable = RunOptionTable(".");
  TGiven given;
  TSweepCommand& command = given.Command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!args[i].starts_with("--")) {
      if (!command.Folder.empty()) throw EUsageError("one folder only: '" + std::string(args[i]) + "' is another");
      command.Folder = args[i];
      continue;
    }
    batch::TOptionArgument argument = batch::SplitOptionArgument(args[i]);
    const std::string name(argument.Name);
    // Own options win over quarnel-batch's of the same name, so --seed and --decimal-symbol are
    // handled here and never land among the run options.
    const auto own = std::ranges::find(SweepOptions, argument.Name, &TSweepOption::Name);
    const bool isOwn = own != std::end(SweepOptions);
    const TRunOption* option = isOwn ? nullptr : FindRunOption(batchTable, name);
    if (!isOwn && (option == nullptr || SweepsOwn(name))) {
      throw EUsageError("quarnel-sweep takes no option " + name + ": its runs' outputs are its own");
    }
    const bool isSwitch = isOwn ? own->Value.empty() : option->Value.empty();
    // A switch of its own leaves a value given after "=" unread.
    if (isOwn && isSwitch) argument.InlineValue.reset();
    try {
      const std::string_view value = batch::TakeOptionValue(args, i, argument, isSwitch);
      if (isOwn) {
        own->Take(given, value);
      } else {
        // nullopt marks a switch, which an empty string could not do, as that may be a value
        // given.
        given.RunOptions.emplace_back(name, isSwitch ? std::nullopt : std::optional<std::string>(value));
      }
    } catch (const EOptionError& error) {
      throw EUsageError(error.what());
    }
  }
  // Before the checks below, so that --help and --version need no folder. command is a reference
  // into given, so without std::move the return would copy.
  if (command.Help || command.Version) return std::move(command);
  if (command.Slurm && command.List) throw EUsageError("--slurm and --list do not go together");
  if (command.Folder.empty()) throw EUsageError("the experiment's folder is missing");
  TSweepDefinition& definition = command.Definition;
  // Made again, now that --decimal-symbol has been read wherever it stood.
  const std::vector<TRunOption> table = RunOptionTable(definition.DecimalSymbol);
  for (const auto& [name, text] : given.RunOptions) {
    definition.Options.push_back(name);
    if (!text) continue;
    RefuseControlCharacters(name, *text);
    TRunOptions scratch;
    try {
      FindRunOption(table, name)->Take(scratch, *text);
    } catch (const EOptionError& error) {
      throw EUsageError(error.what());
    }
    definition.Options.push_back(*text);
  }
  for (const std::string_view vary : given.Varies) {
    definition.Varied.push_back(ReadVaried(vary, definition.DecimalSymbol, table));
    // The newest entry is compared with those before it; a name given twice would put its option
    // twice into a run's arguments.
    for (std::size_t k = 0; k + 1 < definition.Varied.size(); ++k) {
      if (definition.Varied[k].Name == definition.Varied.back().Name) {
        throw EUsageError("--vary " + definition.Varied.back().Name + " is given twice");
      }
    }
  }
  // Checked after the loop because --repeat may follow --sheet-repetition. With --repeat 3 the
  // numbers 0, 1 and 2 pass.
  if (command.SheetRepetition >= definition.Repeat) {
    throw EUsageError("--sheet-repetition " + std::to_string(command.SheetRepetition) + ": the repetitions are 0 to " +
                      std::to_string(definition.Repeat - 1) + ", or all");
  }
  constexpr std::int64_t MostRuns = std::int64_t{1} << 40;
  std::int64_t runs = definition.Repeat;
  for (const TVaried& varied : definition.Varied) {
    // Divides before it multiplies, so runs cannot overflow. At 2^39 runs a parameter with 3
    // values is refused, as 2^40 / 3 is about 3.67 * 10^11 and 2^39 about 5.50 * 10^11. Every
    // parameter has at least one value, from Split or from a COUNT of 1 or more, so the divisor is
    // not zero.
    if (runs > MostRuns / static_cast<std::int64_t>(varied.Values.size())) throw EUsageError("the grid is too large");
    runs *= static_cast<std::int64_t>(varied.Values.size());
  }
  // --yes lifts this limit only; MostRuns holds with it too.
  if (runs > LargeGrid && !command.Yes) {
    throw EUsageError("the grid has " + std::to_string(runs) + " runs, more than " + std::to_string(LargeGrid) +
                      ": --yes runs it");
  }
  return std::move(command);
}

// Takes a text that may hold several definitions, each begun by the format line, and returns them
// in the same order. What does not read back as Text would write it throws EFolderRefused, with
// the line's number where one line is to blame.
std::vector<TSweepDefinition> ReadDefinitions(const std::string& text, const std::string& path) {
  // A line's key and what it sets: the inverse of Text().
  using TSetter = void (*)(TSweepDefinition&, const std::string&);
  // The blank is part of the key, so whatever follows it is the value, its own blanks included,
  // and may be empty.
  static const std::pair<std::string_view, TSetter> Keys[] = {
      {"decimal-symbol ", [](TSweepDefinition& d, const std::string& v) { d.DecimalSymbol = v; }},
      {"seed ", [](TSweepDefinition& d, const std::string& v) { d.Seed = Whole<std::uint64_t>("seed", v, 0); }},
      {"repeat ", [](TSweepDefinition& d, const std::string& v) { d.Repeat = Whole<std::int32_t>("repeat", v, 1); }},
      {"measures-every ",
       [](TSweepDefinition& d, const std::string& v) { d.MeasuresEvery = Whole<std::int32_t>("measures-every", v, 1); }},
      {"option ", [](TSweepDefinition& d, const std::string& v) { d.Options.push_back(v); }},
      {"vary ", [](TSweepDefinition& d, const std::string& v) { d.Varied.push_back({v, {}}); }},
      {"value ",
       [](TSweepDefinition& d, const std::string& v) {
         if (d.Varied.empty()) throw EUsageError("a value before any vary");
         d.Varied.back().Values.push_back(v);
       }},
  };
  std::vector<TSweepDefinition> definitions;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto refuse = [&](const std::string& why) {
      return EFolderRefused(path + " line " + std::to_string(number) + " is " + why +
                            ": move the folder's files away, or give the experiment another folder");
    };
    if (line == FileFormat) {
      definitions.emplace_back();
      continue;
    }
    const auto key = std::ranges::find_if(Keys, [&line](const auto& entry) { return line.starts_with(entry.first); });
    // A line before the first format line has no definition to go to, and back() below needs one,
    // so an empty list is refused here.
    if (definitions.empty() || key == std::end(Keys)) throw refuse("none that quarnel-sweep writes");
    try {
      key->second(definitions.back(), line.substr(key->first.size()));
    } catch (const EUsageError& error) {
      throw refuse(std::string("wrong: ") + error.what());
    }
  }
  // What reads back as it was written, and nothing else: a vary without
  // values, a line out of its order, a missing last line break.
  std::string again;
  for (const TSweepDefinition& definition : definitions) again += definition.Text();
  // A line seed 007 is read as 7 and written as seed 7, so the texts differ and the file is
  // refused. An empty file equals its empty rewriting, hence the separate test for no definitions.
  if (definitions.empty() || again != text) {
    throw EFolderRefused(path + " is not as quarnel-sweep writes an experiment: move the folder's files away, or "
                                "give the experiment another folder");
  }
  return definitions;
}

std::string SweepUsage() {
  std::string text = "Usage: quarnel-sweep DIR --vary NAME=VALUES... [options] [set-up options]\n\n" +
                     batch::HelpParagraph(
                         "Runs quarnel-batch over the grid of the varied parameters, each point --repeat times, and "
                         "keeps every finished run's row in DIR/runs.csv. The same command on DIR goes on with the "
                         "runs that have no row yet; one that grows the experiment (more repetitions, more values, a "
                         "new varied parameter with the old fixed text among its values) runs only the new runs; "
                         "another definition on it is refused, with what differs. DIR/stats.csv gives each point's "
                         "means, deviations and standard errors, DIR/plots each measure's means and standard errors "
                         "against each varied parameter, DIR/sheet.png, sheet.svg and sheet.html the final pictures of "
                         "a repetition of each point (a sheet per value of a third varied parameter). One sweep works in "
                         "DIR at a time: another is refused while it runs, or waits with --wait. A grid of more than " +
                         std::to_string(LargeGrid) +
                         " runs is refused unless --yes is given, and a text with a control character, in --vary "
                         "or in a set-up option, always.") +
                     "\n";
  // From the table the parser searches, so an option added there is in the help without more work.
  for (const TSweepOption& option : SweepOptions) text += batch::OptionEntry(option.Name, option.Value, option.Help);
  // quarnel-batch's set-up options by name, from its table.
  std::string names;
  for (const TRunOption& option : RunOptionTable(".")) {
    // Leaves out --seed and --decimal-symbol, listed above as the sweep's own, and --threads,
    // which the parser refuses.
    if (!SweepsOwn(option.Name) && option.Name != "--decimal-symbol") names += (names.empty() ? "" : " ") + option.Name;
  }
  text += "\nquarnel-batch's set-up options, for every run as it takes them:\n";
  for (const std::string& line : batch::WrappedLines(names, 74)) text += "  " + line + "\n";
  return text + "\n" +
         batch::HelpParagraph("Exit status: 0 when every run has its row and ended well, 1 when a run failed (it "
                              "keeps its row, with its exit status and message), did not finish or a file cannot be "
                              "written, 2 for a command line or folder it refuses (a file, one it cannot write, one "
                              "another sweep works in, another experiment, a runs.csv it cannot take as it stands) or "
                              "--slurm where Slurm's programs are not on PATH, "
                              "128 + the signal that stopped it.");
}

}  // namespace quarnel::sweep
