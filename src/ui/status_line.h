#pragma once
// The line below the chart that says what the run is doing: going or
// stopped (and why), what holds it back, the seed of the set-up, the solid
// cells, and the cell under the mouse.
#include <QLabel>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "model/session.h"

namespace quarnel {

struct TStatus {
  bool Running = false;
  bool Recording = false;
  QString Pace;
  // The message and step of the failure that stopped the run.
  std::optional<std::pair<std::string, std::int32_t>> Failure;
  // The caption of the field being typed into that holds the run back.
  std::optional<QString> HeldBy;
  // A long step under way: the sub-steps done of all.
  std::optional<std::pair<std::int32_t, std::int32_t>> LongStep;
  // The cell under the mouse.
  std::optional<std::pair<std::int32_t, std::int32_t>> Cell;
};

// The line's text for a session in that state.
QString StatusText(const TStatus& status, const TSession& session);

class TStatusLine : public QLabel {
 public:
  explicit TStatusLine(QWidget* parent);
  void Show(const TStatus& status, const TSession& session);
};

}  // namespace quarnel
