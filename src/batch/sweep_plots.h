#pragma once
// An experiment's plots, DIR/plots/M-vs-P.svg and .png: for a measure M
// of stats.csv, each point's mean with its standard error against the
// varied parameter P, one line per combination of the other varied
// parameters' values, with the run parameters in a caption.
#include <filesystem>
#include <string>
#include <vector>

#include "batch/sweep_definition.h"
#include "files/output_file.h"

namespace quarnel::sweep {

// measures: those asked for, or empty for every measure of stats.csv.
// Needs a QGuiApplication. Returns the files that could not be written
// (an asked measure that stats.csv has no numbers of among them), each
// left as it was; the others are written all the same. threads: the
// plots drawn at once.
std::vector<EOutputError> WritePlots(const std::filesystem::path& folder, const TSweepDefinition& definition,
                                     const std::vector<std::string>& measures, int threads);

}  // namespace quarnel::sweep
