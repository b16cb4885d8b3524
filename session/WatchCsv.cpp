/*
 * Writes and reads timed readings as CSV in either dialect, with one set of column names for both
 * directions. The header and row writers go through the columns in the same order, so both must be
 * given the same dialect and column set. The reader's Start takes the header, settles the dialect
 * and notes each column's position; Next relies on these positions, so Start must have succeeded
 * first. Columns are found by name: their order in the file is free and unknown ones are skipped.
 */
#include "session/WatchCsv.h"

#include <QRegularExpression>

#include "common/MaskText.h"
#include "live/ValueWord.h"
#include "session/SessionTexts.h"

namespace {

using namespace texts::session;

// A column's name in the machine form and in the cs form.
struct ColumnName {
  QString machine, czech;
  const QString& In(const CsvDialect& d) const { return d.czech ? czech : machine; }
  // Matches either language whatever the separator, so a comma-separated file with Czech names can
  // be read too.
  bool Is(const QString& name) const { return name == machine || name == czech; }
};
const ColumnName kTime{QStringLiteral("time"), QStringLiteral("čas")};
const ColumnName kElapsed{QStringLiteral("elapsed_ms"), QStringLiteral("uplynulo_ms")};
const ColumnName kAddress{QStringLiteral("address"), QStringLiteral("adresa")};
const ColumnName kTemperature{QStringLiteral("temperature"), QStringLiteral("teplota")};
const ColumnName kDin{QStringLiteral("din"), QStringLiteral("din")};
const ColumnName kStatus{QStringLiteral("status"), QStringLiteral("stav")};
const ColumnName kError{QStringLiteral("error"), QStringLiteral("chyba")};

QString ChannelName(const CsvDialect& d, int channel) {
  return channel == kTemperatureChannel ? kTemperature.In(d) : QStringLiteral("ain%1").arg(channel);
}

QChar DecimalPoint(const CsvDialect& d) {
  return d.locale.decimalPoint().front();
}

}  // namespace

QString WatchCsvHeader(const CsvDialect& d, const WatchColumns& columns) {
  QStringList f{kTime.In(d), kElapsed.In(d)};
  if (columns.address) f << kAddress.In(d);
  for (int ch = 0; ch < kInputChannels; ++ch) {
    // Both values go into one arg call, which fills the places in a single pass, so a unit
    // containing "%1" would not be replaced again. Channel 0 in mV gives "ain0 [mV]".
    if (HasChannel(columns.channels, ch))
      f << QStringLiteral("%1 [%2]").arg(ChannelName(d, ch), columns.units[ch]);
  }
  f << kDin.In(d) << kStatus.In(d) << kError.In(d);
  const QString line = CsvLine(d, f);
  return d.czech ? QChar(kByteOrderMark) + line : line;
}

QString WatchCsvRow(const CsvDialect& d, const WatchColumns& columns, const WatchRow& row,
                    TCsvClock& clock) {
  const bool ok = row.error.isEmpty();
  QStringList f{clock.Time(d, row.wallMs), QString::number(row.elapsedMs)};
  if (columns.address) f << (row.address ? QString::number(*row.address) : QString());
  for (int ch = 0; ch < kInputChannels; ++ch) {
    if (!HasChannel(columns.channels, ch)) continue;
    // A failed tick or an unread channel still adds an empty field. Leaving it out would shift the
    // later columns and break the reader's field count.
    f << (ok && HasChannel(row.values.read, ch) ? RawText(row.values.raw[ch], d.locale)
                                                : QString());
  }
  const auto mask = [&](const std::optional<uint32_t>& m) {
    return ok && m ? MaskText(*m) : QString();
  };
  f << mask(row.din) << mask(row.statusRegister)
    << (row.error.startsWith(u' ') ? row.error.mid(1) : row.error);
  return CsvLine(d, f);
}

bool TWatchCsvReader::ReadRecord(QString& record) {
  // A record may go on over several lines inside quotes.
  if (text_.atEnd()) return false;
  record = text_.readLine();
  recordLine_ = ++line_;
  // A doubled quote adds two to the count, so an odd count means a quoted field is still open. A
  // line a,"b has one quote, so the next line is joined with a line feed; if that is c",d the
  // count is two and the record ends. The end of the text also ends it.
  while (record.count(u'"') % 2 != 0 && !text_.atEnd()) {
    record += u'\n' + text_.readLine();
    ++line_;
  }
  return true;
}

bool TWatchCsvReader::Start(QString& error) {
  // Group 2 is the input's digit and stays empty for the temperature names; group 3 is the unit,
  // which may be empty.
  static const QRegularExpression kValueColumn(
      QStringLiteral("^(ain([0-5])|temperature|teplota) \\[(.*)\\]$"));
  // Set beforehand so that each early return reports it; cleared once the header is accepted.
  error = kNotWatchCsv;
  QString record;
  if (!ReadRecord(record)) return false;
  // A mark still in the text would stick to the first column's name, which would then match
  // nothing.
  if (record.startsWith(QChar(kByteOrderMark))) record.remove(0, 1);
  // The header tells the dialect: the cs form separates with ";".
  dialect_ = SplitCsvRecord(record, u';').size() > 1 ? *CsvDialectNamed(QStringLiteral("cs"))
                                                     : MachineCsv();
  names_ = SplitCsvRecord(record, dialect_.separator);
  for (int i = 0; i < names_.size(); ++i) {
    const QString& n = names_[i];
    if (kTime.Is(n)) time_ = i;
    if (kElapsed.Is(n)) elapsed_ = i;
    if (kAddress.Is(n)) address_ = i;
    if (kDin.Is(n)) din_ = i;
    if (kStatus.Is(n)) status_ = i;
    if (kError.Is(n)) error_ = i;
    const auto m = kValueColumn.match(n);
    if (!m.hasMatch()) continue;
    const int ch = m.captured(2).isEmpty() ? kTemperatureChannel : m.captured(2).toInt();
    channelColumn_[ch] = i;
    columns_.channels |= ChannelBit(ch);
    columns_.units[ch] = m.captured(3);
  }
  // Only these three columns are required. The others keep -1 when absent, and Next skips them.
  if (time_ < 0 || elapsed_ < 0 || error_ < 0) return false;
  columns_.address = address_ >= 0;
  error.clear();
  return true;
}

// At the end of the text the error is left untouched, so a caller that passes it in empty can tell
// the end from a bad row.
bool TWatchCsvReader::Next(WatchRow& row, QString& error) {
  QString record;
  do {
    if (!ReadRecord(record)) return false;
  } while (record.trimmed().isEmpty());
  const auto bad = [&](const QString& what) {
    error = kBadRow.arg(QString::number(recordLine_), what);
    return false;
  };
  const QStringList f = SplitCsvRecord(record, dialect_.separator);
  // Must come before the first use of a stored position: equal counts make each of them a valid
  // index into this row.
  if (f.size() != names_.size()) return bad(kBadFieldCount);
  row = WatchRow{};
  const auto time = ParseCsvTime(dialect_, f[time_]);
  if (!time) return bad(kBadTime);
  row.wallMs = *time;
  bool ok = false;
  row.elapsedMs = f[elapsed_].toLongLong(&ok);
  if (!ok || row.elapsedMs < 0) return bad(kBadElapsed);
  if (address_ >= 0) {
    const int address = f[address_].toInt(&ok);
    // The text comparison refuses other spellings such as "05" or "+5"; an empty address field is
    // refused as well.
    if (!ok || address < 0 || address > 255 || f[address_] != QString::number(address))
      return bad(kBadValue.arg(names_[address_]));
    row.address = static_cast<uint8_t>(address);
  }
  // Files written before the column lost the status bar's leading space have it.
  row.error = f[error_].trimmed();
  // A row with an error ends here, so whatever its value columns hold is not parsed.
  if (!row.error.isEmpty()) return true;
  for (int ch = 0; ch < kInputChannels; ++ch) {
    const int column = channelColumn_[ch];
    // An empty field means not read: the channel's bit stays clear and the row remains valid.
    if (column < 0 || f[column].isEmpty()) continue;
    const auto raw = ParseRaw(f[column], DecimalPoint(dialect_));
    if (!raw) return bad(kBadValue.arg(names_[column]));
    row.values.raw[ch] = *raw;
    row.values.read |= ChannelBit(ch);
  }
  // Each pair joins a column's position with the member it fills; an empty field leaves that
  // member without a value, while unreadable text makes the row bad.
  for (const auto& [column, mask] : {std::pair{din_, &row.din}, {status_, &row.statusRegister}}) {
    if (column < 0 || f[column].isEmpty()) continue;
    *mask = ParseMask(f[column]);
    if (!*mask) return bad(kBadValue.arg(names_[column]));
  }
  return true;
}
