#pragma once
// An experiment's morphology diagram: the final lattice picture of every
// grid point's first repetition, one tile per point, the first varied
// parameter's values down the rows and the second's across the columns.
// Each combination of the values of a third and further varied parameters
// has a sheet of its own. Written as PNG (sheet.png, or sheet-K.png for
// the K-th combination) and as HTML (sheet.html, all sheets), where each
// tile opens its run in the page and shows the run's numbers on hover.
#include <filesystem>
#include <string>
#include <vector>

#include "batch/sweep_experiment.h"
#include "files/output_file.h"

namespace quarnel::sweep {

// Where the final picture of a point's first repetition is kept.
std::filesystem::path PicturePath(const std::filesystem::path& folder, std::int64_t run);

// From the pictures there are; a point without one has a gray tile. page:
// the page's address, to which a tile's link adds the run's query. Needs
// a QGuiApplication. Returns the files that could not be written, each
// left as it was; the others are written all the same.
std::vector<EOutputError> WriteSheets(const std::filesystem::path& folder, const TExperiment& experiment,
                                     const std::string& page);

}  // namespace quarnel::sweep
