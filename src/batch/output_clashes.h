#pragma once
// Outputs that cannot go together: the frames' settings without frames,
// more than one output on standard output, two outputs (or an output and a
// frame) that would overwrite each other, links followed, and an output
// other than --save over the state file of --resume.
#include "batch/batch_options.h"

namespace quarnel::batch {

// Throws EUsageError.
void CheckOutputs(const TBatchOptions& options);

}  // namespace quarnel::batch
