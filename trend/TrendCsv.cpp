/*
 * Writes the samples of one or several modules as CSV rows and turns such rows back into samples.
 * Writing fixes the columns once for the whole run, then makes each sample a row, merging several
 * modules by time. Reading goes through ReadRows for both overloads of ReadWatchCsv, which differ
 * in how they find the store for a row. A store gets its units before its first row.
 */
#include "trend/TrendCsv.h"

#include <QTextStream>
#include <algorithm>
#include <optional>
#include <utility>

#include "session/SessionTexts.h"

namespace {

// Compares input channels only, so the temperature never makes a difference; an empty set passes.
bool SameUnits(const TSampleStore& store, ChannelSet read, const WatchColumns& columns) {
  for (int ch = 0; ch < kInputChannels; ++ch) {
    if (HasChannel(read, ch) && store.Unit(ch) != columns.units[ch]) return false;
  }
  return true;
}

// Where the rows of a file go: a store for each, and all of them for what
// concerns the whole run.
struct RowStores {
  std::function<TSampleStore&(const WatchRow&)> storeFor;
  std::function<std::vector<TSampleStore*>()> all;
  std::function<void(int64_t)> setStartWallMs;  // of every store, those to come too
};

// Next ends the loop both at the end of the file and at a bad row, so the error text alone tells
// the two apart.
bool ReadRows(TWatchCsvReader& reader, const RowStores& to, QString& error) {
  const ChannelSet columns = reader.Columns().channels;
  // Counted anew for each row, across all stores, because storeFor may have added one. The last
  // time is the latest of any store, 0 while all are empty.
  const auto total = [&] {
    int64_t n = 0, last = 0;
    for (const TSampleStore* s : to.all()) {
      n += s->Count();
      if (s->Count() > 0) last = std::max(last, s->LastMs());
    }
    return std::pair(n, last);
  };
  // qr360ctl watch --append adds later runs to a file, each with elapsed_ms
  // from 0 at its first row: a run stands where its clock puts it, never
  // before the run before it.
  int64_t previousElapsed = 0, offset = 0;
  WatchRow row;
  while (reader.Next(row, error)) {
    TSampleStore& store = to.storeFor(row);
    const auto [count, lastMs] = total();
    TrendSample s;
    s.wallMs = row.wallMs;
    if (count > 0 && (row.elapsedMs == 0 || row.elapsedMs < previousElapsed)) {
      // Say the run started at wall time 10000 and its last sample is at 5000. A row with elapsed
      // 0 at wall time 70000 gives max(5000, 60000) - 0 = 60000, and the next one at 500 lands on
      // 60500. With the clock set back to 12000, max(5000, 2000) keeps the new run at 5000.
      offset = std::max(lastMs, s.wallMs - to.all().front()->StartWallMs()) - row.elapsedMs;
      for (TSampleStore* each : to.all()) each->BeginRun();
    }
    // The file's own value, without the offset, since the next row is compared before it is
    // shifted.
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
    // Done once, at the file's first row, while the offset is still 0: wall time 10200 with
    // elapsed 200 puts the start at 10000. Later runs measure their offset from it.
    if (count == 0) to.setStartWallMs(s.wallMs - s.elapsedMs);
    store.Append(s);
  }
  return error.isEmpty();
}

void SetUnits(TSampleStore& store, const WatchColumns& columns) {
  for (int ch = 0; ch < kInputChannels; ++ch) {
    if (HasChannel(columns.channels, ch)) store.SetUnit(ch, columns.units[ch]);
  }
}

}  // namespace

WatchColumns CsvColumns(const TModuleStores& stores) {
  const ChannelSet inputs = stores.RecordedChannels() & ~kTemperatureOnly;
  WatchColumns columns;
  columns.address = stores.Several();
  columns.channels = static_cast<ChannelSet>((inputs != 0 ? inputs : 1u) | kTemperatureOnly);
  for (int ch = 0; ch < kInputChannels; ++ch) {
    // The loop stops at the first module with a unit for this input; modules after it may differ,
    // which CsvRowOf handles row by row.
    for (int m = 0; m < stores.Size() && columns.units[ch].isEmpty(); ++m)
      columns.units[ch] = stores.At(m).Unit(ch);
  }
  return columns;
}

WatchRow CsvRowOf(const TSampleStore& store, const TrendSample& s, const WatchColumns& columns) {
  WatchRow row;
  row.wallMs = s.wallMs;
  row.elapsedMs = s.elapsedMs;
  if (!s.Ok()) {
    row.error = store.StatusText(s.status);
  } else if (!SameUnits(store, s.channels & columns.channels, columns)) {
    row.error = texts::session::kUnitsDiffer;
  } else {
    row.values.read = s.channels;
    row.values.raw = s.raw;
  }
  return row;
}

bool WriteTrendCsv(const TModuleStores& stores, QIODevice& out) {
  const CsvDialect& machine = MachineCsv();
  const WatchColumns columns = CsvColumns(stores);
  QTextStream text(&out);
  TCsvClock clock;
  text << WatchCsvHeader(machine, columns) << '\n';
  const auto write = [&](int module, const TrendSample& s) {
    WatchRow row = CsvRowOf(stores.At(module), s, columns);
    if (columns.address) row.address = stores.Addresses()[module];
    text << WatchCsvRow(machine, columns, row, clock) << '\n';
  };
  if (stores.Size() == 1) {
    stores.At(0).ForEach([&](const TrendSample& s) { write(0, s); });
  } else {
    // The modules' samples in the order of their times, a tick's in the
    // order the modules were read.
    std::vector<int64_t> next(static_cast<size_t>(stores.Size()), 0);
    std::vector<std::optional<TrendSample>> head(next.size());
    for (;;) {
      int module = -1;
      for (int m = 0; m < stores.Size(); ++m) {
        if (!head[m] && next[m] < stores.At(m).Count()) head[m] = stores.At(m).At(next[m]++);
        // The strict comparison keeps the lower module index on equal times: two modules with
        // samples at 0 and 1000 each come out as 0, 1 at time 0, then 0, 1 at 1000.
        if (head[m] && (module < 0 || head[m]->elapsedMs < head[module]->elapsedMs)) module = m;
      }
      if (module < 0) break;
      // Emptying the head makes the next pass fetch that module's following sample.
      write(module, *std::exchange(head[module], std::nullopt));
    }
  }
  // The stream buffers, so a failed write may show in the status only after the flush.
  text.flush();
  return text.status() == QTextStream::Ok;
}

bool ReadWatchCsv(QIODevice& in, TModuleStores& stores, QString& error) {
  TWatchCsvReader reader(in);
  if (!reader.Start(error)) return false;
  const WatchColumns& columns = reader.Columns();
  // Added before any row is read, so a file with a header alone still yields one store.
  if (!columns.address) SetUnits(stores.Add(0), columns);
  const RowStores to{[&](const WatchRow& row) -> TSampleStore& {
                       if (!columns.address) return stores.At(0);
                       if (TSampleStore* s = stores.Of(*row.address)) return *s;
                       TSampleStore& added = stores.Add(*row.address);
                       SetUnits(added, columns);
                       return added;
                     },
                     [&] {
                       std::vector<TSampleStore*> all;
                       for (int m = 0; m < stores.Size(); ++m) all.push_back(&stores.At(m));
                       return all;
                     },
                     [&](int64_t ms) { stores.SetStartWallMs(ms); }};
  return ReadRows(reader, to, error);
}

bool ReadWatchCsv(QIODevice& in, TSampleStore& store, QString& error) {
  TWatchCsvReader reader(in);
  if (!reader.Start(error)) return false;
  SetUnits(store, reader.Columns());
  return ReadRows(reader,
                  {[&](const WatchRow&) -> TSampleStore& { return store; },
                   [&] { return std::vector<TSampleStore*>{&store}; },
                   [&](int64_t ms) { store.SetStartWallMs(ms); }},
                  error);
}
