/*
 * Computes the two ends of the chart's time range, in ms. While live, Follow derives them from the
 * newest sample and span_; an explicit range goes through Stand, which clears live_ so that later
 * Follow calls change nothing. Zooming leaves span_ alone, so going live again brings the chosen
 * width back.
 */
#include "trend/TrendView.h"

#include <algorithm>
#include <cmath>

// The division drops any remainder: 5'400'000 ms would read "1 h".
QString SpanName(int64_t ms) {
  return ms < 3'600'000 ? QStringLiteral("%1 min").arg(ms / 60'000)
                        : QStringLiteral("%1 h").arg(ms / 3'600'000);
}

void TTrendView::SetSpan(int64_t spanMs, int64_t latestMs) {
  span_ = std::clamp(spanMs, kNarrowestMs, kWidestMs);
  Live(latestMs);
}

int64_t TTrendView::Step() const {
  return std::max<int64_t>(1, span_ / kStepsPerSpan);
}

void TTrendView::Follow(int64_t latestMs) {
  if (!live_) return;
  // The right edge waits a step ahead of the newest sample, so that the time
  // axis (and its labels) moves once a step, not at every sample.
  const int64_t step = Step();
  // With a span of 60'000 the step is 600: a newest sample at 1000 gives to_ = 1200 and from_ =
  // -58'800.
  to_ = (std::max<int64_t>(latestMs, 0) + step - 1) / step * step;
  from_ = to_ - span_;
}

void TTrendView::Live(int64_t latestMs) {
  live_ = true;
  Follow(latestMs);
}

void TTrendView::Show(int64_t fromMs, int64_t toMs) {
  Stand(static_cast<double>(fromMs), static_cast<double>(std::max(toMs, fromMs + kNarrowestMs)));
}

void TTrendView::ZoomAround(double anchorMs, double factor) {
  // Written as a negation so that NaN is refused as well.
  if (!(factor > 0)) return;
  const double width = static_cast<double>(to_ - from_);
  const double newWidth =
      std::clamp(width * factor, double(kNarrowestMs), static_cast<double>(kWidestMs));
  // Taken from the clamped width, so the anchor holds its place at the limits too. Range 0 to
  // 60'000, anchor 15'000, factor 0.5: 7500 to 37'500.
  const double scale = newWidth / width;
  Stand(anchorMs - (anchorMs - from_) * scale, anchorMs + (to_ - anchorMs) * scale);
}

void TTrendView::ZoomTo(double aMs, double bMs) {
  const double lo = std::min(aMs, bMs), hi = std::max(aMs, bMs);
  // A drag too short is widened around its middle: 1000 to 1100 becomes 800 to 1300.
  if (hi - lo < kNarrowestMs) {
    const double mid = (lo + hi) / 2;
    Stand(mid - kNarrowestMs / 2.0, mid + kNarrowestMs / 2.0);
    return;
  }
  Stand(lo, std::min(hi, lo + static_cast<double>(kWidestMs)));
}

void TTrendView::Stand(double fromMs, double toMs) {
  live_ = false;
  from_ = std::llround(fromMs);
  to_ = std::llround(toMs);
}
