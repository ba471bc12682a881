#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/lattice_png.h"
#include "front/option_values.h"
#include "front/picture_run.h"
#include "small_run.h"

namespace quarnel {
namespace {

// The picture of a run holds its link; after a text changed during the run
// the link only sets the run up, and the picture says it cannot repeat it.
TEST(PictureRun, APictureHoldsItsRunUnlessTheTextsChangedDuringIt) {
  TSession session(SmallRun(9, 7, 5));
  session.SetUp();
  session.Step();
  const std::string png = LatticePng(*session.Simulation().Picture(), PictureRunTexts(session));
  EXPECT_EQ(ReadPictureRun(png, "a.png"),
            (std::vector<std::string>{"--seed", "5", "--decimal-symbol", ".", "--lattice", "9x7", "--steps", "1"}));
  session.SetText(TField::Threshold, "0.1");
  const std::string edited = LatticePng(*session.Simulation().Picture(), PictureRunTexts(session));
  try {
    ReadPictureRun(edited, "b.png");
    ADD_FAILURE() << "a run whose texts changed was taken";
  } catch (const EOptionError& error) {
    EXPECT_EQ(std::string(error.what()),
              "b.png cannot be replayed: the texts changed during its run, which its link does not repeat");
  }
}

}  // namespace
}  // namespace quarnel
