/*
 * Lays the final pictures of an experiment's runs out by the varied parameters, as PNG and SVG
 * sheets and as one HTML page whose tiles link to the run's set-up. WriteSheets reads runs.csv and
 * stats.csv once into TFolderFacts, splits the grid into sheets and takes each through a drawing
 * and an HTML table, both of which walk the same points and shown runs. Errors in writing a file
 * are gathered and returned, so the other files are still attempted. The pictures must be in the
 * folder beforehand; a run without one gets words in its place.
 */
#include "batch/sweep_sheet.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "batch/csv_table.h"
#include "batch/experiment_caption.h"
#include "batch/published_file.h"
#include "batch/stats_table.h"
#include "batch/sweep_rows.h"
#include "front/html_text.h"
#include "front/run_link.h"
#include "model/lattice.h"
#include "render/figure_files.h"
#include "render/sheet_drawing.h"

namespace quarnel::sweep {

namespace fs = std::filesystem;

namespace {

// A tile keeps its picture's pixels up to this size, and takes every n-th
// pixel of a larger one; all tiles of a sheet alike, so one scale bar holds
// for them all.
constexpr int LargestTile = 256;
// A repetition's tile where a point shows all of them.
constexpr int LargestRepetitionTile = 128;
// The tile's side when no picture of the sheet could be measured, which leaves the notes some
// room.
constexpr int LeastTile = 64;
// The outcome columns a tile's hover shows.
constexpr const char* HoverColumns[] = {"solid_cells", "perimeter", "box_dimension",  "gyration_radius",
                                        "anisotropy",  "extent",    "mass_dimension", "tips",
                                        "exit_status", "message"};
// The measures whose means and deviations sheet.html writes beside each
// point, those of them stats.csv has.
constexpr const char* KeyMeasures[] = {"solid_cells", "gyration_radius", "extent", "box_dimension",
                                       "fourfold_anisotropy"};
// Where the page lies beside the program: installed, and in a build tree
// next to the page's build (scripts/web.sh).
constexpr const char* PagePlaces[] = {"../share/quarnel/page", "../../../build-web/page"};
// Serves both as the folder the page is copied to and as the start of its address in sheet.html,
// which is relative to the experiment's folder.
constexpr const char* PageFolder = "page";

struct TSheetGrid {
  // Rows and Columns point into the experiment's varied parameters, so the experiment must stay
  // unchanged while a grid is in use. A single parameter goes across, so wherever Rows is set
  // Columns is too, and SheetDrawing relies on that.
  const TVaried* Rows = nullptr;     // null: one row
  const TVaried* Columns = nullptr;  // null: one column
  // The points of this sheet by row and column.
  std::vector<std::vector<std::int64_t>> Points;
  std::string Title;  // the further parameters' values
};

// The sheets: one per combination of the third and further parameters.
std::vector<TSheetGrid> Sheets(const TExperiment& experiment) {
  const std::vector<TVaried>& varied = experiment.Current().Varied;
  // With parameters of 2, 3 and 4 values a sheet has 2 rows and 3 columns, perSheet is 6 and
  // further is 4, so the 24 places make 4 sheets. With no varied parameter each of these is 1, and
  // the one sheet has a single cell.
  const std::size_t rowsOf = varied.size() >= 2 ? varied[0].Values.size() : 1;
  const std::size_t columnsOf = varied.empty() ? 1 : varied[varied.size() >= 2 ? 1 : 0].Values.size();
  const std::int64_t perSheet = static_cast<std::int64_t>(rowsOf * columnsOf);
  std::int64_t further = 1;
  for (std::size_t k = 2; k < varied.size(); ++k) further *= static_cast<std::int64_t>(varied[k].Values.size());
  const std::int64_t places = experiment.Current().PointCount();
  std::vector<TSheetGrid> sheets(static_cast<std::size_t>(places / perSheet));
  for (std::int64_t place = 0; place < places; ++place) {
    // The grid goes with the last parameter fastest: the further ones are
    // a place's low digits.
    TSheetGrid& sheet = sheets[static_cast<std::size_t>(place % further)];
    // For 2, 3 and 4 values, place 17 is on sheet 17 % 4 = 1 and has cell 17 / 4 = 4, which is row
    // 4 / 3 = 1 and column 4 % 3 = 1.
    const auto cell = static_cast<std::size_t>(place / further);
    const std::int64_t point = experiment.GridPoint(place);
    // Takes effect on the sheet's first place; later calls find the size right and keep the points
    // already set.
    sheet.Points.resize(rowsOf, std::vector<std::int64_t>(columnsOf));
    sheet.Points[cell / columnsOf][cell % columnsOf] = point;
    // The points of one sheet share the values of the third and further parameters, so the first
    // point met can name the sheet.
    if (sheet.Title.empty() && varied.size() > 2) {
      const std::vector<std::string>& values = experiment.PointValues(point);
      for (std::size_t k = 2; k < varied.size(); ++k) {
        sheet.Title += (k > 2 ? ", " : "") + varied[k].Name + " = " + values[k];
      }
    }
  }
  for (TSheetGrid& sheet : sheets) {
    sheet.Rows = varied.size() >= 2 ? &varied[0] : nullptr;
    sheet.Columns = varied.empty() ? nullptr : &varied[varied.size() >= 2 ? 1 : 0];
  }
  return sheets;
}

// The runs of a point that the sheets show.
std::vector<std::int64_t> ShownRuns(const TExperiment& experiment, std::int64_t point, std::int32_t shown) {
  std::vector<std::int64_t> runs;
  // Runs come in the order of their repetitions. The drawing and the HTML both use this list, so
  // their tiles stand in the same order.
  for (std::int32_t r = 0; r < experiment.Current().Repeat; ++r) {
    if (ShowsRepetition(shown, r)) runs.push_back(experiment.RunOf(point, r));
  }
  return runs;
}

// Every n-th pixel of the picture, from its first.
QImage Subsampled(const QImage& image, int step) {
  // A null picture is returned as it is, which SheetDrawing later tests to write its note. With
  // step 1 just the format changes, so the tiles of a sheet share one format.
  if (image.isNull() || step <= 1) return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
  // The division drops pixels that fill no whole step: 1001 pixels at step 4 give 250, the last of
  // them read from 249 × 4 = 996. Pixels are picked and not averaged, so the grays stay those that
  // the ramp explains.
  QImage tile(image.width() / step, image.height() / step, QImage::Format_RGB32);
  for (int y = 0; y < tile.height(); ++y) {
    for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, image.pixel(x * step, y * step));
  }
  return tile;
}

// What the folder holds of an experiment's runs, for its sheets.
struct TFolderFacts {
  TCsvTable Runs;
  // The pointers lead into the rows that Runs owns. A copy of this struct would still point into
  // the original's rows, so pass it by reference.
  std::map<std::int64_t, const TRecord*> RowOf;  // by run
  TStatsTable Stats;

  TFolderFacts(const fs::path& folder)
      : Runs(FileText(folder / "runs.csv")), Stats(ReadStats(FileText(folder / "stats.csv"))) {
    // Of two rows with the same run the later one counts. Rows whose run is no whole number share
    // the key -1, so a caller that walks RowOf must expect it.
    for (const TRecord& row : Runs.Rows()) RowOf[RunNumber(Runs.Field(row, "run"))] = &row;
  }
  const TRecord* Row(std::int64_t run) const {
    const auto at = RowOf.find(run);
    return at == RowOf.end() ? nullptr : at->second;
  }
  // Compares text, so an empty status counts as failed, as does any other than exactly "0".
  bool Failed(const TRecord& row) const { return Runs.Field(row, "exit_status") != "0"; }
  bool TouchedEdge(const TRecord& row) const { return Runs.Field(row, "touches_edge") == "1"; }
  std::string Failure(const TRecord& row) const {
    const std::string& message = Runs.Field(row, "message");
    return message.empty() ? "exit status " + Runs.Field(row, "exit_status") : message;
  }
};

std::string ShortNumber(double value) {
  char text[32];
  // Four significant digits with a point whatever the locale: 0.333333 gives "0.3333" and 12345.6
  // gives "1.235e+04". to_chars writes no closing null, so the string is made from the range it
  // filled; 32 characters are ample at this precision.
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4).ptr);
}

// What the grays of the sheet's runs mean, from their rows' set-up.
void DescribeGrays(const std::vector<const TRecord*>& rows, const TFolderFacts& facts, const std::string& decimalSymbol,
                   TSheetDrawing& drawing) {
  // Gathered as texts, so "1" and "1.0" count as two multipliers and the ramp keeps its general
  // wording.
  std::set<std::string> multipliers;
  bool aging = false, field = false;
  for (const TRecord* row : rows) {
    multipliers.insert(facts.Runs.Field(*row, "multiplier"));
    aging = aging || facts.Runs.Field(*row, "aging") == "1";
    field = field || facts.Runs.Field(*row, "field") == "1";
  }
  drawing.RampLow = "potential 0";
  drawing.RampHigh = "1/multiplier";
  // Numbers can stand on the ramp just when the sheet's runs share one multiplier. With decimal
  // symbol "," a multiplier "0,5" becomes "0.5", and the ramp's end reads "2 (multiplier 0.5)".
  // Zero keeps the general wording, as it has no inverse.
  if (multipliers.size() == 1) {
    std::string text = *multipliers.begin();
    if (const std::size_t at = text.find(decimalSymbol); at != std::string::npos)
      text.replace(at, decimalSymbol.size(), ".");
    if (const auto multiplier = CsvNumber(text); multiplier && *multiplier != 0) {
      drawing.RampHigh = ShortNumber(1 / *multiplier) + " (multiplier " + ShortNumber(*multiplier) + ")";
    }
  }
  drawing.RampText = "liquid: gray 255 × multiplier × potential, past white around to black";
  // One run with aging is enough for the longer text, since the legend speaks for the whole sheet.
  drawing.SolidTexts.push_back(aging ? "solid: white, with aging darker with age (gray 255 − age/2)" : "solid: white");
  if (field) drawing.SolidTexts.push_back("with field 1 (just the field), solid cells too show their potential");
}

std::string RepetitionsText(const TExperiment& experiment, std::int32_t shown) {
  // One chosen repetition is named alone; with all shown and Repeat 3 the text is "repetitions 0
  // to 2 (left to right, then down)".
  if (shown != AllRepetitions) return "repetition " + std::to_string(shown);
  return experiment.Current().Repeat == 1
             ? "repetition 0"
             : "repetitions 0 to " + std::to_string(experiment.Current().Repeat - 1) + " (left to right, then down)";
}

// Makes one entry in drawing.Points for each point, row after row, and in it one tile for each
// shown run, even one that has no row or picture. Dropping such a tile would shift those after it
// to the wrong place.
TSheetDrawing SheetDrawing(const TSheetGrid& grid, const fs::path& folder, const TExperiment& experiment,
                           const TFolderFacts& facts, std::int32_t shown, const std::vector<std::string>& caption) {
  TSheetDrawing drawing;
  drawing.Title = "Final crystals";
  if (grid.Rows)
    drawing.Title += ": " + grid.Rows->Name + " down, " + grid.Columns->Name + " across";
  else if (grid.Columns)
    drawing.Title += ": " + grid.Columns->Name + " across";
  if (!grid.Title.empty()) drawing.Title += "; " + grid.Title;
  drawing.Caption = caption;
  drawing.Caption.push_back("Each tile: the lattice at its run's last step, " + RepetitionsText(experiment, shown) +
                            ".");
  if (grid.Rows) drawing.RowsName = grid.Rows->Name, drawing.RowValues = grid.Rows->Values;
  if (grid.Columns) drawing.ColumnsName = grid.Columns->Name, drawing.ColumnValues = grid.Columns->Values;
  // Point 0 can stand for the others, since the number of shown runs depends on Repeat and shown
  // alone.
  const int perPoint = static_cast<int>(ShownRuns(experiment, 0, shown).size());
  // The least square block that holds the tiles: 5 repetitions give 3 columns, and so 2 rows with
  // one place free.
  drawing.BlockColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perPoint))));
  // The pictures' sizes first (their headers alone), for the step that
  // fits the largest; then each picture, one at a time.
  const auto pictureOf = [&folder](std::int64_t run) {
    return QString::fromStdString(PicturePath(folder, run).string());
  };
  int side = 0;
  std::vector<const TRecord*> rows;
  for (const auto& row : grid.Points) {
    for (const std::int64_t point : row) {
      for (const std::int64_t run : ShownRuns(experiment, point, shown)) {
        const QSize size = QImageReader(pictureOf(run)).size();
        // The size of a picture that is missing or unreadable is invalid, with -1 for both sides,
        // so it leaves side as it was.
        side = std::max({side, size.width(), size.height()});
        if (const TRecord* record = facts.Row(run)) rows.push_back(record);
      }
    }
  }
  const int largest = perPoint > 1 ? LargestRepetitionTile : LargestTile;
  // Division rounded up, so that the largest picture fits: a side of 600 with tiles up to 256
  // gives (600 + 255) / 256 = 3 and a tile of 200, while 256 still gives 1. Without any picture
  // the quotient is 0, and the max keeps the division below from one by zero.
  const int step = std::max(1, (side + largest - 1) / largest);
  drawing.PixelsPerCell = static_cast<double>(CellPitch) / step;
  // Starts from nothing and grows below to the largest tile after the pixels were picked.
  drawing.Tile = side == 0 ? QSize(LeastTile, LeastTile) : QSize(0, 0);
  for (const auto& row : grid.Points) {
    for (const std::int64_t point : row) {
      std::vector<TSheetTile>& tiles = drawing.Points.emplace_back();
      for (const std::int64_t run : ShownRuns(experiment, point, shown)) {
        TSheetTile& tile = tiles.emplace_back();
        // The full picture lives just for this statement, so memory holds one of them at a time
        // beside the small tiles.
        tile.Picture = Subsampled(QImage(pictureOf(run)), step);
        drawing.Tile = drawing.Tile.expandedTo(tile.Picture.size());
        const TRecord* record = facts.Row(run);
        if (record == nullptr) {
          // The order of these cases matters: a run without a row has no status to ask for, and a
          // failed one shows its failure in place of an edge mark or a note about its picture.
          tile.Note = "not run yet";
        } else if (facts.Failed(*record)) {
          tile.Failed = true;
          tile.Note = "failed: " + facts.Failure(*record);
        } else {
          tile.TouchedEdge = facts.TouchedEdge(*record);
          if (tile.Picture.isNull()) tile.Note = "no picture: run before the sheet showed this repetition";
        }
      }
    }
  }
  // rows holds the shown runs of this sheet that have a row, failed ones included, so the legend
  // can differ from sheet to sheet.
  DescribeGrays(rows, facts, experiment.Current().DecimalSymbol, drawing);
  return drawing;
}

// The hover text of each run that has a row.
std::map<std::int64_t, std::string> HoverTexts(const TFolderFacts& facts) {
  std::map<std::int64_t, std::string> texts;
  for (const auto& [run, row] : facts.RowOf) {
    std::string text = "run " + std::to_string(run);
    for (const char* name : HoverColumns) {
      // Empty fields are left out, so a run's hover text holds just the outcomes it has, one to a
      // line.
      if (const std::string& value = facts.Runs.Field(*row, name); !value.empty())
        text += "\n" + std::string(name) + " " + value;
    }
    texts[run] = text;
  }
  return texts;
}

// A point's numbers beside its tiles: its runs, its marks, its key
// measures' means and deviations.
std::string PointNumbers(std::int64_t point, const TExperiment& experiment, const TFolderFacts& facts) {
  std::int64_t rows = 0, edges = 0, failed = 0;
  std::string firstFailure;
  // Counts all the point's repetitions, not just the shown ones, so n can be larger than the
  // number of tiles beside it.
  for (std::int32_t r = 0; r < experiment.Current().Repeat; ++r) {
    const TRecord* row = facts.Row(experiment.RunOf(point, r));
    if (row == nullptr) continue;
    ++rows;
    if (facts.Failed(*row)) {
      // Keeps the message of the lowest failed repetition; the others are just counted.
      if (failed++ == 0) firstFailure = facts.Failure(*row);
    } else if (facts.TouchedEdge(*row)) {
      ++edges;
    }
  }
  std::string html = "<div class=\"numbers\">";
  const auto stats = facts.Stats.Points.find(point);
  const std::int64_t good = rows - failed;
  // n counts runs that ended well: with Repeat 5, four rows and one of them failed, this gives "n
  // = 3 (1 not run yet)". Edge marks are counted among those good runs too, hence "of n" below.
  html += "n = " + std::to_string(good) +
          (rows < experiment.Current().Repeat ? " (" + std::to_string(experiment.Current().Repeat - rows) + " not run yet)" : "");
  if (edges > 0)
    html += "<br><span class=\"edge\">touched the edge: " + std::to_string(edges) + " of " + std::to_string(good) +
            "</span>";
  if (failed > 0)
    html +=
        "<br><span class=\"failed\">failed: " + std::to_string(failed) + " (" + HtmlEscaped(firstFailure) + ")</span>";
  if (stats != facts.Stats.Points.end()) {
    for (const char* name : KeyMeasures) {
      const auto measure = stats->second.Measures.find(name);
      // A measure that stats.csv lacks, or has without a mean, gets no line; the deviation is
      // added where there is one.
      if (measure == stats->second.Measures.end() || !measure->second.Mean) continue;
      html += "<br>" + std::string(name) + " " + ShortNumber(*measure->second.Mean);
      if (measure->second.Sd) html += " ± " + ShortNumber(*measure->second.Sd);
    }
  }
  return html + "</div>";
}

std::string SheetHtml(const TSheetGrid& sheet, const fs::path& folder, const TExperiment& experiment,
                      const std::string& page, std::int32_t shown, const TFolderFacts& facts,
                      const std::map<std::int64_t, std::string>& hovers) {
  std::string html;
  if (!sheet.Title.empty()) html += "<h2>" + HtmlEscaped(sheet.Title) + "</h2>\n";
  html += "<table>\n";
  if (sheet.Columns) {
    html += "<tr><th>" + (sheet.Rows ? HtmlEscaped(sheet.Rows->Name) + " \\ " : std::string()) +
            HtmlEscaped(sheet.Columns->Name) + "</th>";
    for (const std::string& value : sheet.Columns->Values) html += "<th>" + HtmlEscaped(value) + "</th>";
    html += "</tr>\n";
  }
  for (std::size_t r = 0; r < sheet.Points.size(); ++r) {
    html += "<tr><th>" + (sheet.Rows ? HtmlEscaped(sheet.Rows->Values[r]) : std::string()) + "</th>";
    for (const std::int64_t point : sheet.Points[r]) {
      html += "<td>";
      for (const std::int64_t run : ShownRuns(experiment, point, shown)) {
        const auto hover = hovers.find(run);
        const std::string title = hover == hovers.end() ? "run " + std::to_string(run) + ": no row yet" : hover->second;
        const TRecord* row = facts.Row(run);
        // The same order of cases as in SheetDrawing, so a run has the same mark on the page as on
        // the drawn sheet. The class names must match the style rules in WriteSheets.
        const char* mark = row == nullptr            ? ""
                           : facts.Failed(*row)      ? " class=\"failed\""
                           : facts.TouchedEdge(*row) ? " class=\"edge\""
                                                     : "";
        // A run without a picture says why in its picture's place.
        const std::string why = row == nullptr ? "not run yet" : facts.Failed(*row) ? "failed" : "no picture";
        // The address must be relative to sheet.html, so the path is made from "." and its first
        // two characters cut: "./pictures/7.png" becomes "pictures/7.png".
        const std::string picture = fs::exists(PicturePath(folder, run))
                                        ? "<img src=\"" + HtmlEscaped(PicturePath(".", run).string().substr(2)) +
                                              "\" alt=\"run " + std::to_string(run) + "\">"
                                        : "<span class=\"missing\">run " + std::to_string(run) + ": " + why + "</span>";
        // The run's arguments become the query, from which the page can set up the same run. The
        // whole address is escaped, as the & between parameters has a meaning in HTML.
        html += "<a href=\"" + HtmlEscaped(page + "?" + LinkQuery(experiment.RunArguments(run))) + "\" title=\"" +
                HtmlEscaped(title) + "\"" + mark + ">" + picture + "</a>";
      }
      html += PointNumbers(point, experiment, facts) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// The page the tiles open: the one asked for, or the built page copied
// into the folder, when there is one beside the program. Returns the
// address and, where the page was not found, what to do.
std::pair<std::string, std::string> PageLink(const fs::path& folder, const TSweepCommand& command,
                                             const fs::path& programFolder) {
  // A page given by the command is linked as it stands, and nothing is copied into the folder.
  if (!command.Page.empty()) return {command.Page, ""};
  const std::string address = std::string(PageFolder) + "/index.html";
  for (const char* place : PagePlaces) {
    const fs::path found = programFolder / place;
    std::error_code error;
    // The first place that has an index.html is taken, and the later ones are not looked at.
    if (!fs::is_regular_file(found / "index.html", error)) continue;
    // create_directories also returns false for a folder that is there already, so the error must
    // be asked for as well.
    if (!fs::create_directories(folder / PageFolder, error) && error) {
      throw EOutputError((folder / PageFolder).string(), error.message(), error.value());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(found, error)) {
      // Only the files directly in the page's folder are copied; subfolders are passed over.
      if (!entry.is_regular_file()) continue;
      const fs::path copy = folder / PageFolder / entry.path().filename();
      const std::string bytes = FileText(entry.path());
      // A copy with the same bytes is left alone, so running the sweep again rewrites just the
      // files that changed.
      if (FileText(copy) != bytes) Publish(copy, bytes, {});
    }
    return {address, ""};
  }
  // The address is returned even so, since the links work as soon as the files are put there.
  return {address,
          "The tiles open page/index.html, which is not there yet: no built page was found beside "
          "quarnel-sweep. Copy the page's files there (build-web/page/ after scripts/web.sh --build-only, "
          "or /usr/share/quarnel/page/), or run the sweep again with --page URL."};
}

}  // namespace

fs::path PicturePath(const fs::path& folder, std::int64_t run) {
  // The one place that names a run's picture. SheetHtml cuts "./" off a path made here, so the
  // folder must stay the path's start.
  return folder / "pictures" / (std::to_string(run) + ".png");
}

std::vector<std::int64_t> RunsWithoutTheirPicture(const fs::path& folder, const TExperiment& experiment,
                                                  std::int32_t shown) {
  const TFolderFacts facts(folder);
  std::vector<std::int64_t> runs;
  for (const auto& [run, row] : facts.RowOf) {
    // The range is tested first, because RowOf can hold -1 or a run the experiment does not have,
    // and RepetitionOf must not be asked about those. Failed runs are left out even if they have
    // no picture. The result is in rising order, as the map is.
    if (run >= 0 && run < experiment.RunCount() && ShowsRepetition(shown, experiment.RepetitionOf(run)) &&
        !facts.Failed(*row) && !fs::exists(PicturePath(folder, run))) {
      runs.push_back(run);
    }
  }
  return runs;
}

std::vector<EOutputError> WriteSheets(const fs::path& folder, const TExperiment& experiment,
                                      const TSweepCommand& command, const fs::path& programFolder) {
  std::vector<EOutputError> failures;
  const TFolderFacts facts(folder);
  const std::vector<TSheetGrid> sheets = Sheets(experiment);
  const std::map<std::int64_t, std::string> hovers = HoverTexts(facts);
  const std::vector<std::string> caption = ExperimentCaption(experiment.Current(), facts.Runs);
  std::pair<std::string, std::string> page;
  try {
    page = PageLink(folder, command, programFolder);
  } catch (const EOutputError& error) {
    failures.push_back(error);
    // The tiles keep the usual address: an earlier copy of the page may still be there, and the
    // failure itself goes to the caller.
    page = {std::string(PageFolder) + "/index.html", ""};
  }
  // The page is gathered in memory and published once at the end, after the sheets. The class
  // names in the style are those that SheetHtml and PointNumbers write.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Quarnel experiment</title>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<style>body{font:16px Tahoma,sans-serif}th{font-weight:normal}td{vertical-align:top;padding:6px}"
      "img{image-rendering:pixelated;max-width:256px;max-height:256px;margin:3px;border:3px solid transparent}"
      "a.edge img{border-color:#0072b2}a.failed img{border-color:#d55e00}.edge{color:#0072b2}.failed{color:#d55e00}"
      ".numbers{font-size:15px;line-height:1.4}.note{background:#fff3c0;padding:8px}"
      ".missing{display:inline-block;width:120px;height:120px;margin:3px;padding:4px;background:#c0c0c0}</style>"
      "</head>\n<body>\n";
  for (const std::string& line : caption) html += "<p>" + HtmlEscaped(line) + "</p>\n";
  if (!page.second.empty()) html += "<p class=\"note\">" + HtmlEscaped(page.second) + "</p>\n";
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    // A single sheet is sheet.png and sheet.svg; with several, their numbers start at 0:
    // sheet-0.png, sheet-1.png and on.
    const std::string name = sheets.size() == 1 ? "sheet" : "sheet-" + std::to_string(k);
    const TSheetDrawing drawing = SheetDrawing(sheets[k], folder, experiment, facts, command.SheetRepetition, caption);
    std::string description;
    for (const std::string& line : drawing.Caption) description += (description.empty() ? "" : "\n") + line;
    // The function that draws holds drawing by reference, so the figure must not be kept past this
    // turn of the loop. The experiment's text goes along with the picture as a named entry.
    const TFigure figure{SheetSize(drawing),
                         [&drawing](QPainter& painter) { DrawSheet(painter, drawing); },
                         drawing.Title,
                         description,
                         {{"Quarnel experiment", experiment.Text()}}};
    const std::string reason = "not enough memory to draw the sheet's " + std::to_string(figure.Size.width()) + " x " +
                               std::to_string(figure.Size.height()) + " pixels, or the encoder refused them";
    for (const auto& [suffix, bytes] : {std::pair{".png", FigurePng(figure)}, std::pair{".svg", FigureSvg(figure)}}) {
      // Each file has its own try, so a PNG that can't be written does not keep the SVG from being
      // published.
      try {
        Publish(folder / (name + suffix), bytes, reason);
      } catch (const EOutputError& error) {
        failures.push_back(error);
      }
    }
    html += SheetHtml(sheets[k], folder, experiment, page.first, command.SheetRepetition, facts, hovers);
  }
  html += "</body>\n</html>\n";
  try {
    // The writer returns the stream's state, so a write that failed is told to Publish and not
    // taken for a whole page.
    Publish(folder / "sheet.html", [&html](std::ostream& out) { return static_cast<bool>(out << html); });
  } catch (const EOutputError& error) {
    failures.push_back(error);
  }
  return failures;
}

}  // namespace quarnel::sweep
