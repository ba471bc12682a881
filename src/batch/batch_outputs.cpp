#include "batch/batch_outputs.h"

#include <locale.h>

#include <QIODevice>
#include <QImage>
#include <charconv>
#include <cstdio>

#include "model/totals.h"
#include "render/picture_image.h"

namespace quarnel::batch {

namespace {

// Switches this thread to the "C" numeric conventions for its lifetime;
// the process locale may be the user's (Qt sets it).
class TCNumbers {
 public:
  TCNumbers() : FPrevious(Locale() ? uselocale(Locale()) : static_cast<locale_t>(0)) {}
  ~TCNumbers() {
    if (FPrevious) uselocale(FPrevious);
  }
  TCNumbers(const TCNumbers&) = delete;
  TCNumbers& operator=(const TCNumbers&) = delete;

 private:
  static locale_t Locale() {
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return locale;
  }
  locale_t FPrevious;
};

template <typename... TValues>
std::string Format(const char* format, TValues... values) {
  const TCNumbers numbers;
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, format, values...);
  return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// Qt's encoders write to a device; this one passes the bytes on to a stream.
class TStreamDevice : public QIODevice {
 public:
  explicit TStreamDevice(std::ostream& out) : FOut(out) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    return FOut.write(data, static_cast<std::streamsize>(size)) ? size : -1;
  }

 private:
  std::ostream& FOut;
};

void Append(std::string& line, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr);
}

}  // namespace

std::string HexReal(long double value) { return Format("%La", value); }

std::string DecimalReal(long double value, int digits) { return Format("%.*Lg", digits, value); }

void WriteDump(std::ostream& out, const TSimulation& simulation) {
  const TCNumbers numbers;
  std::string text = "steps ";
  Append(text, simulation.StepCount);
  text += '\n';
  out << text;
  const std::int32_t columns = simulation.ColCount();
  for (std::int32_t row = 0; row < simulation.RowCount(); ++row) {
    text.clear();
    for (std::int32_t column = 0; column < columns; ++column) {
      const TCell& cell = simulation.Cells(column, row);
      char potential[48];
      const int length = std::snprintf(potential, sizeof potential, "%La", cell.Potential);
      text += "cell ";
      Append(text, column);
      text += ' ';
      Append(text, row);
      text += ' ';
      Append(text, cell.State());
      text += ' ';
      text.append(potential, static_cast<std::size_t>(length));
      text += ' ';
      Append(text, cell.BirthStep);
      text += ' ';
      Append(text, cell.Age);
      text += ' ';
      Append(text, cell.GrayLevel);
      text += '\n';
    }
    out << text;
  }
}

void WriteTrace(std::ostream& out, const std::vector<TChartRequest>& requests) {
  std::string line;
  for (const TChartRequest& request : requests) {
    if (request.Kind != TChartRequest::TKind::Plot) continue;
    // The chart gets 32-bit integers widened to doubles: exact.
    line = "plot";
    for (double value : {request.X1, request.Y1, request.X2, request.Y2}) {
      line += ' ';
      Append(line, static_cast<std::int64_t>(value));
    }
    line += '\n';
    out << line;
  }
}

std::string CsvRow(const TSimulation& simulation) {
  const long double sum = PotentialSum(simulation.Lattice());
  std::string row;
  Append(row, simulation.StepCount);
  row += ',';
  Append(row, SolidCells(simulation.Lattice()));
  row += ',';
  row += DecimalReal(sum);
  return row;
}

bool WritePng(const QImage& image, std::ostream& out) {
  TStreamDevice device(out);
  return image.save(&device, "PNG");
}

bool SaveLatticePng(const TLatticePicture& picture, std::ostream& out) {
  QImage image = PictureImage(picture);
  // Qt's resolution without a screen, 100 dots per inch, also when a chart
  // picture has brought one up: the same run always writes the same file.
  constexpr int DotsPerMeter = 3937;
  image.setDotsPerMeterX(DotsPerMeter);
  image.setDotsPerMeterY(DotsPerMeter);
  return WritePng(image, out);
}

void FinishEncoded(TOutputFile& file, const std::string& path, std::string_view format, bool encoded) {
  file.Finish();
  if (!encoded) throw EOutputError(path, "the " + std::string(format) + " encoder failed");
}

}  // namespace quarnel::batch
