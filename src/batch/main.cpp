// quarnel-batch: the growth model without a window.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_main.h"
#include "files/output_file.h"
#include "model/version.h"
#include "render/text_drawing.h"

int main(int argc, char** argv) {
  using namespace quarnel;
  using namespace quarnel::batch;
  // A standard descriptor closed at start would be the first file the run
  // opens, and its messages or rows would land inside an output: each one
  // closed reads from or writes to /dev/null instead.
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY) != descriptor) return ExitWriteFailed;
  }
  // A closed pipe shows as a failed write (EPIPE), which the run answers
  // by writing its other outputs, rather than as death by signal.
  signal(SIGPIPE, SIG_IGN);
  // Standard output goes through a buffer that keeps why a write failed.
  TDescriptorBuffer standardOutputBuffer(STDOUT_FILENO);
  std::ostream standardOutput(&standardOutputBuffer);
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string decimalSymbol = RegionalDecimalSymbol();
  TBatchOptions options;
  try {
    options = ParseOptions(args, decimalSymbol);
  } catch (const EUsageError& error) {
    std::cerr << "quarnel-batch: " << error.what() << "\n\n" << Usage(decimalSymbol);
    return ExitBadInput;
  }
  if (options.Help || options.Version) {
    const std::string text = options.Help ? Usage(decimalSymbol) : VersionLine("quarnel-batch") + "\n";
    if (standardOutput << text << std::flush) return ExitDone;
    if (standardOutputBuffer.Error() == EPIPE) return ExitReaderGone;
    std::cerr << "quarnel-batch: " << EOutputError("-", std::strerror(standardOutputBuffer.Error())).what() << '\n';
    return ExitWriteFailed;
  }
  std::unique_ptr<QGuiApplication> gui;
  // The chart picture's text needs Qt's fonts.
  if (!options.Path(TOutput::ChartPng).empty()) gui = StartTextDrawing(argv[0]);

  const TBatchIo io{standardOutput, std::cerr, isatty(STDERR_FILENO) == 1};
  try {
    return RunBatch(options, io);
  } catch (const std::bad_alloc&) {
    std::cerr << "quarnel-batch: not enough memory for a " << options.Columns << "x" << options.Rows << " lattice\n";
    return ExitNoMemory;
  } catch (const std::exception& error) {
    std::cerr << "quarnel-batch: " << error.what() << '\n';
  }
  return ExitWriteFailed;
}
