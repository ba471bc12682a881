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

std::int32_t Wrapped(std::int32_t value, std::int32_t count) { return (value % count + count) % count; }

// The boxes of sides 1, 2, 4, ... from the lattice's corner, cut off at its
// far edges, as the summaries have always had them (with the library's
// logarithm, so that stored values stay as they were).
std::optional<TFit> CornerBoxFit(const TSolidMask& mask) {
  std::vector<double> logInverseSide;
  std::vector<double> logBoxes;
  for (std::int32_t side = 1; side <= mask.Columns && side <= mask.Rows; side *= 2) {
    const std::int32_t boxColumns = (mask.Columns + side - 1) / side;
    const std::int32_t boxRows = (mask.Rows + side - 1) / side;
    std::vector<bool> occupied(static_cast<std::size_t>(boxColumns) * static_cast<std::size_t>(boxRows));
    std::int64_t boxes = 0;
    for (std::int32_t row = 0; row < mask.Rows; ++row) {
      for (std::int32_t column = 0; column < mask.Columns; ++column) {
        if (!mask.At(column, row)) continue;
        const std::size_t box = static_cast<std::size_t>(row / side) * static_cast<std::size_t>(boxColumns) +
                                static_cast<std::size_t>(column / side);
        if (!occupied[box]) {
          occupied[box] = true;
          ++boxes;
        }
      }
    }
    if (boxes == 0) return std::nullopt;
    logInverseSide.push_back(-std::log(static_cast<double>(side)));
    logBoxes.push_back(std::log(static_cast<double>(boxes)));
  }
  return LineFit(logInverseSide, logBoxes);
}

struct TSolidCells {
  std::vector<TCellPlace> Places;
  TCellPlace Low{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
  TCellPlace High{-1, -1};
};

TSolidCells SolidCellsOf(const TSolidMask& mask) {
  TSolidCells solid;
  for (std::int32_t row = 0; row < mask.Rows; ++row) {
    for (std::int32_t column = 0; column < mask.Columns; ++column) {
      if (!mask.At(column, row)) continue;
      solid.Places.push_back({column, row});
      solid.Low = {std::min(solid.Low.Column, column), std::min(solid.Low.Row, row)};
      solid.High = {std::max(solid.High.Column, column), std::max(solid.High.Row, row)};
    }
  }
  return solid;
}

// Perimeter, edges and tips: the neighbours on the wrapped mask.
void CountNeighbours(const TSolidMask& mask, const TSolidCells& solid, TCrystalMeasures& measures) {
  const auto at = [&mask](std::int32_t column, std::int32_t row) {
    return mask.At(Wrapped(column, mask.Columns), Wrapped(row, mask.Rows));
  };
  for (const TCellPlace& cell : solid.Places) {
    const std::pair<int, int> orthogonal[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int liquid = 0;
    for (const auto& [dc, dr] : orthogonal) liquid += !at(cell.Column + dc, cell.Row + dr);
    measures.Perimeter += liquid > 0;
    measures.PerimeterEdges += liquid;
    int neighbours = 0;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const bool itself = Wrapped(cell.Column + dc, mask.Columns) == cell.Column &&
                            Wrapped(cell.Row + dr, mask.Rows) == cell.Row;
        neighbours += !itself && at(cell.Column + dc, cell.Row + dr);
      }
    }
    measures.Tips += neighbours == 1;
  }
}

// The radius of gyration and the anisotropy 1 - l2 / l1 of the gyration
// tensor's eigenvalues l1 >= l2.
void MeasureGyration(const TSolidCells& solid, TCrystalMeasures& measures) {
  const auto n = static_cast<double>(solid.Places.size());
  double meanColumn = 0;
  double meanRow = 0;
  for (const TCellPlace& cell : solid.Places) {
    meanColumn += cell.Column;
    meanRow += cell.Row;
  }
  meanColumn /= n;
  meanRow /= n;
  double xx = 0;
  double yy = 0;
  double xy = 0;
  for (const TCellPlace& cell : solid.Places) {
    const double x = cell.Column - meanColumn;
    const double y = cell.Row - meanRow;
    xx += x * x;
    yy += y * y;
    xy += x * y;
  }
  xx /= n;
  yy /= n;
  xy /= n;
  measures.GyrationRadius = std::sqrt(xx + yy);
  const double half = (xx + yy) / 2;
  const double spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
  const double large = half + spread;
  if (large > 0) measures.Anisotropy = 1 - (half - spread) / large;
}

// The extent, and the slope of ln M(r) against ln r, M(r) the solid cells
// within r of the origin, over the radii FirstRadius * 2^(k/4) up to half
// the extent that have solid cells within.
void MeasureMass(const TSolidCells& solid, TCellPlace origin, TCrystalMeasures& measures) {
  std::vector<std::int64_t> squared;
  squared.reserve(solid.Places.size());
  for (const TCellPlace& cell : solid.Places) squared.push_back(SquaredDistance(cell, origin));
  std::sort(squared.begin(), squared.end());
  const double extent = std::sqrt(static_cast<double>(squared.back()));
  measures.Extent = extent;
  const double last = extent * RangeOfExtent;
  std::vector<double> logRadius;
  std::vector<double> logMass;
  std::vector<double> radii;
  for (int k = 0;; ++k) {
    // r^2 = FirstRadius^2 * 2^(k/2), exact but for the one square root.
    const double square = std::ldexp(k % 2 == 0 ? 1.0 : std::sqrt(2.0), k / 2) * (FirstRadius * FirstRadius);
    if (square > last * last) break;
    const auto within = std::upper_bound(squared.begin(), squared.end(), square,
                                         [](double s, std::int64_t d) { return s < static_cast<double>(d); }) -
                        squared.begin();
    if (within == 0) continue;
    logRadius.push_back(Ln(FirstRadius) + k * (Ln2 / RadiiPerDoubling));
    logMass.push_back(Ln(static_cast<double>(within)));
    radii.push_back(std::sqrt(square));
  }
  if (radii.size() < MinPoints) return;
  const auto fit = LineFit(logRadius, logMass);
  if (!fit) return;
  measures.MassDimension = fit->Slope;
  measures.MassDimensionR2 = fit->R2;
  measures.MassDimensionFrom = radii.front();
  measures.MassDimensionTo = radii.back();
}

// Boxes tiling the bounding square of the solid cells, of sides L/4, L/8,
// ... down to two cells (L the larger side of the bounding box); a cell
// counts in the box that holds its centre.
void MeasureTiledBoxes(const TSolidCells& solid, TCrystalMeasures& measures) {
  const auto side = static_cast<double>(
      std::max(solid.High.Column - solid.Low.Column, solid.High.Row - solid.Low.Row) + 1);
  std::vector<double> logInverseSide;
  std::vector<double> logBoxes;
  for (int halvings = FirstHalving;; ++halvings) {
    const double box = std::ldexp(side, -halvings);
    if (box < SmallestSide) break;
    // A centre lies below side, so its box below 2^halvings.
    const std::size_t perSide = std::size_t{1} << halvings;
    std::vector<bool> occupied(perSide * perSide);
    std::int64_t boxes = 0;
    for (const TCellPlace& cell : solid.Places) {
      const auto column = static_cast<std::size_t>((cell.Column - solid.Low.Column + 0.5) / box);
      const auto row = static_cast<std::size_t>((cell.Row - solid.Low.Row + 0.5) / box);
      if (occupied[row * perSide + column]) continue;
      occupied[row * perSide + column] = true;
      ++boxes;
    }
    logInverseSide.push_back(halvings * Ln2 - Ln(side));
    logBoxes.push_back(Ln(static_cast<double>(boxes)));
  }
  if (const auto fit = LineFit(logInverseSide, logBoxes)) {
    measures.TiledBoxDimension = fit->Slope;
    measures.TiledBoxDimensionR2 = fit->R2;
  }
}


}  // namespace

TSolidMask SolidMaskOf(const TLattice& lattice) {
  TSolidMask mask{lattice.ColCount(), lattice.RowCount(), {}};
  mask.Solid.reserve(lattice.CellList().size());
  for (const TCell& cell : lattice.CellList()) mask.Solid.push_back(cell.State() == 1);
  return mask;
}

TCrystalMeasures MeasureCrystal(const TSolidMask& mask, TCellPlace origin) {
  TCrystalMeasures measures;
  if (const auto fit = CornerBoxFit(mask)) {
    measures.BoxDimension = fit->Slope;
    measures.BoxDimensionR2 = fit->R2;
  }
  const TSolidCells solid = SolidCellsOf(mask);
  measures.SolidCells = static_cast<std::int64_t>(solid.Places.size());
  if (solid.Places.empty()) return measures;
  CountNeighbours(mask, solid, measures);
  MeasureGyration(solid, measures);
  MeasureMass(solid, origin, measures);
  MeasureTiledBoxes(solid, measures);
  measures.TouchesEdge = solid.Low.Column == 0 || solid.Low.Row == 0 || solid.High.Column == mask.Columns - 1 ||
                         solid.High.Row == mask.Rows - 1;
  return measures;
}

TCrystalMeasures MeasureCrystal(const TSimulation& simulation) {
  const auto [column, row] = TSimulation::CentreCell(simulation.ColCount(), simulation.RowCount());
  return MeasureCrystal(SolidMaskOf(simulation.Lattice()), {column, row});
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

std::array<TMeasureValue, std::size(MeasureNames)> MeasureValues(const TCrystalMeasures& m) {
  return {m.SolidCells,    m.Perimeter,       m.PerimeterEdges,        m.GyrationRadius,    m.Anisotropy,
          m.Extent,        m.MassDimension,   m.MassDimensionR2,       m.MassDimensionFrom, m.MassDimensionTo,
          m.BoxDimension,  m.BoxDimensionR2,  m.TiledBoxDimension,     m.TiledBoxDimensionR2, m.Tips,
          m.TouchesEdge};
}


}  // namespace quarnel
