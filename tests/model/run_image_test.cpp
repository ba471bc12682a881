// A run handed between two copies of a session as an image: steps taken by
// the copy and taken over by the session leave it as its own steps would,
// failures part-way included.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "model/errors.h"
#include "model/run_image.h"
#include "model/session.h"
#include "model/totals_csv.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

std::string Everything(const TSession& session) {
  std::ostringstream state;
  session.Save(state);
  std::string text = state.str();
  const TLatticePicture& picture = *session.Simulation().Picture();
  text.append(reinterpret_cast<const char*>(picture.Pixels()),
              static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()) * 4);
  session.History().WriteCsv([&text](const std::string& block) {
    text += block;
    return true;
  });
  return text + (session.EditedSinceSetUp() ? "edited" : "");
}

TSessionOptions Options() {
  TSessionOptions options;
  options.Columns = 31;
  options.Rows = 23;
  options.Seed = 12;
  options.IsChecked(TCheckBox::Aging) = true;
  options.IsChecked(TCheckBox::RandomSeed) = true;
  options.Text(TField::DeathAge) = "20";
  options.KeepHistory = true;
  return options;
}

// The page's worker: a copy without a picture that steps from an image.
std::unique_ptr<TSession> Copy(const TSession& session) {
  TSessionOptions options;
  options.WithPicture = false;
  auto copy = std::make_unique<TSession>(options);
  copy->Restore(ReadRunImage(RunImage(SavedState(session))));
  return copy;
}

TEST(RunImage, StepsOfACopyTakenOverAreTheSessionsOwn) {
  TSession own(Options());
  TSession taken(Options());
  own.SetUp();
  taken.SetUp();
  std::unique_ptr<TSession> copy;
  for (int k = 0; k < 40; ++k) {
    if (k == 25) {
      // An edit: the copy is sent the run again.
      own.EditText(TField::Multiplier, "3");
      taken.EditText(TField::Multiplier, "3");
      copy.reset();
    }
    own.Step();
    if (!copy) copy = Copy(taken);
    copy->Step();
    taken.TakeStep(ReadRunImage(RunImage(SavedState(*copy))), true);
    ASSERT_EQ(Everything(taken), Everything(own)) << "step " << k + 1;
  }
  EXPECT_TRUE(taken.EditedSinceSetUp());
  EXPECT_EQ(taken.History().Rows().size(), 40u);
}

TEST(RunImage, AStepThatFailsPartWayComesOverAsItLeftTheRun) {
  TSessionOptions options = Options();
  TSession own(options);
  TSession taken(options);
  own.SetUp();
  taken.SetUp();
  for (int k = 0; k < 5; ++k) own.Step();
  for (int k = 0; k < 5; ++k) {
    const auto copy = Copy(taken);
    copy->Step();
    taken.TakeStep(ReadRunImage(RunImage(SavedState(*copy))), true);
  }
  // A gray level beyond 32 bits: the diffusion is done when the recolouring fails.
  own.SetText(TField::Multiplier, "1e300");
  taken.SetText(TField::Multiplier, "1e300");
  EXPECT_THROW(own.Step(), EFloatingPointError);
  const auto copy = Copy(taken);
  EXPECT_THROW(copy->Step(), EFloatingPointError);
  taken.TakeStep(ReadRunImage(RunImage(SavedState(*copy))), false);
  EXPECT_EQ(Everything(taken), Everything(own));
  EXPECT_EQ(taken.History().Rows().size(), 5u);
}

TEST(RunImage, BytesItDidNotWriteAreRefused) {
  TSession session(Options());
  session.SetUp();
  const std::string image = RunImage(SavedState(session));
  for (const std::string& bytes : {std::string(), image.substr(0, image.size() - 1), image + '\0',
                                   "X" + image.substr(1), image.substr(0, 40)}) {
    EXPECT_THROW(ReadRunImage(bytes), std::invalid_argument) << bytes.size();
  }
  std::ostringstream written, read;
  session.Save(written);
  session.Restore(ReadRunImage(image));
  session.Save(read);
  EXPECT_EQ(read.str(), written.str());
}

}  // namespace
}  // namespace quarnel::testing
