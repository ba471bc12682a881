#include "run_pictures.h"

#include <pybind11/pybind11.h>

#include <sstream>

#include "formats/lattice_png.h"
#include "front/html_text.h"
#include "front/picture_run.h"
#include "front/status_text.h"
#include "render/chart_record_png.h"
#include "render/text_drawing.h"

namespace py = pybind11;

namespace quarnel::python {

namespace {

// Qt draws the chart's text only within a QGuiApplication: one, offscreen,
// for the rest of the process, unless the process has one already (a Qt
// front end of its own). Never torn down: that would run after Python's.
void StartTextDrawingOnce() {
  static char programName[] = "quarnel";
  static const bool started = QGuiApplication::instance() != nullptr || StartTextDrawing(programName).release();
  static_cast<void>(started);
}

std::string DataUrl(const std::string& png) {
  const py::object encoded =
      py::module_::import("binascii").attr("b2a_base64")(py::bytes(png), py::arg("newline") = false);
  return "data:image/png;base64," + encoded.cast<std::string>();
}

}  // namespace

std::string LatticePngBytes(const TSession& run) {
  return LatticePng(*run.Simulation().Picture(), PictureRunTexts(run));
}

std::string ChartPngBytes(const TSession& run) {
  StartTextDrawingOnce();
  std::ostringstream out;
  if (!SaveChartPng(run.Chart(), out, PictureRunTexts(run))) throw std::runtime_error("the PNG encoder failed");
  return std::move(out).str();
}

// The pictures top-aligned, as the window's lattice and chart; the status
// line's blanks kept, as the window shows them.
std::string HtmlView(const TSession& run) {
  const std::string picture = "<img style=\"vertical-align: top\" src=\"";
  return "<div class=\"quarnel-simulation\">" + picture + DataUrl(LatticePngBytes(run)) + "\"> " + picture +
         DataUrl(ChartPngBytes(run)) + "\"><div><samp style=\"white-space: pre\">" +
         HtmlEscaped(StatusText(TStatus{}, run)) + "</samp></div></div>";
}

}  // namespace quarnel::python
