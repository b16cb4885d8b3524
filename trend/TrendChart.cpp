#include "trend/TrendChart.h"

#include <QCategoryAxis>
#include <QDateTime>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "trend/TimeTicks.h"
#include "trend/TrendTexts.h"

// The curves, drawn over the plot area from the chart's polylines.
class TCurveItem : public QGraphicsItem {
 public:
  explicit TCurveItem(TTrendChart* view, QChart* chart)
      : QGraphicsItem(chart), view_(view), chart_(chart) {
    setZValue(10);
  }
  void PlotChanged() {
    prepareGeometryChange();
    update();
  }
  QRectF boundingRect() const override { return chart_->plotArea(); }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    const ChartCurves& c = view_->Curves();
    const QRectF plot = chart_->plotArea();
    if (plot.isEmpty() || c.toMs <= c.fromMs) return;
    painter->setClipRect(plot);
    painter->setRenderHint(QPainter::Antialiasing);
    const double sx = plot.width() / static_cast<double>(c.toMs - c.fromMs);
    for (const ChartCurve& curve : c.curves) {
      const auto [lo, hi] = view_->ValueRange(curve.channel);
      const double sy = hi > lo ? plot.height() / (hi - lo) : 0.0;
      const auto map = [&](const QPointF& p) {
        return QPointF(plot.left() + (p.x() - static_cast<double>(c.fromMs)) * sx,
                       plot.bottom() - (p.y() - lo) * sy);
      };
      QPen pen(curve.color, 1.5);
      pen.setCapStyle(Qt::RoundCap);
      painter->setPen(pen);
      painter->setBrush(curve.color);
      QPolygonF mapped;
      for (const TracePolyline& line : curve.lines) {
        if (line.size() == 1) {  // a single value between gaps: a dot
          painter->drawEllipse(map(line.front()), 1.5, 1.5);
          continue;
        }
        mapped.resize(line.size());
        for (qsizetype i = 0; i < line.size(); ++i) mapped[i] = map(line[i]);
        painter->drawPolyline(mapped);
      }
    }
  }

 private:
  TTrendChart* view_;
  QChart* chart_;
};

namespace {

// A range with some room around the values; a flat curve gets room too.
std::pair<double, double> Padded(double lo, double hi) {
  if (!(lo <= hi)) return {0.0, 1.0};
  const double pad = hi > lo ? (hi - lo) * 0.05 : std::max(std::fabs(hi) * 0.01, 0.001);
  return {lo - pad, hi + pad};
}

// An axis from lo to hi widened to whole steps of 1, 2, 2.5 or 5 times a
// power of ten, with about five ticks.
struct NiceAxis {
  double min, max;
  int ticks;
};
NiceAxis NiceRange(double lo, double hi) {
  const double rough = (hi - lo) / 4;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  const double r = rough / magnitude;
  const double step = (r <= 1 ? 1 : r <= 2 ? 2 : r <= 2.5 ? 2.5 : r <= 5 ? 5 : 10) * magnitude;
  const double min = std::floor(lo / step) * step, max = std::ceil(hi / step) * step;
  return {min, max, static_cast<int>(std::lround((max - min) / step)) + 1};
}

// Where the newest part of the curves begins: a few points before the end of
// each shown curve's last polyline (its last column may have changed);
// nullopt when a curve has nothing to compare.
std::optional<double> NewestPartFrom(const ChartCurves& c) {
  std::optional<double> from;
  for (const ChartCurve& curve : c.curves) {
    if (curve.lines.empty()) return std::nullopt;
    const TracePolyline& last = curve.lines.back();
    const double x = last[std::max<qsizetype>(0, last.size() - 3)].x();
    from = from ? std::min(*from, x) : x;
  }
  return from;
}

bool SameCurves(const ChartCurves& a, const ChartCurves& b) {
  return a.curves.size() == b.curves.size() &&
         std::equal(a.curves.begin(), a.curves.end(), b.curves.begin(),
                    [](const ChartCurve& x, const ChartCurve& y) { return x.SameKind(y); });
}

}  // namespace

// The chart goes to the view with its construction: a chart set later
// replaces one the view made for itself and leaves that one undeleted.
TTrendChart::TTrendChart(QWidget* parent) : QChartView(new QChart(), parent), chart_(chart()) {
  setObjectName(QStringLiteral("Chart1"));
  // Grid and axes are straight lines: only the curves are drawn antialiased
  // (the curve item asks for it), which saves most of a repaint's work.
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->legend()->setAlignment(Qt::AlignBottom);
  chart_->setLocalizeNumbers(true);
  chart_->setMargins(QMargins(4, 4, 4, 4));

  // Labels and grid lines on round times, placed by the chart itself.
  time_ = new QCategoryAxis(chart_);
  time_->setTitleText(texts::trend::kTime);
  time_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  left_ = new QValueAxis(chart_);
  right_ = new QValueAxis(chart_);
  chart_->addAxis(time_, Qt::AlignBottom);
  chart_->addAxis(left_, Qt::AlignLeft);
  chart_->addAxis(right_, Qt::AlignRight);
  right_->setVisible(false);
  item_ = new TCurveItem(this, chart_);
  connect(chart_, &QChart::plotAreaChanged, this, [this] {
    item_->PlotChanged();
    if (PlotWidth() == tracedWidth_) return;
    tracedWidth_ = PlotWidth();
    emit PlotWidthChanged();
  });
  band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
  band_->hide();
  setFocusPolicy(Qt::StrongFocus);
}

const ChartCurve* ChartCurves::Find(int channel, int module) const {
  for (const ChartCurve& c : curves) {
    if (c.channel == channel && c.module == module) return &c;
  }
  return nullptr;
}

const std::vector<TracePolyline>& ChartCurves::Lines(int channel, int module) const {
  static const std::vector<TracePolyline> kNone;
  const ChartCurve* c = Find(channel, module);
  return c != nullptr ? c->lines : kNone;
}

QColor TTrendChart::ChannelColor(int channel) {
  static const std::array<QColor, kInputChannels> kColors = {
      QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
      QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
      QColor(0x30, 0x30, 0x30)};
  return kColors.at(channel);
}

QColor TTrendChart::CurveColor(int module, int channel) {
  // An input keeps its hue on every module, turned a little, at lightness and
  // saturation of the module's own: the same input of two modules looks akin
  // and still differs.
  struct Shade {
    int hue;
    double lightness, saturation;
  };
  static const std::array<Shade, 8> kShades = {{{0, 0.0, 1.0},
                                                {10, 0.22, 0.85},
                                                {-10, -0.16, 1.0},
                                                {20, 0.36, 0.7},
                                                {-20, -0.26, 0.8},
                                                {5, 0.48, 0.55},
                                                {-5, 0.12, 0.45},
                                                {15, -0.08, 0.6}}};
  const QColor base = ChannelColor(channel);
  if (module <= 0) return base;
  const Shade& s = kShades[static_cast<size_t>(module) % kShades.size()];
  // Beyond the shades, a turn of the hue of its own for each round.
  const int round = module / static_cast<int>(kShades.size());
  const int hue = base.hslHue() < 0 ? -1 : (base.hslHue() + s.hue + 40 * round + 360) % 360;
  // Too light or too dark, the other way: no two shades meet at a limit.
  double l = base.lightnessF() + s.lightness;
  if (l < 0.08 || l > 0.88) l = base.lightnessF() - s.lightness;
  l = std::clamp(l, 0.08, 0.88);
  // A grey has no hue: its modules differ in lightness alone.
  const double sat = hue < 0 ? 0.0 : std::clamp(base.hslSaturationF() * s.saturation, 0.0, 1.0);
  return QColor::fromHslF(hue < 0 ? -1.0f : static_cast<float>(hue) / 360.0f,
                          static_cast<float>(sat), static_cast<float>(l));
}

bool TTrendChart::OnRightAxis(int channel) const {
  return channel == kTemperatureChannel &&
         std::any_of(curves_.curves.begin(), curves_.curves.end(),
                     [](const ChartCurve& c) { return c.channel != kTemperatureChannel; });
}

std::pair<double, double> TTrendChart::ValueRange(int channel) const {
  const QValueAxis* axis = OnRightAxis(channel) ? right_ : left_;
  return {axis->min(), axis->max()};
}

void TTrendChart::Show(ChartCurves curves) {
  const ChartCurves before = std::move(curves_);
  const std::pair<double, double> ranges[2] = {{left_->min(), left_->max()},
                                               {right_->min(), right_->max()}};
  curves_ = std::move(curves);
  const int64_t width = std::max<int64_t>(1, curves_.toMs - curves_.fromMs);
  const int64_t from = curves_.startWallMs + curves_.fromMs,
                to = curves_.startWallMs + std::max(curves_.toMs, curves_.fromMs + 1);
  if (time_->min() != from || time_->max() != to) {
    const TimeTicks ticks = RoundTimeTicks(
        from, to, QDateTime::fromMSecsSinceEpoch(from).offsetFromUtc() * int64_t{1000});
    for (const QString& label : time_->categoriesLabels()) time_->remove(label);
    time_->setStartValue(static_cast<double>(from - 1));  // a tick may fall on from
    for (const int64_t at : ticks.atMs)
      time_->append(QDateTime::fromMSecsSinceEpoch(at).toString(ticks.format),
                    static_cast<double>(at));
    time_->setRange(static_cast<double>(from), static_cast<double>(to));
  }

  // Each axis spans the values of its curves inside the visible range.
  double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  QStringList leftUnits;
  QString rightUnit;
  // One empty series per curve: the legend's entries, in the curves' colours.
  while (legend_.size() < curves_.curves.size()) {
    auto* s = new QLineSeries(chart_);
    chart_->addSeries(s);
    s->attachAxis(time_);
    s->attachAxis(left_);
    s->setVisible(false);
    for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(false);
    legend_.push_back(s);
  }
  for (size_t i = 0; i < legend_.size(); ++i) {
    QLineSeries* s = legend_[i];
    const bool shown = i < curves_.curves.size();
    if (s->isVisible() != shown) {
      s->setVisible(shown);
      for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(shown);
    }
    if (!shown) continue;
    const ChartCurve& curve = curves_.curves[i];
    const QString& unit = curve.unit;
    const int side = OnRightAxis(curve.channel) ? 1 : 0;
    QValueAxis* axis = side ? right_ : left_;
    // The legend is laid out anew on every change: change it only when it differs.
    const QString name =
        curve.name + (unit.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(unit));
    if (s->name() != name) s->setName(name);
    if (s->color() != curve.color) s->setColor(curve.color);
    if (!s->attachedAxes().contains(axis)) {
      for (QAbstractAxis* a : s->attachedAxes()) {
        if (a != time_) s->detachAxis(a);
      }
      s->attachAxis(axis);
    }
    if (side) {
      rightUnit = unit;
    } else if (!unit.isEmpty() && !leftUnits.contains(unit)) {
      leftUnits << unit;
    }
    for (const TracePolyline& line : curve.lines) {
      for (const QPointF& p : line) {
        if (p.x() < curves_.fromMs || p.x() > curves_.toMs) continue;
        lo[side] = std::min(lo[side], p.y());
        hi[side] = std::max(hi[side], p.y());
      }
    }
  }
  for (int side = 0; side < 2; ++side) {
    QValueAxis* axis = side ? right_ : left_;
    const auto [a, b] = Padded(lo[side], hi[side]);
    // Set only what changes: a changed axis lays out the whole chart anew.
    const NiceAxis nice = NiceRange(a, b);
    if (axis->min() != nice.min || axis->max() != nice.max) axis->setRange(nice.min, nice.max);
    if (axis->tickCount() != nice.ticks) axis->setTickCount(nice.ticks);
  }
  const QString leftTitle = leftUnits.join(QStringLiteral(", "));
  if (left_->titleText() != leftTitle) left_->setTitleText(leftTitle);
  if (right_->titleText() != rightUnit) right_->setTitleText(rightUnit);
  const bool rightShown =
      OnRightAxis(kTemperatureChannel) &&
      std::any_of(curves_.curves.begin(), curves_.curves.end(),
                  [](const ChartCurve& c) { return c.channel == kTemperatureChannel; });
  if (right_->isVisible() != rightShown) right_->setVisible(rightShown);

  // Between two steps of a live range only the newest samples are new: the
  // rest of the picture stays, and only the strip they fall into is painted.
  const std::optional<double> oldEnd = NewestPartFrom(before);
  const bool sameFrame = before.fromMs == curves_.fromMs && before.toMs == curves_.toMs &&
                         SameCurves(before, curves_) &&
                         ranges[0] == std::pair(left_->min(), left_->max()) &&
                         ranges[1] == std::pair(right_->min(), right_->max());
  if (!sameFrame || !oldEnd) {
    item_->update();
    return;
  }
  const QRectF plot = chart_->plotArea();
  const double sx = plot.width() / static_cast<double>(width);
  const double x0 = plot.left() + (*oldEnd - static_cast<double>(curves_.fromMs)) * sx - 4;
  item_->update(QRectF(x0, plot.top(), plot.right() - x0, plot.height()) & plot);
}

QPixmap TTrendChart::GrabWithTitle(const QString& title) {
  chart_->setTitle(title);
  chart_->layout()->activate();  // the plot area makes room for the title now
  const QPixmap picture = grab();
  chart_->setTitle(QString());
  chart_->layout()->activate();
  return picture;
}

QStringList TTrendChart::TimeLabels() const {
  return time_->categoriesLabels();
}

std::vector<int64_t> TTrendChart::TimeLabelsAt() const {
  std::vector<int64_t> at;
  for (const QString& label : time_->categoriesLabels())
    at.push_back(std::llround(time_->endValue(label)));
  return at;
}

int TTrendChart::PlotWidth() const {
  return std::max(1, static_cast<int>(chart_->plotArea().width()));
}

QRect TTrendChart::PlotRectInView() const {
  return mapFromScene(chart_->mapToScene(chart_->plotArea())).boundingRect();
}

double TTrendChart::TimeAt(const QPoint& viewPos) const {
  const QRectF plot = chart_->plotArea();
  const QPointF at = chart_->mapFromScene(mapToScene(viewPos));
  const double share = plot.width() > 0 ? (at.x() - plot.left()) / plot.width() : 0.0;
  return static_cast<double>(curves_.fromMs) +
         share * static_cast<double>(curves_.toMs - curves_.fromMs);
}

void TTrendChart::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) {
    emit ZoomAroundRequested(TimeAt(event->position().toPoint()), std::pow(0.8, notches));
  }
  event->accept();
}

void TTrendChart::mousePressEvent(QMouseEvent* event) {
  const QRect plot = PlotRectInView();
  if (event->button() != Qt::LeftButton || !plot.contains(event->pos())) {
    QChartView::mousePressEvent(event);
    return;
  }
  dragStartX_ = event->pos().x();
  band_->setGeometry(QRect(dragStartX_, plot.top(), 0, plot.height()));
  band_->show();
  event->accept();
}

void TTrendChart::mouseMoveEvent(QMouseEvent* event) {
  if (dragStartX_ < 0) {
    QChartView::mouseMoveEvent(event);
    return;
  }
  const QRect plot = PlotRectInView();
  const int x = std::clamp(event->pos().x(), plot.left(), plot.right());
  band_->setGeometry(
      QRect(std::min(x, dragStartX_), plot.top(), std::abs(x - dragStartX_), plot.height()));
  event->accept();
}

void TTrendChart::mouseReleaseEvent(QMouseEvent* event) {
  if (dragStartX_ < 0 || event->button() != Qt::LeftButton) {
    QChartView::mouseReleaseEvent(event);
    return;
  }
  band_->hide();
  const QRect plot = PlotRectInView();
  const int x = std::clamp(event->pos().x(), plot.left(), plot.right());
  const int start = dragStartX_;
  dragStartX_ = -1;
  // A click is no drag.
  if (std::abs(x - start) > 3) {
    emit ZoomToRequested(TimeAt(QPoint(start, plot.center().y())),
                         TimeAt(QPoint(x, plot.center().y())));
  }
  event->accept();
}
