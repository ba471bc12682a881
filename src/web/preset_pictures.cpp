// Writes the picture of every preset at its step, DIR/NAME.png, as
// quarnel-batch --preset NAME --png would: the page's gallery shows them.
// And the page's icons, DIR/icons/icon-SIZE.png: a dendrite grown on a
// lattice whose picture is that size. Run at build time, under Node in the
// WebAssembly build.
//
//   preset_pictures DIR
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "formats/lattice_png.h"
#include "front/picture_run.h"
#include "front/presets.h"
#include "model/session.h"

namespace {

bool WritePicture(const quarnel::TSession& session, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (quarnel::WriteLatticePng(*session.Simulation().Picture(), out, quarnel::PictureRunTexts(session)) &&
      out.flush()) {
    return true;
  }
  std::fprintf(stderr, "preset_pictures: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quarnel;
  if (argc != 2) {
    std::fputs("usage: preset_pictures DIR\n", stderr);
    return 2;
  }
  const std::vector<TRunOption> table = RunOptionTable(".");
  for (const TPreset& preset : Presets) {
    TRunOptions run;
    ApplyArguments(table, run, PresetArguments(preset));
    TSession session(run);
    session.SetUp();
    for (std::int32_t step = 0; step < run.Steps; ++step) session.Step();
    if (!WritePicture(session, std::string(argv[1]) + "/" + std::string(preset.Name) + ".png")) return 1;
  }
  // A cell is four pixels: 48 and 128 cells give the sizes an installed
  // app's icons have, the crystal grown until it nearly fills them.
  for (const auto& [cells, steps] : {std::pair{48, 24}, std::pair{128, 60}}) {
    TRunOptions run;
    ApplyArguments(table, run, PresetArguments(*FindPreset("dendrite")));
    run.Columns = run.Rows = cells;
    TSession session(run);
    session.SetUp();
    for (std::int32_t step = 0; step < steps; ++step) session.Step();
    if (!WritePicture(session, std::string(argv[1]) + "/icons/icon-" + std::to_string(4 * cells) + ".png")) return 1;
  }
  return 0;
}
