#include "batch/batch_job.h"

#include <new>
#include <optional>
#include <vector>

#include "batch/exit_codes.h"
#include "batch/measure_rows.h"
#include "batch/output_table.h"
#include "batch/progress_bar.h"
#include "files/input_file.h"
#include "front/input_kinds.h"
#include "front/stop_rules.h"
#include "model/errors.h"
#include "front/option_values.h"
#include "model/setup_check.h"
#include "model/totals_csv.h"
#include "system/cores.h"
#include "system/memory_probe.h"

namespace quarnel::batch {

namespace {

// Qt, the chart picture and the stream buffers.
constexpr std::uint64_t WorkingBytes = 64ull << 20;

// A state file's lattice that does not fit in memory.
class ENoRoom : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The set-up check of a run with these options on that lattice; every
// output that needs the picture encodes it. A state file's decimal symbol
// is its reader's to check.
std::optional<TSetupRefusal> Refusal(const TBatchOptions& options, std::int32_t columns, std::int32_t rows,
                                     bool fromStateFile) {
  return SetupRefusal({{columns, rows, options.WantsPicture(), options.WantsPicture()},
                       fromStateFile ? "." : options.DecimalSymbol,
                       WorkingBytes,
                       fromStateFile},
                      MemoryRoom(AvailableMemory(), AddressSpaceLeft()));
}

// A refused set-up's exit code.
int ExitOf(const TSetupRefusal& refusal) {
  return refusal.Kind == TSetupRefusal::TKind::Memory ? ExitNoMemory : ExitBadInput;
}

}  // namespace

TBatchJob::TBatchJob(const TBatchOptions& options, const TBatchIo& io, TInterruption& interruption)
    : FOptions(options), FIo(io), FInterruption(interruption) {}

void TBatchJob::Report(int exitStatus, const std::string& message) {
  FIo.Err << "quarnel-batch: " << message << '\n';
  FOutcome.Fail(exitStatus, message);
}

// A reader that went away (a pipe into `head`, say) is no error of the run:
// nothing is said, and the exit code is the one its SIGPIPE would give.
void TBatchJob::StandardOutputClosed() {
  FReaderGone = true;
  if (FOutcome.ExitStatus == ExitDone) {
    FOutcome.Fail(ExitReaderGone, "standard output closed after step " + std::to_string(FOutcome.StepsRun));
  }
}

bool TBatchJob::StoppedBy(const std::string& what) {
  const int signal = FInterruption.Signal();
  if (signal == 0) return false;
  Report(ExitSignalled + signal, SignalName(signal) + ": stopped while " + what);
  return true;
}

bool TBatchJob::Open() {
  try {
    // A FIFO's open waits for a reader, for as long as it takes.
    const TInterruption::TCutShort cutShort;
    for (const TOutputInfo& info : Outputs) {
      const std::string& path = FOptions.Path(info.Output);
      // The frames and the movie open their own; the summary is the caller's.
      const bool ownFile = info.Write != nullptr || info.Output == TOutput::Csv || info.Output == TOutput::Measures;
      if (ownFile && !path.empty()) FFiles[static_cast<std::size_t>(info.Output)].emplace(path, FIo.Out);
    }
    // --every may be there for --measures alone.
    if (!FOptions.Path(TOutput::Frames).empty() || !FOptions.Path(TOutput::Movie).empty()) {
      FFrames.emplace(FOptions, FIo.Out);
    }
  } catch (const EOutputError& error) {
    if (!StoppedBy("opening the outputs, before the run")) Report(ExitWriteFailed, error.what());
    return false;
  }
  // A state file's lattice is checked once its size has been read.
  if (!FOptions.Resume.empty()) return true;
  if (const auto refusal = Refusal(FOptions, FOptions.Columns, FOptions.Rows, false)) {
    Report(ExitOf(*refusal), SetupRefusalText(*refusal));
    return false;
  }
  return true;
}

bool TBatchJob::SetUp() {
  TSessionOptions run = FOptions;
  run.WithPicture = FOptions.WantsPicture();
  run.Cores = UsableCores();
  FSession = std::make_unique<TSession>(run);
  if (!FOptions.Resume.empty()) return Resume();
  try {
    FSession->SetUp();
  } catch (const Exception& error) {
    const TFailure failure = FailureOf(error);
    FIo.Err << Shown(failure) << '\n';
    FOutcome.Fail(failure.ExitStatus, failure.Message);
    return false;
  }
  return true;
}

bool TBatchJob::Resume() {
  // Said with the option and the reason, as a file the shell cannot open.
  const std::string named = "--resume " + FOptions.Resume + ": ";
  std::optional<TInputFile> file;
  try {
    file.emplace(FOptions.Resume, StateFileKind);
  } catch (const EInputError& error) {
    Report(ExitBadInput, named + (error.Refused() ? std::string(error.what())
                                                   : "cannot be opened (" + std::string(error.what()) + ")"));
    return false;
  }
  TInputStream in(*file);
  const auto checkLattice = [this](std::int32_t columns, std::int32_t rows) {
    if (const auto refusal = Refusal(FOptions, columns, rows, true)) throw ENoRoom(SetupRefusalText(*refusal));
  };
  try {
    FSession->Load(in.Stream(), checkLattice);
  } catch (const EInputError& error) {
    Report(ExitBadInput, named + "cannot be read (" + std::string(error.what()) + ")");
    return false;
  } catch (const EStateFileError& error) {
    Report(ExitBadInput, FOptions.Resume + ": " + error.what());
    return false;
  } catch (const ENoRoom& error) {
    Report(ExitNoMemory, error.what());
    return false;
  }
  return true;
}

TBatchOptions TBatchJob::Inputs() const {
  TBatchOptions inputs = FOptions;
  if (!FOptions.Resume.empty() && FSession && FSession->LatticeExists()) {
    static_cast<TSessionOptions&>(inputs) = FSession->Options();
  }
  return inputs;
}

void TBatchJob::Run() {
  const TSimulation& simulation = FSession->Simulation();
  std::optional<TOutputFile>& csv = FFiles[static_cast<std::size_t>(TOutput::Csv)];
  if (FFrames) FFrames->Record(*FSession);
  if (!FOptions.Path(TOutput::Summary).empty()) FGrowth.emplace(simulation);
  if (csv) csv->Stream() << CsvHeader << '\n';
  std::optional<TOutputFile>& measuresFile = FFiles[static_cast<std::size_t>(TOutput::Measures)];
  std::optional<TMeasureRows> measures;
  if (measuresFile) {
    measures.emplace(measuresFile->Stream(), FOptions.Every.value_or(1));
    measures->Start(simulation);
  }
  TProgressBar progress(FIo.Err, FOptions.Steps, FIo.Progress);
  FSession->SetStopRequest(&FInterruption);
  // A rule may hold before the first step: of a resumed state, say.
  const TStopRule* rule = HoldingRule(FOptions.Until, simulation);
  std::int32_t done = 0;
  bool stepFailed = false;
  try {
    for (; done < FOptions.Steps && rule == nullptr && FInterruption.Signal() == 0 && !FReaderGone; ++done) {
      FSession->Step();
      if (csv) {
        csv->Stream() << CsvRow(StepTotals(simulation)) << '\n';
        // Nobody reads on: the run stops, the other outputs still get its state.
        if (csv->ReaderGone()) FReaderGone = true;
      }
      if (FFrames) FFrames->Record(*FSession);
      if (measures) {
        measures->Step(simulation);
        if (measuresFile->ReaderGone()) FReaderGone = true;
      }
      if (FGrowth) FGrowth->Update(simulation);
      rule = HoldingRule(FOptions.Until, simulation);
      progress.Update(done + 1);
    }
  } catch (const EStepStopped&) {
    // A signal came within a long step, which was taken back.
  } catch (const Exception& error) {
    const TFailure failure = FailureOf(error);
    FStepFailure = Shown(failure);
    FOutcome.Fail(failure.ExitStatus, failure.Message);
    stepFailed = true;
  }
  if (rule != nullptr) {
    // The state the rule stopped at is the last frame and row, also
    // between two of every --every steps.
    if (FFrames) FFrames->RecordStop(*FSession);
    if (measures) measures->Stop(simulation);
  }
  progress.Finish(done, rule != nullptr ? "stopped: " + StopReason(*rule) : std::string());
  FOutcome.StepsRun = done;
  FOutcome.StopReason = rule != nullptr          ? rule->Text
                        : stepFailed             ? std::string(FailedReason)
                        : done == FOptions.Steps ? std::string(StepsReason)
                                                 : std::string(InterruptedReason);
  if (FReaderGone) StandardOutputClosed();
  if (const int signal = FInterruption.Signal(); signal != 0 && FOutcome.ExitStatus == ExitDone) {
    const std::string stopped = SignalName(signal) + ": stopped after step " + std::to_string(done) + " of " +
                                std::to_string(FOptions.Steps);
    FIo.Err << "quarnel-batch: " << stopped
            << "; writing the outputs of the state reached (a second signal ends at once, the old files intact)\n";
    FOutcome.Fail(ExitSignalled + signal, stopped);
  }
}

void TBatchJob::Write() {
  if (FFrames && !FFrames->FramesError().empty()) Report(ExitWriteFailed, FFrames->FramesError());
  std::vector<TOutputFile*> finished;
  const auto finish = [&](TOutputFile& file, const TOutputInfo& info, bool encoded) {
    try {
      FinishEncoded(file, FOptions.Path(info.Output), info.Format, encoded);
      finished.push_back(&file);
    } catch (const EOutputError& error) {
      if (error.ReaderGone()) {
        StandardOutputClosed();
      } else {
        Report(ExitWriteFailed, error.what());
      }
    }
  };
  for (const TOutputInfo& info : Outputs) {
    if (info.Output == TOutput::Movie && FFrames && FFrames->MovieFile()) {
      finish(*FFrames->MovieFile(), info, FFrames->FinishMovie());
    }
    std::optional<TOutputFile>& file = FFiles[static_cast<std::size_t>(info.Output)];
    if (!file) continue;
    try {
      finish(*file, info, info.Write == nullptr || info.Write(file->Stream(), *FSession));
    } catch (const std::bad_alloc&) {
      // The encoders' copies come on top of the run: too much for what is left.
      Report(ExitNoMemory, "cannot write " + FOptions.Path(info.Output) + ": not enough memory");
    }
  }
  // All are put in place together, once every one is complete.
  for (TOutputFile* file : finished) {
    try {
      file->Publish();
    } catch (const EOutputError& error) {
      Report(ExitWriteFailed, error.what());
    }
  }
  if (!FStepFailure.empty()) FIo.Err << FStepFailure << '\n';
  if (FGrowth) FOutcome.End = MeasureEndState(FSession->Simulation(), *FGrowth);
  NoteLateSignal();
}

void TBatchJob::NoteLateSignal() {
  const int signal = FInterruption.Signal();
  if (signal == 0 || FOutcome.ExitStatus != ExitDone) return;
  Report(ExitSignalled + signal, SignalName(signal) + ": came after step " + std::to_string(FOutcome.StepsRun) +
                                     " of " + std::to_string(FOptions.Steps) +
                                     ", while the outputs were written; they are complete");
}

}  // namespace quarnel::batch
