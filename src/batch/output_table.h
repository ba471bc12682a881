#pragma once
// The one table of quarnel-batch's outputs: parsing, the checks, opening,
// writing and publishing all go by it.
#include <array>
#include <ostream>
#include <string_view>

#include "batch/batch_options.h"
#include "batch/batch_outputs.h"
#include "formats/lattice_png.h"
#include "front/picture_run.h"
#include "model/session.h"
#include "render/chart_record_png.h"

namespace quarnel::batch {

// Writes an output from the state a run reached; false when an encoder
// fails (a stream's own failure shows when the file is finished).
using TWriter = bool (*)(std::ostream& out, const TSession& session);

struct TOutputInfo {
  TOutput Output;
  std::string_view Option;
  std::string_view Value;  // "FILE", or "DIR" for a folder
  // "-" writes it to standard output.
  bool Text;
  bool NeedsPicture;
  // The format's name in messages.
  std::string_view Format;
  // Null for the outputs written as the run goes (and the summary, after).
  TWriter Write;
  std::string_view Help;
};

// In the order of TOutput.
inline constexpr std::array<TOutputInfo, OutputCount> Outputs{{
    {TOutput::Dump, "--dump", "FILE", true, false, "dump",
     [](std::ostream& out, const TSession& session) {
       WriteDump(out, session.Simulation());
       return true;
     },
     "the final state, exact; - for standard output"},
    {TOutput::Save, "--save", "FILE", false, false, "state",
     [](std::ostream& out, const TSession& session) {
       session.Save(out);
       return true;
     },
     "the final state as a file that --resume, the window and Python go on from, bit for bit"},
    {TOutput::Trace, "--trace", "FILE", true, false, "trace",
     [](std::ostream& out, const TSession& session) {
       WriteTrace(out, session.Chart());
       return true;
     },
     "the chart segments: \"plot <x1> <y1> <x2> <y2>\" per line; - for standard output"},
    {TOutput::Csv, "--csv", "FILE", true, false, "CSV", nullptr,
     "one row per step: step,solid_cells,potential_sum; - for standard output"},
    {TOutput::Measures, "--measures", "FILE", true, false, "CSV", nullptr,
     "the crystal's measures every --every steps (else every step), from the set-up on: step, "
     "solid_cells, ..., tip_reach_south, growth_velocity; - for standard output"},
    {TOutput::Png, "--png", "FILE", false, true, "PNG",
     [](std::ostream& out, const TSession& session) {
       return WriteLatticePng(*session.Simulation().Picture(), out, PictureRunTexts(session));
     },
     "the lattice picture, pixel for pixel, holding its run (--replay)"},
    {TOutput::ChartPng, "--chart-png", "FILE", false, false, "PNG",
     [](std::ostream& out, const TSession& session) {
       return SaveChartPng(session.Chart(), out, PictureRunTexts(session));
     },
     "the potential chart as the window draws it, holding its run (--replay)"},
    {TOutput::Frames, "--frames", "DIR", false, true, "PNG", nullptr,
     "the lattice picture every --every steps, from the set-up on, as the PNG files "
     "DIR/frame-<step, 8 digits>.png"},
    {TOutput::Movie, "--movie", "FILE", false, true, "GIF", nullptr,
     "the same frames as one animated GIF, played once"},
    {TOutput::Summary, "--summary", "FILE", true, false, "CSV", nullptr,
     "one CSV row of the run's inputs and outcome, after a header line; - for standard output"},
}};

constexpr const TOutputInfo& Info(TOutput output) { return Outputs[static_cast<std::size_t>(output)]; }

}  // namespace quarnel::batch
