#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "front/form_run.h"
#include "small_run.h"

namespace quarnel {
namespace {

// A form without painting: the boxes and marks it would show.
struct TForm {
  explicit TForm(const TSessionOptions& options = SmallRun(11, 9, 3))
      : Session(options), Run(Session, [this](const std::string& text) { Boxes.push_back(text); }, true,
                                    [this](std::optional<TField> field, const std::string& message) {
                                      Marks.push_back((field ? std::string(Info(*field).Name) : "lbl_Steps") +
                                                      (message.empty() ? "" : ": " + message));
                                    }) {
    Session.SetUp();
  }

  TFormRun::TTickResult Timer() {
    return Run.TimerStep(
        [this] {
          Session.Step();
          return true;
        },
        [this] {
          // The timer stops before the box opens.
          Stops.push_back(Boxes.size());
        });
  }
  TFormRun::TTick Tick() { return Timer().Tick; }
  // "new Setup" from the seed given, what the front end is asked to show
  // written down in its order.
  void NewSetup(std::optional<std::uint64_t> seed = std::nullopt) {
    Run.NewSetup([this, seed] { Session.NewSetup(seed); },
                 {[this](std::size_t pace) { Shown.push_back("pace " + std::to_string(pace)); },
                  [this](std::int32_t step) { Shown.push_back("step " + std::to_string(step)); },
                  [this] { Shown.push_back("frame"); }, [this] { Shown.push_back("draw"); },
                  [this] { Shown.push_back("status"); }});
  }
  void Type(TField field, const std::string& text) {
    Session.SetText(field, text);
    Run.Edited(field);
  }

  TSession Session;
  TFormRun Run;
  std::vector<std::string> Boxes;
  std::vector<std::string> Marks;
  std::vector<std::size_t> Stops;  // the boxes shown before each stop
  std::vector<std::string> Shown;
};

TEST(FormRun, ATextBeingTypedHoldsTheStepUntilTheFieldIsLeftThenStopsTheRunWithABox) {
  TForm form;
  EXPECT_EQ(form.Tick(), TFormRun::TTick::Done);
  form.Type(TField::Threshold, "-");
  ASSERT_EQ(form.Marks.size(), 1u);
  // The message, and the field's tooltip, which says how a number is
  // written here.
  EXPECT_EQ(form.Marks[0].find("E_thresh: '-' is not a valid floating point value.\n\nUndercooling threshold: "), 0u)
      << form.Marks[0];
  EXPECT_NE(form.Marks[0].find("decimal symbol \".\""), std::string::npos) << form.Marks[0];
  // An empty field says what it needs.
  form.Type(TField::DeathAge, "");
  EXPECT_NE(form.Marks.back().find("The field is empty: it needs a whole number."), std::string::npos);
  form.Type(TField::DeathAge, "500");
  EXPECT_EQ(form.Tick(), TFormRun::TTick::Held);
  EXPECT_EQ(form.Run.Status().HeldBy, TField::Threshold);
  EXPECT_TRUE(form.Boxes.empty());
  form.Run.Left(TField::Threshold);
  // No tick after this one spreads the heat without a step to count.
  EXPECT_EQ(form.Tick(), TFormRun::TTick::Stopped);
  EXPECT_EQ(form.Stops, std::vector<std::size_t>{0});
  EXPECT_EQ(form.Boxes, std::vector<std::string>{"'-' is not a valid floating point value."});
  EXPECT_EQ(form.Run.StatusText().find("stopped in step 2: \"undercooling threshold\" does not convert ('-' is not "
                                       "a valid floating point value)"),
            0u)
      << form.Run.StatusText();
  // One step more (F10) fails silently; start / stop shows the box again.
  EXPECT_EQ(form.Tick(), TFormRun::TTick::Stopped);
  EXPECT_EQ(form.Boxes.size(), 1u);
  form.Run.ButtonClicked();
  EXPECT_EQ(form.Tick(), TFormRun::TTick::Stopped);
  EXPECT_EQ(form.Boxes.size(), 2u);
  form.Type(TField::Threshold, "0.09");
  EXPECT_EQ(form.Tick(), TFormRun::TTick::Done);
  EXPECT_EQ(form.Marks.back(), "E_thresh");
  EXPECT_EQ(form.Session.Simulation().StepCount, 2);
}

TEST(FormRun, AFailureNoStepGetsPastStopsTheRunAndMarksTheCounter) {
  TForm form;
  form.Session.SetText(TField::Diffusion, "1e300");
  form.Session.NewSetup();
  EXPECT_EQ(form.Tick(), TFormRun::TTick::Stopped);
  ASSERT_TRUE(form.Run.Status().Failure.has_value());
  EXPECT_EQ(form.Run.Status().Failure->Step, 1);
  EXPECT_EQ(form.Marks, std::vector<std::string>{"lbl_Steps: " + form.Boxes.at(0)});
  EXPECT_EQ(form.Run.StatusText().find("stopped: " + form.Run.Status().Failure->Message +
                                       " in step 1: the diffusion took the potentials out of range (\"diffusion "
                                       "const.\" too large?)"),
            0u)
      << form.Run.StatusText();
  form.Run.ButtonClicked();
  EXPECT_FALSE(form.Run.Status().Failure.has_value());
  EXPECT_EQ(form.Marks.size(), 1u);  // start / stop: the counter keeps its mark
  form.NewSetup();
  EXPECT_EQ(form.Marks.back(), "lbl_Steps");  // a new lattice has no failure
}

TEST(FormRun, ANewSetupShowsTheNewLatticeWithItsCountTheFrameThePictureAndTheStatusInThisOrder) {
  TForm form;
  form.Tick();
  form.Tick();
  form.NewSetup(5);
  EXPECT_EQ(form.Shown, (std::vector<std::string>{"step 0", "frame", "draw", "status"}));
  EXPECT_EQ(form.Session.SetupSeed(), 5u);
  // On the way to a step, the pace it had comes back first.
  ASSERT_EQ(form.Run.RunToStep(4, 2), FullSpeedPace);
  form.Shown.clear();
  form.NewSetup();
  EXPECT_EQ(form.Shown, (std::vector<std::string>{"pace 2", "step 0", "frame", "draw", "status"}));
  // A set-up that fails gets its box; the form shows what it left.
  form.Session.SetText(TField::Diffusion, "x");
  form.Shown.clear();
  form.NewSetup();
  EXPECT_EQ(form.Boxes.size(), 1u);
  EXPECT_EQ(form.Shown.back(), "status");
}

TEST(FormRun, ARunToAStepStopsThereOrWhereItEndsAtThePaceItHadBefore) {
  struct TCase {
    const char* Name;
    std::function<void(TForm&)> End;
    bool Reached;  // the target, not the end, stopped it
  };
  const TCase cases[] = {
      {"the step reached", [](TForm&) {}, true},
      {"start / stop", [](TForm& form) { EXPECT_EQ(form.Run.ButtonClicked(), 4u); }, false},
      {"a state file's run put in place", [](TForm& form) { EXPECT_EQ(form.Run.TextsReplaced(), 4u); }, false},
      {"a failure",
       [](TForm& form) {
         form.Session.SetText(TField::Threshold, "x");
         form.Run.Left(TField::Threshold);
         const TFormRun::TTickResult result = form.Timer();
         EXPECT_EQ(result.Tick, TFormRun::TTick::Stopped);
         EXPECT_EQ(result.Pace, 4u);
         EXPECT_FALSE(result.Reached);
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form;
    EXPECT_EQ(form.Run.RunToStep(0, 4), std::nullopt);  // there already
    ASSERT_EQ(form.Run.RunToStep(3, 4), FullSpeedPace);
    const TFormRun::TTickResult first = form.Timer();
    EXPECT_EQ(first.Tick, TFormRun::TTick::Done);
    EXPECT_FALSE(first.Reached);
    EXPECT_EQ(first.Pace, std::nullopt);
    c.End(form);
    EXPECT_FALSE(form.Timer().Reached);
    // Step 3, the target: only a way still going stops there.
    const TFormRun::TTickResult last = form.Timer();
    EXPECT_EQ(last.Reached, c.Reached);
    EXPECT_EQ(last.Pace, c.Reached ? std::optional<std::size_t>(4) : std::nullopt);
    EXPECT_TRUE(last.StatusChanged || !c.Reached);
    // Once ended, nothing more comes back.
    EXPECT_EQ(form.Run.ButtonClicked(), std::nullopt);
  }
}

// A link whose run cannot be set up (a text the set-up reads that does not
// convert, a value it cannot compute) leaves the run stopped, the status
// line saying why, and no way to the link's step sets out.
TEST(FormRun, ARunWhoseSetUpFailsStaysStoppedAndSaysWhy) {
  struct TCase {
    TField Field;
    std::string Text;
    std::string Status;
  };
  const TCase cases[] = {
      {TField::Iterations, "x",
       "stopped at the set-up: \"iteration steps\" does not convert ('x' is not a valid integer value)"},
      {TField::Diffusion, std::string(1, '\0'),
       "stopped at the set-up: \"diffusion const.\" does not convert ('\\x00' is not a valid floating point value)"},
      {TField::Diffusion, "1e400",
       "stopped: Floating point overflow at the set-up: the number in \"diffusion const.\" is too large"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Status);
    TSession session(SmallRun(11, 9, 3));
    session.SetText(c.Field, c.Text);
    std::vector<std::string> boxes;
    TFormRun run(session, [&boxes](const std::string& text) { boxes.push_back(text); }, true,
                 [](std::optional<TField>, const std::string&) {});
    EXPECT_FALSE(run.SetUp([&session] { session.SetUp(); }));
    EXPECT_FALSE(session.LatticeExists());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(run.RunToStep(5, 3), std::nullopt);
    EXPECT_EQ(run.StatusText(), c.Status);
    // Start / stop clicked: the failure is over, as after a failed step.
    run.ButtonClicked();
    EXPECT_EQ(run.StatusText(), "stopped");
  }
  TForm form;
  EXPECT_TRUE(form.Run.SetUp([&form] { form.Session.SetUp(); }));
  EXPECT_EQ(form.Run.StatusText().find("stopped  ·  seed 3"), 0u) << form.Run.StatusText();
  EXPECT_EQ(form.Run.RunToStep(5, 3), FullSpeedPace);
}

// Beside the box's message, the status line says which value went out of
// range where the model knows it.
TEST(FormRun, AnArithmeticFailureSaysWhereToLook) {
  struct TCase {
    TField Field;
    const char* Text;
    const char* Message;
    const char* Hint;
    const char* Iterations = "5";
  };
  const char* const diffusionHint = "the diffusion took the potentials out of range (\"diffusion const.\" too large?)";
  const TCase cases[] = {
      {TField::Diffusion, "1e300", "Invalid floating point operation", diffusionHint},
      // The potentials swing wider step by step, and the grays fail first...
      {TField::Diffusion, "10", "Invalid floating point operation", diffusionHint},
      // ...or, with many sub-steps, the diffusion itself.
      {TField::Diffusion, "1e30", "Floating point overflow", diffusionHint, "500"},
      {TField::Multiplier, "1e300", "Invalid floating point operation",
       "a gray level, potential × 255 × \"pot. multi.\", is out of range"},
      {TField::Noise, "1e400", "Floating point overflow", "the number in \"noise amplitude\" is too large"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + ", " + c.Iterations);
    TForm form;
    form.Session.SetText(c.Field, c.Text);
    form.Session.SetText(TField::Iterations, c.Iterations);
    form.Session.NewSetup();
    for (int k = 0; k < 100 && form.Tick() == TFormRun::TTick::Done; ++k) {
    }
    ASSERT_TRUE(form.Run.Status().Failure.has_value());
    EXPECT_EQ(form.Run.Status().Failure->Message, c.Message);
    ASSERT_TRUE(form.Run.Status().Failure->Cause.has_value());
    EXPECT_EQ(form.Run.Status().Failure->Cause->Field, c.Field);
    EXPECT_NE(form.Run.StatusText().find(c.Hint), std::string::npos) << form.Run.StatusText();
  }
}

TEST(FormRun, TheMultiplierRecoloursAtOnceWhenItConvertsElseWhenTheFieldIsLeft) {
  TForm form;
  form.Session.SetText(TField::Multiplier, "-");
  EXPECT_FALSE(form.Run.Edited(TField::Multiplier));
  EXPECT_TRUE(form.Run.Left(TField::Multiplier));
  EXPECT_FALSE(form.Run.Left(TField::Multiplier));
  form.Session.SetText(TField::Multiplier, "3");
  EXPECT_TRUE(form.Run.Edited(TField::Multiplier));
  form.Session.SetText(TField::Threshold, "1");
  EXPECT_FALSE(form.Run.Edited(TField::Threshold));
}

// A stop rule stops the run after the step at which it comes to hold, and
// the status says why; start / stop goes on from there, the rule holding.
TEST(FormRun, AStopRuleStopsTheRunWhereItComesToHold) {
  TForm form(SmallRun(41, 41, 7));
  form.Run.SetStopRules({ReadStopRule("--until", "touches-edge")});
  TFormRun::TTickResult result{};
  do {
    result = form.Timer();
    ASSERT_EQ(result.Tick, TFormRun::TTick::Done);
  } while (!result.Reached && form.Session.Simulation().StepCount < 100);
  // Where quarnel-batch --until touches-edge stops the same run.
  EXPECT_EQ(form.Session.Simulation().StepCount, 23);
  EXPECT_TRUE(result.StatusChanged);
  EXPECT_EQ(result.Pace, std::nullopt);  // no way to a step was under way
  EXPECT_EQ(form.Run.StatusText().find("stopped at step 23: the crystal touches the edge"), 0u)
      << form.Run.StatusText();
  // Going on: the rule held before the step, and stops nothing.
  form.Run.ButtonClicked();
  EXPECT_EQ(form.Run.StatusText().find("stopped  · "), 0u) << form.Run.StatusText();
  result = form.Timer();
  EXPECT_FALSE(result.Reached);
  EXPECT_FALSE(form.Run.Status().RuleStop.has_value());
  // Without the rule a run to a step goes to its step.
  form.Run.SetStopRules({});
  EXPECT_EQ(form.Run.RunToStep(30, 2), FullSpeedPace);
  while (!form.Timer().Reached) {
  }
  EXPECT_EQ(form.Session.Simulation().StepCount, 30);
}

// A link's until= ends its way to steps=N where the rule comes to hold,
// the pace from before the way put back; one that holds at the set-up
// keeps the run there.
TEST(FormRun, AStopRuleEndsAWayToAStep) {
  TForm form(SmallRun(41, 41, 7));
  form.Run.SetStopRules({ReadStopRule("until", "solid-fraction:0.1"), ReadStopRule("until", "touches-edge")});
  ASSERT_EQ(form.Run.RunToStep(200, 2), FullSpeedPace);
  TFormRun::TTickResult result{};
  do {
    result = form.Timer();
  } while (!result.Reached);
  EXPECT_EQ(form.Session.Simulation().StepCount, 23);
  EXPECT_EQ(result.Pace, std::optional<std::size_t>(2));
  EXPECT_EQ(form.Run.StatusText().find("stopped at step 23: the crystal touches the edge"), 0u);

  TForm small(SmallRun(2, 2, 7));
  small.Run.SetStopRules({ReadStopRule("until", "touches-edge")});
  EXPECT_EQ(small.Run.RunToStep(50, 2), std::nullopt);
  EXPECT_EQ(small.Run.StatusText().find("stopped at step 0: the crystal touches the edge"), 0u)
      << small.Run.StatusText();
  // A link without steps=: its set-up leaves the run stopped, as
  // quarnel-batch runs no step of it.
  TSession session(SmallRun(2, 2, 7));
  TFormRun run(session, [](const std::string&) {}, false, [](std::optional<TField>, const std::string&) {});
  run.SetStopRules({ReadStopRule("until", "touches-edge")});
  EXPECT_FALSE(run.SetUp([&session] { session.SetUp(); }));
  EXPECT_TRUE(session.LatticeExists());
  EXPECT_EQ(run.StatusText().find("stopped at step 0: the crystal touches the edge"), 0u) << run.StatusText();
  // A new setup is a new run: the reason goes.
  small.NewSetup(7);
  EXPECT_FALSE(small.Run.Status().RuleStop.has_value());
}

}  // namespace
}  // namespace quarnel
