/*
 * Builds the status line from left to right: what the run is doing, then the recording mark and
 * the front end's note, then, once a lattice exists, the seed, the solid cells and the cell under
 * the mouse. StatusText takes the run's state from TStatus and the lattice facts from the session,
 * and changes neither.
 */
#include "front/status_text.h"

#include <cctype>

#include "model/cell_text.h"
#include "model/lattice_picture.h"
#include "model/rounding.h"
#include "model/totals.h"

namespace quarnel {

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // Through unsigned char, because tolower is undefined for the negative values a plain char can
  // hold.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// Where to look after an arithmetic failure, beside the message the box
// shows.
std::string CauseHint(const std::optional<TFaultCause>& cause) {
  if (!cause) return {};
  const std::string field = "\"" + FieldName(cause->Field) + "\"";
  switch (cause->Source) {
    case TFaultSource::Text:
      return ": the number in " + field + " is too large";
    case TFaultSource::Diffusion:
      return ": the diffusion took the potentials out of range (" + field + " too large?)";
    case TFaultSource::Gray:
      return ": a gray level, potential × 255 × " + field + ", is out of range";
  }
  return {};
}

}  // namespace

std::string FieldName(TField field) {
  std::string name;
  for (const char c : Info(field).Caption) {
    if (c != ':') name += c;
  }
  // Trimmed after the colons are gone, so that a blank before a colon goes too; a caption of
  // nothing but blanks and colons gives an empty name.
  const std::size_t first = name.find_first_not_of(' ');
  const std::size_t last = name.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

std::string StatusText(const TStatus& status, const TSession& session) {
  std::string text;
  // The order of these tests ranks the states: a long step hides a field that holds the run back,
  // both hide plain running, and a failure or a stop rule shows only when none of them applies.
  // The step count is still that of the last finished step, so at 41 the text names step 42.
  if (status.LongStep) {
    text = "step " + std::to_string(WrapAdd(session.Simulation().StepCount, 1)) + ": sub-step " +
           std::to_string(status.LongStep->first) + " of " + std::to_string(status.LongStep->second) +
           " (start / stop takes it back)";
  } else if (status.HeldBy) {
    text = "waiting for \"" + FieldName(*status.HeldBy) + "\" to convert";
  } else if (status.Running) {
    text = "running at " + Lowered(Paces[status.Pace].Caption);
    if (status.Reached && RateWorthSaying(status.Pace, *status.Reached)) {
      // At full speed this reads "running at full speed, 180 steps per second"; at a set pace,
      // "running at 60 steps per second, reaching 41 steps per second".
      text += (Paces[status.Pace].StepsPerSecond == 0 ? ", " : ", reaching ") + std::to_string(*status.Reached) +
              " steps per second";
    }
  } else if (status.Failure) {
    const std::string where =
        status.Failure->AtSetUp ? "at the set-up" : "in step " + std::to_string(status.Failure->Step);
    if (status.Failure->Field) {
      text = "stopped " + where + ": \"" + FieldName(*status.Failure->Field) + "\" does not convert (" +
             status.Failure->Message + ")";
    } else {
      text = "stopped: " + status.Failure->Message + " " + where + CauseHint(status.Failure->Cause);
    }
  } else if (status.RuleStop) {
    text = "stopped at step " + std::to_string(status.RuleStop->Step) + ": " + status.RuleStop->Reason;
  } else {
    text = "stopped";
  }
  if (status.Recording) text += ", recording";
  if (!status.Note.empty()) text += "; " + status.Note;
  // The parts below read the lattice, so without one the line ends here.
  if (!session.LatticeExists()) return text;
  text += std::string(StatusSeparator) + "seed " + std::to_string(session.SetupSeed()) + std::string(StatusSeparator) +
          std::to_string(SolidCells(session.Simulation().Lattice())) + " solid";
  if (status.Pointer) {
    const std::string cell =
        CellText(session.Simulation(), status.Pointer->first / CellPitch, status.Pointer->second / CellPitch);
    if (!cell.empty()) text += std::string(StatusSeparator) + cell;
  }
  return text;
}

}  // namespace quarnel
