#pragma once
// quarnel-batch from its options to its exit code.
#include <string>

#include "batch/batch_job.h"
#include "batch/batch_options.h"
#include "batch/exit_codes.h"

namespace quarnel::batch {

// The decimal point of the user's regional settings (LC_NUMERIC of the
// environment). The process is left in the "C" locale.
std::string RegionalDecimalSymbol();

// The job's four stages, then the summary row of what came of them (the
// summary is opened first, so that every failure after it still has its
// row). Returns the exit code.
int RunBatch(const TBatchOptions& options, const TBatchIo& io);

}  // namespace quarnel::batch
