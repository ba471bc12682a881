// The session every front end drives: its set-up, its edits, the chart's
// record and the totals it keeps, and the field table's reading moments
// against the model's own reads.
#include <gtest/gtest.h>

#include "model/errors.h"
#include "model/session.h"
#include "model/totals_csv.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

using K = TChartRequest::TKind;

std::vector<K> Kinds(const TChartRecord& chart) {
  std::vector<K> kinds;
  for (const TChartRequest& request : chart.Requests()) kinds.push_back(request.Kind);
  return kinds;
}

// Every number of the lattice, the potentials' 80 bits included.
std::string State(const TSimulation& simulation) {
  std::string state = std::to_string(simulation.StepCount) + ";";
  for (const TCell& cell : simulation.Lattice().CellList()) {
    const TX87Bytes bits = Bytes(cell.Potential);
    state.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    state += std::to_string(cell.State()) + "," + std::to_string(cell.BirthStep) + "," + std::to_string(cell.Age) +
             "," + std::to_string(cell.GrayLevel) + ";";
  }
  return state;
}

TEST(Session, SetUpIsTheWindowsCreation) {
  TSessionOptions options;
  options.Text(TField::DeathAge) = "250";
  TSession session(options);
  session.SetUp();
  EXPECT_EQ(Kinds(session.Chart()), (std::vector<K>{K::Clear, K::PenMove, K::HorizontalRangeHigh, K::StartRanges}));
  EXPECT_EQ(session.Chart().Requests()[2].X1, 250);
  EXPECT_EQ(session.Chart().Requests()[3].X1, 250);
  EXPECT_EQ(session.Simulation().ColCount(), 101);
  EXPECT_EQ(session.Simulation().RowCount(), 101);
  EXPECT_EQ(session.Simulation().Picture()->Width(), 404);

  session.Step();
  ASSERT_EQ(session.Chart().Segments().size(), 1u);
  EXPECT_EQ(session.Chart().Segments()[0].X1, -1);
  EXPECT_EQ(session.Chart().Segments()[0].X2, 0);
}

TEST(Session, OptionsReachTheParameterSet) {
  TSessionOptions options;
  options.DecimalSymbol = ",";
  options.Text(TField::Noise) = "0,1";
  options.IsChecked(TCheckBox::Aging) = true;
  options.IsChecked(TCheckBox::JustTheField) = true;
  const TFieldTexts texts = SessionTexts(options);
  EXPECT_EQ(texts.FieldText(TField::Noise), "0,1");
  EXPECT_EQ(texts.FieldText(TField::Threshold), "0,09");  // the default, written with the symbol
  EXPECT_EQ(texts.DecimalSymbol(), ",");
  EXPECT_TRUE(texts.IsChecked(TCheckBox::Aging));
  EXPECT_FALSE(texts.IsChecked(TCheckBox::RandomSeed));
  EXPECT_TRUE(texts.IsChecked(TCheckBox::JustTheField));
}

TEST(Session, TheSameSeedGivesTheSameRunWithOrWithoutPictureOnAnyThreads) {
  TSessionOptions options;
  options.Seed = 12;
  options.IsChecked(TCheckBox::Aging) = true;
  options.IsChecked(TCheckBox::RandomSeed) = true;
  options.Text(TField::DeathAge) = "20";
  std::vector<std::string> states;
  for (const auto& [withPicture, threads] : {std::pair{true, 1}, std::pair{false, 1}, std::pair{true, 3}}) {
    options.WithPicture = withPicture;
    options.Threads = threads;
    options.Cores = threads;
    TSession session(options);
    session.SetUp();
    EXPECT_EQ(session.Simulation().Picture() != nullptr, withPicture);
    for (int k = 0; k < 60; ++k) session.Step();
    session.NewSetup();
    for (int k = 0; k < 10; ++k) session.Step();
    states.push_back(State(session.Simulation()) + std::to_string(session.Chart().Requests().size()));
  }
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(states[0], states[2]);
}

TEST(Session, AFailedSetUpLeavesCommandsThatDoNothing) {
  TSessionOptions options;
  options.Text(TField::Diffusion) = "x";
  TSession session(options);
  EXPECT_THROW(session.SetUp(), EConvertError);
  EXPECT_FALSE(session.LatticeExists());
  session.Step();
  session.NewSetup();
  session.Recolour();
  EXPECT_EQ(session.Simulation().StepCount, 0);
}

TEST(Session, EditsOfTheMultiplierAndOfJustTheFieldRecolourAtOnce) {
  TSessionOptions options;
  options.Seed = 3;
  options.KeepHistory = true;
  TSession session(options);
  session.SetUp();
  session.Step();
  const std::size_t plotted = session.Chart().Segments().size();
  const std::int32_t gray = session.Simulation().Cells(51, 50).GrayLevel;

  session.SetText(TField::Multiplier, "4");  // kept, nothing drawn yet
  EXPECT_EQ(session.Chart().Segments().size(), plotted);
  session.EditText(TField::Threshold, "0.1");  // read at the next step only
  EXPECT_EQ(session.Chart().Segments().size(), plotted);
  session.EditText(TField::Multiplier, "4");
  EXPECT_EQ(session.Chart().Segments().size(), plotted + 1);
  EXPECT_NE(session.Simulation().Cells(51, 50).GrayLevel, gray);

  session.ClickCheckBox(TCheckBox::JustTheField, false);  // no change, no recolouring
  EXPECT_EQ(session.Chart().Segments().size(), plotted + 1);
  session.ClickCheckBox(TCheckBox::JustTheField, true);
  EXPECT_EQ(session.Chart().Segments().size(), plotted + 2);

  // A text that does not convert stays, and fails where it is read.
  EXPECT_THROW(session.EditText(TField::Multiplier, "x"), EConvertError);
  EXPECT_EQ(session.Texts().FieldText(TField::Multiplier), "x");
  EXPECT_EQ(session.History().Rows().size(), 1u);
}

TEST(Session, KeepsTheTotalsOfEveryStepSinceTheLastReset) {
  TSessionOptions options;
  options.Seed = 5;
  options.Columns = 21;
  options.Rows = 15;
  options.KeepHistory = true;
  TSession session(options);
  session.SetUp();
  for (int k = 0; k < 4; ++k) session.Step();
  ASSERT_EQ(session.History().Rows().size(), 4u);
  const TStepTotals last = session.History().Rows().back();
  const TStepTotals now = StepTotals(session.Simulation());
  EXPECT_EQ(last.Step, 4);
  EXPECT_EQ(last.SolidCells, now.SolidCells);
  EXPECT_EQ(last.PotentialSum, now.PotentialSum);
  session.NewSetup();
  EXPECT_TRUE(session.History().Rows().empty());

  options.KeepHistory = false;
  TSession without(options);
  without.SetUp();
  without.Step();
  EXPECT_TRUE(without.History().Rows().empty());
}

// A set-up's seed repeats it: a new setup from a seed is the run a new
// session with that seed makes.
TEST(Session, EverySetUpHasASeedThatRepeatsIt) {
  TSessionOptions options;
  options.IsChecked(TCheckBox::RandomSeed) = true;  // four seeds at random places
  TSession fromClock(options);
  fromClock.SetUp();
  EXPECT_LT(fromClock.SetupSeed(), 1'000'000'000u);
  for (int k = 0; k < 30; ++k) fromClock.Step();
  const std::uint64_t first = fromClock.SetupSeed();
  fromClock.NewSetup();
  EXPECT_NE(fromClock.SetupSeed(), first);  // a new one from the clock
  fromClock.NewSetup(424242);
  EXPECT_EQ(fromClock.SetupSeed(), 424242u);
  for (int k = 0; k < 30; ++k) fromClock.Step();

  options.Seed = 424242;
  TSession repeated(options);
  repeated.SetUp();
  for (int k = 0; k < 30; ++k) repeated.Step();
  EXPECT_EQ(State(fromClock.Simulation()), State(repeated.Simulation()));
  // Its state file is that of the session started from the seed, byte for byte.
  const auto saved = [](const TSession& session) {
    std::ostringstream out;
    session.Save(out);
    return out.str();
  };
  EXPECT_EQ(saved(fromClock), saved(repeated));
  EXPECT_NE(saved(fromClock).find(" given\n"), std::string::npos);

  // A session of given seeds takes the next from its sequence at a new
  // setup, and the set-up is that seed's: the seed shown repeats the run.
  const std::string before = State(repeated.Simulation());
  repeated.NewSetup();
  const std::uint64_t next = repeated.SetupSeed();
  EXPECT_NE(next, 424242u);
  for (int k = 0; k < 30; ++k) repeated.Step();
  EXPECT_NE(State(repeated.Simulation()), before);
  options.Seed = next;
  TSession fromNext(options);
  fromNext.SetUp();
  for (int k = 0; k < 30; ++k) fromNext.Step();
  EXPECT_EQ(saved(repeated), saved(fromNext));
  // The same run of set-ups and steps gives the same seeds every time.
  options.Seed = 424242;
  TSession again(options);
  again.SetUp();
  for (int k = 0; k < 30; ++k) again.Step();
  again.NewSetup();
  EXPECT_EQ(again.SetupSeed(), next);
}

// Once a text or a box changes after the set-up, the seed and the texts no
// longer repeat the run; a new set-up (or one that changes nothing) does.
TEST(Session, KnowsWhetherTheTextsChangedSinceTheSetUp) {
  TSessionOptions options;
  options.Seed = 3;
  TSession session(options);
  session.SetUp();
  session.SetText(TField::Noise, session.Texts().FieldText(TField::Noise));
  session.SetChecked(TCheckBox::Aging, false);
  EXPECT_FALSE(session.EditedSinceSetUp());
  session.SetText(TField::Noise, "0.5");
  EXPECT_TRUE(session.EditedSinceSetUp());
  session.NewSetup();
  EXPECT_FALSE(session.EditedSinceSetUp());
  session.ClickCheckBox(TCheckBox::JustTheField, true);
  EXPECT_TRUE(session.EditedSinceSetUp());
}

TEST(ChartRecord, AClearDropsTheElementsBeforeItAndKeepsTheRanges) {
  TRecordingChart view;
  TChartRecord record(&view);
  record.ClearElements();
  record.AddPenMove(0, 0);
  record.SetHorizontalRangeHigh(500);
  record.ShowStartRanges(500);
  record.SetHorizontalRangeHigh(500);  // the high it has: not kept
  record.PlotSegment(-1, 0, 0, 7);
  record.ClearElements();
  record.AddPenMove(0, 0);
  record.SetHorizontalRangeHigh(80);
  record.PlotSegment(-1, 0, 0, 9);
  EXPECT_EQ(Kinds(record), (std::vector<K>{K::HorizontalRangeHigh, K::StartRanges, K::Clear, K::PenMove,
                                           K::HorizontalRangeHigh, K::Plot}));
  ASSERT_EQ(record.Segments().size(), 1u);
  EXPECT_EQ(record.Segments()[0].Y2, 9);
  // The view got every request as it came.
  EXPECT_EQ(view.Requests.size(), 10u);

  TRecordingChart replayed;
  record.Replay(replayed);
  EXPECT_EQ(replayed.Requests,
            (std::vector<std::string>{"xhigh 500", "start 500", "clear", "penmove 0 0", "xhigh 80", "plot -1 0 0 9"}));
}

// The table of the fields says when the model reads each one; the model's
// reads are recorded and compared with it.
TEST_F(ModelTest, TheFieldTableSaysWhenEachFieldIsRead) {
  const auto fieldReads = [this] {
    std::vector<std::string> fields;
    for (const std::string& read : Parameters.Reads) {
      if (read.starts_with("E_")) fields.push_back(read);
    }
    Parameters.Reads.clear();
    return fields;
  };
  const auto names = [](const std::vector<TField>& fields) {
    std::vector<std::string> list;
    for (const TField field : fields) list.push_back(std::string(Info(field).Name));
    return list;
  };
  std::vector<std::string> atReset;
  for (const TFieldInfo& info : Fields) {
    if (info.ReadAtReset) atReset.push_back(std::string(Info(info.Field).Name));
  }

  Run();
  Simulation->Step();
  EXPECT_EQ(fieldReads(), names(FieldsReadAt(TReadAt::Step)));
  Simulation->NewSetup();
  std::vector<std::string> newSetup = atReset;
  for (const std::string& name : names(FieldsReadAt(TReadAt::Setup))) newSetup.push_back(name);
  EXPECT_EQ(fieldReads(), newSetup);
}

}  // namespace
}  // namespace quarnel::testing
