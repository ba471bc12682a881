#include "model/crystal_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace quarnel {

namespace {

// The mass-radius fit: radii from FirstRadius cells, four to a doubling, up
// to half the extent; at least MinPoints of them with solid cells within.
constexpr double FirstRadius = 2;
constexpr int RadiiPerDoubling = 4;
constexpr double RangeOfExtent = 0.5;
constexpr std::size_t MinPoints = 3;
// The tiled box count: sides of a quarter of the bounding square and less,
// halving, down to two cells.
constexpr int FirstHalving = 2;
constexpr double SmallestSide = 2;

// ln 2, and ln x by a series in basic operations only: the same bits on
// every platform, where each library's std::log may differ in the last.
constexpr double Ln2 = 0.6931471805599453;

double Ln(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m * 2^exponent, 0.5 <= m < 1
  if (m < 0.7071067811865476) {
    m *= 2;
    --exponent;
  }
  // ln m = 2 atanh(t), t = (m - 1) / (m + 1), |t| < 0.172.
  const double t = (m - 1) / (m + 1);
  const double t2 = t * t;
  double term = t;
  double sum = 0;
  for (int k = 1; k < 40; k += 2) {
    sum = sum + term / k;
    term = term * t2;
  }
  return 2 * sum + exponent * Ln2;
}

struct TFit {
  double Slope;
  double R2;
};

// The least-squares line through (x, y); nothing for fewer than two points
// or no spread in x. R2 is 1 where y does not vary either.
std::optional<TFit> LineFit(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = x.size();
  if (n < 2) return std::nullopt;
  double meanX = 0;
  double meanY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    meanX += x[i] / static_cast<double>(n);
    meanY += y[i] / static_cast<double>(n);
  }
  double covariance = 0;
  double varianceX = 0;
  double varianceY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    covariance += (x[i] - meanX) * (y[i] - meanY);
    varianceX += (x[i] - meanX) * (x[i] - meanX);
    varianceY += (y[i] - meanY) * (y[i] - meanY);
  }
  if (varianceX == 0) return std::nullopt;
  const double r2 = varianceY == 0 ? 1 : covariance * covariance / (varianceX * varianceY);
  return TFit{covariance / varianceX, r2};
}

std::int64_t SquaredDistance(TCellPlace a, TCellPlace b) {
  const std::int64_t dc = a.Column - b.Column;
  const std::int64_t dr = a.Row - b.Row;
  return dc * dc + dr * dr;
}

// A neighbour's column or row on the wrapped mask: value is at most one
// off the mask. In 64 bits, since a side may come near the largest int32.
std::int32_t Wrapped(std::int64_t value, std::int32_t count) {
  return static_cast<std::int32_t>(value < 0 ? value + count : value >= count ? value - count : value);
}

// Where the solid cells lie: how many, and the box that bounds them.
struct TSolidBounds {
  std::int64_t Count = 0;
  TCellPlace Low{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
  TCellPlace High{-1, -1};
};

// Over a mask, or straight over a lattice's cells where the tips are
// followed at every step.
template <class TSolidAt>
TSolidBounds SolidBoundsOf(std::int32_t columns, std::int32_t rows, TSolidAt solidAt) {
  TSolidBounds solid;
  for (std::int32_t row = 0; row < rows; ++row) {
    // A row's first and last solid cell, then the bounds once a row.
    std::int64_t count = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
    for (std::int32_t column = 0; column < columns; ++column) {
      if (!solidAt(column, row)) continue;
      if (count++ == 0) first = column;
      last = column;
    }
    if (count == 0) continue;
    solid.Count += count;
    solid.Low = {std::min(solid.Low.Column, first), std::min(solid.Low.Row, row)};
    solid.High = {std::max(solid.High.Column, last), std::max(solid.High.Row, row)};
  }
  return solid;
}

TSolidBounds SolidBoundsOf(const TSolidMask& mask) {
  return SolidBoundsOf(mask.Columns, mask.Rows, [&mask](std::int32_t column, std::int32_t row) {
    return mask.At(column, row);
  });
}

// Each solid cell, row by row as the mask holds them. The measures take
// the cells where they lie rather than a list of them, so that what they
// take beside the mask does not grow with the crystal; two passes serve
// them all.
template <class TVisit>
void ForEachSolid(const TSolidMask& mask, const TSolidBounds& solid, TVisit visit) {
  for (std::int32_t row = solid.Low.Row; row <= solid.High.Row; ++row) {
    for (std::int32_t column = solid.Low.Column; column <= solid.High.Column; ++column) {
      if (mask.At(column, row)) visit(TCellPlace{column, row});
    }
  }
}

// Boxes of one size over the solid cells' bounds, a bit each: how many
// hold a solid cell.
class TBoxCount {
 public:
  TBoxCount(std::size_t columns, std::size_t rows) : FColumns(columns), FOccupied(columns * rows) {}
  void Mark(std::size_t column, std::size_t row) {
    auto bit = FOccupied[row * FColumns + column];
    if (bit) return;
    bit = true;
    ++FBoxes;
  }
  std::int64_t Boxes() const { return FBoxes; }

 private:
  std::size_t FColumns;
  std::vector<bool> FOccupied;
  std::int64_t FBoxes = 0;
};

// The bits of boxes of sides 2, 4, 8, ... up to largest over at most that
// many columns and rows: at most one box more each way than fit in them.
std::uint64_t BoxBits(std::uint64_t columns, std::uint64_t rows, std::uint64_t largest) {
  std::uint64_t bits = 0;
  for (std::uint64_t side = 2; side <= largest; side *= 2) bits += (columns / side + 1) * (rows / side + 1);
  return bits;
}

// The boxes of sides 1, 2, 4, ... from the lattice's corner, cut off at its
// far edges, as the summaries have always had them (with the library's
// logarithm, so that stored values stay as they were). Each solid cell is
// a box of side 1; the larger ones are shifts away.
class TCornerBoxes {
 public:
  TCornerBoxes(const TSolidMask& mask, const TSolidBounds& solid) : FSolid(solid) {
    for (int shift = 1; (std::int64_t{1} << shift) <= std::min(mask.Columns, mask.Rows); ++shift) {
      FCounts.emplace_back(Box(solid.High.Column, solid.Low.Column, shift) + 1,
                           Box(solid.High.Row, solid.Low.Row, shift) + 1);
    }
  }
  void Add(TCellPlace cell) {
    for (std::size_t k = 0; k < FCounts.size(); ++k) {
      const int shift = static_cast<int>(k) + 1;
      FCounts[k].Mark(Box(cell.Column, FSolid.Low.Column, shift), Box(cell.Row, FSolid.Low.Row, shift));
    }
  }
  std::optional<TFit> Fit() const {
    std::vector<double> logInverseSide{-std::log(1.0)};
    std::vector<double> logBoxes{std::log(static_cast<double>(FSolid.Count))};
    for (std::size_t k = 0; k < FCounts.size(); ++k) {
      logInverseSide.push_back(-std::log(static_cast<double>(std::int64_t{2} << k)));
      logBoxes.push_back(std::log(static_cast<double>(FCounts[k].Boxes())));
    }
    return LineFit(logInverseSide, logBoxes);
  }

 private:
  // The box of a place counted from the box of the solid cells' first.
  static std::size_t Box(std::int32_t place, std::int32_t first, int shift) {
    return static_cast<std::size_t>((place >> shift) - (first >> shift));
  }
  const TSolidBounds& FSolid;
  std::vector<TBoxCount> FCounts;
};

// Perimeter, edges and tips: the neighbours on the wrapped mask.
void CountNeighbours(const TSolidMask& mask, TCellPlace cell, TCrystalMeasures& measures) {
  const auto at = [&mask](std::int64_t column, std::int64_t row) {
    return mask.At(Wrapped(column, mask.Columns), Wrapped(row, mask.Rows));
  };
  const std::pair<int, int> orthogonal[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  int liquid = 0;
  for (const auto& [dc, dr] : orthogonal) liquid += !at(std::int64_t{cell.Column} + dc, std::int64_t{cell.Row} + dr);
  measures.Perimeter += liquid > 0;
  measures.PerimeterEdges += liquid;
  int neighbours = 0;
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      const std::int64_t column = std::int64_t{cell.Column} + dc;
      const std::int64_t row = std::int64_t{cell.Row} + dr;
      const bool itself = Wrapped(column, mask.Columns) == cell.Column && Wrapped(row, mask.Rows) == cell.Row;
      neighbours += !itself && at(column, row);
    }
  }
  measures.Tips += neighbours == 1;
}

// The radius of gyration and the anisotropy 1 - l2 / l1 of the gyration
// tensor's eigenvalues l1 >= l2: the centre of mass from the first pass,
// the tensor about it from the second.
class TGyration {
 public:
  explicit TGyration(std::int64_t count) : FCount(static_cast<double>(count)) {}
  void First(TCellPlace cell) {
    FMeanColumn += cell.Column;
    FMeanRow += cell.Row;
  }
  void Centre() {
    FMeanColumn /= FCount;
    FMeanRow /= FCount;
  }
  void Second(TCellPlace cell) {
    const double x = cell.Column - FMeanColumn;
    const double y = cell.Row - FMeanRow;
    FXX += x * x;
    FYY += y * y;
    FXY += x * y;
  }
  void Finish(TCrystalMeasures& measures) const {
    const double xx = FXX / FCount;
    const double yy = FYY / FCount;
    const double xy = FXY / FCount;
    measures.GyrationRadius = std::sqrt(xx + yy);
    const double half = (xx + yy) / 2;
    const double spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
    const double large = half + spread;
    if (large > 0) measures.Anisotropy = 1 - (half - spread) / large;
  }

 private:
  double FCount;
  double FMeanColumn = 0;
  double FMeanRow = 0;
  double FXX = 0;
  double FYY = 0;
  double FXY = 0;
};

// The extent, and the slope of ln M(r) against ln r, M(r) the solid cells
// within r of the origin, over the radii FirstRadius * 2^(k/4) up to half
// the extent that have solid cells within: the extent from the first
// pass, the cells within each radius from the second.
class TMass {
 public:
  explicit TMass(TCellPlace origin) : FOrigin(origin) {}
  void First(TCellPlace cell) { FFarthest = std::max(FFarthest, SquaredDistance(cell, FOrigin)); }
  void Radii() {
    const double last = Extent() * RangeOfExtent;
    for (int k = 0;; ++k) {
      // r^2 = FirstRadius^2 * 2^(k/2), exact but for the one square root.
      const double square = std::ldexp(k % 2 == 0 ? 1.0 : std::sqrt(2.0), k / 2) * (FirstRadius * FirstRadius);
      if (square > last * last) break;
      FSquares.push_back(square);
    }
    FWithin.assign(FSquares.size(), 0);
  }
  // Each cell counted at the first radius it lies within; summed outwards
  // when finished.
  void Second(TCellPlace cell) {
    const auto distance = static_cast<double>(SquaredDistance(cell, FOrigin));
    const auto first = std::lower_bound(FSquares.begin(), FSquares.end(), distance,
                                        [](double square, double d) { return square < d; });
    if (first != FSquares.end()) ++FWithin[static_cast<std::size_t>(first - FSquares.begin())];
  }
  void Finish(TCrystalMeasures& measures) const {
    measures.Extent = Extent();
    std::vector<double> logRadius;
    std::vector<double> logMass;
    std::vector<double> radii;
    std::int64_t within = 0;
    for (std::size_t k = 0; k < FSquares.size(); ++k) {
      within += FWithin[k];
      if (within == 0) continue;
      logRadius.push_back(Ln(FirstRadius) + static_cast<int>(k) * (Ln2 / RadiiPerDoubling));
      logMass.push_back(Ln(static_cast<double>(within)));
      radii.push_back(std::sqrt(FSquares[k]));
    }
    if (radii.size() < MinPoints) return;
    const auto fit = LineFit(logRadius, logMass);
    if (!fit) return;
    measures.MassDimension = fit->Slope;
    measures.MassDimensionR2 = fit->R2;
    measures.MassDimensionFrom = radii.front();
    measures.MassDimensionTo = radii.back();
  }

 private:
  double Extent() const { return std::sqrt(static_cast<double>(FFarthest)); }
  TCellPlace FOrigin;
  std::int64_t FFarthest = 0;
  std::vector<double> FSquares;
  std::vector<std::int64_t> FWithin;
};

// Boxes tiling the bounding square of the solid cells, of sides L/4, L/8,
// ... down to two cells (L the larger side of the bounding box); a cell
// counts in the box that holds its centre. Only the boxes over the
// bounding box are marked: a long thin crystal takes few.
class TTiledBoxes {
 public:
  explicit TTiledBoxes(const TSolidBounds& solid)
      : FSolid(solid),
        FSide(static_cast<double>(std::max(solid.High.Column - solid.Low.Column, solid.High.Row - solid.Low.Row) + 1)) {
    for (int halvings = FirstHalving;; ++halvings) {
      const double box = std::ldexp(FSide, -halvings);
      if (box < SmallestSide) break;
      FBoxSides.push_back(box);
      FCounts.emplace_back(Box(solid.High.Column - solid.Low.Column, box) + 1,
                           Box(solid.High.Row - solid.Low.Row, box) + 1);
    }
  }
  void Add(TCellPlace cell) {
    for (std::size_t k = 0; k < FCounts.size(); ++k) {
      FCounts[k].Mark(Box(cell.Column - FSolid.Low.Column, FBoxSides[k]), Box(cell.Row - FSolid.Low.Row, FBoxSides[k]));
    }
  }
  void Finish(TCrystalMeasures& measures) const {
    std::vector<double> logInverseSide;
    std::vector<double> logBoxes;
    for (std::size_t k = 0; k < FCounts.size(); ++k) {
      logInverseSide.push_back((FirstHalving + static_cast<int>(k)) * Ln2 - Ln(FSide));
      logBoxes.push_back(Ln(static_cast<double>(FCounts[k].Boxes())));
    }
    if (const auto fit = LineFit(logInverseSide, logBoxes)) {
      measures.TiledBoxDimension = fit->Slope;
      measures.TiledBoxDimensionR2 = fit->R2;
    }
  }

 private:
  // The box of a cell's centre, along one side, from the bounds' corner.
  static std::size_t Box(std::int32_t offset, double box) { return static_cast<std::size_t>((offset + 0.5) / box); }
  const TSolidBounds& FSolid;
  double FSide;
  std::vector<double> FBoxSides;
  std::vector<TBoxCount> FCounts;
};

// The mean of cos 4 theta about the origin, as 2 cos^2 2 theta - 1 with
// cos 2 theta = (x^2 - y^2) / r^2 from the cell's offsets: one division,
// exact integers before it, and no trigonometry, whose last bits differ
// between libraries.
class TFourfold {
 public:
  explicit TFourfold(TCellPlace origin) : FOrigin(origin) {}
  void Add(TCellPlace cell) {
    const std::int64_t x = cell.Column - FOrigin.Column;
    const std::int64_t y = cell.Row - FOrigin.Row;
    const std::int64_t square = x * x + y * y;
    if (square == 0) return;  // the origin has no angle
    const double cosTwice = static_cast<double>(x * x - y * y) / static_cast<double>(square);
    FSum += 2 * cosTwice * cosTwice - 1;
    ++FCount;
  }
  void Finish(TCrystalMeasures& measures) const {
    if (FCount > 0) measures.FourfoldAnisotropy = FSum / static_cast<double>(FCount);
  }

 private:
  TCellPlace FOrigin;
  double FSum = 0;
  std::int64_t FCount = 0;
};

// The four reaches of the solid cells' bounds from the origin, and their
// mean (exact: whole numbers, a quarter of their sum).
void TipReaches(const TSolidBounds& solid, TCellPlace origin, TCrystalMeasures& measures) {
  const std::int64_t east = std::int64_t{solid.High.Column} - origin.Column;
  const std::int64_t west = std::int64_t{origin.Column} - solid.Low.Column;
  const std::int64_t north = std::int64_t{origin.Row} - solid.Low.Row;
  const std::int64_t south = std::int64_t{solid.High.Row} - origin.Row;
  measures.TipReachEast = static_cast<double>(east);
  measures.TipReachWest = static_cast<double>(west);
  measures.TipReachNorth = static_cast<double>(north);
  measures.TipReachSouth = static_cast<double>(south);
  measures.TipReach = static_cast<double>(east + west + north + south) / 4;
}

bool TouchesEdge(std::int32_t columns, std::int32_t rows, const TSolidBounds& solid) {
  return solid.Low.Column == 0 || solid.Low.Row == 0 || solid.High.Column == columns - 1 ||
         solid.High.Row == rows - 1;
}

TTipReach TipReachOf(std::int32_t columns, std::int32_t rows, const TSolidBounds& solid, TCellPlace origin) {
  if (solid.Count == 0) return {};
  TCrystalMeasures measures;
  TipReaches(solid, origin, measures);
  return {measures.TipReach, TouchesEdge(columns, rows, solid), solid.Count};
}

// What the box counts' small tables take beside their boxes.
constexpr std::uint64_t TableBytes = 64 << 10;

}  // namespace

TSolidCells SolidCellsOf(const TLattice& lattice) {
  TSolidCells cells{lattice.ColCount(), lattice.RowCount(), {}};
  cells.Solid.reserve(lattice.CellList().size());
  for (const TCell& cell : lattice.CellList()) cells.Solid.push_back(cell.State() == 1);
  return cells;
}

bool HasSolidCell(const TSolidMask& mask) {
  const std::int32_t rows = mask.RowStep == 0 ? std::min(mask.Rows, 1) : mask.Rows;
  const std::int32_t columns = mask.ColumnStep == 0 ? std::min(mask.Columns, 1) : mask.Columns;
  for (std::int32_t row = 0; row < rows; ++row) {
    for (std::int32_t column = 0; column < columns; ++column) {
      if (mask.At(column, row)) return true;
    }
  }
  return false;
}

// Every box count at once, each over at most the mask.
std::uint64_t MeasureBytesNeeded(const TSolidMask& mask) {
  if (!HasSolidCell(mask)) return 0;
  const auto columns = static_cast<std::uint64_t>(mask.Columns);
  const auto rows = static_cast<std::uint64_t>(mask.Rows);
  const std::uint64_t bits =
      BoxBits(columns, rows, std::min(columns, rows)) + BoxBits(columns, rows, std::max(columns, rows));
  return bits / 8 + TableBytes;
}

TCrystalMeasures MeasureCrystal(const TSolidMask& mask, TCellPlace origin) {
  TCrystalMeasures measures;
  // A mask without a solid cell is answered without a pass over it all.
  if (!HasSolidCell(mask)) return measures;
  const TSolidBounds solid = SolidBoundsOf(mask);
  measures.SolidCells = solid.Count;
  TCornerBoxes cornerBoxes(mask, solid);
  TTiledBoxes tiledBoxes(solid);
  TGyration gyration(solid.Count);
  TMass mass(origin);
  TFourfold fourfold(origin);
  ForEachSolid(mask, solid, [&](TCellPlace cell) {
    CountNeighbours(mask, cell, measures);
    cornerBoxes.Add(cell);
    tiledBoxes.Add(cell);
    gyration.First(cell);
    mass.First(cell);
    fourfold.Add(cell);
  });
  gyration.Centre();
  mass.Radii();
  ForEachSolid(mask, solid, [&](TCellPlace cell) {
    gyration.Second(cell);
    mass.Second(cell);
  });
  if (const auto fit = cornerBoxes.Fit()) {
    measures.BoxDimension = fit->Slope;
    measures.BoxDimensionR2 = fit->R2;
  }
  gyration.Finish(measures);
  mass.Finish(measures);
  tiledBoxes.Finish(measures);
  fourfold.Finish(measures);
  TipReaches(solid, origin, measures);
  measures.TouchesEdge = TouchesEdge(mask.Columns, mask.Rows, solid);
  return measures;
}

TCrystalMeasures MeasureCrystal(const TSimulation& simulation) {
  const auto [column, row] = TSimulation::CentreCell(simulation.ColCount(), simulation.RowCount());
  return MeasureCrystal(SolidCellsOf(simulation.Lattice()).Mask(), {column, row});
}

std::optional<double> CrystalExtent(const TSimulation& simulation) {
  const auto [column, row] = TSimulation::CentreCell(simulation.ColCount(), simulation.RowCount());
  const TLattice& lattice = simulation.Lattice();
  std::int64_t farthest = -1;
  for (std::int32_t r = 0; r < lattice.RowCount(); ++r) {
    for (std::int32_t c = 0; c < lattice.ColCount(); ++c) {
      if (lattice.Cells(c, r).State() == 1) farthest = std::max(farthest, SquaredDistance({c, r}, {column, row}));
    }
  }
  if (farthest < 0) return std::nullopt;
  return std::sqrt(static_cast<double>(farthest));
}

TTipReach TipReachOf(const TSolidMask& mask, TCellPlace origin) {
  if (!HasSolidCell(mask)) return {};
  return TipReachOf(mask.Columns, mask.Rows, SolidBoundsOf(mask), origin);
}

TTipReach TipReachOf(const TSimulation& simulation) {
  const auto [column, row] = TSimulation::CentreCell(simulation.ColCount(), simulation.RowCount());
  const TLattice& lattice = simulation.Lattice();
  const TSolidBounds solid = SolidBoundsOf(lattice.ColCount(), lattice.RowCount(),
                                           [&lattice](std::int32_t c, std::int32_t r) { return lattice.Cells(c, r).State() == 1; });
  return TipReachOf(lattice.ColCount(), lattice.RowCount(), solid, {column, row});
}

std::array<TMeasureValue, std::size(MeasureNames)> MeasureValues(const TCrystalMeasures& m) {
  return {m.SolidCells,    m.Perimeter,       m.PerimeterEdges,        m.GyrationRadius,    m.Anisotropy,
          m.Extent,        m.MassDimension,   m.MassDimensionR2,       m.MassDimensionFrom, m.MassDimensionTo,
          m.BoxDimension,  m.BoxDimensionR2,  m.TiledBoxDimension,     m.TiledBoxDimensionR2, m.Tips,
          m.TouchesEdge,   m.TipReach,        m.TipVelocity,           m.FourfoldAnisotropy, m.TipReachEast,
          m.TipReachWest,  m.TipReachNorth,   m.TipReachSouth};
}


}  // namespace quarnel
