#pragma once
// quarnel-batch from its options to its exit code.
#include <ostream>
#include <string>

#include "batch/batch_options.h"

namespace quarnel::batch {

// Exit codes.
constexpr int ExitDone = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitBadInput = 2;   // bad options, or a text that does not convert
constexpr int ExitArithmetic = 3;  // an arithmetic error in the run
constexpr int ExitNoMemory = 4;    // the lattice does not fit in memory
// Plus the signal's number: 130 for SIGINT, 143 for SIGTERM.
constexpr int ExitSignalled = 128;

// The decimal point of the user's regional settings (LC_NUMERIC of the
// environment). The process is left in the "C" locale.
std::string RegionalDecimalSymbol();

struct TBatchIo {
  std::ostream& Out;
  std::ostream& Err;
  // Used when the options give no decimal symbol.
  std::string RegionalDecimalSymbol;
  // Draw a progress bar on Err.
  bool Progress = false;
};

// Set-up, steps, outputs. Once the set-up has completed, every requested
// output is written for the state reached, also when a step fails or
// SIGINT or SIGTERM stops the run.
int RunBatch(const TBatchOptions& options, const TBatchIo& io);

}  // namespace quarnel::batch
