// The output of "watch": a line per tick for people (the user's locale, as
// the windows show values), the summary at the end. Its CSV is the session
// layer's (session/WatchCsv.h).
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

#include "ctl/ExchangeStats.h"
#include "ctl/WatchSample.h"

// "2024-05-06T14:03:07.120+02:00"
QString IsoLocalTime(const QDateTime& time);

// A measured value (a value word) with its unit, as the analog values window
// shows it: "12,345 V" under Czech regional settings.
QString ValueWithUnit(uint32_t raw, const QString& unit, const QLocale& locale);

// The names of the status register's set bits that have one ("PWR RST").
QString StatusBitsText(uint32_t statusRegister);

// errorText is the status text of a failed tick (empty when it succeeded);
// address: the module's, after the time, on a line of several modules.
QString WatchLine(const QDateTime& time, const WatchSample& sample, const WatchColumns& columns,
                  const QString& errorText, const QLocale& locale,
                  std::optional<uint8_t> address = std::nullopt);

// Several lines: requests sent, answered, refused by the module, repeats,
// failures by status text, loss, slowest exchange.
QString WatchSummary(const ExchangeStats& stats, uint8_t kind);
