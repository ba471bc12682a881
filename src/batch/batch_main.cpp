/*
 * Turns parsed options into a process exit code, and finds the decimal symbol of the user's
 * settings. RunBatch creates the interruption object before it opens anything and hands it to the
 * job, so both ask the same object about signals. The summary file frames the job: it is opened
 * before the job exists and gets its row from the job's final outcome. Failures of that file end
 * here, as a line on the error stream and an exit code.
 */
#include "batch/batch_main.h"

#include <locale.h>

#include <chrono>
#include <optional>

#include "batch/output_table.h"
#include "batch/run_summary.h"

namespace quarnel::batch {

std::string RegionalDecimalSymbol() {
  std::string symbol = ".";
  if (setlocale(LC_ALL, "") != nullptr) {
    const lconv* conventions = localeconv();
    if (conventions && conventions->decimal_point && *conventions->decimal_point) {
      // The text is copied before the locale changes back, as a later setlocale may overwrite what
      // localeconv points to.
      symbol = conventions->decimal_point;
    }
  }
  setlocale(LC_ALL, "C");
  return symbol;
}

int RunBatch(const TBatchOptions& options, const TBatchIo& io) {
  const auto started = std::chrono::steady_clock::now();
  TInterruption interruption;
  std::optional<TOutputFile> summary;
  if (const std::string& path = options.Path(TOutput::Summary); !path.empty()) {
    try {
      // A FIFO's open waits for a reader, for as long as it takes.
      const TInterruption::TCutShort cutShort;
      summary.emplace(path, io.Out);
    } catch (const EOutputError& error) {
      // An open cut short by a signal also arrives as an EOutputError, so the signal is asked
      // about first: signal 2 gives exit code 130.
      if (const int signal = interruption.Signal(); signal != 0) {
        io.Err << "quarnel-batch: " << SignalName(signal) << ": stopped while opening the outputs, before the run\n";
        return ExitSignalled + signal;
      }
      io.Err << "quarnel-batch: " << error.what() << '\n';
      return ExitWriteFailed;
    }
  }
  TBatchJob job(options, io, interruption);
  if (job.Open() && job.SetUp()) {
    job.Run();
    job.Write();
  }
  job.NoteLateSignal();
  TRunOutcome outcome = job.Outcome();
  if (!summary) return outcome.ExitStatus;

  outcome.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  try {
    if (!options.NoHeader) summary->Stream() << SummaryHeader() << '\n';
    summary->Stream() << SummaryRow(job.Inputs(), outcome) << '\n';
    summary->Finish();
    summary->Publish();
  } catch (const EOutputError& error) {
    io.Err << "quarnel-batch: " << error.what() << '\n';
    // A run that had already failed keeps its own exit code.
    if (outcome.ExitStatus == ExitDone) return ExitWriteFailed;
  }
  // Its row was written by then and says the run was done, as it was.
  if (const int signal = interruption.Signal(); signal != 0 && outcome.ExitStatus == ExitDone) {
    io.Err << "quarnel-batch: " << SignalName(signal) << ": came while the summary was written; it is complete\n";
    return ExitSignalled + signal;
  }
  return outcome.ExitStatus;
}

}  // namespace quarnel::batch
