/*
 * Turns a sweep folder's statistics into one plot per pair of measure and varied parameter, each
 * published as an SVG and a PNG. WritePlots reads the tables once, then starts a task per plot
 * that builds its data with MeasurePlot and renders it to bytes in memory. The tasks share the
 * definition, the stats and the caption by reference and only read them. Publishing and collecting
 * failures stay on the calling thread, which takes the results in the order the tasks were
 * started.
 */
#include "batch/sweep_plots.h"

#include <QPainter>

#include <algorithm>
#include <future>
#include <map>
#include <set>

#include "batch/csv_table.h"
#include "batch/experiment_caption.h"
#include "batch/measure_units.h"
#include "batch/published_file.h"
#include "batch/stats_table.h"
#include "render/figure_files.h"
#include "render/plot_drawing.h"

namespace quarnel::sweep {

namespace fs = std::filesystem;

namespace {

// With "," as the decimal symbol, "0,5" becomes "0.5" before it is parsed. text is a copy, so the
// caller's spelling still serves as a key.
std::optional<double> ValueNumber(std::string text, const std::string& decimalSymbol) {
  if (const std::size_t at = text.find(decimalSymbol); at != std::string::npos)
    text.replace(at, decimalSymbol.size(), ".");
  return CsvNumber(text);
}

// measure against the parameter at index across, from the points' stats.
TPlot MeasurePlot(const TSweepDefinition& definition, const TStatsTable& stats, const std::string& measure,
                  std::size_t across, const std::vector<std::string>& caption) {
  const TVaried& parameter = definition.Varied[across];
  TPlot plot;
  plot.Title = measure + " against " + parameter.Name;
  plot.XName = parameter.Name;
  const std::string_view unit = MeasureUnit(measure);
  plot.YName = measure + (unit.empty() ? "" : " (" + std::string(unit) + ")") + ", mean ± standard error";
  std::map<std::string, double> numbers;
  for (const std::string& value : parameter.Values) {
    if (const auto number = ValueNumber(value, definition.DecimalSymbol)) numbers[value] = *number;
  }
  // One value without a number makes the whole axis categorical. Both sides count distinct texts,
  // so 1, 2, 2 gives 2 against 2 and stays numeric, while 1, auto gives 1 against 2.
  const bool categorical =
      numbers.size() != std::set<std::string>(parameter.Values.begin(), parameter.Values.end()).size();
  if (categorical) plot.Categories = parameter.Values;
  for (std::size_t k = 0; k < definition.Varied.size(); ++k) {
    if (k != across) plot.LegendTitle += (plot.LegendTitle.empty() ? "" : ", ") + definition.Varied[k].Name;
  }
  // The lines in the order of the first point of each.
  std::vector<std::string> order;
  std::map<std::string, TPlotLine> lines;
  std::set<std::int64_t> counts;
  std::int64_t leftOut = 0;
  for (std::int64_t point = 0; point < definition.PointCount(); ++point) {
    const std::vector<std::string> values = definition.PointValues(point);
    // With a, b and c varied and a across, the label reads "b = 2, c = 3"; with only a and b it is
    // just "2". A single varied parameter leaves it empty, so all points share one line.
    std::string label;
    for (std::size_t k = 0; k < values.size(); ++k) {
      // The value alone under its parameter's name in the legend's title.
      const std::string name = definition.Varied.size() == 2 ? "" : definition.Varied[k].Name + " = ";
      if (k != across) label += (label.empty() ? "" : ", ") + name + values[k];
    }
    // The map sorts labels as text, "10" before "2", so the order of first appearance is kept
    // apart.
    if (!lines.contains(label)) order.push_back(label);
    TPlotLine& line = lines[label];
    line.Label = label;
    const auto at = stats.Points.find(point);
    const TMeasureStats* value = at == stats.Points.end() ? nullptr : &at->second.Measures.at(measure);
    // The line was entered above even if its point has no value, so it may end up without points;
    // such lines are dropped below.
    if (value == nullptr || !value->Mean) {
      ++leftOut;
      continue;
    }
    const auto index = std::ranges::find(parameter.Values, values[across]) - parameter.Values.begin();
    const double x = categorical ? static_cast<double>(index) : numbers.at(values[across]);
    line.Points.push_back({x, *value->Mean, value->Sem, at->second.N});
    counts.insert(at->second.N);
  }
  for (const std::string& label : order) {
    TPlotLine& line = lines.at(label);
    // Points arrive in the definition's order, not by x; the stable sort keeps that order among
    // equal x.
    std::ranges::stable_sort(line.Points, {}, &TPlotPoint::X);
    if (!line.Points.empty()) plot.Lines.push_back(std::move(line));
  }
  plot.NBesidePoints = counts.size() > 1;
  plot.Caption = caption;
  std::string each =
      "Each point: the mean over the point's runs that ended well, with its standard error (the standard "
      "deviation over the square root of n) as the bar; ";
  each += counts.size() == 1 ? "n = " + std::to_string(*counts.begin()) + " at every point." : "n beside each point.";
  if (leftOut > 0) each += " " + std::to_string(leftOut) + " point(s) without a value left out.";
  plot.Caption.push_back(each);
  return plot;
}

}  // namespace

std::vector<EOutputError> WritePlots(const fs::path& folder, const TSweepDefinition& definition,
                                     const std::vector<std::string>& measures, int threads) {
  std::vector<EOutputError> failures;
  if (definition.Varied.empty()) return failures;
  const TStatsTable stats = ReadStats(FileText(folder / "stats.csv"));
  const std::vector<std::string> caption = ExperimentCaption(definition, TCsvTable(FileText(folder / "runs.csv")));
  const fs::path place = folder / "plots";
  // create_directories also returns false for a folder that is already there, so only the error
  // code tells a failure.
  if (std::error_code error; !fs::create_directories(place, error) && error) {
    failures.emplace_back(place.string(), error.message(), error.value());
    return failures;
  }
  // Each plot's files are drawn on a thread of their own, a few at a time
  // (the drawing and the PNG encoder are most of a finished sweep's time),
  // and published in the order of the plots.
  struct TPlotFiles {
    fs::path Name;
    std::future<std::pair<std::optional<std::string>, std::optional<std::string>>> Bytes;
  };
  // Declared after stats and caption, so destroyed before them: a future from std::async waits for
  // its task when destroyed, and the tasks read both even if an exception leaves this function.
  std::vector<TPlotFiles> plots;
  const auto publish = [&failures](TPlotFiles& files) {
    // Waits for the drawing and rethrows what it threw; a future gives its result only once.
    const auto [svg, png] = files.Bytes.get();
    for (const auto& [suffix, bytes] : {std::pair{".svg", svg}, std::pair{".png", png}}) {
      try {
        Publish(files.Name.string() + suffix, bytes, "the plot could not be drawn (not enough memory?)");
      } catch (const EOutputError& failure) {
        failures.push_back(failure);
      }
    }
  };
  std::size_t published = 0;
  for (const std::string& measure : measures.empty() ? stats.Measures : measures) {
    const bool known = std::ranges::find(stats.Measures, measure) != stats.Measures.end();
    for (std::size_t across = 0; across < definition.Varied.size(); ++across) {
      const fs::path name = place / (measure + "-vs-" + definition.Varied[across].Name);
      // The outstanding plots are published first, so that failures stay in the order of the
      // plots.
      if (!known) {
        while (published < plots.size()) publish(plots[published++]);
        failures.emplace_back((name.string() + ".svg"), "stats.csv has no numbers of " + measure);
        continue;
      }
      // With threads = 2 the third plot waits for plot 0, even if plot 1 is done sooner. threads
      // must be 1 or more, so that there is a plot to wait for.
      if (plots.size() - published == static_cast<std::size_t>(threads)) publish(plots[published++]);
      // measure and across are copied because the loop moves on while the task runs; what is
      // captured by reference outlives it.
      plots.push_back({name, std::async(std::launch::async, [&, measure, across] {
                         const TPlot plot = MeasurePlot(definition, stats, measure, across, caption);
                         std::string description;
                         for (const std::string& line : plot.Caption)
                           description += (description.empty() ? "" : "\n") + line;
                         const TFigure figure{PlotSize(plot), [&plot](QPainter& painter) { DrawPlot(painter, plot); },
                                              plot.Title, description, {}};
                         return std::pair{FigureSvg(figure), FigurePng(figure)};
                       })});
    }
  }
  while (published < plots.size()) publish(plots[published++]);
  return failures;
}

}  // namespace quarnel::sweep
