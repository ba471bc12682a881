#include "model/state_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "model/decimal_symbol.h"
#include "model/dump_text.h"
#include "model/escaped_text.h"
#include "model/limits.h"
#include "model/number_text.h"
#include "model/session.h"
#include "model/version.h"

namespace quarnel {

namespace {

// The chart's requests by name. Every value a run hands its chart is a
// 32-bit integer widened to a double, so they are written as integers.
struct TRequestName {
  TChartRequest::TKind Kind;
  std::string_view Name;
  // How many of X1, Y1, X2, Y2 the request uses, counted from X1 on; the writer and the reader
  // both take them in that order.
  int Values;
};
// WriteState announces the number of all requests but writes a line just for kinds found here, so
// each kind a chart can hold needs an entry; otherwise the announced count and the lines would
// disagree on reading.
constexpr TRequestName RequestNames[] = {
    {TChartRequest::TKind::Clear, "clear", 0},
    {TChartRequest::TKind::PenMove, "pen", 2},
    {TChartRequest::TKind::HorizontalRangeHigh, "range-high", 1},
    {TChartRequest::TKind::StartRanges, "start-ranges", 1},
    {TChartRequest::TKind::Plot, "plot", 4},
};

// The lines of the run's scalars, in the file's order, before the chart's;
// the step count's line is the dump's, after them.
constexpr std::string_view ScalarLines[] = {"setup", "multiplier", "previous-sum"};

// A file of another kind is refused after a few bytes of its first line,
// not after the longest line's worth.
constexpr std::size_t FirstLineBytes = 64;
// The shortest line a cell can have: "cell", seven one-character words and
// their blanks, the line break.
constexpr std::uint64_t ShortestCellLine = 19;

// The file line by line, each split into words at single blanks.
class TLineReader {
 public:
  explicit TLineReader(std::istream& in) : FIn(in) {}

  // The next line, which must exist. A line is read only as far as the
  // longest one this program writes could reach: a file that is not a state
  // file (a gigabyte without a line break) is refused at once.
  std::string_view Next(std::string_view expected) { return Read(expected, MaxStateLineBytes, true); }
  // The first bytes of the next line, at most longest of them.
  std::string_view Start(std::string_view expected, std::size_t longest) { return Read(expected, longest, false); }

  // The bytes after the current line, where the stream can tell.
  std::optional<std::uint64_t> BytesLeft() {
    // Measures by seeking to the end and back, so the reading position is unchanged on success. A
    // stream that can't seek yields no value, and the caller then goes without the size check.
    const std::streampos here = FIn.tellg();
    if (here == std::streampos(-1)) return std::nullopt;
    FIn.seekg(0, std::ios::end);
    const std::streampos end = FIn.tellg();
    FIn.seekg(here);
    if (!FIn || end == std::streampos(-1) || end < here) {
      // A failed seek leaves flags set under which peek no longer reads, which would mislead
      // AtEnd; they are cleared before going on.
      FIn.clear();
      return std::nullopt;
    }
    return static_cast<std::uint64_t>(end - here);
  }
  bool AtEnd() {
    // Peeking consumes nothing but sets the end flag when no character is left.
    FIn.peek();
    return FIn.eof();
  }
  // The next line is a comment ("# ...").
  bool AtComment() { return FIn.peek() == '#'; }
  [[noreturn]] void Fail(const std::string& reason) const { throw EStateFileError(FLine, reason); }
  std::int64_t Line() const { return FLine; }

  // "<keyword> <rest>": the rest.
  std::string_view After(std::string_view keyword) {
    const std::string_view line = Next("\"" + std::string(keyword) + " ...\"");
    // The length is tested before the character behind the keyword is looked at. The blank is
    // required even when nothing follows it, so an empty text is stored as "decimal-symbol " and
    // gives an empty rest.
    if (!line.starts_with(keyword) || line.size() <= keyword.size() || line[keyword.size()] != ' ') {
      Fail("expected \"" + std::string(keyword) + " ...\", found \"" + Shortened(line) + "\"");
    }
    return line.substr(keyword.size() + 1);
  }

  // The words of a line's rest, exactly count of them.
  std::vector<std::string_view> Words(std::string_view rest, std::size_t count) const {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
      // Blanks aren't merged: "3  4" with two blanks gives "3", "" and "4", and so fails a count
      // of two. An empty rest is one empty word.
      const std::size_t blank = rest.find(' ', start);
      words.push_back(rest.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
      if (blank == std::string_view::npos) break;
      start = blank + 1;
    }
    if (words.size() != count) {
      Fail("expected " + std::to_string(count) + " values, found " + std::to_string(words.size()));
    }
    return words;
  }

  template <typename T>
  T Integer(std::string_view word, std::string_view what, T low = std::numeric_limits<T>::min(),
            T high = std::numeric_limits<T>::max()) const {
    T value{};
    // A value too large for T comes back as an error rather than wrapped. The range test covers
    // the caller's narrower limits, and the round trip through to_string catches other spellings:
    // "007" parses as 7, which prints as "7".
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Only as this program writes it: no sign but "-", no leading zero, no
    // "-0".
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < low || value > high ||
        std::to_string(value) != word) {
      Fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not \"" + Shortened(word) + "\"");
    }
    return value;
  }

  double Double(std::string_view word, std::string_view what) const {
    // Comparing with DoubleHex's own output leaves one accepted spelling per value, so a value
    // read and written again gives the same word.
    const std::optional<double> value = ParseDoubleHex(word);
    // Only as this program writes it.
    if (!value || DoubleHex(*value) != word) Fail(std::string(what) + " must be a finite double in hexadecimal, not \"" + Shortened(word) + "\"");
    return *value;
  }

  // The inverse of Escaped, strict about what it takes: raw control characters are refused because
  // Escaped would have replaced them.
  std::string Unescaped(std::string_view text) const {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte < 0x20 || byte == 0x7F) Fail("a control character in a text");
      if (text[i] != '\\') {
        plain += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == '\\') {
        plain += '\\';
        ++i;
      } else {
        // 0x20 stands for "no valid escape": it fails the test below, so a lone backslash, a
        // cut-off \x and a wrong digit all end in the same error.
        unsigned value = 0x20;
        if (i + 3 < text.size() && text[i + 1] == 'x') {
          const auto result = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
          // Both digits must have been consumed; for "\x1g" the parse stops after one.
          if (result.ptr != text.data() + i + 4) value = 0x20;
        }
        // An escape for a character that Escaped leaves plain is refused too: \x41 gives 0x41,
        // which isn't below 0x20.
        if (value >= 0x20 && value != 0x7F) Fail("a backslash must be \"\\\\\" or \"\\x\" with a control character");
        plain += static_cast<char>(value);
        // Three here and one from the loop pass the four characters of the escape.
        i += 3;
      }
    }
    return plain;
  }

  static std::string Shortened(std::string_view text) {
    constexpr std::size_t Longest = 40;
    return text.size() <= Longest ? std::string(text) : std::string(text.substr(0, Longest)) + "...";
  }

 private:
  std::string_view Read(std::string_view expected, std::size_t longest, bool whole) {
    ++FLine;
    FText.clear();
    std::streambuf& buffer = *FIn.rdbuf();
    for (bool any = false;; any = true) {
      if (FText.size() == longest) {
        if (whole) Fail("a line longer than " + std::to_string(longest) + " bytes");
        break;
      }
      const auto c = buffer.sbumpc();
      if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
        FIn.setstate(std::ios::eofbit);
        if (!any) Fail("the file ends here; expected " + std::string(expected));
        break;
      }
      if (c == '\n') break;
      FText.push_back(static_cast<char>(c));
    }
    return FText;
  }

  std::istream& FIn;
  // The current line, which the views returned by Next, After and Words point into.
  std::string FText;
  // Number of the line last asked for, from 1; 0 before the first.
  std::int64_t FLine = 0;
};

TChartRequest ReadRequest(TLineReader& lines) {
  const std::string_view rest = lines.After("request");
  // A request without values, such as "clear", has no blank; find then returns npos and substr
  // takes the whole rest.
  const std::string_view name = rest.substr(0, rest.find(' '));
  for (const TRequestName& known : RequestNames) {
    if (known.Name != name) continue;
    TChartRequest request{known.Kind};
    // The name decides how many words are due, one for itself plus its values, so it has to be
    // looked up before the line is split.
    const auto words = lines.Words(rest, 1 + static_cast<std::size_t>(known.Values));
    // Maps word positions to members: "plot 1 2 3 4" sets X1 to 1, Y1 to 2, X2 to 3 and Y2 to 4.
    double* values[] = {&request.X1, &request.Y1, &request.X2, &request.Y2};
    for (int k = 0; k < known.Values; ++k) {
      *values[k] = lines.Integer<std::int32_t>(words[1 + static_cast<std::size_t>(k)], "a chart value");
    }
    return request;
  }
  lines.Fail("unknown chart request \"" + TLineReader::Shortened(name) + "\"");
}

// Every set-up and every completed step draws one seed, so no count of
// steps since the set-up (the step count, a birth step, an age) reaches the
// seeds drawn. The counts wrap at 32 bits, which only raises what they need.
void CheckStepsAgainstSeeds(const TLineReader& lines, std::int32_t count, std::string_view what,
                            std::uint64_t seedsDrawn) {
  // A negative count is compared as its unsigned 32-bit value, so -1 counts as 4294967295. With 5
  // seeds drawn, 0 to 4 pass and 5 is refused.
  if (static_cast<std::uint32_t>(count) < seedsDrawn) return;
  lines.Fail(std::string(what) + " " + std::to_string(count) + " contradicts the " + std::to_string(seedsDrawn) +
             " seeds drawn: every set-up and every step draws one");
}

// A scalar's word, read only as this program writes it: a count in
// decimal, a double in hexadecimal.
void ReadScalar(const TLineReader& lines, std::string_view word, std::string_view what, std::int32_t& value) {
  value = lines.Integer<std::int32_t>(word, what);
}
void ReadScalar(const TLineReader& lines, std::string_view word, std::string_view what, double& value) {
  value = lines.Double(word, what);
}

// The number of scalars a line holds.
std::size_t ScalarCount(std::string_view line) {
  std::size_t count = 0;
  ForEachRunScalar([&](const auto& scalar) { count += scalar.Line == line ? 1 : 0; });
  return count;
}

// "LINE VALUE...": the scalars it holds. A line of one takes its whole
// rest as the value, so that a stray blank is refused as the value's.
void ReadScalarLine(TLineReader& lines, std::string_view line, TRunScalars& scalars) {
  const std::string_view rest = lines.After(line);
  const std::size_t count = ScalarCount(line);
  const std::vector<std::string_view> words = count == 1 ? std::vector{rest} : lines.Words(rest, count);
  std::size_t k = 0;
  ForEachRunScalar([&](const auto& scalar) {
    if (scalar.Line == line) ReadScalar(lines, words[k++], scalar.What, scalars.*scalar.Member);
  });
}

void AppendScalar(std::string& text, std::int32_t value) { AppendInteger(text, value); }
void AppendScalar(std::string& text, double value) { text += DoubleHex(value); }

// The same line as written, after a line break.
void AppendScalarLine(std::string& text, std::string_view line, const TRunScalars& scalars) {
  text += '\n';
  text += line;
  ForEachRunScalar([&](const auto& scalar) {
    if (scalar.Line != line) return;
    text += ' ';
    AppendScalar(text, scalars.*scalar.Member);
  });
}

void ReadCells(TLineReader& lines, TSavedState& state) {
  ReadScalarLine(lines, "steps", state);
  CheckStepsAgainstSeeds(lines, state.StepCount, "the step count", state.SeedsDrawn);
  for (std::int32_t row = 0; row < state.Rows; ++row) {
    for (std::int32_t column = 0; column < state.Columns; ++column) {
      const auto words = lines.Words(lines.After("cell"), 7);
      if (lines.Integer<std::int32_t>(words[0], "the column") != column ||
          lines.Integer<std::int32_t>(words[1], "the row") != row) {
        lines.Fail("expected the cell in column " + std::to_string(column) + ", row " + std::to_string(row));
      }
      TSavedCell cell;
      cell.State = lines.Integer<std::int32_t>(words[2], "a state", 0, 1);
      const std::optional<TExtended> potential = ParseHexReal(words[3]);
      // Overflow stops a run before a potential can become a NaN.
      if (!potential || IsNan(*potential)) {
        lines.Fail("a potential must be a number as %La writes it, not \"" + TLineReader::Shortened(words[3]) + "\"");
      }
      cell.Potential = *potential;
      cell.BirthStep = lines.Integer<std::int32_t>(words[4], "a birth step");
      CheckStepsAgainstSeeds(lines, cell.BirthStep, "the birth step", state.SeedsDrawn);
      cell.Age = lines.Integer<std::int32_t>(words[5], "an age");
      CheckStepsAgainstSeeds(lines, cell.Age, "the age", state.SeedsDrawn);
      cell.GrayLevel = lines.Integer<std::int32_t>(words[6], "a gray level");
      state.Cells.push_back(cell);
    }
  }
}

}  // namespace

void WriteState(std::ostream& out, const TSession& session) {
  const TSimulation& simulation = session.Simulation();
  const TFieldTexts& texts = session.Texts();
  std::string text(StateFileFormat);
  text += "\n# written by Quarnel " + std::string(ProgramVersion());
  text += "\nlattice ";
  AppendInteger(text, simulation.ColCount());
  text += ' ';
  AppendInteger(text, simulation.RowCount());
  text += "\nseed " + std::to_string(session.SetupSeed()) + ' ' + std::to_string(session.SeedsDrawn()) +
          (session.Options().Seed ? " given" : " clock");
  // Texts may hold anything typed or passed in: escaped, each is one line.
  text += "\ndecimal-symbol " + EscapedText(texts.DecimalSymbol());
  for (const TFieldInfo& field : Fields) {
    text += "\ntext " + std::string(field.Name) + ' ' + EscapedText(texts.FieldText(field.Field));
  }
  for (const TCheckBoxInfo& box : CheckBoxes) {
    text += "\ncheck " + std::string(box.Name) + (texts.IsChecked(box.Box) ? " 1" : " 0");
  }
  for (const std::string_view line : ScalarLines) AppendScalarLine(text, line, simulation);
  const std::vector<TChartRequest>& requests = session.Chart().Requests();
  text += "\nchart ";
  AppendInteger(text, static_cast<std::int64_t>(requests.size()));
  text += '\n';
  for (const TChartRequest& request : requests) {
    for (const TRequestName& known : RequestNames) {
      if (known.Kind != request.Kind) continue;
      text += "request " + std::string(known.Name);
      const double values[] = {request.X1, request.Y1, request.X2, request.Y2};
      for (int k = 0; k < known.Values; ++k) {
        text += ' ';
        AppendInteger(text, static_cast<std::int64_t>(values[k]));
      }
      text += '\n';
    }
  }
  out << text;
  WriteDump(out, simulation);
  out << "end\n";
}

TSavedState SavedState(const TSession& session) {
  const TSimulation& simulation = session.Simulation();
  TSavedState state;
  state.Columns = simulation.ColCount();
  state.Rows = simulation.RowCount();
  state.SeedBase = session.SetupSeed();
  state.SeedsDrawn = session.SeedsDrawn();
  state.SeedGiven = session.Options().Seed.has_value();
  state.Texts = session.Texts();
  static_cast<TRunScalars&>(state) = simulation;
  state.Chart = session.Chart().Requests();
  const std::vector<TCell>& cells = simulation.Lattice().CellList();
  state.Cells.reserve(cells.size());
  for (const TCell& cell : cells) state.Cells.push_back({cell.Potential, cell.State(), cell.BirthStep, cell.Age, cell.GrayLevel});
  return state;
}

TSavedState ReadState(std::istream& in, const TLatticeCheck& checkLattice) {
  TLineReader lines(in);
  TSavedState state;
  if (const std::string_view first = lines.Start(StateFileFormat, FirstLineBytes); first != StateFileFormat) {
    if (first.starts_with("quarnel-state ")) {
      lines.Fail("this is a state file of another version (\"" + TLineReader::Shortened(first) + "\"); this program reads \"" +
                 std::string(StateFileFormat) + "\"");
    }
    lines.Fail("not a state file: the first line must be \"" + std::string(StateFileFormat) + "\"");
  }
  // Comments after it (the program that wrote it); files without them read
  // as well.
  while (lines.AtComment()) lines.Next("");
  const auto size = lines.Words(lines.After("lattice"), 2);
  state.Columns = lines.Integer<std::int32_t>(size[0], "the column count", 1, MaxLatticeSide);
  state.Rows = lines.Integer<std::int32_t>(size[1], "the row count", 1, MaxLatticeSide);
  const std::int64_t latticeLine = lines.Line();

  const auto seed = lines.Words(lines.After("seed"), 3);
  state.SeedBase = lines.Integer<std::uint64_t>(seed[0], "the seed");
  state.SeedsDrawn = lines.Integer<std::uint64_t>(seed[1], "the seeds drawn", 1);
  if (seed[2] != "given" && seed[2] != "clock") lines.Fail("the seed is \"given\" or \"clock\"");
  state.SeedGiven = seed[2] == "given";

  const std::string symbol = lines.Unescaped(lines.After("decimal-symbol"));
  // The rule every front end applies to a decimal symbol.
  if (const std::string refusal = DecimalSymbolRefusal(symbol); !refusal.empty()) {
    lines.Fail("the decimal symbol " + refusal);
  }
  state.Texts = TFieldTexts(symbol);
  for (const TFieldInfo& field : Fields) {
    const std::string_view rest = lines.After("text");
    if (!rest.starts_with(field.Name) || rest.size() <= field.Name.size() || rest[field.Name.size()] != ' ') {
      lines.Fail("expected the text of " + std::string(field.Name));
    }
    state.Texts.SetText(field.Field, lines.Unescaped(rest.substr(field.Name.size() + 1)));
  }
  for (const TCheckBoxInfo& box : CheckBoxes) {
    const auto words = lines.Words(lines.After("check"), 2);
    if (words[0] != box.Name) lines.Fail("expected the check box " + std::string(box.Name));
    state.Texts.SetChecked(box.Box, lines.Integer<int>(words[1], "a check box", 0, 1) == 1);
  }

  for (const std::string_view line : ScalarLines) ReadScalarLine(lines, line, state);
  static_assert(ScalarLines[std::size(ScalarLines) - 1] == "previous-sum");
  const std::int64_t previousSumLine = lines.Line();

  const auto requests = lines.Integer<std::int32_t>(lines.After("chart"), "the chart's request count", 0);
  for (std::int32_t k = 0; k < requests; ++k) state.Chart.push_back(ReadRequest(lines));
  // The previous sum is where the curve ends: the last point plotted since
  // the chart was cleared, or 0 at a set-up. Sought from the end: GCC 12's
  // tree vectorizer (-O3) miscompiles the forward loop that keeps the last
  // of two conditional assignments, and answers a wrong end.
  const auto curveLast = std::find_if(state.Chart.rbegin(), state.Chart.rend(), [](const TChartRequest& request) {
    return request.Kind == TChartRequest::TKind::Clear || request.Kind == TChartRequest::TKind::Plot;
  });
  const std::int32_t curveEnd = curveLast == state.Chart.rend() || curveLast->Kind == TChartRequest::TKind::Clear
                                    ? 0
                                    : static_cast<std::int32_t>(curveLast->Y2);
  if (state.PrevPotentialSum != curveEnd) {
    throw EStateFileError(previousSumLine, "the previous sum " + std::to_string(state.PrevPotentialSum) +
                                               " is not where the chart's curve ends, " + std::to_string(curveEnd));
  }

  // Every cell has a line of its own: a file too short for them all is
  // refused before their room is sought.
  const std::uint64_t cells = static_cast<std::uint64_t>(state.Columns) * static_cast<std::uint64_t>(state.Rows);
  if (const auto left = lines.BytesLeft(); left && *left < cells * ShortestCellLine) {
    throw EStateFileError(latticeLine, "the file is too short for a lattice of " + std::to_string(state.Columns) +
                                           " x " + std::to_string(state.Rows) + ": its cells take at least " +
                                           std::to_string(cells * ShortestCellLine) + " more bytes, it has " +
                                           std::to_string(*left));
  }
  if (checkLattice) checkLattice(state.Columns, state.Rows);
  state.Cells.reserve(static_cast<std::size_t>(state.Columns) * static_cast<std::size_t>(state.Rows));
  ReadCells(lines, state);
  if (lines.Next("\"end\"") != "end") lines.Fail("expected \"end\" after the last cell");
  if (!lines.AtEnd()) {
    lines.Next("");
    lines.Fail("nothing may follow \"end\"");
  }
  return state;
}

}  // namespace quarnel
