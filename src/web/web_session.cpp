// The page's view of a session: what the user does goes in as calls, what
// the session holds comes out as texts, numbers and views of its memory.
// A handler's failure comes back as its message (empty when it succeeded),
// as the window's error reporting would show it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <exception>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "model/cell_text.h"
#include "model/dump_text.h"
#include "model/errors.h"
#include "model/session.h"
#include "model/totals.h"
#include "web/page_chart.h"

namespace quarnel {

namespace {

// A seed's decimal text; empty or not a number: none.
std::optional<std::uint64_t> SeedOf(const std::string& text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

TField FieldAt(int index) { return Fields.at(static_cast<std::size_t>(index)).Field; }
TCheckBox BoxAt(int index) { return CheckBoxes.at(static_cast<std::size_t>(index)).Box; }

}  // namespace

class TWebSession {
 public:
  // seed: decimal digits, or empty for one from the clock.
  TWebSession(const std::string& decimalSymbol, int columns, int rows, const std::string& seed) {
    TSessionOptions options;
    options.DecimalSymbol = decimalSymbol;
    options.Columns = columns;
    options.Rows = rows;
    options.Seed = SeedOf(seed);
    // The page has one thread: the step runs on it whole.
    options.Threads = 1;
    options.KeepHistory = true;
    FSession = std::make_unique<TSession>(options, &FChartView);
  }

  std::string SetUp() {
    return Run([this] { FSession->SetUp(); });
  }
  std::string Step() {
    return Run([this] {
      if (FSession->LatticeExists()) FSession->Step();
    });
  }
  std::string NewSetup(const std::string& seed) {
    return Run([this, &seed] { FSession->NewSetup(SeedOf(seed)); });
  }
  // Gray levels, picture and chart point again: a change of the multiplier
  // or of "just the field".
  std::string Recolour() {
    return Run([this] { FSession->Recolour(); });
  }
  void SetText(int field, const std::string& text) { FSession->SetText(FieldAt(field), text); }
  void SetChecked(int box, bool checked) { FSession->SetChecked(BoxAt(box), checked); }
  std::string Text(int field) const { return FSession->Texts().FieldText(FieldAt(field)); }

  // The conversion's message for a field's text, empty when it converts.
  std::string FieldError(int field) const {
    const TField id = FieldAt(field);
    try {
      if (Info(id).Kind == TFieldKind::Integer) {
        ReadInteger(FSession->Texts(), id);
      } else {
        ReadReal(FSession->Texts(), id);
      }
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }

  // The last failure was not a text that does not convert: no step gets
  // past it by itself.
  bool LastFailureStops() const { return FLastFailureStops; }

  bool LatticeExists() const { return FSession->LatticeExists(); }
  int StepCount() const { return FSession->Simulation().StepCount; }
  std::string SetupSeed() const { return std::to_string(FSession->SetupSeed()); }
  double SolidCount() const {
    return LatticeExists() ? static_cast<double>(SolidCells(FSession->Simulation().Lattice())) : 0;
  }
  int Columns() const { return FSession->Simulation().ColCount(); }
  int Rows() const { return FSession->Simulation().RowCount(); }

  // The status line's words on one cell; empty outside the lattice.
  std::string CellWords(int column, int row) const { return CellText(FSession->Simulation(), column, row); }

  // The picture's pixels as bytes: gray words 0xFFgggggg, which read as
  // red, green, blue and alpha in this order, as a canvas takes them.
  emscripten::val Picture() const {
    const TLatticePicture* picture = FSession->Simulation().Picture();
    if (picture == nullptr) return emscripten::val::null();
    const auto* bytes = reinterpret_cast<const unsigned char*>(picture->Pixels());
    const std::size_t size =
        static_cast<std::size_t>(picture->Width()) * static_cast<std::size_t>(picture->Height()) * 4;
    return emscripten::val(emscripten::typed_memory_view(size, bytes));
  }
  int PictureWidth() const { return FSession->Simulation().Picture() ? FSession->Simulation().Picture()->Width() : 0; }
  int PictureHeight() const {
    return FSession->Simulation().Picture() ? FSession->Simulation().Picture()->Height() : 0;
  }

  // The chart's data area and scales, for a chart of that size (valid
  // until the next call that changes the session).
  emscripten::val ChartDataArea(int width, int height) { return FChartView.DataArea(width, height); }
  emscripten::val ChartScale(bool horizontal, int width, int height) const {
    return FChartView.Scale(horizontal, width, height, FSession->Options().DecimalSymbol);
  }

  // The totals of every step since the set-up, as the CSV export writes them.
  std::string Csv() const {
    std::string csv;
    FSession->History().WriteCsv([&csv](const std::string& block) {
      csv += block;
      return true;
    });
    return csv;
  }
  // The state as quarnel-batch --dump writes it.
  std::string Dump() const {
    std::ostringstream out;
    WriteDump(out, FSession->Simulation());
    return out.str();
  }

 private:
  template <class THandler>
  std::string Run(THandler&& handler) {
    FLastFailureStops = true;
    try {
      handler();
      return {};
    } catch (const std::bad_alloc&) {
      return OutOfMemoryText;
    } catch (const EConvertError& error) {
      FLastFailureStops = false;
      return error.what();
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  TPageChart FChartView;
  std::unique_ptr<TSession> FSession;
  bool FLastFailureStops = false;
};

namespace {

// The tables of the fields and check boxes, as plain objects.
emscripten::val FieldTable(const std::string& decimalSymbol) {
  emscripten::val table = emscripten::val::array();
  for (const TFieldInfo& info : Fields) {
    emscripten::val field = emscripten::val::object();
    field.set("name", std::string(info.Name));
    field.set("caption", std::string(info.Caption));
    field.set("text", DefaultText(info.Field, decimalSymbol));
    field.set("option", std::string(info.Option));
    field.set("help", FieldHelp(info.Field));
    field.set("integer", info.Kind == TFieldKind::Integer);
    field.set("readAtStep", info.ReadAt == TReadAt::Step);
    table.call<void>("push", field);
  }
  return table;
}

emscripten::val CheckBoxTable() {
  emscripten::val table = emscripten::val::array();
  for (const TCheckBoxInfo& info : CheckBoxes) {
    emscripten::val box = emscripten::val::object();
    box.set("name", std::string(info.Name));
    box.set("caption", std::string(info.Caption));
    box.set("option", std::string(info.Option));
    box.set("help", std::string(info.Help));
    table.call<void>("push", box);
  }
  return table;
}

// The fields a step reads, in the order it reads them.
emscripten::val StepFields() {
  emscripten::val order = emscripten::val::array();
  for (TField field : FieldsReadAt(TReadAt::Step)) order.call<void>("push", static_cast<int>(field));
  return order;
}

std::string BoxText(const std::string& message) { return ErrorBoxText(message); }

int MaxSide() { return MaxLatticeSide; }

}  // namespace

EMSCRIPTEN_BINDINGS(quarnel) {
  emscripten::class_<TWebSession>("Session")
      .constructor<const std::string&, int, int, const std::string&>()
      .function("setUp", &TWebSession::SetUp)
      .function("step", &TWebSession::Step)
      .function("newSetup", &TWebSession::NewSetup)
      .function("recolour", &TWebSession::Recolour)
      .function("setText", &TWebSession::SetText)
      .function("setChecked", &TWebSession::SetChecked)
      .function("text", &TWebSession::Text)
      .function("fieldError", &TWebSession::FieldError)
      .function("lastFailureStops", &TWebSession::LastFailureStops)
      .function("latticeExists", &TWebSession::LatticeExists)
      .function("stepCount", &TWebSession::StepCount)
      .function("setupSeed", &TWebSession::SetupSeed)
      .function("solidCount", &TWebSession::SolidCount)
      .function("columns", &TWebSession::Columns)
      .function("rows", &TWebSession::Rows)
      .function("cellText", &TWebSession::CellWords)
      .function("picture", &TWebSession::Picture)
      .function("pictureWidth", &TWebSession::PictureWidth)
      .function("pictureHeight", &TWebSession::PictureHeight)
      .function("chartDataArea", &TWebSession::ChartDataArea)
      .function("chartScale", &TWebSession::ChartScale)
      .function("csv", &TWebSession::Csv)
      .function("dump", &TWebSession::Dump);
  emscripten::function("fieldTable", &FieldTable);
  emscripten::function("checkBoxTable", &CheckBoxTable);
  emscripten::function("stepFields", &StepFields);
  emscripten::function("boxText", &BoxText);
  emscripten::function("maxLatticeSide", &MaxSide);
}

}  // namespace quarnel
