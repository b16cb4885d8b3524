#include "trend/TrendCsv.h"

#include <QTextStream>
#include <algorithm>

WatchColumns CsvColumns(const TSampleStore& store) {
  const ChannelSet inputs = store.RecordedChannels() & ~kTemperatureOnly;
  WatchColumns columns;
  columns.channels = static_cast<ChannelSet>((inputs != 0 ? inputs : 1u) | kTemperatureOnly);
  for (int ch = 0; ch < kInputChannels; ++ch) columns.units[ch] = store.Unit(ch);
  return columns;
}

WatchRow CsvRowOf(const TSampleStore& store, const TrendSample& s) {
  WatchRow row;
  row.wallMs = s.wallMs;
  row.elapsedMs = s.elapsedMs;
  if (s.Ok()) {
    row.values.read = s.channels;
    row.values.raw = s.raw;
  } else {
    row.error = store.StatusText(s.status);
  }
  return row;
}

bool WriteTrendCsv(const TSampleStore& store, QIODevice& out) {
  const CsvDialect& machine = MachineCsv();
  const WatchColumns columns = CsvColumns(store);
  QTextStream text(&out);
  TCsvClock clock;
  text << WatchCsvHeader(machine, columns) << '\n';
  store.ForEach([&](const TrendSample& s) {
    text << WatchCsvRow(machine, columns, CsvRowOf(store, s), clock) << '\n';
  });
  text.flush();
  return text.status() == QTextStream::Ok;
}

bool ReadWatchCsv(QIODevice& in, TSampleStore& store, QString& error) {
  TWatchCsvReader reader(in);
  if (!reader.Start(error)) return false;
  const ChannelSet columns = reader.Columns().channels;
  for (int ch = 0; ch < kInputChannels; ++ch) {
    if (HasChannel(columns, ch)) store.SetUnit(ch, reader.Columns().units[ch]);
  }
  // qr360ctl watch --append adds later runs to a file, each with elapsed_ms
  // from 0 at its first row: a run stands where its clock puts it, never
  // before the run before it.
  int64_t previousElapsed = 0, offset = 0;
  WatchRow row;
  while (reader.Next(row, error)) {
    TrendSample s;
    s.wallMs = row.wallMs;
    if (store.Count() > 0 && (row.elapsedMs == 0 || row.elapsedMs < previousElapsed)) {
      offset = std::max(store.LastMs(), s.wallMs - store.StartWallMs()) - row.elapsedMs;
      store.BeginRun();
    }
    previousElapsed = row.elapsedMs;
    s.elapsedMs = row.elapsedMs + offset;
    if (!row.error.isEmpty()) {
      // A failed tick belongs with the ticks around it.
      s.status = store.StatusNumber(u' ' + row.error);
      s.channels = store.Count() > 0 ? store.Last()->channels : columns;
    } else {
      s.raw = row.values.raw;
      s.channels = row.values.read;
    }
    if (store.Count() == 0) store.SetStartWallMs(s.wallMs - s.elapsedMs);
    store.Append(s);
  }
  return error.isEmpty();
}
