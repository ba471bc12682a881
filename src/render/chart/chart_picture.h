#pragma once
// The potential chart as a picture: a line chart with a caption, two scales
// and a store of drawing elements, composed into an image of the chart's
// size. It knows the chart's repaint rules (which operation repaints what)
// and says so to the screen it is shown on, if any; without one it is
// simply a picture, as the batch runner draws it.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

#include "render/chart/chart_layout.h"
#include "render/chart/scale_props.h"

class QPainter;

namespace quarnel {

// Where a chart picture is shown.
class TChartScreen {
 public:
  virtual ~TChartScreen() = default;
  // The picture has been composed anew within `area`: show that part.
  virtual void Show(const QRect& area) = 0;
};

class TChartPicture {
 public:
  // One entry of the element store, frozen with the pen in force when it was
  // added.
  struct TElement {
    enum class TKind { PenMove, Line };
    TKind Kind = TKind::PenMove;
    double X1 = 0.0;
    double Y1 = 0.0;
    double X2 = 0.0;  // lines only
    double Y2 = 0.0;
    QRgb Color = 0;
  };

  // The window's chart: 369 × 320 pixels.
  static constexpr QSize DefaultSize{369, 320};

  explicit TChartPicture(QSize size = DefaultSize);
  TChartPicture(const TChartPicture&) = delete;
  TChartPicture& operator=(const TChartPicture&) = delete;

  // Null: the picture is shown nowhere.
  void SetScreen(TChartScreen* screen) { FScreen = screen; }

  // The scales of the first layer, the only one the run plots on: every
  // element maps through them. Writing a range repaints the whole chart at
  // once.
  TScaleProps& Scale1X() { return FScale1X; }
  TScaleProps& Scale1Y() { return FScale1Y; }
  const TScaleProps& Scale1X() const { return FScale1X; }
  const TScaleProps& Scale1Y() const { return FScale1Y; }

  // --- Drawing elements -------------------------------------------------

  // Colour of later elements, which are lines one pixel wide. Does not
  // repaint.
  QColor DataColor() const { return FDataColor; }
  void SetDataColor(const QColor& color) { FDataColor = color; }

  // The chart redraws itself at once when told of a change (it has no way
  // to be told otherwise): a layer of 1 or 2 repaints the whole chart,
  // any other value is ignored.
  void SetActiveLayer(int layer);

  // Append to the store without repainting.
  void AddPenMove(double x, double y);
  void AddLine(double x1, double y1, double x2, double y2);
  // Empties the store and blanks the data area of the picture; the screen
  // keeps what it shows until the next repaint.
  void ClearElements();
  // Draws the data area afresh with all elements and shows it.
  void ShowElements();
  const std::vector<TElement>& Elements() const { return FElements; }
  // What another chart draws: its caption, scales and element store. This picture keeps its own look (colours, font, pixel ratio).
  void TakeDrawing(const TChartPicture& other);

  // --- Layout and colours -------------------------------------------------

  QString Caption() const { return FCaption; }
  // Repaints the whole chart, as do the writes below.
  void SetCaption(const QString& caption);
  // Offset of the caption's top from the top edge of the data area; its
  // right end is the data area's right edge.
  int CaptionPosY() const { return ChartCaptionPosY; }
  int LRim() const { return ChartLeftRim; }
  int RRim() const { return ChartRightRim; }
  int TRim() const { return ChartTopRim; }
  int BRim() const { return ChartBottomRim; }

  // Background around the data area, and the caption's colour and font:
  // the window gives them from its palette and font.
  QColor WindColor() const { return FWindColor; }
  void SetWindColor(const QColor& color);
  QColor TextColor() const { return FTextColor; }
  void SetTextColor(const QColor& color);
  QFont CaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(const QFont& font);
  QColor ChartColor() const { return Qt::white; }
  QColor ChartFrameColor() const { return Qt::black; }

  QSize Size() const { return FSize; }
  void Resize(QSize size);

  // Device pixels per pixel of the chart: the picture is composed in the
  // pixels of the screen that shows it, so that its text and lines stay
  // crisp at any scale. At 1 every pixel lies where the chart's layout puts
  // it. Like Resize, takes effect at the next composition.
  qreal PixelRatio() const { return FPixelRatio; }
  void SetPixelRatio(qreal ratio);

  // --- The picture -------------------------------------------------------

  // Pixel rectangle of the data area, frame included.
  QRect DataArea() const;
  // The picture as last composed, in device pixels at the pixel ratio.
  const QImage& Image() const { return FImage; }
  // The whole chart from the element store, as a repaint that the window
  // system asks for draws it.
  void Compose();
  // True when the picture has the chart's size and up-to-date surroundings,
  // so that redrawing the data area alone completes it.
  bool SurroundingsValid() const;

 private:
  QSize DeviceSize() const { return FSize * FPixelRatio; }
  QRect DeviceRect(const QRect& rect) const;
  void ComposeSurroundings();
  void ComposeDataArea(bool withElements);
  void DrawScale(QPainter& painter, const TScaleProps& scale);
  void RepaintChart();
  void SettingsChanged();
  void Show(const QRect& area);

  TChartScreen* FScreen = nullptr;
  TScaleProps FScale1X;
  TScaleProps FScale1Y;

  std::vector<TElement> FElements;
  QColor FDataColor = Qt::black;

  QString FCaption;
  QColor FWindColor;
  QColor FTextColor = Qt::black;
  QFont FCaptionFont;
  QSize FSize;
  qreal FPixelRatio = 1;

  QImage FImage;
  bool FSurroundingsDirty = true;
};

}  // namespace quarnel
