#include "ui/status_line.h"

#include "model/cell_text.h"
#include "model/errors.h"
#include "model/rounding.h"
#include "model/totals.h"

namespace quarnel {

QString StatusText(const TStatus& status, const TSession& session) {
  QString text;
  if (status.LongStep) {
    text = QStringLiteral("step %1: sub-step %2 of %3 (start / stop takes it back)")
               .arg(WrapAdd(session.Simulation().StepCount, 1))
               .arg(status.LongStep->first)
               .arg(status.LongStep->second);
  } else if (status.HeldBy) {
    text = QStringLiteral("waiting for \"%1\" to convert").arg(*status.HeldBy);
  } else if (status.Running) {
    text = QStringLiteral("running at ") + status.Pace.toLower();
  } else if (status.Failure) {
    text = QStringLiteral("stopped: %1 in step %2")
               .arg(QString::fromStdString(status.Failure->first))
               .arg(status.Failure->second);
  } else {
    text = QStringLiteral("stopped");
  }
  if (status.Recording) text += QStringLiteral(", recording");
  if (!session.LatticeExists()) return text;
  text += QStringLiteral("  ·  seed %1  ·  %2 solid").arg(session.SetupSeed()).arg(SolidCells(session.Simulation().Lattice()));
  if (status.Cell) {
    const QString cell =
        QString::fromStdString(CellText(session.Simulation(), status.Cell->first, status.Cell->second));
    if (!cell.isEmpty()) text += QStringLiteral("  ·  ") + cell;
  }
  return text;
}

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("StatusLine"));
  setTextFormat(Qt::PlainText);
}

void TStatusLine::Show(const TStatus& status, const TSession& session) {
  const QString text = StatusText(status, session);
  if (text != this->text()) setText(text);
}

}  // namespace quarnel
