#include "trend/TrendCsv.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

#include "ctl/CsvDialect.h"
#include "trend/TrendTexts.h"

namespace {

using namespace texts::trend;

constexpr ChannelSet kTemperatureOnly = 1u << kTemperatureChannel;

const CsvDialect& MachineCsv() {
  static const CsvDialect machine = *CsvDialectNamed(QString());
  return machine;
}

QString ColumnName(int channel) {
  return channel == kTemperatureChannel ? QStringLiteral("temperature")
                                        : QStringLiteral("ain%1").arg(channel);
}

// Columns of a header that the reader uses.
struct HeaderMap {
  int time = -1, elapsed = -1, error = -1;
  std::array<int, kTrendChannels> channel{-1, -1, -1, -1, -1, -1, -1};
  std::array<QString, kTrendChannels> unit;
};

std::optional<HeaderMap> MapHeader(const QStringList& names) {
  static const QRegularExpression kValueColumn(
      QStringLiteral("^(ain([0-5])|temperature) \\[(.*)\\]$"));
  HeaderMap h;
  for (int i = 0; i < names.size(); ++i) {
    const QString& n = names[i];
    if (n == QStringLiteral("time")) h.time = i;
    if (n == QStringLiteral("elapsed_ms")) h.elapsed = i;
    if (n == QStringLiteral("error")) h.error = i;
    const auto m = kValueColumn.match(n);
    if (!m.hasMatch()) continue;
    const int ch = m.captured(2).isEmpty() ? kTemperatureChannel : m.captured(2).toInt();
    h.channel[ch] = i;
    h.unit[ch] = m.captured(3);
  }
  if (h.time < 0 || h.elapsed < 0 || h.error < 0) return std::nullopt;
  return h;
}

// A record may go on over several lines inside quotes.
bool ReadRecord(QTextStream& in, QString& record) {
  if (in.atEnd()) return false;
  record = in.readLine();
  while (record.count(u'"') % 2 != 0 && !in.atEnd()) record += u'\n' + in.readLine();
  return true;
}

}  // namespace

ChannelSet CsvColumns(ChannelSet recorded) {
  // As watch writes them: the inputs read (at least input 0) and the temperature.
  const ChannelSet inputs = recorded & ~kTemperatureOnly;
  return static_cast<ChannelSet>((inputs != 0 ? inputs : 1u) | kTemperatureOnly);
}

QString TrendCsvHeader(const TSampleStore& store, ChannelSet columns) {
  QStringList f{QStringLiteral("time"), QStringLiteral("elapsed_ms")};
  for (int ch = 0; ch < kTrendChannels; ++ch) {
    if (HasChannel(columns, ch)) f << QStringLiteral("%1 [%2]").arg(ColumnName(ch), store.Unit(ch));
  }
  f << QStringLiteral("din") << QStringLiteral("status") << QStringLiteral("error");
  return CsvLine(MachineCsv(), f);
}

QString TCsvClock::Time(int64_t wallMs) {
  // A zone changes its offset on a quarter of an hour (in UTC too, since every
  // offset is whole quarters): one look-up of the local zone per quarter.
  const int64_t quarter = wallMs >= 0 ? wallMs / 900'000 : (wallMs - 899'999) / 900'000;
  if (quarter != quarter_) {
    quarter_ = quarter;
    offset_ = QDateTime::fromMSecsSinceEpoch(wallMs).offsetFromUtc();
  }
  return QDateTime::fromMSecsSinceEpoch(wallMs, Qt::OffsetFromUTC, offset_)
      .toString(Qt::ISODateWithMs);
}

QString TrendCsvRow(const TSampleStore& store, const TrendSample& s, ChannelSet columns,
                    TCsvClock& clock) {
  const CsvDialect& machine = MachineCsv();
  QStringList f{clock.Time(s.wallMs), QString::number(s.elapsedMs)};
  for (int ch = 0; ch < kTrendChannels; ++ch) {
    if (!HasChannel(columns, ch)) continue;
    f << (s.Ok() && HasChannel(s.channels, ch) ? RawText(s.raw[ch], machine.locale) : QString());
  }
  f << QString() << QString() << (s.Ok() ? QString() : store.StatusText(s.status));
  return CsvLine(machine, f);
}

bool WriteTrendCsv(const TSampleStore& store, QIODevice& out) {
  const ChannelSet columns = CsvColumns(store.RecordedChannels());
  QTextStream text(&out);
  TCsvClock clock;
  text << TrendCsvHeader(store, columns) << '\n';
  store.ForEach(
      [&](const TrendSample& s) { text << TrendCsvRow(store, s, columns, clock) << '\n'; });
  text.flush();
  return text.status() == QTextStream::Ok;
}

QStringList SplitCsvRecord(const QString& record) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < record.size(); ++i) {
    const QChar c = record[i];
    if (quoted) {
      if (c != u'"') {
        field += c;
      } else if (i + 1 < record.size() && record[i + 1] == u'"') {
        field += c;
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      fields << field;
      field.clear();
    } else if (c != u'\r') {
      field += c;
    }
  }
  fields << field;
  return fields;
}

bool ReadWatchCsv(QIODevice& in, TSampleStore& store, QString& error) {
  QTextStream text(&in);
  QString record;
  if (!ReadRecord(text, record)) {
    error = kNotWatchCsv;
    return false;
  }
  const QStringList names = SplitCsvRecord(record);
  const auto header = MapHeader(names);
  if (!header) {
    error = kNotWatchCsv;
    return false;
  }
  ChannelSet columns = 0;
  for (int ch = 0; ch < kTrendChannels; ++ch) {
    if (header->channel[ch] < 0) continue;
    columns |= static_cast<ChannelSet>(1u << ch);
    store.SetUnit(ch, header->unit[ch]);
  }

  int line = 1;
  // qr360ctl watch --append adds later runs to a file, each with elapsed_ms
  // from 0 at its first row: a run stands where its clock puts it, never
  // before the run before it.
  int64_t previousElapsed = 0, offset = 0;
  const auto bad = [&](const QString& what) {
    error = kBadRow.arg(line).arg(what);
    return false;
  };
  while (ReadRecord(text, record)) {
    ++line;
    if (record.trimmed().isEmpty()) continue;
    const QStringList f = SplitCsvRecord(record);
    if (f.size() != names.size()) return bad(kBadFieldCount);
    const QDateTime time = QDateTime::fromString(f[header->time], Qt::ISODateWithMs);
    if (!time.isValid()) return bad(kBadTime);
    bool ok = false;
    TrendSample s;
    const int64_t elapsed = f[header->elapsed].toLongLong(&ok);
    if (!ok || elapsed < 0) return bad(kBadElapsed);
    s.wallMs = time.toMSecsSinceEpoch();
    if (store.Count() > 0 && (elapsed == 0 || elapsed < previousElapsed)) {
      offset = std::max(store.LastMs(), s.wallMs - store.StartWallMs()) - elapsed;
      store.BeginRun();
    }
    previousElapsed = elapsed;
    s.elapsedMs = elapsed + offset;
    const QString& failure = f[header->error];
    if (!failure.isEmpty()) {
      // A failed tick belongs with the ticks around it.
      s.status = store.StatusNumber(failure);
      s.channels = store.Count() > 0 ? store.Last()->channels : columns;
    } else {
      for (int ch = 0; ch < kTrendChannels; ++ch) {
        if (header->channel[ch] < 0 || f[header->channel[ch]].isEmpty()) continue;
        const auto raw = ParseRaw(f[header->channel[ch]]);
        if (!raw) return bad(kBadValue.arg(names[header->channel[ch]]));
        s.raw[ch] = *raw;
        s.channels |= static_cast<ChannelSet>(1u << ch);
      }
    }
    if (store.Count() == 0) store.SetStartWallMs(s.wallMs - s.elapsedMs);
    store.Append(s);
  }
  return true;
}
