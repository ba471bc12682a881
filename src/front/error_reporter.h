#pragma once
// Shows the errors that leave a front end's handlers, one box at a time.
//
// The timer asks for a step every millisecond, so a field that stays invalid
// would open a new box after every OK and lock the user out. While a box is
// open no step runs, and after it a step that fails with the message of the
// last box stays silent until some step completes again, or until the user
// changes something (Forget).
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "model/errors.h"
#include "model/parameters.h"

namespace quarnel {

class TErrorReporter {
 public:
  // Shows a box with the text. A modal box has been closed when it returns;
  // otherwise the front end calls BoxClosed when the user closes it.
  using TShowBox = std::function<void(const std::string& text)>;

  TErrorReporter(TShowBox show, bool modal);

  // Runs an event handler and shows what error leaves it, which it keeps
  // as LastFailure; true when none did.
  bool Run(const std::function<void()>& handler);
  enum class TStepOutcome { NotRun, Done, Failed };
  // Runs one step of the timer, under the rules above. A failed step leaves
  // its message in LastFailure, silent or not; failed is called before its
  // box shows. The last failure's field and cause are kept beside it.
  TStepOutcome RunStep(const std::function<void()>& step, const std::function<void()>& failed = {});
  const std::string& LastFailure() const { return FLastFailure; }
  // The field whose text did not convert, if that was the last failure.
  const std::optional<TField>& LastFailureField() const { return FLastFailureField; }
  // Where the number out of range came from, where the model knows it and
  // that was the last failure.
  const std::optional<TFaultCause>& LastFailureCause() const { return FLastFailureCause; }
  // The last failure was not a text that does not convert: an arithmetic
  // error or a lack of memory, which no step will get past by itself.
  bool LastFailureStopsTheRun() const { return FLastFailureStops; }
  // The user changed something: the next failure is shown again.
  void Forget() { FLastMessage.clear(); }
  // Shows a message of the front end's own, under the same rules.
  void Report(const std::string& message);

  // A box (or any other dialog of the front end) holds the steps back
  // from the moment it opens until it closes.
  bool BoxOpen() const { return FBoxOpen; }
  void BoxOpened() { FBoxOpen = true; }
  void BoxClosed() { FBoxOpen = false; }

 private:
  // Keeps what the error that was caught says.
  void Keep(const std::exception_ptr& error);

  TShowBox FShow;
  bool FModal;
  bool FBoxOpen = false;
  std::string FLastMessage;
  std::string FLastFailure;
  std::optional<TField> FLastFailureField;
  std::optional<TFaultCause> FLastFailureCause;
  bool FLastFailureStops = false;
};

}  // namespace quarnel
