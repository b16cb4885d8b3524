// Which time range the chart shows: live, following the newest sample over
// the chosen span, or standing still (paused or zoomed) while the samples go
// on arriving.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The spans to choose from, in ms, and their names.
inline constexpr std::array<int64_t, 9> kTrendSpans = {
    60'000, 300'000, 600'000, 1'800'000, 3'600'000, 7'200'000, 21'600'000, 43'200'000, 86'400'000};
QString SpanName(int64_t ms);

class TTrendView {
 public:
  static constexpr int64_t kNarrowestMs = 500;
  static constexpr int64_t kWidestMs = 31LL * 86'400'000;
  // Live, the range moves on in steps of a hundredth of the span.
  static constexpr int64_t kStepsPerSpan = 100;

  bool IsLive() const { return live_; }
  int64_t Span() const { return span_; }
  int64_t From() const { return from_; }
  int64_t To() const { return to_; }

  // A new span; the view goes live with it.
  void SetSpan(int64_t spanMs, int64_t latestMs);
  int64_t Step() const;
  // Live: the span up to the newest sample, its end rounded up to a whole
  // step. Standing: nothing moves.
  void Follow(int64_t latestMs);
  void Live(int64_t latestMs);
  void Pause() { live_ = false; }
  // Standing at a range (a recorded file shown whole).
  void Show(int64_t fromMs, int64_t toMs);
  // The mouse wheel: the range scaled by factor (below 1 zooms in) around a
  // time that stays where it is on the screen.
  void ZoomAround(double anchorMs, double factor);
  // A drag across the chart: the range between its two ends.
  void ZoomTo(double aMs, double bMs);

 private:
  void Stand(double fromMs, double toMs);

  bool live_ = true;
  int64_t span_ = kTrendSpans[0];
  int64_t from_ = -kTrendSpans[0];
  int64_t to_ = 0;
};
