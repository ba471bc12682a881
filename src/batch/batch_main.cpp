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
#include "batch/interruption.h"
#include "batch/memory_check.h"
#include "batch/output_file.h"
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

int RunBatch(const TBatchOptions& options, const TBatchIo& io) {
  const TInterruption interruption;
  // Every output is opened before the run, so that a long run does not end
  // in a place that cannot be written; a file is replaced only once complete.
  std::optional<TOutputFile> csv, dump, trace, png, chartPng;
  const std::pair<const std::string&, std::optional<TOutputFile>&> outputs[] = {
      {options.CsvPath, csv}, {options.DumpPath, dump}, {options.TracePath, trace},
      {options.PngPath, png}, {options.ChartPngPath, chartPng}};
  try {
    for (const auto& [path, file] : outputs) {
      if (!path.empty()) file.emplace(path, io.Out);
    }
  } catch (const EOutputError& error) {
    io.Err << "quarnel-batch: " << error.what() << '\n';
    return ExitWriteFailed;
  }
  if (const std::string refusal = MemoryRefusal(options, BytesNeeded(options), MemoryRoom()); !refusal.empty()) {
    io.Err << "quarnel-batch: " << refusal << '\n';
    return ExitNoMemory;
  }

  TBatchRun run(options, options.DecimalSymbol.value_or(io.RegionalDecimalSymbol));
  run.Simulation().SetThreads(options.Threads.value_or(QThread::idealThreadCount()));
  // A set-up cut short leaves no run to write anything of.
  try {
    run.SetUp(!options.PngPath.empty());
  } catch (const EConvertError& error) {
    io.Err << ErrorBoxText(error.what()) << '\n';
    return ExitBadInput;
  } catch (const Exception& error) {
    io.Err << error.what() << '\n';
    return ExitArithmetic;
  }

  int exitCode = ExitDone;
  std::string failure;
  if (csv) csv->Stream() << CsvHeader << '\n';
  TProgressBar progress(io.Err, options.Steps, io.Progress);
  std::int32_t done = 0;
  try {
    for (; done < options.Steps && interruption.Signal() == 0; ++done) {
      run.Step();
      if (csv) csv->Stream() << CsvRow(StepTotals(run.Simulation())) << '\n';
      progress.Update(done + 1);
    }
  } catch (const EConvertError& error) {
    exitCode = ExitBadInput;
    failure = ErrorBoxText(error.what());
  } catch (const Exception& error) {
    exitCode = ExitArithmetic;
    failure = error.what();
  }
  progress.Finish(done);
  if (const int signal = interruption.Signal(); signal != 0 && exitCode == ExitDone) {
    exitCode = ExitSignalled + signal;
    io.Err << "quarnel-batch: " << SignalName(signal) << ": stopped after step " << done << " of " << options.Steps
           << "; writing the outputs of the state reached (a second signal ends at once, the old files intact)\n";
  }

  // All outputs are written out first and put in place together at the end.
  std::vector<TOutputFile*> finished;
  const auto report = [&](const EOutputError& error) {
    io.Err << "quarnel-batch: " << error.what() << '\n';
    if (exitCode == ExitDone) exitCode = ExitWriteFailed;
  };
  const auto write = [&](std::optional<TOutputFile>& file, const std::string& path, const auto& contents) {
    if (!file) return;
    try {
      const bool encoded = contents(file->Stream());
      file->Finish();
      if (!encoded) throw EOutputError(path, "the PNG encoder failed");
      finished.push_back(&*file);
    } catch (const EOutputError& error) {
      report(error);
    }
  };
  write(csv, options.CsvPath, [](std::ostream&) { return true; });
  write(dump, options.DumpPath, [&](std::ostream& out) {
    WriteDump(out, run.Simulation());
    return true;
  });
  write(trace, options.TracePath, [&](std::ostream& out) {
    WriteTrace(out, run.Chart().Requests());
    return true;
  });
  write(png, options.PngPath, [&](std::ostream& out) { return SaveLatticePng(*run.Simulation().Picture(), out); });
  write(chartPng, options.ChartPngPath,
        [&](std::ostream& out) { return SaveChartPng(run.Chart().Requests(), out); });
  for (TOutputFile* file : finished) {
    try {
      file->Publish();
    } catch (const EOutputError& error) {
      report(error);
    }
  }

  if (!failure.empty()) io.Err << failure << '\n';
  return exitCode;
}

}  // namespace quarnel::batch
