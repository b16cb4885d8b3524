/*
 * Fills a trend window with computed samples, without a module or any waiting, and hands it to the
 * caller's `save`, whose result is returned. Both functions show the window first, then pass ticks
 * 500 ms apart through TickArrived, and call Refresh before saving. Units travel with a module's
 * first tick, and a failed tick carries a status and text but no values.
 */
#include "tests/gui/TrendScreenshot.h"

#include <QApplication>
#include <QDateTime>
#include <cmath>

#include "trend/Trend.h"

namespace {

// Goes through text so that the number of decimals is kept: 4.5 with 4 decimals is parsed from
// "4.5000". Text that ParseRaw rejects becomes 0.
uint32_t Word(double value, int decimals) {
  return ParseRaw(QString::number(value, 'f', decimals)).value_or(0);
}

}  // namespace

bool SaveTrendWindow(const std::function<bool(QWidget&, const char* name)>& save) {
  constexpr ChannelSet kChannels = 1 | 1 << kTemperatureChannel;
  TForm16 window(TrendSettings{500, kChannels, 300'000});
  window.resize(900, 600);
  window.show();  // laid out: the curves are traced for the chart's width
  QApplication::processEvents();
  // Set five minutes back so that the last tick falls at about the present time. The loop includes
  // both ends, which makes 601 ticks.
  const int64_t start = QDateTime::currentMSecsSinceEpoch() - 300'000;
  for (int64_t t = 0; t <= 300'000; t += 500) {
    TrendTick tick;
    tick.elapsedMs = t;
    tick.wallMs = start + t;
    tick.channels = kChannels;
    if (t == 0) {
      tick.unitsRead = kChannels;
      tick.units[0] = QStringLiteral("V");
      tick.units[kTemperatureChannel] = QStringLiteral("°C");
    }
    // The end is exclusive, so four ticks fail: 212.0, 212.5, 213.0 and 213.5 s.
    if (t >= 212'000 && t < 214'000) {  // the module silent for two seconds
      tick.status = 1;
      tick.statusLine = QStringLiteral(" Modul neodpovídá");
    } else {
      tick.statusLine = QStringLiteral(" V pořádku");
      // Set from 2 V to 4.5 V at one minute, settling with a small ripple.
      const double s = t / 1000.0;
      const double target = s < 60 ? 2.0 : 4.5;
      // At 60 s this is -2.5, which cancels the jump of the target, so the curve leaves 2 V
      // without a step. Twelve seconds later about 0.92 V is still to go, giving roughly 3.58 V.
      const double settle = s < 60 ? 0.0 : -2.5 * std::exp(-(s - 60) / 12.0);
      const double ripple = 0.004 * std::sin(s * 2.1) + 0.002 * std::sin(s * 7.3);
      tick.raw[0] = Word(target + settle + ripple, 4);
      tick.raw[kTemperatureChannel] = Word(23.4 + 0.7 * (1 - std::exp(-s / 150.0)), 1);
    }
    window.TickArrived(tick);
  }
  // No events are processed while the ticks are fed, so the window is brought up to date
  // explicitly before it is saved.
  window.Refresh();
  return save(window, "trend-window");
}

bool SaveTrendLineWindow(const std::function<bool(QWidget&, const char* name)>& save) {
  constexpr ChannelSet kChannels = 1 | 1 << kTemperatureChannel;
  TForm16 window(TrendSettings{500, kChannels, 300'000});
  // Announces both addresses before the first tick; each tick below carries one of them.
  window.ReadModules({1, 12});
  window.resize(900, 600);
  window.show();
  QApplication::processEvents();
  const int64_t start = QDateTime::currentMSecsSinceEpoch() - 300'000;
  for (int64_t t = 0; t <= 300'000; t += 500) {
    for (const uint8_t address : {1, 12}) {
      TrendTick tick;
      tick.address = address;
      tick.elapsedMs = t + (address == 12 ? 40 : 0);  // read after the first
      tick.wallMs = start + tick.elapsedMs;
      tick.channels = kChannels;
      // Tested inside the address loop, so each module delivers its own units.
      if (t == 0) {
        tick.unitsRead = kChannels;
        tick.units[0] = QStringLiteral("mA");
        tick.units[kTemperatureChannel] = QStringLiteral("°C");
      }
      const double s = t / 1000.0;
      // Compares the shared t, not the shifted elapsedMs, so twenty ticks of module 12 fail, from
      // 180.0 to 189.5 s. Module 1 keeps answering in the same rounds.
      if (address == 12 && t >= 180'000 && t < 190'000) {  // silent for ten seconds
        tick.status = 1;
        tick.statusLine = QStringLiteral(" Modul neodpovídá");
      } else if (address == 1) {
        tick.statusLine = QStringLiteral(" V pořádku");
        // The loop trimmed from 11.2 mA to 12 mA at 90 s, settling.
        const double value = s < 90 ? 11.2 : 12.0 - 0.8 * std::exp(-(s - 90) / 15.0);
        tick.raw[0] = Word(value + 0.003 * std::sin(s * 1.7), 3);
        tick.raw[kTemperatureChannel] = Word(24.1 + 0.5 * (1 - std::exp(-s / 120.0)), 1);
      } else {
        tick.statusLine = QStringLiteral(" V pořádku");
        tick.raw[0] = Word(7.85 + 0.004 * std::sin(s * 2.3), 3);
        tick.raw[kTemperatureChannel] = Word(26.3 - 0.3 * (1 - std::exp(-s / 200.0)), 1);
      }
      window.TickArrived(tick);
    }
  }
  window.Refresh();
  return save(window, "trend-line-window");
}
