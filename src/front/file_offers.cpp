#include "front/file_offers.h"

#include "front/option_values.h"

namespace quarnel {

std::string OfferedName(std::string_view what, const TSession& session, std::string_view suffix) {
  const std::uint64_t number =
      what == "seed" ? session.SetupSeed() : static_cast<std::uint64_t>(session.Simulation().StepCount);
  std::string digits = std::to_string(number);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return "quarnel-" + std::string(what) + "-" + digits + "." + std::string(suffix);
}

std::string EveryPrompt() {
  return "A frame every how many steps (quarnel-batch " + std::string(EveryOption.Name) + "):";
}

std::string NoMovieText(std::string_view where, std::int32_t every) {
  return "No movie written" + (where.empty() ? std::string() : " to " + std::string(where)) +
         ": no step of the recording was a multiple of " + std::to_string(every);
}

}  // namespace quarnel
