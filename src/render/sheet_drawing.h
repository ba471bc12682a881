#pragma once
// An experiment's morphology diagram as a figure for a paper: a title and
// the run parameters, a grid of final lattice pictures with the varied
// parameters' names and values as labels, each tile marked where its
// crystal touched the lattice's edge or its run failed, and a legend of the
// grays, the marks and a scale bar in cells (render/figure_files.h makes
// its PNG and SVG).
#include <QImage>
#include <QSize>

#include <string>
#include <vector>

class QPainter;

namespace quarnel {

struct TSheetTile {
  QImage Picture;    // null: none, and Note says why
  std::string Note;  // written on the tile: why there is no picture, why the run failed
  bool TouchedEdge = false;
  bool Failed = false;
};

struct TSheetDrawing {
  std::string Title;
  std::vector<std::string> Caption;
  std::string RowsName;  // empty: one row without a label
  std::vector<std::string> RowValues;
  std::string ColumnsName;  // empty: one column without a label
  std::vector<std::string> ColumnValues;
  // Row by row, each point's tiles: one, or a block of its repetitions,
  // BlockColumns across.
  std::vector<std::vector<TSheetTile>> Points;
  int BlockColumns = 1;
  QSize Tile;  // the room of every tile; a smaller picture stands at its top left
  // The legend: the liquid's gray ramp from black to white with the
  // potentials at its ends, what the solid's grays mean, the picture's
  // scale.
  std::string RampLow, RampHigh, RampText;
  std::vector<std::string> SolidTexts;
  double PixelsPerCell = 1;
};

QSize SheetSize(const TSheetDrawing& sheet);
void DrawSheet(QPainter& painter, const TSheetDrawing& sheet);

}  // namespace quarnel
