#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/lattice_png.h"
#include "front/option_values.h"
#include "front/picture_run.h"
#include "front/run_options.h"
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

// A picture's link is anyone's text: an option it names that is none is
// refused with every byte of the name in sight.
TEST(PictureRun, AnOptionOfThePicturesLinkThatIsNoneIsShownVisibly) {
  const TLatticePicture picture(4, 4);
  const std::string png = LatticePng(picture, {{"Quarnel run", "seed=5&st%01eps%0A=3"}});
  const std::vector<std::string> arguments = ReadPictureRun(png, "c.png");
  EXPECT_EQ(arguments, (std::vector<std::string>{"--seed", "5", "--st\x01" "eps\n", "3"}));
  TRunOptions run;
  try {
    ApplyArguments(RunOptionTable("."), run, arguments);
    ADD_FAILURE() << "taken";
  } catch (const EOptionError& error) {
    EXPECT_STREQ(error.what(), "unknown option --st\\x01eps\\x0a");
  }
}

}  // namespace
}  // namespace quarnel
