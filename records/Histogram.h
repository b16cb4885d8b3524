// The distribution of one measurement's values against its limits: bins
// whose edges fall on the limits, so that every bin lies wholly inside or
// wholly outside them, and the same as an SVG picture.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace records {

struct HistogramBin {
  double from = 0;  // [from, to) up to the high limit, which the last bin inside holds;
  double to = 0;    // (from, to] beyond it
  int count = 0;
  bool outside = false;  // the whole bin lies beyond a limit
  bool open = false;     // the outermost bin also holds values farther out, and there are some
};

struct Histogram {
  QList<HistogramBin> bins;
  std::optional<double> low;
  std::optional<double> high;
};

// Both limits: ten bins between them and as many of the same width beyond
// each as the values reach, at most ten a side (the outermost then open when
// values lie farther out). Otherwise twenty bins over the values and the
// limits given, a bin outside when its middle is beyond a limit. No values:
// no bins.
Histogram HistogramOf(const QList<double>& values, std::optional<double> low,
                      std::optional<double> high);

// The bins as an inline SVG: bars (outside ones red), their counts, the limits
// as lines with their values; unit after the numbers. Every text escaped.
QString HistogramSvg(const Histogram& h, const QString& unit);

}  // namespace records
