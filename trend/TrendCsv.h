// A trend run as the machine CSV of "qr360ctl watch" and back: the columns
// time, elapsed_ms, "ainN [unit]" for each analog input the run read (input 0
// when it read none), temperature [unit], din, status and error. The trend
// reads neither the digital inputs nor the status register, so its din and
// status fields stay empty.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "trend/SampleStore.h"

// The value columns of an export.
ChannelSet CsvColumns(ChannelSet recorded);
QString TrendCsvHeader(const TSampleStore& store, ChannelSet columns);
// The time column, as qr360ctl writes it (ISO 8601 local time with zone and
// milliseconds), without a look-up of the local zone for every row.
class TCsvClock {
 public:
  QString Time(int64_t wallMs);

 private:
  int64_t quarter_ = INT64_MIN;
  int offset_ = 0;
};
QString TrendCsvRow(const TSampleStore& store, const TrendSample& sample, ChannelSet columns,
                    TCsvClock& clock);
// The whole run; false when the device refuses the text.
bool WriteTrendCsv(const TSampleStore& store, QIODevice& out);

// The fields of one CSV record (quotes around a field, "" for a quote in it).
QStringList SplitCsvRecord(const QString& record);

// Reads a watch CSV into an empty store; each run that watch --append added
// begins a run of the store. On failure error names the row and what is wrong
// with it, and the store holds the rows before it.
bool ReadWatchCsv(QIODevice& in, TSampleStore& store, QString& error);
