// The chart of qr360-trend: time axis on the clock, analog inputs on the left
// axis, the temperature on the right one when inputs are shown beside it, a
// legend, and the curves drawn as polylines that stop at every gap. The
// mouse wheel and a drag across the plot ask for a zoom; the window decides.
#pragma once

#include <QChartView>
#include <QColor>
#include <array>
#include <vector>

#include "trend/SampleStore.h"

class QCategoryAxis;
class QLineSeries;
class QRubberBand;
class QValueAxis;
class TCurveItem;

// One curve: an input of a module, named in the legend (with its unit) and
// drawn in its own colour.
struct ChartCurve {
  int module = 0;  // which of the modules read, in their order
  int channel = 0;
  QString name;  // without the unit
  QString unit;
  QColor color;
  std::vector<TracePolyline> lines;
  bool SameKind(const ChartCurve& o) const {
    return module == o.module && channel == o.channel && name == o.name && unit == o.unit &&
           color == o.color;
  }
};

// What the chart shows: the time range (elapsed ms of the run, placed on the
// clock by the run's start) and the shown curves, in the legend's order.
struct ChartCurves {
  int64_t fromMs = 0, toMs = 1;
  int64_t startWallMs = 0;
  std::vector<ChartCurve> curves;
  // The curve of a module's channel; null when it is not shown.
  const ChartCurve* Find(int channel, int module = 0) const;
  // The lines of a module's channel, none when it is not shown.
  const std::vector<TracePolyline>& Lines(int channel, int module = 0) const;
};

class TTrendChart : public QChartView {
  Q_OBJECT
 public:
  explicit TTrendChart(QWidget* parent = nullptr);
  void Show(ChartCurves curves);
  const ChartCurves& Curves() const { return curves_; }
  // The time axis's labels and where they stand (wall clock, ms since the epoch).
  QStringList TimeLabels() const;
  std::vector<int64_t> TimeLabelsAt() const;
  // Width of the plot area in pixels: the number of columns to trace for.
  int PlotWidth() const;
  // The run's time (elapsed ms) at a point of the view.
  double TimeAt(const QPoint& viewPos) const;
  // The value range of the axis that a channel is drawn against.
  std::pair<double, double> ValueRange(int channel) const;
  // Whether a channel is drawn against the right axis: the temperature beside inputs.
  bool OnRightAxis(int channel) const;
  // The chart as a picture with the title above it.
  QPixmap GrabWithTitle(const QString& title);
  // The channel's colour in the curves and the legend: of the first module,
  // and of the module-th of several, each (module, channel) its own.
  static QColor ChannelColor(int channel);
  static QColor CurveColor(int module, int channel);

 signals:
  void ZoomAroundRequested(double anchorMs, double factor);
  void ZoomToRequested(double fromMs, double toMs);
  // The plot area got wider or narrower: the curves want tracing anew.
  void PlotWidthChanged();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect PlotRectInView() const;

  QChart* chart_;
  QCategoryAxis* time_;  // elapsed time on the wall clock, in ms since the epoch
  QValueAxis* left_;
  QValueAxis* right_;
  std::vector<QLineSeries*> legend_;  // the legend's entries, one per curve shown
  TCurveItem* item_;
  ChartCurves curves_;
  QRubberBand* band_;
  int dragStartX_ = -1;
  int tracedWidth_ = 0;
};
