#pragma once
// Shows the errors that leave the window's handlers, one box at a time.
//
// The timer asks for a step every millisecond, so a field that stays invalid
// would open a new box after every OK and lock the user out. While a box is
// open no step runs, and after it a step that fails with the message of the
// last box stays silent until some step completes again, or until the user
// changes something (Forget).
#include <QString>

#include <functional>
#include <string>

#include "model/errors.h"

namespace quarnel {

class TErrorReporter {
 public:
  // Shows one message and returns when the user has dismissed it.
  using TShowError = std::function<void(const QString& text)>;

  explicit TErrorReporter(TShowError show);

  // Runs an event handler and shows what error leaves it.
  void Run(const std::function<void()>& handler);
  enum class TStepOutcome { NotRun, Done, Failed };
  // Runs one step of the timer, under the rules above. A failed step leaves
  // its message in LastFailure, silent or not.
  TStepOutcome RunStep(const std::function<void()>& step);
  const std::string& LastFailure() const { return FLastFailure; }
  // The last failure was not a text that does not convert: an arithmetic
  // error or a lack of memory, which no step will get past by itself.
  bool LastFailureStopsTheRun() const { return FLastFailureStops; }
  // The user changed something: the next failure is shown again.
  void Forget() { FLastMessage.clear(); }

  // The box's text: the message, with a full stop where the message does
  // not already end in one (or in a character before it).
  static QString BoxText(const std::string& message);

 private:
  void Show(const std::string& message);

  TShowError FShow;
  bool FBoxOpen = false;
  std::string FLastMessage;
  std::string FLastFailure;
  bool FLastFailureStops = false;
};

// The default: a modal critical message box with one OK button, titled with
// the application's name.
void ShowErrorBox(const QString& text);

}  // namespace quarnel
