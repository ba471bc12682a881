// The page's view of a session: what the user does goes in as calls, what
// the session holds comes out as texts, numbers and views of its memory.
// A handler's failure comes back as its message (empty when it succeeded),
// as the window's error reporting would show it.
#include <emscripten/bind.h>
#include <emscripten/heap.h>
#include <emscripten/val.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <new>
#include <sstream>
#include <string>

#include "files/input_file.h"
#include "front/about_text.h"
#include "front/commands.h"
#include "front/file_offers.h"
#include "front/form_layout.h"
#include "front/help_texts.h"
#include "front/input_kinds.h"
#include "front/measures_plot.h"
#include "front/measures_view.h"
#include "front/movie_recorder.h"
#include "front/form_run.h"
#include "front/option_values.h"
#include "front/picture_fit.h"
#include "front/picture_run.h"
#include "front/presets.h"
#include "front/refresh_times.h"
#include "front/run_link.h"
#include "front/run_pace.h"
#include "front/status_fit.h"
#include "front/status_text.h"
#include "model/dump_text.h"
#include "model/setup_check.h"
#include "model/errors.h"
#include "formats/lattice_png.h"
#include "model/run_image.h"
#include "model/session.h"
#include "web/js_bytes.h"
#include "web/page_chart.h"
#include "web/page_looks.h"
#include "web/step_failure.h"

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

// A pace to set, as an index into the paces; null: none.
emscripten::val PaceValue(std::optional<std::size_t> pace) {
  return pace ? emscripten::val(static_cast<int>(*pace)) : emscripten::val::null();
}

}  // namespace

class TWebSession {
 public:
  // seed: decimal digits, or empty for one from the clock. view: the
  // page's side, showBox(text) (the page calls boxClosed() when the user
  // closes it) and mark(field index, or -1 for the step counter, message;
  // an empty message takes the mark off).
  TWebSession(const std::string& decimalSymbol, int columns, int rows, const std::string& seed,
              emscripten::val view)
      : FView(std::move(view)) {
    TSessionOptions options;
    options.DecimalSymbol = decimalSymbol;
    options.Columns = columns;
    options.Rows = rows;
    options.Seed = SeedOf(seed);
    // The page's worker takes the steps, on one thread.
    options.Threads = 1;
    options.KeepHistory = true;
    FSession = std::make_unique<TSession>(options, &FChartView);
    FRun = std::make_unique<TFormRun>(
        *FSession, [this](const std::string& text) { FView.call<void>("showBox", text); }, false,
        [this](std::optional<TField> field, const std::string& message) {
          FView.call<void>("mark", field ? static_cast<int>(*field) : -1, message);
        });
  }

  // The window's creation: false, with a box, where it failed, and the run
  // stays stopped; false too where a stop rule of the link holds already.
  bool SetUp() {
    Changed();
    return FRun->SetUp([this] { FSession->SetUp(); });
  }
  // One event of the timer, as the window's: tick, "held", "notRun",
  // "takenBack", "done", "stopped", or "pending" when the step was asked
  // of the worker; statusChanged, whether the status line needs showing
  // again; reached, the step a run to a step was going to (the page stops
  // its timer); pace, one to set, or null. stop()
  // stops the page's timer before a failure's box opens. taken: the
  // worker's step, { base, image, failure }, or null; request() asks the
  // worker for the step after the run as it stands. A step taken from
  // another state than the run's now is not used.
  emscripten::val TimerStep(const emscripten::val& stop, const emscripten::val& taken, const emscripten::val& request) {
    static constexpr std::array<std::string_view, 5> Ticks{"held", "notRun", "takenBack", "done", "stopped"};
    bool requested = false;
    const TFormRun::TTickResult result = FRun->TimerStep(
        [&] {
          if (taken.isNull() || taken["base"].as<double>() != FState) {
            request();
            requested = true;
            return false;
          }
          const emscripten::val failure = taken["failure"];
          FSession->TakeStep(ReadRunImage(BytesOf(taken["image"])), failure.isNull());
          Changed();
          if (!failure.isNull()) ThrowStepFailure(failure);
          return true;
        },
        [&stop] { stop(); });
    emscripten::val outcome = emscripten::val::object();
    outcome.set("tick", requested ? std::string("pending") : std::string(Ticks[static_cast<std::size_t>(result.Tick)]));
    outcome.set("statusChanged", result.StatusChanged);
    outcome.set("reached", result.Reached);
    outcome.set("pace", PaceValue(result.Pace));
    return outcome;
  }
  // The run as it stands: a number that changes with every change of it,
  // and its image for the worker.
  double State() const { return FState; }
  emscripten::val Image() const { return JsBytes(RunImage(SavedState(*FSession))); }
  // The "new Setup" button: from the given seed, if any. view shows it:
  // setPace(index), showStepCount(step), recordFrame(), draw(),
  // showStatus(), as the front layer's rule calls them.
  void NewSetup(const std::string& seed, const emscripten::val& view) {
    Changed();
    FRun->NewSetup([this, &seed] { FSession->NewSetup(SeedOf(seed)); },
                   {[&view](std::size_t pace) { view.call<void>("setPace", static_cast<int>(pace)); },
                    [&view](std::int32_t step) { view.call<void>("showStepCount", step); },
                    [&view] { view.call<void>("recordFrame"); }, [&view] { view.call<void>("draw"); },
                    [&view] { view.call<void>("showStatus"); }});
  }
  // The pace to set, or null.
  emscripten::val StartStopClicked() { return PaceValue(FRun->ButtonClicked()); }
  // A link's steps=N, from the run at pace: the pace to start the timer at
  // (not a click of start / stop), or null where the run is there already.
  emscripten::val RunToStep(int target, int pace) {
    return PaceValue(FRun->RunToStep(target, static_cast<std::size_t>(pace)));
  }
  // Gray levels, picture and chart point again: a change of the multiplier
  // or of "just the field".
  void Recolour() {
    Changed();
    FRun->Errors().Run([this] { FSession->Recolour(); });
  }
  // The user's edits; true where the page recolours now.
  bool Edited(int field, const std::string& text) {
    SetText(field, text);
    return FRun->Edited(FieldAt(field));
  }
  bool Left(int field) { return FRun->Left(FieldAt(field)); }
  bool Clicked(int box, bool checked) {
    SetChecked(box, checked);
    FRun->Errors().Forget();
    return ClickRecolours(BoxAt(box));
  }
  // The texts and boxes a link brings, before the set-up.
  void SetText(int field, const std::string& text) {
    Changed();
    FSession->SetText(FieldAt(field), text);
  }
  void SetChecked(int box, bool checked) {
    Changed();
    FSession->SetChecked(BoxAt(box), checked);
  }

  // A box or dialog of the page opens or closes: no step runs while one is
  // open.
  void BoxOpened() { FRun->Errors().BoxOpened(); }
  void BoxClosed() { FRun->Errors().BoxClosed(); }
  // A message of the page's own, shown under the box rules.
  void Report(const std::string& message) { FRun->Errors().Report(message); }
  // A seed typed into the dialog; empty, with a box, where it is none.
  std::string ReadSeed(const std::string& text) {
    std::string seed;
    FRun->Errors().Run([&] { seed = std::to_string(ReadTypedSeed(text)); });
    return seed;
  }
  // A movie recorded as the window records it, every so many steps (the
  // text typed for it): false, with a box, where the text is none. The
  // page hands over every set-up and step it shows (RecordFrame); stopped,
  // the movie is { name, bytes, note } for the download and the status
  // line, or null, with a box, where it took no frame.
  bool StartRecording(const std::string& everyText) {
    FRun->Errors().Run([&] {
      const auto every = static_cast<std::int32_t>(ReadCount(EveryOption, everyText));
      FMovieName = OfferedName(*FSession, TCommand::RecordMovie, "gif");
      FMovieBytes.clear();
      FRecording.emplace(every, [this](const unsigned char* bytes, std::size_t size) {
        FMovieBytes.append(reinterpret_cast<const char*>(bytes), size);
        return true;
      });
    });
    RecordFrame();
    return Recording();
  }
  void RecordFrame() {
    if (FRecording) FRecording->Record(*FSession);
  }
  bool Recording() const { return FRecording.has_value(); }
  emscripten::val StopRecording() {
    emscripten::val movie = emscripten::val::null();
    if (!FRecording) return movie;
    FRun->Errors().Run([&] {
      FRecording->Finish({});
      movie = emscripten::val::object();
      movie.set("name", FMovieName);
      movie.set("bytes", JsBytes(FMovieBytes));
      movie.set("note", MovieWrittenText(FMovieName, FRecording->Frames()));
    });
    FRecording.reset();
    FMovieBytes.clear();
    return movie;
  }
  // The name a download offers for the file of a command of the table
  // (by its name: "SavePicture").
  std::string OfferedFileName(const std::string& command, const std::string& suffix) const {
    for (const TCommandInfo& info : Commands) {
      if (info.Name == command) return OfferedName(*FSession, info.Command, suffix);
    }
    return {};
  }

  bool LatticeExists() const { return FSession->LatticeExists(); }
  int StepCount() const { return FSession->Simulation().StepCount; }
  std::string SetupSeed() const { return std::to_string(FSession->SetupSeed()); }
  int Columns() const { return FSession->Simulation().ColCount(); }
  int Rows() const { return FSession->Simulation().RowCount(); }

  // The status line: status holds what the page knows of the run,
  // running, pace, recording, longStep ([done, total] sub-steps of a long
  // step under way, or null) and pointer ([x, y] of the mouse over the
  // lattice picture, or null).
  emscripten::val Status(const emscripten::val& status) {
    TStatus& parts = FRun->Status();
    parts.LongStep.reset();
    if (!status["longStep"].isNull()) {
      parts.LongStep = std::pair{status["longStep"][0].as<std::int32_t>(), status["longStep"][1].as<std::int32_t>()};
    }
    parts.Running = status["running"].as<bool>();
    parts.Pace = status["pace"].as<std::size_t>();
    parts.Recording = status["recording"].as<bool>();
    parts.Note = status["note"].as<std::string>();
    parts.Pointer.reset();
    if (!status["pointer"].isNull()) {
      parts.Pointer = std::pair{status["pointer"][0].as<std::int32_t>(), status["pointer"][1].as<std::int32_t>()};
    }
    // Cut to the line's width, as the page draws it; the whole text goes
    // with it for the line's title.
    const std::string text = FRun->StatusText();
    const emscripten::val measure = status["measure"];
    emscripten::val shown = emscripten::val::object();
    shown.set("full", text);
    shown.set("head", text.substr(0, text.find(StatusSeparator)));
    shown.set("text", FittedStatusText(text, status["width"].as<int>(),
                                       [&](const std::string& part) { return measure(part).as<int>(); }));
    return shown;
  }
  // The locks of the link the page was opened with; its own links keep them.
  void Lock(const std::string& query) { FLocks = ReadLinkLocks(query); }
  // The stop rules of that link (until=): the run stops where one comes to
  // hold, its way to steps=N too.
  void Until(const std::string& query) { FRun->SetStopRules(ReadLink(query, ".").Until); }
  // The query of a link to this set-up at its step.
  std::string Link() const { return LinkQuery(*FSession, FLocks); }
  std::string LinkNote() const { return quarnel::LinkNote(*FSession); }
  // The query of a link the page opens in place of its own (a preset, a
  // dropped picture), what this page locks kept locked.
  std::string LockedLink(const std::string& query) const { return LockedLinkQuery(query, *FSession, FLocks); }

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
  // The measures view: whether the run moved on since the last look; the
  // rows as [name, value]; the plot of the chosen measure on a canvas of
  // that size, its texts measured by measure(text) (MeasurePlotObject).
  bool LookAtMeasures() { return FMeasures.Look(*FSession); }
  emscripten::val MeasureRows() const {
    emscripten::val rows = emscripten::val::array();
    for (const TMeasureRow& row : FMeasures.Rows()) {
      emscripten::val pair = emscripten::val::array();
      pair.call<void>("push", row.Name);
      pair.call<void>("push", row.Value);
      rows.call<void>("push", pair);
    }
    return rows;
  }
  emscripten::val MeasurePlot(int index, double width, double height, const emscripten::val& measure) const {
    return MeasurePlotObject(LayOutMeasurePlot(width, height, FMeasures.Points(static_cast<std::size_t>(index)),
                                               [&measure](const std::string& text) { return measure(text).as<double>(); }));
  }

  // The picture as a PNG file, the bytes quarnel-batch --png writes.
  emscripten::val PicturePng() const {
    const TLatticePicture* picture = FSession->Simulation().Picture();
    if (picture == nullptr) return emscripten::val::null();
    return JsBytes(LatticePng(*picture, PictureRunTexts(*FSession)));
  }
  // A PNG the browser encoded (the chart's), with the texts of the run.
  emscripten::val WithRun(const emscripten::val& png) const {
    return JsBytes(WithPngTexts(BytesOf(png), PictureRunTexts(*FSession)));
  }
  int PictureWidth() const { return FSession->Simulation().Picture() ? FSession->Simulation().Picture()->Width() : 0; }
  int PictureHeight() const {
    return FSession->Simulation().Picture() ? FSession->Simulation().Picture()->Height() : 0;
  }

  // The chart's data area, for a chart of that size (valid until the next
  // call that changes the session), and what lies around it, for the
  // page's font (TPageChart::Surroundings).
  emscripten::val ChartDataArea(int width, int height) { return FChartView.DataArea(width, height); }
  double ChartChanges() const { return FChartView.Changes(); }
  emscripten::val ChartSurroundings(int width, int height, const emscripten::val& font) const {
    return FChartView.Surroundings(width, height, font, FSession->Options().DecimalSymbol);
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
  emscripten::val FView;
  TPageChart FChartView;
  std::unique_ptr<TSession> FSession;
  std::unique_ptr<TFormRun> FRun;
  TMeasuresView FMeasures;
  TLinkLocks FLocks;
  double FState = 0;
  std::optional<TMovieRecorder> FRecording;
  std::string FMovieName;
  std::string FMovieBytes;

  void Changed() { ++FState; }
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
    field.set("help", FieldToolTip(info.Field, decimalSymbol));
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
    box.set("help", CheckBoxToolTip(info.Box));
    table.call<void>("push", box);
  }
  return table;
}

// The run a link asks for, as plain values: seed (digits, or empty for
// the clock), steps (null: none), texts (null: the default), checked,
// decimalSymbol, columns, rows, lockedFields and lockedBoxes (by table
// index), lockNote, embed; or { error } with the refusal.
emscripten::val ReadRunLink(const std::string& query, const std::string& decimalSymbol) {
  emscripten::val run = emscripten::val::object();
  TRunOptions options;
  TLinkLocks locks;
  bool embed = false;
  try {
    options = ReadLink(query, decimalSymbol);
    locks = ReadLinkLocks(query);
    embed = ReadLinkEmbed(query);
  } catch (const EOptionError& error) {
    run.set("error", std::string(error.what()));
    return run;
  }
  run.set("seed", options.Seed ? std::to_string(*options.Seed) : std::string());
  run.set("steps", options.StepsGiven ? emscripten::val(options.Steps) : emscripten::val::null());
  emscripten::val texts = emscripten::val::array();
  for (const auto& text : options.Texts) texts.call<void>("push", text ? emscripten::val(*text) : emscripten::val::null());
  run.set("texts", texts);
  emscripten::val checked = emscripten::val::array();
  for (const bool box : options.Checked) checked.call<void>("push", box);
  run.set("checked", checked);
  run.set("decimalSymbol", options.DecimalSymbol);
  run.set("columns", options.Columns);
  run.set("rows", options.Rows);
  emscripten::val lockedFields = emscripten::val::array();
  for (const bool locked : locks.Fields) lockedFields.call<void>("push", locked);
  run.set("lockedFields", lockedFields);
  emscripten::val lockedBoxes = emscripten::val::array();
  for (const bool locked : locks.Boxes) lockedBoxes.call<void>("push", locked);
  run.set("lockedBoxes", lockedBoxes);
  run.set("lockNote", LockNote(locks));
  run.set("embed", embed);
  return run;
}

// The run a dropped picture holds, as { query } of its link, or { error }.
emscripten::val ReadDroppedPicture(const emscripten::val& bytes, const std::string& name) {
  emscripten::val run = emscripten::val::object();
  try {
    run.set("query", LinkQuery(ReadPictureRun(BytesOf(bytes), name)));
  } catch (const EOptionError& error) {
    run.set("error", std::string(error.what()));
  }
  return run;
}

// The presets: name, title, look (what to look at) and query, the link's.
emscripten::val PresetTable() {
  emscripten::val table = emscripten::val::array();
  for (const TPreset& preset : Presets) {
    emscripten::val row = emscripten::val::object();
    row.set("name", std::string(preset.Name));
    row.set("title", std::string(preset.Title));
    row.set("look", std::string(preset.Look));
    row.set("query", LinkQuery(PresetArguments(preset)));
    table.call<void>("push", row);
  }
  return table;
}

emscripten::val PaceTable() {
  emscripten::val table = emscripten::val::array();
  for (const TPaceInfo& pace : Paces) {
    emscripten::val row = emscripten::val::object();
    row.set("caption", std::string(pace.Caption));
    row.set("stepsPerSecond", pace.StepsPerSecond);
    table.call<void>("push", row);
  }
  return table;
}

// The form's components and the status band, as plain objects: name,
// kind ("label", "panel", "button", "chart", "edit", "checkBox",
// "statusLine", "paceBox"), left, top, width, height, caption, right
// (aligned), field and box (table indices, or -1), tab (or -1).
emscripten::val FormLayout() {
  static constexpr std::array<std::string_view, 9> Kinds{"label", "panel", "button", "chart", "edit",
                                                         "checkBox", "timer", "statusLine", "paceBox"};
  emscripten::val table = emscripten::val::array();
  const auto add = [&table](const TComponentInfo& component) {
    if (component.Kind == TComponentKind::Timer) return;
    emscripten::val row = emscripten::val::object();
    row.set("name", std::string(component.Name));
    row.set("kind", std::string(Kinds[static_cast<std::size_t>(component.Kind)]));
    row.set("left", component.Place.Left);
    row.set("top", component.Place.Top);
    row.set("width", component.Place.Width);
    row.set("height", component.Place.Height);
    row.set("caption", std::string(ComponentCaption(component)));
    row.set("right", component.RightAligned);
    row.set("field", component.Field ? static_cast<int>(*component.Field) : -1);
    row.set("box", component.CheckBox ? static_cast<int>(*component.CheckBox) : -1);
    row.set("tab", component.TabOrder);
    row.set("accessibleName", std::string(AccessibleName(component.Kind)));
    table.call<void>("push", row);
  };
  for (const TComponentInfo& component : FormComponents) add(component);
  for (const TComponentInfo& component : StatusBand) add(component);
  return table;
}

// The lattice picture's size in the panel, as { width, height, smooth }.
emscripten::val PictureFitOf(int pictureWidth, int pictureHeight, double insideWidth, double insideHeight,
                             double devicePixelRatio) {
  const TPictureFit fit = FitPicture(pictureWidth, pictureHeight, insideWidth, insideHeight, devicePixelRatio);
  emscripten::val result = emscripten::val::object();
  result.set("width", fit.Width);
  result.set("height", fit.Height);
  result.set("smooth", fit.Smooth);
  return result;
}

// The measures' names, in their order.
emscripten::val MeasureNameList() {
  emscripten::val names = emscripten::val::array();
  for (const char* name : MeasureNames) names.call<void>("push", std::string(name));
  return names;
}

// The commands the page has: name (its button's id), buttonText (empty:
// no button), keys (the page's), help and menu (the title of the window's
// menu that holds it, which groups the page's buttons).
emscripten::val CommandTable() {
  emscripten::val table = emscripten::val::array();
  for (const TCommandInfo& info : Commands) {
    if (info.ButtonText.empty() && info.PageKeys.empty()) continue;
    emscripten::val row = emscripten::val::object();
    row.set("name", std::string(info.Name));
    row.set("buttonText", std::string(info.ButtonText));
    emscripten::val keys = emscripten::val::array();
    for (std::string_view rest = info.PageKeys; !rest.empty();) {
      const std::size_t end = rest.find("; ");
      keys.call<void>("push", std::string(rest.substr(0, end)));
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
    }
    row.set("keys", keys);
    row.set("help", std::string(info.Help));
    row.set("menu", std::string(MenuTitles[static_cast<std::size_t>(info.Menu)]));
    table.call<void>("push", row);
  }
  return table;
}

// Why the page cannot set up a run of that lattice and decimal symbol, in
// quarnel-batch's words; empty where it can. The page's memory grows up to
// a limit of its own, which is what it can get.
std::string PageSetupRefusal(int columns, int rows, const std::string& decimalSymbol) {
  const TMemoryRoom room{emscripten_get_heap_max() - emscripten_get_heap_size(), "the page can still get"};
  // A step comes back as an image, read into values before it takes the
  // run's place.
  const std::uint64_t stepBytes = 2 * SavedBytesPerCell * static_cast<std::uint64_t>(std::max(columns, 0)) *
                                  static_cast<std::uint64_t>(std::max(rows, 0));
  const auto refusal = SetupRefusal({{columns, rows, true, false}, decimalSymbol, stepBytes, false}, room);
  return refusal ? SetupRefusalText(*refusal) : std::string();
}

// The colour of a field whose text does not convert, as CSS writes it.
std::string MarkColour() { return CssColour(MarkRgb); }

int Faster(int pace) { return static_cast<int>(FasterPace(static_cast<std::size_t>(pace))); }
int Slower(int pace) { return static_cast<int>(SlowerPace(static_cast<std::size_t>(pace))); }

// The pace's clock in the page's milliseconds (performance.now()).
class TWebPaceClock {
 public:
  void Set(int pace, double now) { FClock.Set(static_cast<std::size_t>(pace), Nanoseconds(now)); }
  int Pace() const { return static_cast<int>(FClock.Pace()); }
  double Period() const { return static_cast<double>(FClock.Period()) / 1e6; }
  double Wait(double now) { return static_cast<double>(FClock.Wait(Nanoseconds(now))) / 1e6; }

 private:
  static std::int64_t Nanoseconds(double milliseconds) { return static_cast<std::int64_t>(milliseconds * 1e6); }
  TPaceClock FClock;
};


}  // namespace

EMSCRIPTEN_BINDINGS(quarnel) {
  emscripten::class_<TWebSession>("Session")
      .constructor<const std::string&, int, int, const std::string&, emscripten::val>()
      .function("setUp", &TWebSession::SetUp)
      .function("timerStep", &TWebSession::TimerStep)
      .function("state", &TWebSession::State)
      .function("image", &TWebSession::Image)
      .function("newSetup", &TWebSession::NewSetup)
      .function("startStopClicked", &TWebSession::StartStopClicked)
      .function("runToStep", &TWebSession::RunToStep)
      .function("recolour", &TWebSession::Recolour)
      .function("edited", &TWebSession::Edited)
      .function("left", &TWebSession::Left)
      .function("clicked", &TWebSession::Clicked)
      .function("setText", &TWebSession::SetText)
      .function("setChecked", &TWebSession::SetChecked)
      .function("boxOpened", &TWebSession::BoxOpened)
      .function("boxClosed", &TWebSession::BoxClosed)
      .function("report", &TWebSession::Report)
      .function("readSeed", &TWebSession::ReadSeed)
      .function("startRecording", &TWebSession::StartRecording)
      .function("recordFrame", &TWebSession::RecordFrame)
      .function("recording", &TWebSession::Recording)
      .function("stopRecording", &TWebSession::StopRecording)
      .function("offeredName", &TWebSession::OfferedFileName)
      .function("latticeExists", &TWebSession::LatticeExists)
      .function("stepCount", &TWebSession::StepCount)
      .function("setupSeed", &TWebSession::SetupSeed)
      .function("columns", &TWebSession::Columns)
      .function("rows", &TWebSession::Rows)
      .function("status", &TWebSession::Status)
      .function("lock", &TWebSession::Lock)
      .function("until", &TWebSession::Until)
      .function("link", &TWebSession::Link)
      .function("linkNote", &TWebSession::LinkNote)
      .function("lockedLink", &TWebSession::LockedLink)
      .function("picture", &TWebSession::Picture)
      .function("picturePng", &TWebSession::PicturePng)
      .function("withRun", &TWebSession::WithRun)
      .function("lookAtMeasures", &TWebSession::LookAtMeasures)
      .function("measureRows", &TWebSession::MeasureRows)
      .function("measurePlot", &TWebSession::MeasurePlot)
      .function("pictureWidth", &TWebSession::PictureWidth)
      .function("pictureHeight", &TWebSession::PictureHeight)
      .function("chartDataArea", &TWebSession::ChartDataArea)
      .function("chartChanges", &TWebSession::ChartChanges)
      .function("chartSurroundings", &TWebSession::ChartSurroundings)
      .function("csv", &TWebSession::Csv)
      .function("dump", &TWebSession::Dump);
  emscripten::function("fieldTable", &FieldTable);
  emscripten::function("checkBoxTable", &CheckBoxTable);
  emscripten::function("readLink", &ReadRunLink);
  emscripten::function("seedPrompt", &SeedPrompt);
  emscripten::function("everyPrompt", &EveryPrompt);
  emscripten::constant("defaultEvery", DefaultEvery);
  emscripten::function("stopRecordingText", +[] { return std::string(StopRecordingText); });
  emscripten::constant("noteMilliseconds", NoteMilliseconds);
  emscripten::function("paces", &PaceTable);
  emscripten::function("presetTable", &PresetTable);
  emscripten::function("readDroppedPicture", &ReadDroppedPicture);
  // A dropped file larger than any picture is refused before it is read.
  emscripten::constant("maxPictureBytes", static_cast<double>(MaxPictureFileBytes));
  emscripten::function("pictureTooLarge", +[](const std::string& name, double size) {
    return PictureRefusal(name, TooLargeReason(PictureFileKind, static_cast<std::uint64_t>(size)));
  });
  emscripten::function("embedSnippet", +[](const std::string& link) { return EmbedSnippet(link); });
  emscripten::function("formLayout", &FormLayout);
  emscripten::function("commandTable", &CommandTable);
  emscripten::function("menuTitles", +[] {
    emscripten::val titles = emscripten::val::array();
    for (const std::string_view title : MenuTitles) titles.call<void>("push", std::string(title));
    return titles;
  });
  emscripten::function("aboutText", &AboutText);
  emscripten::function("measureNames", &MeasureNameList);
  emscripten::function("fitPicture", &PictureFitOf);
  emscripten::function("setupRefusal", &PageSetupRefusal);
  emscripten::function("markColour", &MarkColour);
  emscripten::constant("statusMilliseconds", StatusMilliseconds);
  emscripten::constant("measuresMilliseconds", MeasuresMilliseconds);
  emscripten::function("fasterPace", &Faster);
  emscripten::function("slowerPace", &Slower);
  emscripten::class_<TWebPaceClock>("PaceClock")
      .constructor<>()
      .function("set", &TWebPaceClock::Set)
      .function("pace", &TWebPaceClock::Pace)
      .function("period", &TWebPaceClock::Period)
      .function("wait", &TWebPaceClock::Wait);
}

}  // namespace quarnel
