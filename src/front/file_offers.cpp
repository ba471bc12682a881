/*
 * Builds the suggested file name from the session's seed, the command and, except for a movie, the
 * current step.
 */
#include "front/file_offers.h"

namespace quarnel {

std::string OfferedName(const TSession& session, TCommand command, std::string_view suffix) {
  std::string name = "quarnel-seed-" + std::to_string(session.SetupSeed());
  if (command != TCommand::RecordMovie) {
    std::string step = std::to_string(session.Simulation().StepCount);
    // Pads to six digits so that names sort by step; a longer number stays whole, and the test
    // keeps the unsigned difference from wrapping.
    if (step.size() < 6) step.insert(0, 6 - step.size(), '0');
    name += "-step-" + step;
  }
  if (command == TCommand::SaveChart) name += "-chart";
  return name + "." + std::string(suffix);
}

}  // namespace quarnel
