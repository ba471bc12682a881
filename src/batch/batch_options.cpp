/*
 * Turns the command line into a TBatchOptions and builds the help text, both from one table, so
 * that the parser and the help know the same options. Each entry carries a function that writes
 * its value into the options. ParseOptions calls these in the order of the arguments, so a later
 * option overrides an earlier one for the same setting. Rules that span several options are
 * checked after the last argument, and a bad value reported as EOptionError leaves as EUsageError.
 */
#include "batch/batch_options.h"

#include <functional>
#include <utility>
#include <vector>

#include "batch/exit_codes.h"
#include "batch/option_arguments.h"
#include "batch/output_clashes.h"
#include "batch/output_table.h"
#include "batch/wrapped_lines.h"
#include "files/input_file.h"
#include "front/input_kinds.h"
#include "front/option_values.h"
#include "front/picture_run.h"
#include "front/run_options.h"
#include "model/escaped_text.h"

namespace quarnel::batch {

namespace {

// A file name; "-" is standard output where the output is text.
void TakePath(const TOutputInfo& output, std::string_view path, TBatchOptions& options) {
  const std::string name(output.Option);
  // An empty path in the options means that the output was not asked for, so accepting one here
  // would drop the output without a word.
  if (path.empty()) throw EUsageError(name + " needs a file name");
  if (path == "-" && !output.Text) throw EUsageError(name + " cannot go to standard output");
  options.Path(output.Output) = path;
}

// One option: its name, the placeholder of its value (empty for a switch),
// its line of help, and what it does with its value.
struct TOption {
  std::string Name;
  std::string Value;
  std::string Help;
  // Runs as soon as the option is met, so it works on what the earlier options left and may
  // overwrite it.
  std::function<void(TBatchOptions&, std::string_view)> Take;
  // Part of a set-up, which a state file brings along.
  bool SetUp = false;
};

// A GIF's frames a second.
constexpr TCountOption FpsOption{"--fps", 1, MaxFramesPerSecond, ""};

// Every option, in the order the help lists them. The fields and check
// boxes come from the model's tables.
std::vector<TOption> OptionTable(std::string_view decimalSymbol) {
  std::vector<TOption> table;
  for (TRunOption& option : RunOptionTable(decimalSymbol)) {
    // The run options know only TRunOptions; the wrapper gives them a signature on TBatchOptions,
    // which derives from it.
    table.push_back({std::move(option.Name), std::move(option.Value), std::move(option.Help),
                     [take = std::move(option.Take)](TBatchOptions& options, std::string_view text) {
                       take(options, text);
                     },
                     option.SetUp});
  }
  table.push_back({"--replay", "FILE",
                   "the run a lattice picture or movie of Quarnel holds (of --png, --frames, --movie, the window "
                   "or the page), up to its (last) step; options after it change it",
                   [](TBatchOptions& options, std::string_view path) {
                     if (path.empty()) throw EUsageError("--replay needs a file name");
                     std::vector<std::string> run;
                     // The try covers the reading alone, so an error from applying the run below
                     // is not reported as an unreadable picture.
                     try {
                       TInputFile picture(std::string(path), PictureFileKind);
                       run = ReadPictureRun(picture, path);
                     } catch (const EInputError& error) {
                       throw EUsageError("--replay cannot read " + std::string(path) + ": " + error.what());
                     }
                     // The run is applied as if its arguments stood in the place of --replay: what
                     // it names replaces the values of options before it, and options after it
                     // win.
                     ApplyArguments(RunOptionTable("."), options, run);
                   },
                   true});
  table.push_back({"--resume", "FILE",
                   "go on from a state file (of --save, the window or Python) instead of a setup: its lattice, seed, "
                   "texts, check boxes and decimal symbol, which cannot be given with it",
                   [](TBatchOptions& options, std::string_view path) {
                     if (path.empty()) throw EUsageError("--resume needs a file name");
                     // Only the name is kept here; the file is not opened while parsing. An empty
                     // Resume means a set-up, hence the refusal of an empty name.
                     options.Resume = path;
                   }});
  const auto output = [&table](const TOutputInfo& info) {
    // The entry holds a reference to its TOutputInfo, not a copy, so the elements of Outputs must
    // outlive the table.
    table.push_back({std::string(info.Option), std::string(info.Value), std::string(info.Help),
                     [&info](TBatchOptions& options, std::string_view path) { TakePath(info, path, options); }});
  };
  for (const TOutputInfo& info : Outputs) {
    output(info);
    // The frames' own settings follow the last output that takes frames.
    if (info.Output == TOutput::Movie) {
      table.push_back({"--every", "N", "steps from one frame of --frames and --movie, or one row of --measures, to the next",
                       [](TBatchOptions& options, std::string_view text) {
                         options.Every = static_cast<std::int32_t>(ReadCount(EveryOption, text));
                       }});
      table.push_back({"--fps", "F",
                       "frames a second of --movie, 1 to " + std::to_string(MaxFramesPerSecond) + " (default " +
                           std::to_string(DefaultFramesPerSecond) + ")",
                       [](TBatchOptions& options, std::string_view text) {
                         options.FramesPerSecond = static_cast<int>(ReadCount(FpsOption, text));
                       }});
    }
  }
  table.push_back({"--no-header", "", "leave out the header line of --summary, so that rows can be concatenated",
                   [](TBatchOptions& options, std::string_view) { options.NoHeader = true; }});
  // This and --version only set a flag: parsing goes on, so a bad option later on the line still
  // throws.
  table.push_back({"--help", "", "this text", [](TBatchOptions& options, std::string_view) { options.Help = true; }});
  table.push_back({"--version", "", "the program's version",
                   [](TBatchOptions& options, std::string_view) { options.Version = true; }});
  return table;
}

}  // namespace

bool TBatchOptions::WantsPicture() const {
  for (const TOutputInfo& info : Outputs) {
    if (info.NeedsPicture && !Path(info.Output).empty()) return true;
  }
  return false;
}

TBatchOptions ParseOptions(std::span<const std::string_view> args, std::string_view regionalDecimalSymbol) {
  // The decimal symbol only shows in the help.
  const std::vector<TOption> table = OptionTable(".");
  TBatchOptions options;
  // Set before the loop, so that an option giving another symbol replaces it.
  options.DecimalSymbol = regionalDecimalSymbol;
  // The first set-up option given, for the message below the loop. It views a name inside table,
  // which must therefore stay alive and unchanged until then.
  std::string_view setUpOption;
  for (std::size_t i = 0; i < args.size(); ++i) {
    TOptionArgument argument = SplitOptionArgument(args[i]);
    if (argument.Name == "-h") argument.Name = "--help";
    const std::string_view name = argument.Name;
    const TOption* option = nullptr;
    for (const TOption& candidate : table) {
      // The search does not stop at a match: were a name in the table twice, the later entry would
      // be taken.
      if (candidate.Name == name) option = &candidate;
    }
    if (option == nullptr) {
      if (name.starts_with("-")) throw EUsageError("unknown option " + EscapedText(name));
      throw EUsageError("unexpected argument " + QuotedText(name));
    }
    if (option->SetUp && setUpOption.empty()) setUpOption = option->Name;
    try {
      // An empty placeholder marks a switch, which the last argument passes on, so that no value
      // is looked for.
      option->Take(options, TakeOptionValue(args, i, argument, option->Value.empty()));
    } catch (const EOptionError& error) {
      throw EUsageError(error.what());
    }
  }
  // Checked after the loop so that the order does not matter: --replay before or after --resume is
  // refused alike, with --replay named in the message.
  if (!options.Resume.empty() && !setUpOption.empty()) {
    throw EUsageError(std::string(setUpOption) +
                      " cannot go with --resume: the state file holds the lattice, seed, texts, check boxes and "
                      "decimal symbol");
  }
  // Comes last, as it needs the paths as the whole command line leaves them.
  CheckOutputs(options);
  return options;
}

std::string Usage(std::string_view decimalSymbol) {
  std::string text =
      "Usage: quarnel-batch [options]\n"
      "Runs the growth model without a window: the set-up of a new window, then\n"
      "a number of steps, and writes what was asked for.\n\n";
  // The table is built anew here, as the defaults in its help texts depend on the symbol.
  for (const TOption& option : OptionTable(decimalSymbol)) text += OptionEntry(option.Name, option.Value, option.Help);
  return text + "\n" + HelpParagraph(ExitCodesText());
}

}  // namespace quarnel::batch
