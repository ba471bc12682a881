#include "batch/sweep_sheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "batch/sweep_rows.h"
#include "files/output_file.h"
#include "front/html_text.h"
#include "front/run_link.h"
#include "render/png_file.h"

namespace quarnel::sweep {

namespace fs = std::filesystem;

namespace {

// A tile keeps its picture's pixels up to this size, and takes every n-th
// pixel of a larger one.
constexpr int LargestTile = 256;
constexpr int Gap = 6;
constexpr int Margin = 10;
constexpr int FontPixels = 12;
const QColor MissingGray(0xC0, 0xC0, 0xC0);
// The outcome columns a tile's hover shows.
constexpr const char* HoverColumns[] = {"solid_cells", "perimeter", "box_dimension", "gyration_radius",
                                        "anisotropy", "extent", "mass_dimension", "tips", "exit_status", "message"};

struct TSheetGrid {
  const TVaried* Rows = nullptr;     // null: one row
  const TVaried* Columns = nullptr;  // null: one column
  // The points of this sheet by row and column.
  std::vector<std::vector<std::int64_t>> Points;
  std::string Title;  // the further parameters' values
};

// The sheets: one per combination of the third and further parameters.
std::vector<TSheetGrid> Sheets(const TExperiment& experiment) {
  const std::vector<TVaried>& varied = experiment.Current().Varied;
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
    const auto cell = static_cast<std::size_t>(place / further);
    const std::int64_t point = experiment.GridPoint(place);
    sheet.Points.resize(rowsOf, std::vector<std::int64_t>(columnsOf));
    sheet.Points[cell / columnsOf][cell % columnsOf] = point;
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

QImage Tile(const fs::path& picture) {
  QImage image(QString::fromStdString(picture.string()));
  if (image.isNull()) return image;
  const int step = (std::max(image.width(), image.height()) + LargestTile - 1) / LargestTile;
  if (step <= 1) return image.convertToFormat(QImage::Format_RGB32);
  QImage tile(image.width() / step, image.height() / step, QImage::Format_RGB32);
  for (int y = 0; y < tile.height(); ++y) {
    for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, image.pixel(x * step, y * step));
  }
  return tile;
}

QImage SheetImage(const TSheetGrid& sheet, const fs::path& folder, const TExperiment& experiment) {
  std::map<std::int64_t, QImage> tiles;
  int tileWidth = 0, tileHeight = 0;
  for (const auto& row : sheet.Points) {
    for (const std::int64_t point : row) {
      tiles[point] = Tile(PicturePath(folder, experiment.FirstRun(point)));
      tileWidth = std::max(tileWidth, tiles[point].width());
      tileHeight = std::max(tileHeight, tiles[point].height());
    }
  }
  if (tileWidth == 0) tileWidth = tileHeight = 64;
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(FontPixels);
  const QFontMetrics metrics(font);
  const int line = metrics.height();
  int labelWidth = 0;
  if (sheet.Rows) {
    labelWidth = metrics.horizontalAdvance(QString::fromStdString(sheet.Rows->Name));
    for (const std::string& value : sheet.Rows->Values) {
      labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromStdString(value)));
    }
    labelWidth += Gap;
  }
  const int titleHeight = sheet.Title.empty() ? 0 : line + Gap;
  const int headHeight = sheet.Columns ? 2 * line + Gap : 0;
  const int rows = static_cast<int>(sheet.Points.size());
  const int columns = static_cast<int>(sheet.Points[0].size());
  const int left = Margin + labelWidth;
  const int top = Margin + titleHeight + headHeight;
  QImage image(left + columns * (tileWidth + Gap) - Gap + Margin, top + rows * (tileHeight + Gap) - Gap + Margin,
               QImage::Format_RGB32);
  // Qt's answer to a size it cannot hold: nothing to draw on.
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  if (!sheet.Title.empty()) painter.drawText(Margin, Margin + metrics.ascent(), QString::fromStdString(sheet.Title));
  if (sheet.Columns) {
    const QRect across(left, Margin + titleHeight, columns * (tileWidth + Gap) - Gap, line);
    painter.drawText(across, Qt::AlignHCenter, QString::fromStdString(sheet.Columns->Name));
    for (int c = 0; c < columns; ++c) {
      painter.drawText(QRect(left + c * (tileWidth + Gap), Margin + titleHeight + line, tileWidth, line),
                       Qt::AlignHCenter, QString::fromStdString(sheet.Columns->Values[static_cast<std::size_t>(c)]));
    }
  }
  if (sheet.Rows) {
    painter.drawText(QRect(Margin, top - line, labelWidth, line), Qt::AlignLeft, QString::fromStdString(sheet.Rows->Name));
    for (int r = 0; r < rows; ++r) {
      painter.drawText(QRect(Margin, top + r * (tileHeight + Gap), labelWidth - Gap, tileHeight),
                       Qt::AlignRight | Qt::AlignVCenter,
                       QString::fromStdString(sheet.Rows->Values[static_cast<std::size_t>(r)]));
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QImage& tile = tiles[sheet.Points[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]];
      const QPoint at(left + c * (tileWidth + Gap), top + r * (tileHeight + Gap));
      if (tile.isNull()) painter.fillRect(QRect(at, QSize(tileWidth, tileHeight)), MissingGray);
      else painter.drawImage(at, tile);
    }
  }
  return image;
}

// The hover text of each run that has a row.
std::map<std::int64_t, std::string> HoverTexts(const fs::path& folder) {
  std::ifstream in(folder / "runs.csv", std::ios::binary);
  const std::vector<TRecord> records =
      ReadCsvRecords({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  std::map<std::int64_t, std::string> texts;
  if (records.empty()) return texts;
  const TRecord& header = records[0];
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (records[r].size() != header.size()) continue;
    std::string text = "run " + records[r][0];
    for (const char* name : HoverColumns) {
      const auto at = std::find(header.begin(), header.end(), name);
      if (at != header.end() && !records[r][static_cast<std::size_t>(at - header.begin())].empty()) {
        text += "\n" + std::string(name) + " " + records[r][static_cast<std::size_t>(at - header.begin())];
      }
    }
    texts[RunNumber(records[r][0])] = text;
  }
  return texts;
}

std::string SheetHtml(const TSheetGrid& sheet, const TExperiment& experiment, const std::string& page,
                      const std::map<std::int64_t, std::string>& hovers) {
  std::string html;
  if (!sheet.Title.empty()) html += "<h2>" + HtmlEscaped(sheet.Title) + "</h2>\n";
  html += "<table>\n";
  if (sheet.Columns) {
    html += "<tr><th>" + (sheet.Rows ? HtmlEscaped(sheet.Rows->Name) + " \\ " : std::string()) + HtmlEscaped(sheet.Columns->Name) + "</th>";
    for (const std::string& value : sheet.Columns->Values) html += "<th>" + HtmlEscaped(value) + "</th>";
    html += "</tr>\n";
  }
  for (std::size_t r = 0; r < sheet.Points.size(); ++r) {
    html += "<tr><th>" + (sheet.Rows ? HtmlEscaped(sheet.Rows->Values[r]) : std::string()) + "</th>";
    for (const std::int64_t point : sheet.Points[r]) {
      const std::int64_t run = experiment.FirstRun(point);
      const auto hover = hovers.find(run);
      const std::string title = hover == hovers.end() ? "run " + std::to_string(run) + ": no row yet" : hover->second;
      html += "<td><a href=\"" + HtmlEscaped(page + "?" + LinkQuery(experiment.RunArguments(run))) + "\" title=\"" +
              HtmlEscaped(title) + "\"><img src=\"" + HtmlEscaped(PicturePath(".", run).string().substr(2)) + "\" alt=\"run " +
              std::to_string(run) + "\"></a></td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// The file whole, or as it was. write answers false where it cannot make
// the file's bytes, for the reason given; a stream that fails says its own.
void Publish(const fs::path& path, const std::function<bool(std::ostream&)>& write, const std::string& reason = {}) {
  TOutputFile out(path.string(), StandardOutputStream());
  if (!write(out.Stream()) && out.Stream().good()) throw EOutputError(path.string(), reason);
  out.Finish();
  out.Publish();
}

}  // namespace

fs::path PicturePath(const fs::path& folder, std::int64_t run) {
  return folder / "pictures" / (std::to_string(run) + ".png");
}

std::vector<EOutputError> WriteSheets(const fs::path& folder, const TExperiment& experiment,
                                     const std::string& page) {
  std::vector<EOutputError> failures;
  const std::vector<TSheetGrid> sheets = Sheets(experiment);
  const std::map<std::int64_t, std::string> hovers = HoverTexts(folder);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Quarnel experiment</title>\n"
      "<style>body{font:12px Tahoma,sans-serif}th{font-weight:normal}img{image-rendering:pixelated;max-width:256px;max-height:256px}</style>"
      "</head>\n<body>\n";
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    const std::string name = sheets.size() == 1 ? "sheet.png" : "sheet-" + std::to_string(k) + ".png";
    const QImage image = SheetImage(sheets[k], folder, experiment);
    try {
      Publish(folder / name, [&image](std::ostream& out) { return !image.isNull() && WritePng(image, out); },
              image.isNull() ? std::string("not enough memory to draw the sheet")
                             : "the PNG encoder refused the sheet's " + std::to_string(image.width()) + " x " +
                                   std::to_string(image.height()) + " pixels");
    } catch (const EOutputError& error) {
      failures.push_back(error);
    }
    html += SheetHtml(sheets[k], experiment, page, hovers);
  }
  html += "</body>\n</html>\n";
  try {
    Publish(folder / "sheet.html", [&html](std::ostream& out) { return static_cast<bool>(out << html); });
  } catch (const EOutputError& error) {
    failures.push_back(error);
  }
  return failures;
}

}  // namespace quarnel::sweep
