#pragma once
// One run of quarnel-batch, in four stages: open every output, set up the
// session, run the steps, write the outputs. Once the set-up has completed,
// every output is written for the state reached, also when a step fails or
// a signal stops the run.
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "batch/batch_options.h"
#include "batch/frame_outputs.h"
#include "batch/interruption.h"
#include "files/output_file.h"
#include "batch/run_summary.h"
#include "model/session.h"

namespace quarnel::batch {

struct TBatchIo {
  std::ostream& Out;
  std::ostream& Err;
  // Draw a progress bar on Err.
  bool Progress = false;
};

class TBatchJob {
 public:
  TBatchJob(const TBatchOptions& options, const TBatchIo& io, TInterruption& interruption);
  TBatchJob(const TBatchJob&) = delete;
  TBatchJob& operator=(const TBatchJob&) = delete;

  // Every output is opened before the run, so that a long run does not end
  // in a place that cannot be written. False when one cannot be, or when
  // the lattice does not fit in memory.
  bool Open();
  // The window's creation, or the run of the state file --resume names.
  // False when it fails: there is then no run to write anything of.
  bool SetUp();
  // The steps, each with its CSV row and frame, until the count is reached,
  // a step fails or a signal comes.
  void Run();
  // Every output for the state reached, each replacing its file only when
  // all are complete.
  void Write();
  // A signal that came when every step was done stopped nothing: it is
  // still said, and the exit code is the signal's.
  void NoteLateSignal();

  const TRunOutcome& Outcome() const { return FOutcome; }
  // The options with the inputs of the run: a resumed run's are its file's.
  TBatchOptions Inputs() const;

 private:
  void Report(int exitStatus, const std::string& message);
  // Whether a signal came, which is then said as having stopped the job
  // while doing what.
  bool StoppedBy(const std::string& what);
  void StandardOutputClosed();
  bool Resume();

  const TBatchOptions& FOptions;
  const TBatchIo& FIo;
  TInterruption& FInterruption;
  TRunOutcome FOutcome;
  std::array<std::optional<TOutputFile>, OutputCount> FFiles;
  std::optional<TFrameOutputs> FFrames;
  std::unique_ptr<TSession> FSession;
  std::optional<TGrowthWatch> FGrowth;
  std::string FStepFailure;  // shown once the outputs are written
  bool FReaderGone = false;   // standard output's reader has gone
};

}  // namespace quarnel::batch
