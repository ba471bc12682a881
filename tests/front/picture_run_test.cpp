#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/lattice_png.h"
#include "front/option_values.h"
#include "front/picture_run.h"
#include "front/run_link.h"
#include "front/run_options.h"
#include "model/errors.h"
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
  try {
    TRunOptions run;
    ApplyArguments(RunOptionTable("."), run, ReadPictureRun(png, "c.png"));
    ADD_FAILURE() << "taken";
  } catch (const EOptionError& error) {
    EXPECT_STREQ(error.what(), "unknown option --st\\x01eps\\x0a");
  }
}


// Right after a failed step the link names that step, whose run fails there
// alike; once the run went on from what the step left, no link repeats it
// and its picture says so.
TEST(PictureRun, AFailedStepsPictureNamesThatStepAndOneOfARunThatWentOnCannotBeReplayed) {
  TSessionOptions options = SmallRun(9, 7, 5);
  options.Text(TField::Diffusion) = "1e300";
  TSession session(options);
  session.SetUp();
  EXPECT_EQ(session.FailedStep(), TSession::TFailedStep::None);
  EXPECT_THROW(session.Step(), Exception);
  EXPECT_EQ(session.FailedStep(), TSession::TFailedStep::Last);
  EXPECT_EQ(session.Simulation().StepCount, 0);
  const std::string failed = LatticePng(*session.Simulation().Picture(), PictureRunTexts(session));
  const std::vector<std::string> run = ReadPictureRun(failed, "a.png");
  EXPECT_EQ(run.back(), "1");
  EXPECT_EQ(run[run.size() - 2], "--steps");
  EXPECT_EQ(LinkNote(session), "");
  EXPECT_THROW(session.Step(), Exception);
  EXPECT_EQ(session.FailedStep(), TSession::TFailedStep::Earlier);
  const std::string wentOn = LatticePng(*session.Simulation().Picture(), PictureRunTexts(session));
  try {
    ReadPictureRun(wentOn, "b.png");
    ADD_FAILURE() << "a run that went on after a failed step was taken";
  } catch (const EOptionError& error) {
    EXPECT_EQ(std::string(error.what()),
              "b.png cannot be replayed: a step of its run failed and the run went on from what that step left, "
              "which its link does not repeat");
  }
  EXPECT_NE(LinkNote(session), "");
  session.NewSetup();
  EXPECT_EQ(session.FailedStep(), TSession::TFailedStep::None);
}

}  // namespace
}  // namespace quarnel
