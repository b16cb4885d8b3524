// The CSV of qr360ctl's watch, which qr360-trend writes as well and reads
// back: the columns time, elapsed_ms, address (only in a file of several
// modules: a row per module per tick), "ainN [unit]" for each analog input
// read, "temperature [unit]", din, status and error (in the cs dialect "čas",
// "uplynulo_ms", "adresa", …, "teplota [unit]", "din", "stav", "chyba"). One
// writer and one reader, for both dialects; a file without the address
// column is one module's.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <cstdint>
#include <optional>

#include "live/InputReading.h"
#include "session/CsvDialect.h"

// The value columns: the channels and each one's unit.
struct WatchColumns {
  bool address = false;  // the address column: rows of several modules
  ChannelSet channels = 0;
  std::array<QString, kInputChannels> units;
};

struct WatchRow {
  int64_t wallMs = 0;              // the clock at the tick's start
  int64_t elapsedMs = 0;           // since the run started
  std::optional<uint8_t> address;  // the module's, in a file of several modules
  InputValues values;              // the channels read; a column of a channel not read stays empty
  std::optional<uint32_t> din, statusRegister;
  // A failed tick's message, as a status bar shows it; the row then has no
  // values. The column has it without the status bar's leading space.
  QString error;
};

// The header line; in the cs dialect it starts with the byte-order mark.
QString WatchCsvHeader(const CsvDialect& dialect, const WatchColumns& columns);
QString WatchCsvRow(const CsvDialect& dialect, const WatchColumns& columns, const WatchRow& row,
                    TCsvClock& clock);

// Reads a watch CSV of either dialect, with English or Czech column names.
class TWatchCsvReader {
 public:
  explicit TWatchCsvReader(QIODevice& in) : text_(&in) {}

  // Reads the header: false with the message when it is no watch CSV.
  bool Start(QString& error);
  const WatchColumns& Columns() const { return columns_; }
  const CsvDialect& Dialect() const { return dialect_; }

  // The next row. False at the end, or with a message naming the line and
  // what is wrong with it.
  bool Next(WatchRow& row, QString& error);

 private:
  bool ReadRecord(QString& record);

  QTextStream text_;
  CsvDialect dialect_ = MachineCsv();
  WatchColumns columns_;
  QStringList names_;
  int time_ = -1, elapsed_ = -1, address_ = -1, din_ = -1, status_ = -1, error_ = -1;
  std::array<int, kInputChannels> channelColumn_{-1, -1, -1, -1, -1, -1, -1};
  int line_ = 0;        // lines read
  int recordLine_ = 0;  // the line the last record began on
};
