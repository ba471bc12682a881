#pragma once
// The potential chart: a line chart with a caption, two scales and a store
// of drawing elements that it draws again at every repaint.
//
// The chart is composed into an off-screen picture of the widget's size and
// shown from there in one piece. The calls that repaint compose at once and
// then ask Qt to show the picture; a paint that Qt asks for by itself (the
// window uncovered or restored) composes afresh from the element store.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

#include "ui/chart/scale_props.h"

class QPainter;

namespace quarnel {

class TLineChart : public QWidget {
  Q_OBJECT

 public:
  // One entry of the element store, frozen with the pen in force when it was
  // added.
  struct TElement {
    enum class Kind { PenMove, Line };
    Kind kind = Kind::PenMove;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;  // lines only
    double y2 = 0.0;
    QRgb color = 0;
    Qt::PenStyle penStyle = Qt::SolidLine;
    int lineWidth = 1;
    int elementClass = 0;
    int layer = 1;
  };

  explicit TLineChart(QWidget* parent = nullptr);
  ~TLineChart() override;

  // The scales. Layer 1 maps through Scale1X and Scale1Y, layer 2 through
  // Scale2X and Scale2Y. Writing a range repaints the whole chart at once.
  TScaleProps& Scale1X() { return scale1X_; }
  TScaleProps& Scale1Y() { return scale1Y_; }
  TScaleProps& Scale2X() { return scale2X_; }
  TScaleProps& Scale2Y() { return scale2Y_; }
  const TScaleProps& Scale1X() const { return scale1X_; }
  const TScaleProps& Scale1Y() const { return scale1Y_; }
  const TScaleProps& Scale2X() const { return scale2X_; }
  const TScaleProps& Scale2Y() const { return scale2Y_; }

  // --- Drawing elements -------------------------------------------------

  // Pen of later elements. None of these repaints.
  QColor DataColor() const { return dataColor_; }
  void SetDataColor(const QColor& color) { dataColor_ = color; }
  Qt::PenStyle PenStyle() const { return penStyle_; }
  void SetPenStyle(Qt::PenStyle style) { penStyle_ = style; }
  int LineWidth() const { return lineWidth_; }
  void SetLineWidth(int width) { lineWidth_ = width < 1 ? 1 : width; }
  // A tag of later elements; elements of every class are drawn.
  int ClassDefault() const { return classDefault_; }
  void SetClassDefault(int elementClass) { classDefault_ = elementClass; }

  // The layer stamped on later elements, 1 or 2; other values are ignored.
  // With AutoRedraw a taken value repaints the whole chart at once.
  int ActiveLayer() const { return activeLayer_; }
  void SetActiveLayer(int layer);

  // Append to the store without repainting.
  void AddPenMove(double x, double y);
  void AddLine(double x1, double y1, double x2, double y2);
  // Empties the store and blanks the off-screen data area; the screen keeps
  // its picture until the next repaint.
  void ClearElements();
  // Draws the data area afresh with all elements and shows it (AutoRedraw),
  // or repaints the whole chart (no AutoRedraw).
  void ShowElements();
  const std::vector<TElement>& Elements() const { return elements_; }

  // Room in the store is reserved in blocks of this many elements.
  int AllocSize() const { return allocSize_; }
  void SetAllocSize(int size) { allocSize_ = size < 1 ? 1 : size; }

  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on) { autoRedraw_ = on; }

  // --- Layout and colours; each write repaints the whole chart ------------

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // Offset of the caption's right end from the right edge of the data area
  // and of its top from the top edge of the data area.
  int CaptionPosX() const { return captionPosX_; }
  int CaptionPosY() const { return captionPosY_; }
  void SetCaptionPos(int x, int y);

  int LRim() const { return lRim_; }
  int RRim() const { return rRim_; }
  int TRim() const { return tRim_; }
  int BRim() const { return bRim_; }
  void SetRims(int left, int right, int top, int bottom);
  // Only narrows the data area: no shadow is drawn.
  int ShadowWidth() const { return shadowWidth_; }
  void SetShadowWidth(int width);

  // Background around the data area; until set, the palette's button face.
  QColor WindColor() const;
  void SetWindColor(const QColor& color);
  QColor ChartColor() const { return chartColor_; }
  void SetChartColor(const QColor& color);
  QColor ChartFrameColor() const { return chartFrameColor_; }
  void SetChartFrameColor(const QColor& color);

  // --- The picture -------------------------------------------------------

  // Pixel rectangle of the data area, frame included.
  QRect DataArea() const;
  // The off-screen picture as last composed.
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TScaleProps* ScaleXOfLayer(int layer);
  TScaleProps* ScaleYOfLayer(int layer);

  // The whole chart into the off-screen picture; the caption and the scales
  // only when something they show has changed since they were last drawn.
  void ComposeChart();
  void ComposeSurroundings();
  void ComposeDataArea(bool withElements);
  void DrawScale(QPainter& painter, const TScaleProps& scale);
  // True when the picture has the widget's size and up-to-date surroundings,
  // so that redrawing the data area alone completes it.
  bool SurroundingsValid() const;

  void RepaintChart();
  void SettingsChanged();
  // Puts the given part of the composed picture on the screen.
  void Show(const QRect& rect);

  TScaleProps scale1X_;
  TScaleProps scale1Y_;
  TScaleProps scale2X_;
  TScaleProps scale2Y_;

  std::vector<TElement> elements_;
  int allocSize_ = 1000;
  QColor dataColor_ = Qt::black;
  Qt::PenStyle penStyle_ = Qt::SolidLine;
  int lineWidth_ = 1;
  int classDefault_ = 0;
  int activeLayer_ = 1;
  bool autoRedraw_ = true;

  QString caption_;
  int captionPosX_ = 0;
  int captionPosY_ = -16;
  int lRim_ = 50;
  int rRim_ = 20;
  int tRim_ = 20;
  int bRim_ = 40;
  int shadowWidth_ = 0;
  QColor windColor_;  // invalid: follow the palette
  QColor chartColor_ = Qt::white;
  QColor chartFrameColor_ = Qt::black;

  QImage picture_;
  bool surroundingsDirty_ = true;
  // Set while a paint that we asked for ourselves is pending: that paint
  // shows the picture as composed, any other one composes from the store.
  bool ownPaintPending_ = false;
};

}  // namespace quarnel
