#include "batch/batch_main.h"

#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include <QThread>

#include "batch/batch_outputs.h"
#include "batch/batch_run.h"
#include "batch/chart_png.h"
#include "model/errors.h"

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

// Checked before the run, so that a long run does not end in a file that
// cannot be written. Empty when the place looks writable.
std::string WhyNotWritable(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty() || path == "-") return {};
  std::error_code error;
  const fs::path file(path);
  if (fs::is_directory(file, error)) return "is a directory";
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, error)) return "no such folder";
  const bool exists = fs::exists(file, error);
  if (access((exists ? file : folder).c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

// A text output: standard output for "-", else a file.
class TTextOutput {
 public:
  TTextOutput(const std::string& path, std::ostream& standardOutput) {
    if (path == "-") {
      FStream = &standardOutput;
    } else {
      FFile.emplace(path, std::ios::out | std::ios::trunc);
      FStream = &*FFile;
    }
  }
  std::ostream& Stream() { return *FStream; }
  // False when anything went wrong on the way.
  bool Close() {
    FStream->flush();
    if (FFile) FFile->close();
    return !FStream->fail();
  }

 private:
  std::optional<std::ofstream> FFile;
  std::ostream* FStream;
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
  for (const std::string* path :
       {&options.DumpPath, &options.TracePath, &options.CsvPath, &options.PngPath, &options.ChartPngPath}) {
    if (const std::string why = WhyNotWritable(*path); !why.empty()) {
      io.Err << "quarnel-batch: cannot write " << *path << ": " << why << '\n';
      return ExitWriteFailed;
    }
  }

  TBatchRun run(options, options.DecimalSymbol.value_or(io.RegionalDecimalSymbol));
  run.Simulation().SetThreads(options.Threads.value_or(QThread::idealThreadCount()));
  // A set-up cut short leaves no run to write anything of.
  try {
    run.SetUp();
  } catch (const EConvertError& error) {
    io.Err << ErrorBoxText(error.what()) << '\n';
    return ExitBadInput;
  } catch (const Exception& error) {
    io.Err << error.what() << '\n';
    return ExitArithmetic;
  }

  int exitCode = ExitDone;
  std::string failure;
  const auto cannotWrite = [&](const std::string& path) {
    io.Err << "quarnel-batch: cannot write " << (path == "-" ? "standard output" : path) << '\n';
    if (exitCode == ExitDone) exitCode = ExitWriteFailed;
  };

  std::optional<TTextOutput> csv;
  if (!options.CsvPath.empty()) {
    csv.emplace(options.CsvPath, io.Out);
    csv->Stream() << CsvHeader << '\n';
  }

  TProgressBar progress(io.Err, options.Steps, io.Progress);
  std::int32_t done = 0;
  try {
    for (; done < options.Steps; ++done) {
      run.Step();
      if (csv) csv->Stream() << CsvRow(run.Simulation()) << '\n';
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

  if (csv && !csv->Close()) cannotWrite(options.CsvPath);
  if (!options.DumpPath.empty()) {
    TTextOutput dump(options.DumpPath, io.Out);
    WriteDump(dump.Stream(), run.Simulation());
    if (!dump.Close()) cannotWrite(options.DumpPath);
  }
  if (!options.TracePath.empty()) {
    TTextOutput trace(options.TracePath, io.Out);
    WriteTrace(trace.Stream(), run.Chart().Requests());
    if (!trace.Close()) cannotWrite(options.TracePath);
  }
  if (!options.PngPath.empty() && !SaveLatticePng(*run.Simulation().Picture(), options.PngPath)) {
    cannotWrite(options.PngPath);
  }
  if (!options.ChartPngPath.empty() && !SaveChartPng(run.Chart().Requests(), options.ChartPngPath)) {
    cannotWrite(options.ChartPngPath);
  }

  if (!failure.empty()) io.Err << failure << '\n';
  return exitCode;
}

}  // namespace quarnel::batch
