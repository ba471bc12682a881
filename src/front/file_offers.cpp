/*
 * Builds the file names and recording messages from the session's seed and step count and the
 * caller's values.
 */
#include "front/file_offers.h"

#include "front/option_values.h"

namespace quarnel {

std::string OfferedName(const TSession& session, TCommand command, std::string_view suffix) {
  std::string name = "quarnel-seed-" + std::to_string(session.SetupSeed());
  if (command != TCommand::RecordMovie) {
    std::string step = std::to_string(session.Simulation().StepCount);
    // Pads to six digits, so that names sort by step: 37 becomes "000037". A longer count such as
    // 1234567 is kept whole, and the size check keeps the unsigned subtraction from wrapping.
    if (step.size() < 6) step.insert(0, 6 - step.size(), '0');
    name += "-step-" + step;
  }
  if (command == TCommand::SaveChart) name += "-chart";
  return name + "." + std::string(suffix);
}

std::string EveryPrompt() {
  return "A frame every how many steps (quarnel-batch " + std::string(EveryOption.Name) + "):";
}

std::string MovieWrittenText(std::string_view name, std::int32_t frames) {
  return "movie " + std::string(name) + " written, " + std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

std::string NoMovieText(std::string_view where, std::int32_t every) {
  return "No movie written" + (where.empty() ? std::string() : " to " + std::string(where)) +
         ": no step of the recording was a multiple of " + std::to_string(every);
}

}  // namespace quarnel
