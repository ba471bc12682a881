#include "batch/batch_main.h"

#include <locale.h>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <QThread>

#include "batch/batch_outputs.h"
#include "batch/batch_run.h"
#include "batch/chart_png.h"
#include "batch/frame_outputs.h"
#include "batch/interruption.h"
#include "batch/memory_check.h"
#include "batch/output_file.h"
#include "batch/run_summary.h"
#include "model/errors.h"
#include "model/totals_csv.h"
#include "render/png_file.h"

namespace quarnel::batch {

namespace {

// Shown only once a run has taken this long, so short runs stay quiet.
constexpr auto ProgressDelay = std::chrono::milliseconds(300);
constexpr auto ProgressInterval = std::chrono::milliseconds(100);
constexpr int ProgressWidth = 40;

class TProgressBar {
 public:
  TProgressBar(std::ostream& out, std::int32_t total, bool enabled)
      : FOut(out), FTotal(total), FEnabled(enabled && total > 0), FNext(Clock::now() + ProgressDelay) {}

  void Update(std::int32_t done) {
    if (!FEnabled) return;
    const Clock::time_point now = Clock::now();
    if (now < FNext) return;
    FNext = now + ProgressInterval;
    Draw(done);
  }

  // Completes the bar (or leaves it where the run stopped) and ends its line.
  void Finish(std::int32_t done) {
    if (!FDrawn) return;
    Draw(done);
    FOut << '\n' << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void Draw(std::int32_t done) {
    const double fraction = static_cast<double>(done) / FTotal;
    const int filled = static_cast<int>(fraction * ProgressWidth);
    std::string bar = "\r[";
    bar.append(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(ProgressWidth - filled), ' ');
    bar += "] " + std::to_string(static_cast<int>(fraction * 100)) + "%  step " + std::to_string(done) + " of " +
           std::to_string(FTotal);
    FOut << bar << std::flush;
    FDrawn = true;
  }

  std::ostream& FOut;
  std::int32_t FTotal;
  bool FEnabled;
  bool FDrawn = false;
  Clock::time_point FNext;
};

}  // namespace

std::string RegionalDecimalSymbol() {
  std::string symbol = ".";
  if (setlocale(LC_ALL, "") != nullptr) {
    const lconv* conventions = localeconv();
    if (conventions && conventions->decimal_point && *conventions->decimal_point) {
      symbol = conventions->decimal_point;
    }
  }
  setlocale(LC_ALL, "C");
  return symbol;
}

namespace {

// The run and every output but the summary, which tells what came of them.
TRunOutcome RunAndWrite(const TBatchOptions& options, const TBatchIo& io, const TInterruption& interruption) {
  TRunOutcome outcome;
  // Every output is opened before the run, so that a long run does not end
  // in a place that cannot be written; a file is replaced only once complete.
  std::optional<TOutputFile> csv, dump, trace, png, chartPng;
  std::optional<TFrameOutputs> frames;
  const std::pair<const std::string&, std::optional<TOutputFile>&> outputs[] = {
      {options.CsvPath, csv}, {options.DumpPath, dump}, {options.TracePath, trace},
      {options.PngPath, png}, {options.ChartPngPath, chartPng}};
  try {
    for (const auto& [path, file] : outputs) {
      if (!path.empty()) file.emplace(path, io.Out);
    }
    if (options.Every) frames.emplace(options, io.Out);
  } catch (const EOutputError& error) {
    io.Err << "quarnel-batch: " << error.what() << '\n';
    outcome.Fail(ExitWriteFailed, error.what());
    return outcome;
  }
  if (const std::string refusal = MemoryRefusal(options, BytesNeeded(options), MemoryRoom()); !refusal.empty()) {
    io.Err << "quarnel-batch: " << refusal << '\n';
    outcome.Fail(ExitNoMemory, refusal);
    return outcome;
  }

  TBatchRun run(options, options.DecimalSymbol.value_or(io.RegionalDecimalSymbol));
  run.Simulation().SetThreads(options.Threads.value_or(QThread::idealThreadCount()));
  // A set-up cut short leaves no run to write anything of.
  try {
    run.SetUp(options.WantsPicture());
  } catch (const EConvertError& error) {
    const std::string message = ErrorBoxText(error.what());
    io.Err << message << '\n';
    outcome.Fail(ExitBadInput, message);
    return outcome;
  } catch (const Exception& error) {
    io.Err << error.what() << '\n';
    outcome.Fail(ExitArithmetic, error.what());
    return outcome;
  }

  const TSimulation& simulation = run.Simulation();
  if (frames) frames->Record(*simulation.Picture(), simulation.StepCount);
  std::optional<TGrowthWatch> growth;
  if (!options.SummaryPath.empty()) growth.emplace(simulation.Lattice());
  std::string failure;
  if (csv) csv->Stream() << CsvHeader << '\n';
  TProgressBar progress(io.Err, options.Steps, io.Progress);
  std::int32_t done = 0;
  try {
    for (; done < options.Steps && interruption.Signal() == 0; ++done) {
      run.Step();
      if (csv) csv->Stream() << CsvRow(StepTotals(simulation)) << '\n';
      if (frames) frames->Record(*simulation.Picture(), simulation.StepCount);
      if (growth) growth->Update(simulation);
      progress.Update(done + 1);
    }
  } catch (const EConvertError& error) {
    failure = ErrorBoxText(error.what());
    outcome.Fail(ExitBadInput, failure);
  } catch (const Exception& error) {
    failure = error.what();
    outcome.Fail(ExitArithmetic, failure);
  }
  progress.Finish(done);
  outcome.StepsRun = done;
  if (const int signal = interruption.Signal(); signal != 0 && outcome.ExitStatus == ExitDone) {
    const std::string stopped =
        SignalName(signal) + ": stopped after step " + std::to_string(done) + " of " + std::to_string(options.Steps);
    io.Err << "quarnel-batch: " << stopped
           << "; writing the outputs of the state reached (a second signal ends at once, the old files intact)\n";
    outcome.Fail(ExitSignalled + signal, stopped);
  }

  // All outputs are written out first and put in place together at the end.
  std::vector<TOutputFile*> finished;
  const auto report = [&](const std::string& error) {
    io.Err << "quarnel-batch: " << error << '\n';
    outcome.Fail(ExitWriteFailed, error);
  };
  const auto write = [&](std::optional<TOutputFile>& file, const std::string& path, std::string_view format,
                         const auto& contents) {
    if (!file) return;
    try {
      FinishEncoded(*file, path, format, contents(file->Stream()));
      finished.push_back(&*file);
    } catch (const EOutputError& error) {
      report(error.what());
    }
  };
  if (frames && !frames->FramesError().empty()) report(frames->FramesError());
  write(csv, options.CsvPath, "CSV", [](std::ostream&) { return true; });
  write(dump, options.DumpPath, "dump", [&](std::ostream& out) {
    WriteDump(out, simulation);
    return true;
  });
  write(trace, options.TracePath, "trace", [&](std::ostream& out) {
    WriteTrace(out, run.Chart().Requests());
    return true;
  });
  write(png, options.PngPath, "PNG", [&](std::ostream& out) { return SaveLatticePng(*simulation.Picture(), out); });
  write(chartPng, options.ChartPngPath, "PNG",
        [&](std::ostream& out) { return SaveChartPng(run.Chart().Requests(), out); });
  if (frames) write(frames->MovieFile(), options.MoviePath, "GIF", [&](std::ostream&) { return frames->FinishMovie(); });
  for (TOutputFile* file : finished) {
    try {
      file->Publish();
    } catch (const EOutputError& error) {
      report(error.what());
    }
  }

  if (!failure.empty()) io.Err << failure << '\n';
  if (growth) outcome.End = MeasureEndState(simulation, growth->LastGrowthStep());
  return outcome;
}

}  // namespace

int RunBatch(const TBatchOptions& options, const TBatchIo& io) {
  const auto started = std::chrono::steady_clock::now();
  const TInterruption interruption;
  // Opened first, so that every failure after it still has its row.
  std::optional<TOutputFile> summary;
  if (!options.SummaryPath.empty()) {
    try {
      summary.emplace(options.SummaryPath, io.Out);
    } catch (const EOutputError& error) {
      io.Err << "quarnel-batch: " << error.what() << '\n';
      return ExitWriteFailed;
    }
  }
  TRunOutcome outcome = RunAndWrite(options, io, interruption);
  if (!summary) return outcome.ExitStatus;

  outcome.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  try {
    if (!options.NoHeader) summary->Stream() << SummaryHeader() << '\n';
    summary->Stream() << SummaryRow(options, options.DecimalSymbol.value_or(io.RegionalDecimalSymbol), outcome)
                      << '\n';
    summary->Finish();
    summary->Publish();
  } catch (const EOutputError& error) {
    io.Err << "quarnel-batch: " << error.what() << '\n';
    if (outcome.ExitStatus == ExitDone) return ExitWriteFailed;
  }
  return outcome.ExitStatus;
}

}  // namespace quarnel::batch
