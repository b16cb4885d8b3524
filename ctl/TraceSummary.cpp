/*
 * Formats the statistics of a trace twice: StatsText as text for reading, StatsJson as an object
 * for programs. Both take the same Stats and change nothing in it, and both give one entry per
 * reply window after the totals. Times held in microseconds leave in milliseconds, as locale text
 * in the first and as plain numbers in the second.
 */
#include "ctl/TraceSummary.h"

#include <QJsonArray>

#include "common/NumberText.h"
#include "ctl/TraceTexts.h"
#include "driverlibs/core/StatusTexts.h"

namespace {

using namespace texts::ctltrace;

QString Ms(int64_t micros, const QLocale& locale) {
  return NumberText(micros / 1000.0, 2, 8, locale);
}

double MsValue(int64_t micros) {
  return micros / 1000.0;
}

QString StatusText(int32_t status) {
  return QString::fromStdString(zdrv::StatusText(status));
}

}  // namespace

QString StatsText(const trace::Stats& s, const QLocale& locale) {
  QString out = kExchanges.arg(s.exchanges);
  // With no exchanges the share is 0 instead of a division by zero; 3 answered of 4 give 75. The
  // factor 100.0 comes first so that the division is not done in integers.
  const double share = s.exchanges ? 100.0 * s.answered / s.exchanges : 0.0;
  out += kAnswered.arg(s.answered).arg(NumberText(share, 1, 8, locale));
  for (const auto& [status, count] : s.failures)
    out += kFailures.arg(status).arg(StatusText(status)).arg(count);
  if (s.roundTrip) {
    const trace::RoundTrips& r = *s.roundTrip;
    // One arg call with five strings replaces the markers in a single pass.
    out += kRoundTrip.arg(Ms(r.min, locale), Ms(r.median, locale), Ms(r.p95, locale),
                          Ms(r.p99, locale), Ms(r.max, locale));
  }
  out += kLateReplies.arg(s.lateReplies);
  out += kEchoSeen.arg(s.echoSeen ? kYes : kNo);
  out += kNoiseBytes.arg(s.noiseBytes);
  out += kDamagedFrames.arg(s.damagedFrames);
  out += kDrainedBytes.arg(s.drainedBytes);
  if (s.reopens) out += kReopens.arg(s.reopens);
  for (const trace::WindowAdvice& w : s.windows) {
    const trace::WindowBound &lo = w.atLeast, &hi = w.atMost;
    const auto range = [](const QString& a, const QString& b) {
      // The formatted texts are compared, so bounds that differ only below the shown digits print
      // as one value.
      return a == b ? a : kRange.arg(a, b);
    };
    const QString covering = range(Ms(lo.coveringMicros, locale), Ms(hi.coveringMicros, locale));
    // Permille to percent: 995 would give 99.5.
    const QString share = NumberText(trace::kCoveredPermille / 10.0, 1, 8, locale);
    if (w.inUse.udp) {
      out += kUdpWindow.arg(share)
                 .arg(w.inUse.windowMicros / 1000)
                 .arg(w.replies)
                 .arg(covering)
                 .arg(range(QString::number(lo.udpTimeoutMs), QString::number(hi.udpTimeoutMs)));
    } else {
      // Each arg fills the lowest-numbered marker still left, so the calls must keep the order of
      // the numbers in the text.
      out += kSerialWindow.arg(share)
                 .arg(w.inUse.baud)
                 .arg(w.inUse.timing)
                 .arg(Ms(w.inUse.windowMicros, locale))
                 .arg(w.replies)
                 .arg(covering)
                 .arg(range(QString::number(lo.timing), QString::number(hi.timing)))
                 .arg(range(Ms(lo.windowMicros, locale), Ms(hi.windowMicros, locale)));
    }
    if (!w.Exact()) out += kUnknownArrival;
  }
  return out;
}

QJsonObject StatsJson(const trace::Stats& s) {
  QJsonArray failures;
  for (const auto& [status, count] : s.failures) {
    failures.append(QJsonObject{
        {"status", status}, {"text", StatusText(status)}, {"count", static_cast<qint64>(count)}});
  }
  QJsonObject o{{"exchanges", static_cast<qint64>(s.exchanges)},
                {"answered", static_cast<qint64>(s.answered)},
                {"answeredPercent", s.exchanges ? 100.0 * s.answered / s.exchanges : 0.0},
                {"failures", failures},
                {"lateReplies", static_cast<qint64>(s.lateReplies)},
                {"echoSeen", s.echoSeen},
                {"noiseBytes", static_cast<qint64>(s.noiseBytes)},
                {"damagedFrames", static_cast<qint64>(s.damagedFrames)},
                {"drainedBytes", static_cast<qint64>(s.drainedBytes)},
                {"reopens", static_cast<qint64>(s.reopens)}};
  // Without a measured round trip the key is absent, not null.
  if (s.roundTrip) {
    const trace::RoundTrips& r = *s.roundTrip;
    o.insert("roundTripMs", QJsonObject{{"min", MsValue(r.min)},
                                        {"median", MsValue(r.median)},
                                        {"p95", MsValue(r.p95)},
                                        {"p99", MsValue(r.p99)},
                                        {"max", MsValue(r.max)}});
  }
  QJsonArray windows;
  const auto bound = [](const trace::WindowAdvice& w, const trace::WindowBound& b) {
    QJsonObject x{{"coveringMs", MsValue(b.coveringMicros)},
                  {"suggestedWindowMs", MsValue(b.windowMicros)}};
    // A bound names the one setting its link has, a UDP timeout or a serial timing, so a reader
    // must look at "link" first.
    if (w.inUse.udp) {
      x.insert("suggestedUdpTimeoutMs", b.udpTimeoutMs);
    } else {
      x.insert("suggestedTiming", b.timing);
    }
    return x;
  };
  for (const trace::WindowAdvice& w : s.windows) {
    // The safe suggestion; where a drained late reply leaves its arrival open,
    // also the least that would have done.
    QJsonObject x = bound(w, w.atMost);
    x.insert("link", w.inUse.udp ? "udp" : "serial");
    x.insert("windowMs", MsValue(w.inUse.windowMicros));
    x.insert("replies", static_cast<qint64>(w.replies));
    if (!w.inUse.udp) {
      x.insert("baud", w.inUse.baud);
      x.insert("timing", w.inUse.timing);
    }
    // The outer object already holds the upper bound; atLeast adds the lower one only if the
    // advice is not exact.
    if (!w.Exact()) x.insert("atLeast", bound(w, w.atLeast));
    windows.append(x);
  }
  o.insert("replyWindows", windows);
  return o;
}
