// Writes the picture of every preset at its step, DIR/NAME.png, as
// quarnel-batch --preset NAME --png would: the page's gallery shows them.
// Run at build time, under Node in the WebAssembly build.
//
//   preset_pictures DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "front/presets.h"
#include "model/lattice_png.h"
#include "model/session.h"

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
    const std::string path = std::string(argv[1]) + "/" + std::string(preset.Name) + ".png";
    std::ofstream out(path, std::ios::binary);
    if (!WriteLatticePng(*session.Simulation().Picture(), out) || !out.flush()) {
      std::fprintf(stderr, "preset_pictures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
