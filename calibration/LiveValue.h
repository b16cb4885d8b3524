// The live value of the calibration dialog: the input measured at every timer
// tick, shown with 5 significant digits, in milliamperes on the current kind.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "common/Dekl.h"

// The reading held as a 32-bit float, on the current kind scaled from A to mA
// (three decimals fewer; fewer than none shows a whole number).
QString LiveValueText(double reading, int decimals, bool current, const QLocale& locale);

struct LiveTick {
  QString status;                // the status bar's new text
  std::optional<QString> value;  // the live value's new text; nullopt: unchanged
};

// One tick: nullopt without a record (nothing happens). On a connection that
// is not initialised only the status changes; a failed measurement empties
// the value.
std::optional<LiveTick> LiveValueTick(const TData* data, int input, bool current,
                                      const QLocale& locale);
