// The Python module quarnel: the growth model, driven as the window drives
// it, with its state as NumPy arrays.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <functional>
#include <limits>

#include "crystal_measures.h"
#include "field_values.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "front/input_kinds.h"
#include "front/movie_recorder.h"
#include "front/option_values.h"
#include "front/stop_rules.h"
#include "keyword_names.h"
#include "model/errors.h"
#include "model/setup_check.h"
#include "model/limits.h"
#include "model/session.h"
#include "model/totals.h"
#include "model/version.h"
#include "model_arrays.h"
#include "run_pictures.h"
#include "simulation_object.h"
#include "system/cores.h"
#include "system/memory_probe.h"

namespace py = pybind11;

namespace quarnel::python {

namespace {

// The model's texts are bytes, mostly UTF-8: those that are not decode as
// Utf8Argument takes them back.
py::str TextResult(const std::string& text) {
  // The decoder hands back a new reference, which reinterpret_steal takes over without counting it
  // again. With surrogateescape a byte such as 0xE9 that does not decode becomes the lone
  // surrogate U+DCE9, so no byte of the text is lost on the way to Python.
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape"));
}

// A message that quotes a text or a line of a file: bytes that are not
// UTF-8 are shown as \xff.
py::str MessageText(const std::string& message) {
  // Here the byte 0xE9 would come out as the four characters \xe9. That cannot be told from the
  // same characters typed in a text, so this is for messages and not for texts that set_text may
  // take back.
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "backslashreplace"));
}

// A whole number that is not a bool (True would pass as 1).
bool IsWholeNumber(const py::object& value) {
  return py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value);
}

// An empty result stands for None and is passed on as it is, so the choice of a seed is left to
// the session. A seed of 0 is a seed like others and is not taken for None.
std::optional<std::uint64_t> SeedArgument(const py::object& value) {
  if (value.is_none()) return std::nullopt;
  if (!IsWholeNumber(value)) {
    throw py::type_error("seed wants a whole number or None");
  }
  const py::int_ seed(value);
  // The comparison is made between Python integers, which have no upper limit, so -1 and 2**64 are
  // both refused here with a ValueError. Casting first would fail on them with an error that does
  // not name the keyword.
  if (seed < py::int_(0) || seed > py::int_(std::numeric_limits<std::uint64_t>::max())) {
    throw py::value_error("seed wants a whole number from 0 to 2**64-1");
  }
  return seed.cast<std::uint64_t>();
}

// The window's regional setting is one character, and quarnel-batch's
// --decimal-symbol refuses the same ones (CheckSetUp).
std::string DecimalSymbolArgument(const py::object& value) {
  // The type is all that is checked at this point. Whether the text will do as a decimal symbol is
  // decided in CheckSetUp, which MakeSession calls once the other arguments are read.
  if (!py::isinstance<py::str>(value)) throw py::type_error("decimal_symbol wants one character (str)");
  return Utf8Argument("decimal_symbol", value);
}

// A whole number from low to high for the keyword name.
std::int32_t CountArgument(std::string_view name, const py::object& value, std::int32_t low, std::int32_t high) {
  if (!IsWholeNumber(value)) throw py::type_error(std::string(name) + " wants a whole number");
  const py::int_ count(value);
  // Both ends belong to the range. With every=0 and a range from 1, the message reads "every wants
  // a number from 1 to 2147483647". The cast below relies on this check, since low and high are
  // themselves 32-bit.
  if (count < py::int_(low) || count > py::int_(high)) {
    throw py::value_error(std::string(name) + " wants a number from " + std::to_string(low) + " to " +
                          std::to_string(high));
  }
  return count.cast<std::int32_t>();
}

// None: every core the process may use.
std::optional<int> ThreadsArgument(const py::object& value) {
  if (value.is_none()) return std::nullopt;
  // CountArgument would refuse a wrong type too, but its message does not say that None is
  // allowed, so the type is looked at here first.
  if (!IsWholeNumber(value)) {
    throw py::type_error("threads wants a whole number or None");
  }
  return CountArgument("threads", value, 1, MaxThreads);
}

// A name that is not in the table becomes a KeyError, as a dict would raise it, so set_text and
// text fail before they touch the run.
TField FieldArgument(const std::string& name) {
  if (const auto field = FieldByKeyword(name)) return *field;
  throw py::key_error("no text field named " + name);
}

// The counterpart of FieldArgument for set_checked and checked, with the same KeyError for an
// unknown name.
TCheckBox CheckBoxArgument(const std::string& name) {
  if (const auto box = CheckBoxByKeyword(name)) return *box;
  throw py::key_error("no check box named " + name);
}

// A run that cannot be set up is refused before anything is allocated, as
// quarnel-batch refuses it: a lattice or decimal symbol with ValueError, a
// lattice that does not fit in memory with MemoryError.
void CheckSetUp(std::int32_t columns, std::int32_t rows, std::string_view decimalSymbol, bool fromStateFile) {
  // The memory room is measured anew at each call, so the same lattice can be accepted at one
  // moment and refused at another. The refusal is a value and not an exception; the switch below
  // turns its kind into the Python exception.
  const auto refusal = SetupRefusal({{columns, rows, true, false}, decimalSymbol, 0, fromStateFile},
                                    MemoryRoom(AvailableMemory(), AddressSpaceLeft()));
  if (!refusal) return;
  switch (refusal->Kind) {
    case TSetupRefusal::TKind::Lattice:
      throw py::value_error("lattice " + refusal->Message);
    case TSetupRefusal::TKind::DecimalSymbol:
      throw py::value_error("decimal_symbol " + refusal->Message);
    case TSetupRefusal::TKind::Memory:
      break;
  }
  // pybind11 has no exception class of its own that carries a message to MemoryError. The error is
  // therefore set through the C API, and error_already_set then takes the pending error along
  // through the C++ frames.
  PyErr_SetObject(PyExc_MemoryError, MessageText(refusal->Message).ptr());
  throw py::error_already_set();
}

// Text keywords in the order of the fields' table; None keeps the default
// text. Check boxes in the order of theirs.
using TTextKeywords = std::array<py::object, Fields.size()>;
using TCheckBoxKeywords = std::array<py::object, CheckBoxes.size()>;

// The window's creation. Throws what the model throws.
std::unique_ptr<TSimulationObject> MakeSession(const py::object& latticeObject, const py::object& seed,
                                      const TTextKeywords& texts, const TCheckBoxKeywords& checked,
                                      const py::object& decimalSymbol, const py::object& threads) {
  TSessionOptions options;
  const auto lattice = LatticeValue(latticeObject);
  options.Columns = lattice.first;
  options.Rows = lattice.second;
  options.Seed = SeedArgument(seed);
  // This has to come before the texts: FieldText is given the symbol to write numbers with. With
  // decimal_symbol="," a threshold of 0.07 is stored as "0,07".
  options.DecimalSymbol = DecimalSymbolArgument(decimalSymbol);
  for (const TFieldInfo& info : Fields) {
    // The arrays arrive in the order of the tables, because DefineInit names its parameters from
    // them, but they are indexed here by the enumeration's value. Both tables must therefore list
    // their entries in the order of those values, or a text would end up in another field.
    const auto slot = static_cast<std::size_t>(info.Field);
    // For None the slot in options stays as TSessionOptions made it, which is how a keyword left
    // out differs from an empty text.
    if (!texts[slot].is_none()) {
      options.Texts[slot] = FieldText(KeywordName(info.Field), texts[slot], options.DecimalSymbol);
    }
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    const auto slot = static_cast<std::size_t>(info.Box);
    options.Checked[slot] = CheckBoxValue(KeywordName(info.Box), checked[slot]);
  }
  options.Threads = ThreadsArgument(threads);
  options.Cores = UsableCores();
  CheckSetUp(options.Columns, options.Rows, options.DecimalSymbol, false);
  auto session = std::make_unique<TSession>(options);
  {
    // Set-up can take a while on a large lattice, so other Python threads may run during it. The
    // block ends the release before the result is wrapped, and if SetUp throws, the lock is taken
    // back while the stack unwinds, before pybind11 turns the exception into a Python one.
    const py::gil_scoped_release unlocked;
    session->SetUp();
  }
  return std::make_unique<TSimulationObject>(std::move(session));
}

// Ctrl+C within a long step: Python's handler runs (KeyboardInterrupt is
// then pending) and the step is taken back. Set for one call of step().
// The step runs without the interpreter's lock; taking it back to look can
// wait for another thread's turn, so it is looked for now and then only.
class TInterruptStop : public TStopRequest {
 public:
  // The run keeps the address of this object, not a copy, so the run must outlive it and it must
  // stay where it was made.
  explicit TInterruptStop(TSession& run) : FRun(run) { FRun.SetStopRequest(this); }
  // This also happens when a step throws. Without it the run would be left with a pointer to an
  // object on a stack frame that is gone, and the next step could call through it.
  ~TInterruptStop() override { FRun.SetStopRequest(nullptr); }
  TInterruptStop(const TInterruptStop&) = delete;
  TInterruptStop& operator=(const TInterruptStop&) = delete;

  // Called from within a step, while StepRun has given up the interpreter's lock, so nothing of
  // Python may be touched before the lock is taken below. The two numbers passed in are not needed
  // for the decision.
  bool StopWanted(std::int32_t, std::int32_t) override {
    const auto now = std::chrono::steady_clock::now();
    // Between two looks the answer costs no more than reading the clock. After a look at 0 ms the
    // next is due at 20 ms: calls at 5, 10 and 15 ms return false here, and one at 20 ms goes on
    // to look.
    if (now < FNextLook) return false;
    FNextLook = now + LookEvery;
    const py::gil_scoped_acquire locked;
    // A result other than 0 means that a signal handler raised. Its exception stays pending in
    // this thread after the lock is given back, and StepRun picks it up. Python runs signal
    // handlers in its main thread, so in another thread the check finds nothing and the step goes
    // on.
    return PyErr_CheckSignals() != 0;
  }

 private:
  static constexpr auto LookEvery = std::chrono::milliseconds(20);
  TSession& FRun;
  std::chrono::steady_clock::time_point FNextLook{};
};

// A count of steps for step() and run(), as quarnel-batch's --steps takes it.
std::int32_t StepCountArgument(const std::string& method, const py::int_& count) {
  // pybind11 has already made sure of an int, but bool is a subclass of int and gets through that
  // test. step(True) would otherwise run one step.
  if (py::isinstance<py::bool_>(count)) throw py::type_error(method + " wants a whole number of steps, not a bool");
  // 0 is a valid count: no step runs, though run() still looks at its rules once. The upper end is
  // the largest 32-bit count, 2147483647, so the cast cannot overflow.
  if (count < py::int_(0) || count > py::int_(std::numeric_limits<std::int32_t>::max())) {
    throw py::value_error(method + " wants a count of steps from 0 to " +
                          std::to_string(std::numeric_limits<std::int32_t>::max()));
  }
  return count.cast<std::int32_t>();
}

// run()'s until: None, a rule's text, or an iterable of them.
std::vector<TStopRule> UntilArgument(const py::object& until) {
  std::vector<TStopRule> rules;
  // Rules are added in the order given, and a text that is not a rule ends the reading with an
  // exception, so StepRun never starts with part of a list.
  const auto read = [&rules](const py::handle& text) {
    if (!py::isinstance<py::str>(text)) {
      throw py::type_error("until wants a stop rule's text or a list of them, not " +
                           py::str(py::type::of(text).attr("__name__")).cast<std::string>());
    }
    try {
      rules.push_back(ReadStopRule("until", text.cast<std::string>()));
    } catch (const EOptionError& error) {
      // The module's exception translator has no case for EOptionError, so it is turned into a
      // ValueError here, with the reader's own message.
      throw py::value_error(error.what());
    }
  };
  if (until.is_none()) return rules;
  // A str is itself iterable, so it has to be tested first, or "touches-edge" would be read letter
  // by letter. A value that cannot be iterated also goes to read, which refuses it by type:
  // until=5 ends its message with "not int".
  if (py::isinstance<py::str>(until) || !py::isinstance<py::iterable>(until)) {
    read(until);
  } else {
    for (const py::handle text : until) read(text);
  }
  return rules;
}

// Up to count steps, or until one of the rules holds (looked at before the
// first step and after each): the rule that held, or null. afterStep sees
// the run after each step.
const TStopRule* StepRun(TSession& run, std::int32_t count, const std::vector<TStopRule>& rules,
                         const std::function<void()>& afterStep = {}) {
  // Declared before the loop so that one registration serves all the steps of this call, and it is
  // withdrawn on each way out, by return or by exception.
  TInterruptStop stop(run);
  // A rule that holds already makes the loop's condition false at once, so no step is run. With
  // count=3 and no rule ever holding, the rules are looked at four times: here and after each of
  // the three steps.
  const TStopRule* rule = HoldingRule(rules, run.Simulation());
  for (std::int32_t done = 0; done < count && rule == nullptr; ++done) {
    try {
      // Other threads go on meanwhile; this one holds the run.
      const py::gil_scoped_release unlocked;
      // An exception of the model passes through this function untouched. The steps finished
      // before it stay done, and afterStep is not called for the one that failed.
      run.Step();
    } catch (const EStepStopped&) {
      // The exception to raise is the one StopWanted left pending. The release above was declared
      // inside the try block, so it has ended and the lock is held again when this handler runs,
      // as error_already_set requires.
      throw py::error_already_set();
    }
    // Ctrl+C stops a run of short steps between two of them.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    // Called with the interpreter's lock held and before the rules are looked at, so the callback
    // also sees the step at which a rule ends the run.
    if (afterStep) afterStep();
    rule = HoldingRule(rules, run.Simulation());
  }
  return rule;
}

// A str, bytes or os.PathLike, as the system takes it (os.fsencode); a
// path holding a null byte is refused, as open() refuses it.
std::string PathArgument(const py::object& path) {
  // os.fsencode turns bytes that came in as surrogates back into the bytes they were, so file
  // names that do not decode still work. For an object of another type it raises its own
  // TypeError, which passes through as it is.
  const auto bytes = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
  // A std::string can hold a null byte, but a system call reads a path only up to the first one:
  // "a\0b" would quietly name the file "a".
  if (bytes.find('\0') != std::string::npos) throw py::value_error("path has an embedded null byte");
  return bytes;
}

// The caller must set errno right before the call. Python chooses the subclass of OSError from the
// number, so ENOENT comes out as FileNotFoundError, and the path is kept in the exception's
// filename.
[[noreturn]] void RaiseFileError(const std::string& path) {
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
  throw py::error_already_set();
}

// Written as quarnel-batch writes its outputs: a file is replaced only once
// the new one is complete and on the disk, links are followed, devices and
// pipes written where they are. Returns the system's error number, 0 when
// written.
int WriteOutput(const std::function<void(std::ostream&)>& write, const std::string& path) {
  try {
    TOutputFile file(path, StandardOutputStream());
    // This runs without the interpreter's lock, so write must not touch Python objects. The order
    // counts: if write or Finish throws, Publish is not reached.
    write(file.Stream());
    file.Finish();
    file.Publish();
    return 0;
  } catch (const EOutputError& error) {
    // An error without a number of its own is reported as EIO, because a returned 0 would tell
    // SaveOutput that the file was written.
    return error.Error() != 0 ? error.Error() : EIO;
  }
}

// The other threads run while it is written: a FIFO waits for its reader.
// Ctrl+C ends that wait. "-" is a file of that name here.
void SaveOutput(const std::function<void(std::ostream&)>& write, const py::object& pathObject) {
  const std::string path = PathArgument(pathObject);
  for (;;) {
    int error = 0;
    {
      const py::gil_scoped_release unlocked;
      // Written as "./-", the name still means the file in the current folder but can no longer be
      // taken for the sign of standard output. An error names the path as the caller gave it.
      error = WriteOutput(write, path == "-" ? "./-" : path);
    }
    if (error == 0) return;
    if (error != EINTR) {
      // The number is put back into errno because taking the lock again, when the block above
      // ended, may have changed it.
      errno = error;
      RaiseFileError(path);
    }
    // An interrupted write is not yet a failure. If the signal's handler raised, its exception
    // goes out here; if it returned normally, the loop writes again from the start. The write
    // callback must therefore be able to run more than once and give its whole output each time.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
}

// A picture is made first, with the interpreter's lock, then written.
void SaveBytes(const std::string& bytes, const py::object& path) {
  // Capturing bytes by reference is enough, because SaveOutput calls the function before it
  // returns and does not keep it.
  SaveOutput([&bytes](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); },
             path);
}

// The run from here, recorded as quarnel-batch --movie records its run: the
// state now, then each step, a frame every so many steps (and the state a
// rule stopped at). The movie is held until the run ends, then written.
std::string RecordMovie(TSession& run, const py::object& path, std::int32_t count,
                        const std::vector<TStopRule>& rules, std::int32_t every, int framesPerSecond) {
  std::string bytes;
  TMovieRecorder movie(
      every,
      [&bytes](const unsigned char* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
      },
      framesPerSecond);
  // The state before the first step is offered too, so 25 steps make 26 calls of Record. Which of
  // them become frames is the recorder's decision, from the interval it was given.
  movie.Record(run);
  // If a step fails or Ctrl+C ends the run, the exception leaves from here and nothing is written
  // to path, since the frames so far are held in bytes alone.
  const TStopRule* rule = StepRun(run, count, rules, [&movie, &run] { movie.Record(run); });
  // A rule can hold at a step that is no multiple of every: with every=10 and a stop at step 23,
  // this is what offers the recorder the final state.
  if (rule != nullptr) movie.RecordStop(run);
  try {
    if (!movie.Finish(PathArgument(path))) throw std::runtime_error("the GIF encoder failed");
  } catch (const std::runtime_error& error) {
    // Both ways Finish can fail, by returning false or by throwing a runtime_error, reach the
    // caller as a ValueError.
    throw py::value_error(error.what());
  }
  SaveBytes(bytes, path);
  return rule != nullptr ? rule->Text : std::string(StepsReason);
}

// Taken in as quarnel-batch --resume takes it: a folder, a FIFO or a
// device is refused at once, as is a file larger than a state file can be,
// with OSError (IsADirectoryError for a folder).
std::unique_ptr<TSimulationObject> LoadState(const py::object& pathObject, const py::object& threads) {
  const std::string path = PathArgument(pathObject);
  // Threads and cores are the choice of this process and are set here. The rest of the run comes
  // from the file through Load, which is why SetUp is not called.
  TSessionOptions options;
  options.Threads = ThreadsArgument(threads);
  options.Cores = UsableCores();
  auto session = std::make_unique<TSession>(options);
  // Turns an input error into the exception open() would raise. Calling OSError with an error
  // number, a message and a file name makes Python choose the subclass itself, EISDIR giving
  // IsADirectoryError, so the type to set is read back from the instance.
  const auto raise = [&path](const EInputError& error) {
    const py::object instance = py::reinterpret_borrow<py::object>(PyExc_OSError)(
        error.Error(), MessageText(error.what()), py::module_::import("os").attr("fsdecode")(py::bytes(path)));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
    throw py::error_already_set();
  };
  // Kept in an optional so that it can be opened inside the try block and still live on for the
  // stream and for Load. raise always throws, so file holds a value once the block is passed.
  std::optional<TInputFile> file;
  try {
    file.emplace(path, StateFileKind);
  } catch (const EInputError& error) {
    raise(error);
  }
  TInputStream in(*file);
  try {
    // The file's cells are held beside the run until all are read.
    // The file's decimal symbol is the reader's to check.
    session->Load(in.Stream(), [](std::int32_t columns, std::int32_t rows) { CheckSetUp(columns, rows, ".", true); });
  } catch (const EInputError& error) {
    // Opening can succeed and reading still fail later, so the same conversion is needed a second
    // time.
    raise(error);
  } catch (const EStateFileError& error) {
    // The class is made when the module is set up and is not kept in a C++ variable that reaches
    // this function, so it is looked up by name in the module.
    const py::object type = py::module_::import("quarnel").attr("StateFileError");
    PyErr_SetObject(type.ptr(), MessageText(path + ": " + error.what()).ptr());
    throw py::error_already_set();
  }
  return std::make_unique<TSimulationObject>(std::move(session));
}

// "a, b, c"
std::string Listed(const std::vector<TField>& fields) {
  std::string list;
  for (const TField field : fields) list += (list.empty() ? "" : ", ") + KeywordName(field);
  return list;
}

// When each text is read, from the model's table of the fields.
std::string ReadingMoments() {
  // The lists come from the tables, so the help text follows a change to when a field is read. The
  // fields read again at a reset share a line with those of the set-up, because new_setup() reads
  // both.
  std::vector<TField> atReset;
  for (const TFieldInfo& info : Fields) {
    if (info.ReadAtReset) atReset.push_back(info.Field);
  }
  return "The texts are read where the window reads them:\n- at set-up and new_setup(): " +
         Listed(FieldsReadAt(TReadAt::Setup)) + ", " + Listed(atReset) + ";\n- at every step, in this order:\n  " +
         Listed(FieldsReadAt(TReadAt::Step)) + ".\n";
}

constexpr const char* ModuleDoc = R"(The Quarnel growth model: an undercooled melt solidifying on a wrapped
lattice, the same model as the window and quarnel-batch, bit for bit.

Every array the Simulation hands out is a fresh copy of the model's state
at that moment (see Simulation).)";

// The constructor's keywords, one per field and check box of the tables.
template <std::size_t>
using TTextKeyword = py::object;
template <std::size_t>
using TCheckBoxKeyword = py::object;

// Each index of a table becomes one py::object parameter, through alias templates that ignore
// their number, and one py::arg. pybind11 matches the two by position, so the parameters and the
// args must stay in the same order. py::arg keeps a pointer to its name, not a copy, hence
// StoredKeyword.
template <std::size_t... Text, std::size_t... Box>
void DefineInit(py::class_<TSimulationObject>& simulation, std::index_sequence<Text...>, std::index_sequence<Box...>) {
  simulation.def(py::init([](const py::object& lattice, const py::object& seed,
                             TTextKeyword<Text>... texts, TCheckBoxKeyword<Box>... checked,
                             const py::object& decimalSymbol, const py::object& threads) {
                   return MakeSession(lattice, seed, {texts...}, {checked...}, decimalSymbol, threads);
                 }),
                 py::kw_only(), py::arg("lattice") = py::make_tuple(101, 101),
                 py::arg("seed") = py::none(), (py::arg(StoredKeyword(Fields[Text].Field)) = py::none())...,
                 (py::arg(StoredKeyword(CheckBoxes[Box].Box)) = py::bool_(false))...,
                 py::arg("decimal_symbol") = py::str("."),
                 py::arg("threads") = py::none());
}

// "Simulation(*, lattice=(101, 101), seed=None, iterations=..., …)", lines
// broken before 80 characters.
std::string Signature() {
  // Field and check box names follow the tables, but the four fixed keywords and their defaults
  // are written out here a second time and must be changed together with DefineInit.
  std::vector<std::string> parts{"lattice=(101, 101)", "seed=None"};
  for (const TFieldInfo& info : Fields) parts.push_back(KeywordName(info.Field) + "=...");
  for (const TCheckBoxInfo& info : CheckBoxes) parts.push_back(KeywordName(info.Box) + "=False");
  parts.insert(parts.end(), {"decimal_symbol=\".\"", "threads=None"});
  std::string text = "Simulation(*,";
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string part = parts[i] + (i + 1 < parts.size() ? "," : ")");
    // The sum is the length of the line so far, a space and the next part. "Simulation(*," has 13
    // characters, "lattice=(101, 101)," brings it to 13 + 1 + 19 = 33, and "seed=None," to 33 + 1
    // + 10 = 44. A part that would take it past 79 starts a new line.
    if (text.size() - lineStart + 1 + part.size() > 79) {
      text += "\n          ";
      // 11 is the length of the break just added, a newline and ten spaces, so a continued line is
      // counted from its newline. With the space put before each part, the keywords line up right
      // after "Simulation(".
      lineStart = text.size() - 11;
    }
    text += " " + part;
  }
  return text + "\n\n";
}

constexpr const char* SimulationDoc = R"(One run of the model, set up as a new window sets it up.

)";

constexpr const char* KeywordsDoc = R"(lattice is (columns, rows) or "COLSxROWS", as quarnel-batch --lattice takes
it. seed makes the run repeatable (the same seed gives quarnel-batch --seed's
run); None seeds from the clock. The eight text keywords take the texts of
the window's fields, or a number: an int as its digits, a float as the
shortest text that reads back to it, as repr writes it without a ".0" to
end it (0.07 is "0.07", 2.0 "2", 1e-05 "1e-05"), with decimal_symbol for
its ".": threshold=0.07 is --threshold 0.07. The
model reads that text as the window reads it, to 80 bits, not the float's
binary value. Unset ones keep the window's default text, written with
decimal_symbol. The check boxes take True or False. decimal_symbol is the
regional decimal symbol the texts are read with: "." here, whatever the
locale. threads is how many threads a step is spread over (None: every core
the process may use); the results are the same for any number.

)";

// The word "there" in the first sentence points back to the list ReadingMoments writes, so this
// text has to follow directly after it in simulationDoc.
constexpr const char* ErrorsDoc = R"(A text that does not convert raises ConvertError there; arithmetic faults raise
Overflow or InvalidOperation. After an error the simulation keeps the state
the step left and can go on.

The array properties are copies, not views: each holds the state at the
moment it was read and never changes as the run goes on, and writing to it
cannot reach the model. Reading one costs a pass over the lattice.)";

}  // namespace

}  // namespace quarnel::python

using namespace quarnel;
using namespace quarnel::python;

PYBIND11_MODULE(quarnel, module) {
  module.doc() = ModuleDoc;
  module.attr("__version__") = std::string(quarnel::ProgramVersion());

  // py::exception creates the class and adds it to the module but does not connect the C++
  // exception with it; the translator below does that for three of them, and LoadState raises
  // StateFileError itself. Through the built-in base class, code that catches ValueError also
  // catches a ConvertError.
  const py::object convertError =
      py::exception<EConvertError>(module, "ConvertError", PyExc_ValueError);
  convertError.attr("__doc__") = "A field text that does not convert to a number.";
  const py::object overflow = py::exception<EOverflow>(module, "Overflow", PyExc_OverflowError);
  overflow.attr("__doc__") = "Floating point overflow in the model.";
  const py::object invalidOperation = py::exception<EInvalidOp>(module, "InvalidOperation", PyExc_ArithmeticError);
  invalidOperation.attr("__doc__") = "Invalid floating point operation in the model.";
  const py::object stateFileError = py::exception<EStateFileError>(module, "StateFileError", PyExc_ValueError);
  stateFileError.attr("__doc__") = "A state file that cannot be read; the message names the file and the line.";

  // A conversion error says what the window's error box says; the
  // arithmetic errors carry the run time's own messages.
  py::register_exception_translator([](std::exception_ptr error) {
    const auto raise = [](const char* type, const std::string& message) {
      // pybind11 takes a translator as a plain function pointer, so the lambda cannot capture the
      // classes made above. They are found by name when an error is raised, so these names must
      // match the ones registered.
      const py::object exceptionType = py::module_::import("quarnel").attr(type);
      PyErr_SetObject(exceptionType.ptr(), MessageText(message).ptr());
    };
    try {
      // An exception that none of the handlers below catches leaves this function again, and
      // pybind11 then tries the next translator, down to its own for the standard exceptions.
      if (error) std::rethrow_exception(error);
    } catch (const EConvertError& caught) {
      // Said as the window's error box says it, after the keyword that holds the text.
      const std::string keyword = caught.Field ? KeywordName(*caught.Field) : std::string();
      const py::object type = py::module_::import("quarnel").attr("ConvertError");
      // The instance is built by hand because it carries an extra attribute, keyword. For an error
      // in the field threshold the message starts with "threshold: " and keyword is "threshold";
      // for an error tied to no field the prefix is left out and keyword is None.
      const py::object instance = type(MessageText((keyword.empty() ? "" : keyword + ": ") + ErrorBoxText(caught.what())));
      instance.attr("keyword") = keyword.empty() ? py::object(py::none()) : py::object(py::str(keyword));
      PyErr_SetObject(type.ptr(), instance.ptr());
    } catch (const EOverflow& caught) {
      raise("Overflow", caught.what());
    } catch (const EInvalidOp& caught) {
      raise("InvalidOperation", caught.what());
    }
  });

  module.def(
      "measure",
      [](const py::object& mask, const py::object& origin, const py::object& earlier, const py::object& steps) {
        return MeasuresDict(MeasureMask(mask, origin, earlier, steps));
      },
      py::arg("mask"), py::kw_only(), py::arg("origin") = py::none(), py::arg("earlier") = py::none(),
      py::arg("steps") = py::none(),
      "The crystal's measures of a 2-D boolean mask (rows, columns), from the cell origin=(row, column) it grew "
      "from (None: the centre cell, where a Simulation's crystal grows from): a dict with the columns of "
      "quarnel-batch --measures, None where a value is undefined. The mask wraps at its edges as the lattice does. "
      "It is measured where it lies, whatever its strides (a broadcast view too); MemoryError, before anything is "
      "allocated, where its measures would not fit in memory. A mask alone has no tip_velocity: earlier=, the "
      "mask steps= steps before, gives it, the tips' mean reach gained per step.");

  // Put together at import, because the signature and the reading moments are computed from the
  // tables and cannot be one literal.
  static const std::string simulationDoc =
      SimulationDoc + Signature() + KeywordsDoc + ReadingMoments() + ErrorsDoc;
  py::class_<TSimulationObject> simulationClass(module, "Simulation", simulationDoc.c_str());
  // The sizes are those of the tables, so a field or check box added to its table gets a
  // constructor keyword without a change here.
  DefineInit(simulationClass, std::make_index_sequence<Fields.size()>(),
             std::make_index_sequence<CheckBoxes.size()>());
  // Every method looks at self through TUse: set up, and not in use by
  // another thread.
  const auto readOnly = [&simulationClass](const char* name, auto read, const char* doc) {
    // The temporary TUse lives until read has returned, so the run stays held while the result is
    // copied out of it. read must return a value of its own and not a reference into the run,
    // since the hold ends with this statement.
    simulationClass.def_property_readonly(
        name, [read](TSelf self) { return read(*TUse(self)); }, doc);
  };
  simulationClass
      .def(
          "step",
          [](TSelf self, const py::int_& count) {
            // The count is checked before the run is taken, so a wrong argument is reported as
            // such even while another thread is using the simulation.
            const std::int32_t steps = StepCountArgument("step", count);
            // The hold on the run lasts until StepRun returns, including the times when the
            // interpreter's lock is given up within a step.
            StepRun(*TUse(self), steps, {});
          },
          py::arg("count") = 1,
          "Runs count timer steps; raises on the first one that fails, leaving the state it reached. "
          "Other threads run while it computes.")
      .def(
          "run",
          [](TSelf self, const py::int_& steps, const py::object& until) {
            const std::int32_t count = StepCountArgument("run", steps);
            // Reading until may run Python code of the caller, such as a generator. That happens
            // before the run is taken, so such code can still use this simulation.
            const std::vector<TStopRule> rules = UntilArgument(until);
            const TStopRule* rule = StepRun(*TUse(self), count, rules);
            return rule != nullptr ? rule->Text : std::string(StepsReason);
          },
          py::arg("steps"), py::arg("until") = py::none(),
          "Runs up to steps timer steps, as quarnel-batch --steps and --until do: until is a stop rule's text, "
          "or a list of them, the first that holds ending the run (touches-edge, no-growth:N or solid-fraction:F, "
          "see quarnel-batch --help), looked at before the first step and after each one. Returns why it stopped: "
          "the text of the rule that held (a rule that holds already runs no step), or \"steps\" once it ran them "
          "all; .step_count says where. Raises on a step that fails, as step() does.")
      .def(
          "new_setup",
          [](TSelf self, const py::object& seedObject) {
            const auto seed = SeedArgument(seedObject);
            const TUse run(self);
            // Declared after run, so it is destroyed first: the interpreter's lock is back before
            // the hold on the run ends, also when NewSetup throws.
            const py::gil_scoped_release unlocked;
            run->NewSetup(seed);
          },
          py::arg("seed") = py::none(),
          "As the \"new Setup\" button: step 0, the lattice reset, the iteration steps and constants read again. "
          "With a seed, the new set-up starts from it; without one, a simulation made with a seed draws the next "
          "seed of its sequence and one seeded from the clock takes a new seed from the clock. Either way the "
          "set-up is the one a new Simulation with that seed makes, and .seed says which.")
      .def(
          "set_text",
          [](TSelf self, const std::string& name, const py::object& text) {
            const TField field = FieldArgument(name);
            const TUse run(self);
            // A number is written with the symbol this run uses, which for a loaded run is the
            // state file's: 0.5 becomes "0,5" where the symbol is a comma.
            run->EditText(field, FieldText(name, text, run->Texts().DecimalSymbol()));
          },
          py::arg("name"), py::arg("text"),
          "Sets a field's text, as typing it into the window; multiplier recolours the lattice at once.")
      .def(
          "save",
          [](TSelf self, const py::object& path) {
            const TUse run(self);
            // Save runs without the interpreter's lock, but run keeps the simulation held, so no
            // other thread can step it halfway through the file. After an interrupted write
            // SaveOutput calls this again, and the whole state is written anew.
            SaveOutput([&run](std::ostream& out) { run->Save(out); }, path);
          },
          py::arg("path"),
          "Writes the run as a state file (as quarnel-batch --save), replacing path once it is complete: "
          "Simulation.load, quarnel-batch --resume and the window's \"Open state…\" go on from it bit for bit.")
      .def_static("load", &LoadState, py::arg("path"), py::kw_only(), py::arg("threads") = py::none(),
                  "The run a state file holds (of save, quarnel-batch --save or the window's \"Save state…\"), "
                  "with its lattice, seed, texts, check boxes, decimal symbol and chart; it goes on as the run "
                  "that was saved would have. A file that cannot be read raises StateFileError, naming the line.")
      .def(
          "text",
          [](TSelf self, const std::string& name) {
            const TField field = FieldArgument(name);
            return TextResult(TUse(self)->Texts().FieldText(field));
          },
          py::arg("name"),
          "A field's text. A byte that is not UTF-8 (from a state file) comes as a surrogate, as Python decodes "
          "file names, and set_text takes it back.")
      .def(
          "set_checked",
          [](TSelf self, const std::string& name, const py::object& checked) {
            const TCheckBox box = CheckBoxArgument(name);
            TUse(self)->ClickCheckBox(box, CheckBoxValue(name, checked));
          },
          py::arg("name"), py::arg("checked"),
          "Ticks or clears a check box (aging, random_seed, field); field recolours the lattice when it changes.")
      .def(
          "checked",
          [](TSelf self, const std::string& name) {
            const TCheckBox box = CheckBoxArgument(name);
            return TUse(self)->Texts().IsChecked(box);
          },
          py::arg("name"), "Whether a check box is ticked.")
      .def(
          "measure",
          [](TSelf self, const py::object& earlier, const py::object& steps) {
            const TUse run(self);
            const TSimulation& simulation = run->Simulation();
            TCrystalMeasures measures = MeasureCrystal(simulation);
            const auto [column, row] = TSimulation::CentreCell(simulation.ColCount(), simulation.RowCount());
            // The two calls count in different orders: CentreCell takes columns before rows and
            // returns the column first, while this one takes the row count before the column count
            // but the centre as column and row. The arguments are plain numbers, so the compiler
            // would not notice a swap.
            measures.TipVelocity = TipVelocitySince({measures.TipReach, measures.TouchesEdge}, simulation.RowCount(),
                                                    simulation.ColCount(), {column, row}, earlier, steps);
            return MeasuresDict(measures);
          },
          py::kw_only(), py::arg("earlier") = py::none(), py::arg("steps") = py::none(),
          "The measures of the crystal now, as quarnel.measure(self.states.astype(bool), earlier=, steps=) gives "
          "them.")
      .def(
          "save_png", [](TSelf self, const py::object& path) { SaveBytes(LatticePngBytes(*TUse(self)), path); },
          py::arg("path"),
          "Writes the lattice picture as quarnel-batch --png writes it, the same bytes, holding the run at this "
          "step: quarnel-batch --replay and the window's \"Open…\" repeat it.")
      .def(
          "save_chart_png", [](TSelf self, const py::object& path) { SaveBytes(ChartPngBytes(*TUse(self)), path); },
          py::arg("path"), "Writes the potential chart as quarnel-batch --chart-png writes it, holding the run.")
      .def(
          "record_movie",
          [](TSelf self, const py::object& path, const py::int_& steps, const py::object& until,
             const py::object& every, const py::object& fps) {
            // All the arguments but path are checked before the run is taken, so a bad rule,
            // interval or frame rate costs no steps.
            const std::int32_t count = StepCountArgument("record_movie", steps);
            const std::vector<TStopRule> rules = UntilArgument(until);
            const std::int32_t interval =
                CountArgument("every", every, 1, std::numeric_limits<std::int32_t>::max());
            const int framesPerSecond = CountArgument("fps", fps, 1, MaxFramesPerSecond);
            // The hold covers the writing of the file too, so other threads cannot use the run
            // until the movie is out.
            return RecordMovie(*TUse(self), path, count, rules, interval, framesPerSecond);
          },
          py::arg("path"), py::arg("steps"), py::kw_only(), py::arg("until") = py::none(), py::arg("every") = 1,
          py::arg("fps") = DefaultFramesPerSecond,
          "Runs as run(steps, until=) does and writes the run as a movie, as quarnel-batch --movie --every --fps "
          "writes it: the lattice picture now and after each step whose count is a multiple of every (and where "
          "a rule stopped the run), one animated GIF holding the run to its last frame, so quarnel-batch "
          "--replay repeats it. From a new Simulation, the bytes of quarnel-batch --steps steps --movie. Returns "
          "why it stopped, as run() does; a step that fails raises and writes no movie, as does a run that took "
          "no frame (ValueError).")
      .def(
          "_repr_png_", [](TSelf self) { return py::bytes(LatticePngBytes(*TUse(self))); },
          "The lattice picture for IPython's display: the bytes save_png writes.")
      .def(
          "_repr_html_", [](TSelf self) { return HtmlView(*TUse(self)); },
          "The lattice picture, the chart and the window's status line for IPython's display.")
      .def("__repr__", [](TSelf self) {
        const TSimulation& simulation = TUse(self)->Simulation();
        // Columns come first, as in the lattice keyword: a new default run shows as
        // <quarnel.Simulation 101x101, step 0>.
        return "<quarnel.Simulation " + std::to_string(simulation.ColCount()) + "x" +
               std::to_string(simulation.RowCount()) + ", step " + std::to_string(simulation.StepCount) + ">";
      });
  readOnly(
      "seed", [](const TSession& run) { return run.SetupSeed(); },
      "The seed the current set-up started from: quarnel-batch --seed with it (and the same texts) "
      "repeats the run.");
  // Decoded like the field texts, so a symbol that is not UTF-8 comes back as a surrogate instead
  // of raising.
  readOnly("decimal_symbol", [](const TSession& run) { return TextResult(run.Texts().DecimalSymbol()); }, nullptr);
  readOnly("step_count", [](const TSession& run) { return run.Simulation().StepCount; }, "Steps since the set-up.");
  readOnly(
      "solid_cells", [](const TSession& run) { return SolidCells(run.Simulation().Lattice()); },
      "The number of solid cells.");
  // A Python float has 53 bits of significand and would round the 64 bits of this sum, hence the
  // NumPy scalar.
  readOnly(
      "potential_sum", [](const TSession& run) { return LongDoubleScalar(PotentialSum(run.Simulation().Lattice())); },
      "The 80-bit sum of all potentials in scan order (numpy.longdouble), as quarnel-batch's CSV.");
  // The arrays are indexed by row first, unlike the lattice keyword: a run made with lattice=(200,
  // 100) gives arrays of shape (100, 200).
  readOnly(
      "potentials", [](const TSession& run) { return PotentialArray(run.Simulation()); },
      "Copy, (rows, columns) numpy.longdouble: the exact 80-bit potentials.");
  readOnly(
      "potential_significands", [](const TSession& run) { return PotentialSignificandArray(run.Simulation()); },
      "Copy, (rows, columns) uint64: each potential's 64-bit significand (the integer bit explicit), which with "
      "potential_exponents is the 80-bit value exactly, for files that hold no 80-bit type (NetCDF-4, HDF5).");
  // The value is the significand times 2 to the power of the biased exponent less 16383 + 63,
  // after the top bit is taken off as the sign. 1.0 has the significand 2**63 and the exponent
  // 0x3FFF; for -1.0 the exponent reads 0xBFFF.
  readOnly(
      "potential_exponents", [](const TSession& run) { return PotentialExponentArray(run.Simulation()); },
      "Copy, (rows, columns) uint16: each potential's sign (the top bit) and biased exponent, as the x87 holds "
      "them beside potential_significands.");
  readOnly(
      "states", [](const TSession& run) { return StateArray(run.Simulation()); },
      "Copy, (rows, columns) int32: 0 liquid, 1 solid.");
  readOnly(
      "ages", [](const TSession& run) { return AgeArray(run.Simulation()); }, "Copy, (rows, columns) int32.");
  readOnly(
      "birth_steps", [](const TSession& run) { return BirthStepArray(run.Simulation()); },
      "Copy, (rows, columns) int32: the step each cell froze at.");
  readOnly(
      "gray_levels", [](const TSession& run) { return GrayLevelArray(run.Simulation()); },
      "Copy, (rows, columns) int32: the gray each cell is drawn in (low 8 bits).");
  readOnly(
      "picture", [](const TSession& run) { return PictureArray(*run.Simulation().Picture()); },
      "Copy, (height, width, 3) uint8 RGB: the lattice picture as the window shows it.");
  readOnly(
      "chart_segments",
      [](const TSession& run) {
        // A new list is built at each reading, in the chart's order, so changing it does not reach
        // the chart. A chart without segments gives an empty list.
        py::list segments;
        for (const TSegment& s : run.Chart().Segments()) segments.append(py::make_tuple(s.X1, s.Y1, s.X2, s.Y2));
        return segments;
      },
      "The chart's segments since it was last cleared, (x1, y1, x2, y2) each, as quarnel-batch --trace.");
}
