#include "batch/exit_codes.h"

#include <new>

#include "batch/interruption.h"
#include "batch/output_file.h"
#include "model/errors.h"

namespace quarnel::batch {

std::string ExitCodesText() {
  std::string text = "Exit codes:";
  for (const TExitCodeInfo& info : ExitCodes) {
    text += " " + std::to_string(info.Code) + " " + std::string(info.Meaning) + ";";
  }
  std::string codes, names;
  for (const int signal : StopSignals) {
    codes += (codes.empty() ? " " : ", ") + std::to_string(ExitSignalled + signal);
    names += (names.empty() ? " " : ", ") + SignalName(signal);
  }
  return text + codes + " stopped by" + names + " (the outputs hold the state reached).";
}

TFailure FailureOf(const std::exception& error) {
  if (dynamic_cast<const EConvertError*>(&error)) return {ExitBadInput, ErrorBoxText(error.what())};
  if (dynamic_cast<const Exception*>(&error)) return {ExitArithmetic, error.what()};
  if (dynamic_cast<const std::bad_alloc*>(&error)) return {ExitNoMemory, "not enough memory"};
  return {ExitWriteFailed, error.what()};
}

}  // namespace quarnel::batch
