/*
 * A session of seed 4242 is run to step 37, and the name offered for each command is compared
 * whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "front/file_offers.h"
#include "small_run.h"

namespace quarnel {
namespace {

TEST(FileOffers, ANameHoldsTheSeedAndTheStepSoThatTwoRunsDoNotOfferTheSame) {
  TSession session(SmallRun(7, 5, 4242));
  session.SetUp();
  for (int i = 0; i < 37; ++i) session.Step();
  // The step is padded to six digits, 37 as 000037; the movie's name carries the seed alone.
  const std::pair<TCommand, std::string> cases[] = {
      {TCommand::SavePicture, "quarnel-seed-4242-step-000037.png"},
      {TCommand::SaveChart, "quarnel-seed-4242-step-000037-chart.png"},
      {TCommand::ExportData, "quarnel-seed-4242-step-000037.csv"},
      {TCommand::RecordMovie, "quarnel-seed-4242.gif"},
  };
  for (const auto& [command, name] : cases) {
    const std::string suffix = name.substr(name.rfind('.') + 1);
    EXPECT_EQ(OfferedName(session, command, suffix), name);
  }
}

}  // namespace
}  // namespace quarnel
