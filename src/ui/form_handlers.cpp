// The event handlers of the main window.
#include <QTimer>

#include <utility>

#include "ui/caption_label.h"
#include "ui/chart/line_chart.h"
#include "ui/lattice_view.h"
#include "ui/long_step.h"
#include "ui/main_window.h"

namespace quarnel {

void TForm1::FormCreate() {
  // The image comes first so that it is there when the cells draw themselves;
  // it shows the picture as soon as the model has made it.
  CreateLatticeImage();
  // The set-up ends with the chart's start ranges. Qt paints every widget
  // through an off-screen buffer: the panel is double-buffered already.
  FSession->SetUpPanel(ZeichenPanel->width(), ZeichenPanel->height());
}

void TForm1::CreateLatticeImage() {
  LatticeImage = new TLatticeImage(ZeichenPanel->ClientArea(), [this] { return FSession->Simulation().Picture(); });
  LatticeImage->setObjectName(QStringLiteral("LatticeImage"));
  LatticeImage->move(0, 0);
  LatticeImage->resize(ZeichenPanel->width(), ZeichenPanel->height());
  LatticeImage->show();
}

void TForm1::Timer1Timer() {
  if (!FSession->LatticeExists()) return;
  if (!FLongStep->Run([this] { FSession->Step(); })) {
    FStepTakenBack = true;
    return;
  }
  lbl_Steps->SetCaption(QString::number(FSession->Simulation().StepCount));
}

void TForm1::B_stopClick() {
  // Within a long step, the button takes the step back and stops the run.
  if (FLongStep->Running()) {
    FLongStep->Cancel();
    Timer1->stop();
    return;
  }
  if (Timer1->isActive()) {
    Timer1->stop();
  } else {
    Timer1->start();
  }
}

void TForm1::B_setupClick() {
  FSession->NewSetup(std::exchange(FNextSeed, std::nullopt));
}

void TForm1::Cb_FieldClick() { Recolour(); }

void TForm1::E_multiChange() { Recolour(); }

void TForm1::Recolour() {
  FSession->Recolour();
}

void TForm1::FormDestroy() {
  delete LatticeImage;
  LatticeImage = nullptr;
  delete ZeichenPanel;
  ZeichenPanel = nullptr;
}

}  // namespace quarnel
