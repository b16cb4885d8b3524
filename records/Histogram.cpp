/*
 * Sorts a measurement's values into bins and draws them as a bar chart. HistogramOf drops values
 * that are not finite and picks LimitBins when the high limit lies above the low one, otherwise
 * PlainBins. Either lays out bins with zero counts, in rising order and touching, and then has
 * Count fill them. HistogramSvg works from the finished Histogram alone and relies on that order
 * and on the bins being equally wide.
 */
#include "records/Histogram.h"

#include <algorithm>
#include <cmath>

#include "records/ReportPage.h"
#include "records/ReportTexts.h"

using namespace texts::report;

namespace records {
namespace {

constexpr int kInsideBins = 10;
constexpr int kMaxOutsideBins = 10;
constexpr int kPlainBins = 20;

// The bin of each value by the bins' own edges, so that a value on an edge
// goes where the edges say: [from, to) up to the high limit, which the last
// inside bin holds, and (from, to] beyond it.
void Count(Histogram& h, const QList<double>& values, int firstAbove) {
  // One edge more than there are bins: the start of each, then the end of the last.
  QList<double> edges;
  for (const HistogramBin& b : h.bins) edges << b.from;
  edges << h.bins.last().to;
  const int last = static_cast<int>(h.bins.size()) - 1;
  for (const double v : values) {
    int index;
    // firstAbove is the index of the first bin beyond the high limit. It equals the number of bins
    // when there is none, and then this branch is not taken.
    if (firstAbove <= last && v > h.bins[firstAbove].from) {
      // lower_bound finds the first edge not below the value, so a value on an edge goes to the
      // bin that ends there. With limits 0 and 10 and a largest value of 12, that value falls in
      // (11, 12].
      index = static_cast<int>(std::lower_bound(edges.begin(), edges.end(), v) - edges.begin()) - 1;
      // A value past the last edge goes into the outermost bin.
      index = std::clamp(index, firstAbove, last);
    } else {
      // upper_bound finds the first edge above the value, so 5 goes to [5, 6). A value on the high
      // limit, 10, would land one bin too far; the clamp brings it back to the last inside bin.
      index = static_cast<int>(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin()) - 1;
      index = std::clamp(index, 0, std::min(firstAbove, last + 1) - 1);
    }
    ++h.bins[index].count;
  }
}

// Bins of width w from the limits outwards.
void LimitBins(Histogram& h, const QList<double>& values, double low, double high) {
  // The high limit must be above the low one, which HistogramOf checks; a width of 0 would break
  // the divisions below.
  const double w = (high - low) / kInsideBins;
  const auto [min, max] = std::minmax_element(values.begin(), values.end());
  // In double before it becomes a count: a value far beyond narrow limits is
  // more bin widths away than an int holds.
  const auto side = [&](double reach) {
    if (!(reach > 0)) return 0;
    // With limits 0 and 10 the width is 1, so a largest value of 12.3 reaches 2.3 widths beyond
    // and needs 3 bins.
    const double bins = std::ceil(reach / w);
    return std::isfinite(bins) && bins < kMaxOutsideBins ? static_cast<int>(bins) : kMaxOutsideBins;
  };
  const int below = side(low - *min), above = side(*max - high);
  // The outermost bin holds what lies farther out only where something does.
  const bool openBelow = low - *min > kMaxOutsideBins * w,
             openAbove = *max - high > kMaxOutsideBins * w;
  // Counts down so that the farthest bin comes first and the edges rise, as the searches in Count
  // need.
  for (int k = below; k >= 1; --k)
    h.bins << HistogramBin{low - k * w, low - (k - 1) * w, 0, true,
                           k == kMaxOutsideBins && openBelow};
  // The last inside bin ends at the limit itself, because low plus ten widths can miss it by a
  // rounding error.
  for (int i = 0; i < kInsideBins; ++i)
    h.bins << HistogramBin{low + i * w, i + 1 == kInsideBins ? high : low + (i + 1) * w, 0, false,
                           false};
  for (int k = 1; k <= above; ++k)
    h.bins << HistogramBin{high + (k - 1) * w, high + k * w, 0, true,
                           k == kMaxOutsideBins && openAbove};
  Count(h, values, below + kInsideBins);
}

// Bins over the values and the limits that are given.
void PlainBins(Histogram& h, const QList<double>& values) {
  auto [minIt, maxIt] = std::minmax_element(values.begin(), values.end());
  double from = *minIt, to = *maxIt;
  for (const auto& limit : {h.low, h.high}) {
    // Both assignments belong to the condition. Widening the range to the limit keeps its line
    // within the picture.
    if (limit) from = std::min(from, *limit), to = std::max(to, *limit);
  }
  // When values and limits all coincide, one bin of zero width holds everything.
  const int count = to > from ? kPlainBins : 1;
  const double w = (to - from) / count;
  for (int i = 0; i < count; ++i) {
    const double a = from + i * w, b = i + 1 == count ? to : from + (i + 1) * w;
    // The edges need not fall on a limit here, so the middle decides: with a high limit of 10.3,
    // the bin from 10 to 11 has its middle at 10.5 and counts as outside.
    const double middle = (a + b) / 2;
    h.bins << HistogramBin{a, b, 0, (h.low && middle < *h.low) || (h.high && middle > *h.high),
                           false};
  }
  // Passing the number of bins says that none lies beyond the limit in Count's sense; the largest
  // value is clamped into the last bin.
  Count(h, values, count);
}

}  // namespace

Histogram HistogramOf(const QList<double>& values, std::optional<double> low,
                      std::optional<double> high) {
  Histogram h{{}, low, high};
  // An infinite value or a NaN would spoil the smallest and largest value, and with them the bin
  // edges.
  QList<double> finite;
  for (const double v : values)
    if (std::isfinite(v)) finite << v;
  // The limits are kept even without bins. Both layouts read the smallest and largest value, so
  // they need at least one.
  if (finite.isEmpty()) return h;
  if (low && high && *high > *low) {
    LimitBins(h, finite, *low, *high);
  } else {
    PlainBins(h, finite);
  }
  return h;
}

QString HistogramSvg(const Histogram& h, const QString& unit) {
  constexpr double kWidth = 700, kHeight = 240;
  constexpr double kLeft = 40, kRight = 12, kTop = 30, kBottom = 40;
  constexpr double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  // QString::number writes a decimal point in whatever locale, as SVG coordinates require.
  const auto num = [](double v) { return QString::number(v, 'f', 1); };
  const auto valueText = [&unit](double v) { return html::WithUnit(v, unit); };
  QString svg = QStringLiteral(
                    "<svg width=\"%1\" height=\"%2\" "
                    "viewBox=\"0 0 %1 %2\" font-family=\"DejaVu Sans, Arial, sans-serif\" "
                    "font-size=\"10\" role=\"img\">\n")
                    .arg(num(kWidth), num(kHeight));
  if (h.bins.isEmpty()) return svg + QStringLiteral("</svg>\n");

  const double start = h.bins.first().from, end = h.bins.last().to;
  // Maps a value to its horizontal place. A single bin of zero width has no span to divide by, so
  // its value goes to the middle of the plot.
  const auto x = [&](double v) {
    return end > start ? kLeft + (v - start) / (end - start) * plotWidth : kLeft + plotWidth / 2;
  };
  // Starts at 1 so that the bar heights never divide by 0. The fullest bin takes the whole plot
  // height of 170: if it holds 8, a bin with 2 is 42.5 high.
  int most = 1;
  for (const HistogramBin& b : h.bins) most = std::max(most, b.count);
  // Equal bars agree with the value scale only because the bins are equally wide; otherwise the
  // limit lines would miss the bar edges.
  const double barWidth = plotWidth / h.bins.size();
  const double baseline = kTop + plotHeight;

  for (qsizetype i = 0; i < h.bins.size(); ++i) {
    const HistogramBin& b = h.bins[i];
    const double left = kLeft + i * barWidth, height = plotHeight * b.count / most;
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
               .arg(num(left + 0.5), num(baseline - height), num(std::max(barWidth - 1, 0.5)),
                    num(height), b.outside ? QStringLiteral("#c8102e") : QStringLiteral("#4a78b5"));
    if (b.count > 0)
      svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                 .arg(num(left + barWidth / 2), num(baseline - height - 2))
                 .arg(b.count);
  }
  // Axes: the values along the bottom at both ends, the counts up the left.
  svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#333\"/>\n")
             .arg(num(kLeft), num(baseline), num(kLeft + plotWidth));
  svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#333\"/>\n")
             .arg(num(kLeft), num(kTop), num(baseline));
  svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>\n")
             .arg(num(kLeft - 4), num(kTop + 4))
             .arg(most);
  svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">0</text>\n")
             .arg(num(kLeft - 4), num(baseline));
  svg += QStringLiteral(
             "<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" transform=\"rotate(-90 %1 "
             "%2)\">%3</text>\n")
             .arg(num(12), num(kTop + plotHeight / 2), html::Escape(kCountAxis));
  svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"start\">%3</text>\n")
             .arg(num(kLeft), num(baseline + 14),
                  html::Escape((h.bins.first().open ? QStringLiteral("…") : QString()) +
                               valueText(start)));
  svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>\n")
             .arg(num(kLeft + plotWidth), num(baseline + 14),
                  html::Escape(valueText(end) +
                               (h.bins.last().open ? QStringLiteral("…") : QString())));
  // The limits: a dashed line each, with its name and value above the bars.
  // Its name goes outwards from the limits' middle, unless that would leave the picture.
  const auto limit = [&](double v, const QString& label, bool outwardsLeft) {
    // A label needs 150 units of room. The low one goes left only beyond x = 190, and the high one
    // turns left beyond x = 538.
    const bool left = outwardsLeft ? x(v) > kLeft + 150 : x(v) > kWidth - kRight - 150;
    const char* anchor = left ? "end" : "start";
    svg += QStringLiteral(
               "<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#b00016\" "
               "stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/>\n")
               .arg(num(x(v)), num(kTop - 14), num(baseline + 4));
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"%3\" fill=\"#b00016\">%4</text>\n")
               .arg(num(x(v)), num(kTop - 18), QString::fromLatin1(anchor),
                    html::Escape(label.arg(valueText(v))));
  };
  // Drawn last, since SVG paints later elements over earlier ones and the lines must stay visible
  // across the bars.
  if (h.low) limit(*h.low, kLowLimitLabel, true);
  if (h.high) limit(*h.high, kHighLimitLabel, false);
  return svg + QStringLiteral("</svg>\n");
}

}  // namespace records
