/*
 * Words the exit codes for the help and maps an exception to the code and message that end a run.
 * The codes and the mapping share the constants of the header, so a new kind of failure needs an
 * entry in both.
 */
#include "batch/exit_codes.h"

#include <new>

#include "batch/interruption.h"
#include "files/output_file.h"
#include "model/errors.h"
#include "model/parameters.h"

namespace quarnel::batch {

std::string ExitCodesText() {
  std::string text = "Exit codes:";
  for (const TExitCodeInfo& info : ExitCodes) {
    text += " " + std::to_string(info.Code) + " " + std::string(info.Meaning) + ";";
  }
  // Both lists grow in the same loop, so the nth code belongs to the nth name; a signal numbered 2
  // is listed as 130.
  std::string codes, names;
  for (const int signal : StopSignals) {
    codes += (codes.empty() ? " " : ", ") + std::to_string(ExitSignalled + signal);
    names += (names.empty() ? " " : ", ") + SignalName(signal);
  }
  return text + codes + " stopped by" + names + " (the outputs hold the state reached); " +
         std::to_string(ExitReaderGone) + " standard output closed by its reader (the other outputs hold the state reached).";
}

std::string Shown(const TFailure& failure) {
  return "quarnel-batch: " + failure.Message;
}

TFailure FailureOf(const std::exception& error) {
  // The first match wins, so a conversion error is recognised before the general Exception test
  // can claim it as arithmetic.
  if (const auto* convert = dynamic_cast<const EConvertError*>(&error)) {
    // Said as the window's error box says it, after the option that holds the text.
    const std::string option = convert->Field ? "--" + std::string(Info(*convert->Field).Option) + ": " : "";
    return {ExitBadInput, option + ErrorBoxText(error.what())};
  }
  if (dynamic_cast<const Exception*>(&error)) return {ExitArithmetic, error.what()};
  if (dynamic_cast<const std::bad_alloc*>(&error)) return {ExitNoMemory, "not enough memory"};
  // Any other exception counts as a failed output.
  return {ExitWriteFailed, error.what()};
}

}  // namespace quarnel::batch
