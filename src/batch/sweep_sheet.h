#pragma once
// An experiment's morphology diagram: the final lattice picture of every
// grid point (one repetition, or all of them side by side), one tile per
// point, the first varied parameter's values down the rows and the
// second's across the columns, with a title, the run parameters, a legend
// of the grays and the marks, and a scale bar. Each combination of the
// values of a third and further varied parameters has a sheet of its own.
// Written as PNG and SVG, the same drawing (sheet.png and sheet.svg, or
// sheet-K.* for the K-th combination), and as HTML (sheet.html, all
// sheets), where each tile opens its run in the page and each point shows
// its key measures' means and deviations beside its tiles.
#include <filesystem>
#include <string>
#include <vector>

#include "batch/sweep_experiment.h"
#include "files/output_file.h"

namespace quarnel::sweep {

// Where the final picture of a run is kept.
std::filesystem::path PicturePath(const std::filesystem::path& folder, std::int64_t run);

// The runs whose pictures the sheets show that ended well but have none,
// since they ran before their repetition was shown.
std::vector<std::int64_t> RunsWithoutTheirPicture(const std::filesystem::path& folder,
                                                  const TExperiment& experiment, std::int32_t shown);

// From the pictures and rows there are. The tiles link to command.Page, or
// else to the page copied into DIR/page from beside the program (in
// programFolder's installation or build tree). Needs a QGuiApplication.
// Returns the files that could not be written, each left as it was; the
// others are written all the same.
std::vector<EOutputError> WriteSheets(const std::filesystem::path& folder, const TExperiment& experiment,
                                      const TSweepCommand& command, const std::filesystem::path& programFolder);

}  // namespace quarnel::sweep
