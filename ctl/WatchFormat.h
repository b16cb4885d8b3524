// The output of "watch": a line per tick for people (the user's locale, as
// the windows show values), a CSV row per tick for machines or a spreadsheet
// (see CsvDialect), and the summary at the end.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "ctl/CsvDialect.h"
#include "ctl/ExchangeStats.h"
#include "ctl/WatchSample.h"

// "2024-05-06T14:03:07.120+02:00"
QString IsoLocalTime(const QDateTime& time);

// A measured value (the reply's value bytes) with its unit, as the analog
// values window shows it: "12,345 V" under Czech regional settings.
QString ValueWithUnit(const TCommandBytes& bytes, const QString& unit, const QLocale& locale);

// The names of the status register's set bits that have one ("PWR RST").
QString StatusBitsText(uint32_t statusRegister);

// "time,elapsed_ms,ain0 [V],...,temperature [°C],din,status,error"
QString CsvHeader(const CsvDialect& dialect, const WatchUnits& units);
// errorText is the status text of a failed tick (empty when it succeeded).
QString CsvRow(const CsvDialect& dialect, const QDateTime& time, int64_t elapsedMs,
               const WatchSample& sample, const WatchUnits& units, const QString& errorText);
QString WatchLine(const QDateTime& time, const WatchSample& sample, const WatchUnits& units,
                  const QString& errorText, const QLocale& locale);

// Several lines: requests sent, answered, refused by the module, repeats,
// failures by status text, loss, slowest exchange.
QString WatchSummary(const ExchangeStats& stats, uint8_t kind);
