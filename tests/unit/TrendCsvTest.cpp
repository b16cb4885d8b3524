// A trend run as the watch CSV and back, and a file that qr360ctl's watch
// wrote; and the polling tick on the in-process module.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <ctime>

#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"
#include "trend/TrendCsv.h"
#include "trend/TrendPoll.h"

namespace {

// A ChannelSet has one bit per channel number, so input 0 is the value 1.
constexpr ChannelSet kInput0AndTemperature = 1 | 1 << kTemperatureChannel;
constexpr int64_t kStart = 1'714'997'000'000;  // 2024-05-06 12:03:20 UTC
const CsvDialect kMachine = MachineCsv();

// A watch row of the good values given (channel, word) or of an error text.
WatchRow Row(int64_t wallMs, int64_t elapsedMs, std::vector<std::pair<int, uint32_t>> values,
             const QString& error = {}) {
  WatchRow r;
  r.wallMs = wallMs;
  r.elapsedMs = elapsedMs;
  for (const auto& [ch, raw] : values) {
    // The bit marks the channel as read; a raw word of 0 could not tell a missing value from a
    // measured one.
    r.values.read |= ChannelBit(ch);
    r.values.raw[ch] = raw;
  }
  r.error = error;
  return r;
}

WatchColumns Columns(std::vector<std::pair<int, QString>> units) {
  WatchColumns c;
  for (const auto& [ch, unit] : units) {
    c.channels |= ChannelBit(ch);
    c.units[ch] = unit;
  }
  return c;
}

// Packs a value word: magnitude in the low 23 bits, sign in bit 23, number of decimals from bit
// 24. Word(12345, 3, true) is 0x03803039 and reads as -12.345. The magnitude is not masked, so it
// must stay below 0x800000.
uint32_t Word(uint32_t magnitude, int decimals, bool negative = false) {
  return magnitude | (negative ? 0x800000u : 0u) | uint32_t(decimals) << 24;
}

QStringList Lines(const QByteArray& bytes) {
  QStringList lines = QString::fromUtf8(bytes).split(u'\n');
  // The newline after the last row makes split() return an empty last item; without it the size is
  // the number of rows.
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QByteArray Export(const TModuleStores& stores) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly | QIODevice::Text);
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns one.
  EXPECT_TRUE(WriteTrendCsv(stores, buffer));
  return buffer.data();
}

bool Read(const QByteArray& bytes, TSampleStore& store, QString& error) {
  QBuffer buffer;
  buffer.setData(bytes);
  // Text mode turns CR LF into LF on reading, so rows with either ending reach the reader alike.
  buffer.open(QIODevice::ReadOnly | QIODevice::Text);
  return ReadWatchCsv(buffer, store, error);
}

// A run of five samples chosen for their text: four decimals, a negative value, a failure, a
// failure whose text needs CSV quoting, and a zero with decimals beside a value of nine decimals.
// The tests compare the exported text and what is read back with this store.
class TrendCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.SetUnit(0, QStringLiteral("V"));
    store_.SetUnit(kTemperatureChannel, QStringLiteral("°C"));
    store_.SetStartWallMs(kStart);
    Add(0, Word(45000, 4), Word(219, 1));
    Add(100, Word(12345, 3, true), Word(2950, 0));
    AddFailed(200, QStringLiteral(" Modul neodpovídá"));
    AddFailed(300, QStringLiteral(" a, \"b\""));
    Add(400, Word(0, 2), Word(1, 9));
  }
  void Add(int64_t t, uint32_t input0, uint32_t temperature) {
    TrendSample s;
    s.elapsedMs = t;
    s.wallMs = kStart + t + 3;  // the clock need not agree with the elapsed time
    s.channels = kInput0AndTemperature;
    s.raw[0] = input0;
    s.raw[kTemperatureChannel] = temperature;
    ASSERT_TRUE(store_.Append(s));
  }
  void AddFailed(int64_t t, const QString& text) {
    TrendSample s;
    s.elapsedMs = t;
    s.wallMs = kStart + t;
    s.channels = kInput0AndTemperature;
    // The store keeps an error text as a number; a sample of this kind has no values, although its
    // channels are set.
    s.status = store_.StatusNumber(text);
    ASSERT_TRUE(store_.Append(s));
  }
  TModuleStores stores_;  // one module's
  TSampleStore& store_ = stores_.At(0);
};

TEST_F(TrendCsv, ExportIsTheWatchCsvWithoutDinAndStatus) {
  const QStringList lines = Lines(Export(stores_));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "time,elapsed_ms,ain0 [V],temperature [°C],din,status,error");
  // Trailing zeros follow the word's decimals: 45000 with four gives 4.5000, and 1 with nine gives
  // 0.000000001. An error text loses its leading blank, and one with a comma or quotes is quoted,
  // with its quotes doubled.
  const char* rows[] = {",0,4.5000,21.9,,,", ",100,-12.345,2950,,,", ",200,,,,,Modul neodpovídá",
                        ",300,,,,,\"a, \"\"b\"\"\"", ",400,0.00,0.000000001,,,"};
  TCsvClock clock;
  for (int i = 0; i < 5; ++i) {
    // The time depends on the zone of the machine running the test, so it is taken from the clock
    // and not written out in the rows.
    EXPECT_EQ(lines[i + 1], clock.Time(kMachine, store_.At(i).wallMs) + rows[i]);
  }
}

TEST_F(TrendCsv, ExportReadsBackSampleForSample) {
  TSampleStore back;
  QString error;
  ASSERT_TRUE(Read(Export(stores_), back, error)) << qPrintable(error);
  ASSERT_EQ(back.Count(), store_.Count());
  EXPECT_EQ(back.Unit(0), "V");
  EXPECT_EQ(back.Unit(kTemperatureChannel), "°C");
  // The file has no field for the start of the run. The first row's time less its elapsed_ms gives
  // kStart + 3, not the kStart set in SetUp.
  EXPECT_EQ(back.StartWallMs(), kStart + 3);
  for (int64_t i = 0; i < store_.Count(); ++i) {
    const TrendSample a = store_.At(i), b = back.At(i);
    EXPECT_EQ(b.elapsedMs, a.elapsedMs);
    EXPECT_EQ(b.wallMs, a.wallMs);
    // Compared as texts, since the numbers belong to each store. The leading blank dropped in the
    // file is back after reading.
    EXPECT_EQ(back.StatusText(b.status), store_.StatusText(a.status));
    // A failed row has empty value fields, so there are no channels or words to compare.
    if (!a.Ok()) continue;
    EXPECT_EQ(b.channels, kInput0AndTemperature);
    EXPECT_EQ(b.raw[0], a.raw[0]) << i;
    EXPECT_EQ(b.raw[kTemperatureChannel], a.raw[kTemperatureChannel]) << i;
  }
}

TEST_F(TrendCsv, EachInputReadGetsAColumnAsWatchInputsWritesIt) {
  TrendSample s;
  s.elapsedMs = 500;
  s.wallMs = kStart + 500;
  // Inputs 0, 2 and 5 without the temperature: a set that overlaps the earlier samples but neither
  // contains them nor is contained. The columns must therefore be the union over the run, with
  // empty fields where a row lacks a channel.
  s.channels = 1 | 1 << 2 | 1 << 5;
  s.raw = {Word(1, 0), 0, Word(22, 1), 0, 0, Word(5, 0), 0};
  store_.SetUnit(2, QStringLiteral("mA"));
  store_.SetUnit(5, QStringLiteral("ohm"));
  ASSERT_TRUE(store_.Append(s));
  const QByteArray csv = Export(stores_);
  const QStringList lines = Lines(csv);
  EXPECT_EQ(lines[0],
            "time,elapsed_ms,ain0 [V],ain2 [mA],ain5 [ohm],temperature [°C],din,status,error");
  EXPECT_TRUE(lines[1].endsWith(",0,4.5000,,,21.9,,,")) << qPrintable(lines[1]);  // not read yet
  EXPECT_TRUE(lines[6].endsWith(",500,1,2.2,5,,,,")) << qPrintable(lines[6]);     // no temperature

  TSampleStore back;
  QString error;
  ASSERT_TRUE(Read(csv, back, error)) << qPrintable(error);
  EXPECT_EQ(back.Unit(5), "ohm");
  // An empty field comes back as a channel not read, not as zero, so the sample's own set survives
  // although the header has more columns.
  EXPECT_EQ(back.At(5).channels, s.channels);
  EXPECT_EQ(back.At(5).raw, s.raw);
  EXPECT_EQ(back.RecordedChannels(), s.channels | kInput0AndTemperature);
}

TEST(TrendCsvClock, TimesAsQr360ctlWritesThemAcrossAChangeOfTheClock) {
  // A null array means that TZ was not set, which differs from set but empty; the end of the test
  // uses this to restore the environment as it was.
  const QByteArray zone = qgetenv("TZ");
  qputenv("TZ", "Europe/Prague");
  tzset();
  // 2024-03-31 01:00 UTC: Prague's clocks go from +01:00 to +02:00.
  constexpr int64_t kChange = 1'711'846'800'000;
  // One clock serves the whole test, forwards over the change and then back before it, and in two
  // dialects, so an offset kept too long from an earlier call would show.
  TCsvClock clock;
  // From an hour before the change to an hour after it. The odd 123 ms in the step keep the
  // milliseconds field moving as well.
  for (int64_t t = kChange - 3'600'000; t <= kChange + 3'600'000; t += 7 * 60'000 + 123) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(t);
    EXPECT_EQ(clock.Time(kMachine, t),
              local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs))
        << t;
  }
  // One millisecond apart, yet local time jumps from 01:59:59.999 to 03:00 and the offset changes
  // with it.
  EXPECT_EQ(clock.Time(kMachine, kChange - 1), "2024-03-31T01:59:59.999+01:00");
  EXPECT_EQ(clock.Time(kMachine, kChange), "2024-03-31T03:00:00.000+02:00");
  // The cs form writes local time without an offset, day and month without leading zeros, and a
  // comma before the milliseconds.
  const CsvDialect cs = *CsvDialectNamed("cs");
  EXPECT_EQ(clock.Time(cs, kChange - 1), "31.3.2024 01:59:59,999");
  EXPECT_EQ(clock.Time(cs, kChange), "31.3.2024 03:00:00,000");
  if (zone.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", zone);
  }
  tzset();
}

// A line of modules: a row per module per tick in the order of their times,
// with the module's address; a module whose input has another unit than the
// header's gives its row without values; read back into a store per address.
TEST(TrendCsvLine, ARowPerModuleWithItsAddressAndBackIntoAStoreEach) {
  // At() takes the position in this list, Of() the address: At(1) is the module at address 5.
  TModuleStores stores({12, 5, 7});
  stores.SetStartWallMs(kStart);
  stores.At(0).SetUnit(0, QStringLiteral("V"));
  stores.At(1).SetUnit(0, QStringLiteral("V"));
  stores.At(2).SetUnit(0, QStringLiteral("mA"));  // another range
  const auto add = [&](int module, int64_t t, uint32_t raw, const QString& failed = {}) {
    TSampleStore& store = stores.At(module);
    TrendSample s;
    s.elapsedMs = t;
    s.wallMs = kStart + t;
    s.channels = 1;
    s.raw[0] = raw;
    if (!failed.isEmpty()) s.status = store.StatusNumber(failed);
    ASSERT_TRUE(store.Append(s));
  };
  // The sample at 1040 is added before the one at 1000, so the expected order of rows cannot come
  // from the order of these calls.
  add(0, 0, Word(10000, 4));
  add(1, 40, Word(20000, 4));
  add(2, 80, Word(40000, 4));
  add(0, 500, Word(11000, 4));
  add(1, 540, 0, QStringLiteral(" Modul neodpovídá"));
  add(1, 1040, Word(21000, 4));
  add(0, 1000, Word(12000, 4));
  const QByteArray csv = Export(stores);

  QStringList lines = Lines(csv);
  for (QString& line : lines) line = line.section(u',', 1);  // without the time
  // With several modules an address column follows elapsed_ms. The temperature column stays
  // although nothing recorded it, with empty brackets for its unit. The row of module 7 carries an
  // error text, because 4.0000 mA under the header's [V] would be read as volts.
  EXPECT_EQ(lines, (QStringList{"elapsed_ms,address,ain0 [V],temperature [],din,status,error",
                                "0,12,1.0000,,,,", "40,5,2.0000,,,,",
                                "80,7,,,,,Jednotky vstupů se liší od záhlaví souboru CSV "
                                "(jiný rozsah než u prvního modulu)",
                                "500,12,1.1000,,,,", "540,5,,,,,Modul neodpovídá",
                                "1000,12,1.2000,,,,", "1040,5,2.1000,,,,"}));

  // It starts without modules; reading adds a store for each new address, in the order in which
  // they first appear in the file.
  TModuleStores back(std::vector<uint8_t>{});
  QBuffer buffer;
  buffer.setData(csv);
  buffer.open(QIODevice::ReadOnly | QIODevice::Text);
  QString error;
  ASSERT_TRUE(ReadWatchCsv(buffer, back, error)) << qPrintable(error);
  EXPECT_EQ(back.Addresses(), (std::vector<uint8_t>{12, 5, 7}));
  ASSERT_EQ(back.Of(12)->Count(), 3);
  // The failed row at 540 counts as a sample too, so the value at 1040 is At(2).
  ASSERT_EQ(back.Of(5)->Count(), 3);
  EXPECT_EQ(back.Of(5)->At(0).elapsedMs, 40);
  EXPECT_EQ(RawText(back.Of(5)->At(2).raw[0], QLocale::c()), "2.1000");
  EXPECT_EQ(back.Of(5)->FailedCount(), 1);
  EXPECT_EQ(back.Of(12)->FailedCount(), 0);
  // This module's first row is at elapsed 40, and its start is still kStart rather than kStart +
  // 40, so the modules share one time axis.
  EXPECT_EQ(back.Of(5)->StartWallMs(), kStart);
}

TEST(TrendCsvRead, AWatchFileOfQr360ctlOpensInEitherForm) {
  // qr360ctl watch --inputs 1,3 --csv FILE [--csv-dialect cs]
  const WatchColumns columns = Columns({{1, "mV"}, {3, "d"}, {kTemperatureChannel, "°C"}});
  // The words are given as the module sends them: 0x03803039 is -12.345 and 0x010000DB is 219 with
  // one decimal, 21.9.
  const auto ok = [](int64_t ms) {
    return Row(kStart + ms, ms, {{1, 0x03803039}, {3, 5}, {kTemperatureChannel, 0x010000DB}});
  };
  for (const char* dialect : {"machine", "cs"}) {
    SCOPED_TRACE(dialect);
    const CsvDialect d = *CsvDialectNamed(dialect);
    TCsvClock clock;
    // The middle row has an error and no values, and ends in CR LF among rows ending in LF; the
    // reader must take both.
    const QString csv =
        WatchCsvHeader(d, columns) + "\n" + WatchCsvRow(d, columns, ok(0), clock) + "\n" +
        WatchCsvRow(d, columns, Row(kStart + 500, 500, {}, " Modul neodpovídá"), clock) + "\r\n" +
        WatchCsvRow(d, columns, ok(1000), clock) + "\n";
    TSampleStore store;
    QString error;
    ASSERT_TRUE(Read(csv.toUtf8(), store, error)) << qPrintable(error);
    ASSERT_EQ(store.Count(), 3);
    EXPECT_EQ(store.Unit(1), "mV");
    EXPECT_EQ(store.Unit(3), "d");
    EXPECT_EQ(store.Unit(kTemperatureChannel), "°C");
    EXPECT_EQ(store.RecordedChannels(), 1 << 1 | 1 << 3 | 1 << kTemperatureChannel);
    EXPECT_EQ(RawText(store.At(0).raw[1], QLocale::c()), "-12.345");
    EXPECT_EQ(RawText(store.At(0).raw[3], QLocale::c()), "5");
    EXPECT_EQ(RawText(store.At(0).raw[kTemperatureChannel], QLocale::c()), "21.9");
    EXPECT_EQ(store.At(1).elapsedMs, 500);
    EXPECT_EQ(store.StatusText(store.At(1).status), " Modul neodpovídá");
    EXPECT_EQ(store.At(2).wallMs, kStart + 1000);
    // The gap is in the curve.
    EXPECT_EQ(store.Trace(1, 0, 1000, 100).size(), 2u);
  }
}

TEST(TrendCsvRead, RunsThatWatchAppendAddedStandApartAtTheirTime) {
  // Runs of qr360ctl watch --csv FILE --append, each with elapsed_ms from 0;
  // the clock was set back before the third; the last two are single rows
  // (watch --once).
  const WatchColumns columns = Columns({{0, "V"}, {kTemperatureChannel, "°C"}});
  // A new run shows by elapsed_ms starting again, even when 0 follows 0. It is then placed by its
  // clock time: 60'000 for the second. The third run's clock says 10'000, before the 60'500
  // already stored, so it is held at 60'500 and stored times never go back.
  const struct {
    int64_t clockMs, elapsedMs, storedMs;
  } rows[] = {{0, 0, 0},
              {500, 500, 500},
              {1000, 1000, 1000},
              {60'000, 0, 60'000},
              {60'500, 500, 60'500},
              {10'000, 0, 60'500},
              {120'000, 0, 120'000},
              {180'000, 0, 180'000}};
  QString csv = WatchCsvHeader(kMachine, columns) + "\n";
  TCsvClock clock;
  for (const auto& r : rows) {
    const WatchRow ok = Row(kStart + r.clockMs, r.elapsedMs,
                            {{0, 0x04002710}, {kTemperatureChannel, 0x010000DB}});  // 1.0000, 21.9
    csv += WatchCsvRow(kMachine, columns, ok, clock) + "\n";
  }
  TSampleStore store;
  QString error;
  ASSERT_TRUE(Read(csv.toUtf8(), store, error)) << qPrintable(error);
  ASSERT_EQ(store.Count(), std::ssize(rows));
  for (int i = 0; i < store.Count(); ++i) EXPECT_EQ(store.At(i).elapsedMs, rows[i].storedMs) << i;
  // Each run a curve of its own: none joins the one before.
  const auto lines = store.Trace(0, 0, 181'000, 500);
  // The curves are 0 to 1000, 60'000 to 60'500, and single points at 60'500, 120'000 and 180'000.
  // The third shares its time with the end of the second and must still stay apart.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].back().x(), 1000);
  EXPECT_EQ(lines[1].front().x(), 60'000);
  EXPECT_EQ(lines[1].size(), 2);
  EXPECT_EQ(lines[4].front().x(), 180'000);
}

TEST(TrendCsvRead, AFileThatIsNoWatchRecordNamesTheRow) {
  const QString header =
      QStringLiteral("time,elapsed_ms,ain0 [V],temperature [°C],din,status,error\n");
  const QString time = QStringLiteral("2024-05-06T14:03:07.120+02:00");
  // Rows are counted as lines of the file with the header as 1. In the fifth case the blank line
  // counts as 2, and the value broken inside its quotes is reported at 3, where its row starts.
  // The elapsed_ms of -6 is refused for its sign: a mere drop would begin a new run.
  const struct {
    QString text;
    const char* error;
  } cases[] = {
      {QString(), "Soubor není záznam"},
      {QStringLiteral("time,ain0 [V]\n"), "Soubor není záznam"},
      {header + time + ",0,1.0,2.0,,,\n" + time + ",5,1.0\n", "Řádek 3: jiný počet polí"},
      {header + "yesterday,0,1.0,2.0,,,\n", "Řádek 2: neplatný čas"},
      {header + "\n" + time + ",0,\"1\n.0\",2.0,,,\n", "Řádek 3: neplatná hodnota ve sloupci ain0"},
      {"čas;uplynulo_ms;ain0 [V];teplota [°C];din;stav;chyba\n" + time + ";0;1,0;2,0;;;\n",
       "Řádek 2: neplatný čas"},
      {"čas;uplynulo_ms;ain0 [V];teplota [°C];din;stav;chyba\n6.5.2024 14:03:07,120;0;1 "
       "000,5;2,0;;;\n",
       "Řádek 2: neplatná hodnota ve sloupci ain0"},
      {header + time + ",7,1.0,2.0,,,\n" + time + ",-6,1.0,2.0,,,\n",
       "Řádek 3: neplatný elapsed_ms"},
      {header + time + ",7,1;0,2.0,,,\n", "Řádek 2: neplatná hodnota ve sloupci ain0 [V]"},
  };
  for (const auto& c : cases) {
    TSampleStore store;
    QString error;
    EXPECT_FALSE(Read(c.text.toUtf8(), store, error)) << qPrintable(c.text);
    // Just the beginning is compared, so a case may leave out the end of the message, such as the
    // unit after ain0.
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << qPrintable(error);
  }
}

class TrendPollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    bus_.module.input(0).volts = 4.5;
    bus_.module.input(3).volts = -1.25;
    bus_.module.internalCelsius = 21.87;
    bus_.module.Poke(3, 0xFA);  // input 3: raw counts
    // Logs each request and refuses the one whose index in the current tick equals refuse_, with
    // status 24. The index is at least 0 once the request is logged, so -1 refuses nothing.
    InterceptModule([this](const int32_t* rq) {
      // A value read sends what the exchange before it left: no register.
      requests_.push_back({rq[1], rq[2], rq[1] == 102 ? rq[4] : 0});
      return refuse_ == static_cast<int>(requests_.size()) - 1 ? 24 : 0;
    });
  }
  TrendTick Tick(ChannelSet channels) {
    // Clearing the log first makes refuse_ count from the start of this tick; poll_ is kept and
    // remembers the units from one tick to the next.
    requests_.clear();
    return poll_.Tick(TargetOf(bus_.data), channels);
  }

  InProcessModule bus_;
  TTrendPoll poll_;
  std::vector<std::array<int32_t, 3>> requests_;  // command, sub-code, register
  int refuse_ = -1;
};

TEST_F(TrendPollTest, UnitsOnceFromEachChannelsRegisterThenTheValues) {
  TrendTick t = Tick(1 | 1 << 3 | 1 << kTemperatureChannel);
  // Units come first, from register n for input n and register 31 for the temperature, then the
  // values, by command 0 with the input's number or 16 for the temperature as sub-code.
  EXPECT_EQ(requests_,
            (std::vector<std::array<int32_t, 3>>{
                {102, 0, 0}, {102, 0, 3}, {102, 0, 31}, {0, 0, 0}, {0, 3, 0}, {0, 16, 0}}));
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.statusLine, " chyba ovladače 0");
  EXPECT_EQ(t.units[0], "V");
  EXPECT_EQ(t.units[3], "d");
  EXPECT_EQ(t.units[kTemperatureChannel], "°C");
  EXPECT_EQ(RawText(t.raw[0], QLocale::c()), "4.5000");
  EXPECT_EQ(RawText(t.raw[3], QLocale::c()), "-1250");
  EXPECT_EQ(RawText(t.raw[kTemperatureChannel], QLocale::c()), "21.9");

  t = Tick(1 | 1 << 5);  // input 5 is new: only its register
  EXPECT_EQ(requests_, (std::vector<std::array<int32_t, 3>>{{102, 0, 5}, {0, 0, 0}, {0, 5, 0}}));
  // unitsRead names the units fetched in this tick, not all that are known: input 0 is missing
  // from it.
  EXPECT_EQ(t.unitsRead, 1 << 5);
  t = Tick(1 | 1 << 5);
  EXPECT_EQ(requests_.size(), 2u);
  EXPECT_EQ(t.unitsRead, 0);
}

TEST_F(TrendPollTest, AFailedExchangeEndsTheTickWithItsStatus) {
  refuse_ = 1;  // register 31
  TrendTick t = Tick(1 | 1 << kTemperatureChannel);
  EXPECT_EQ(t.status, 24);
  EXPECT_EQ(t.statusLine, " chyba ovladače 24");
  EXPECT_EQ(requests_.size(), 2u);
  // The tick failed, but what it had read before the refusal is still reported, so a caller must
  // not take a failed status to mean that no unit arrived.
  EXPECT_EQ(t.unitsRead, 1);  // input 0's unit was read and is kept
  EXPECT_EQ(t.units[0], "V");

  // The units count as known only once all were read in one go, as the
  // analog values window reads them: the next tick reads both registers
  // again, then the values.
  refuse_ = -1;
  t = Tick(1 | 1 << kTemperatureChannel);
  EXPECT_EQ(requests_, (std::vector<std::array<int32_t, 3>>{
                           {102, 0, 0}, {102, 0, 31}, {0, 0, 0}, {0, 16, 0}}));
  EXPECT_EQ(t.status, 0);
  refuse_ = 1;  // the temperature value: the input's value of the tick is dropped
  // With both units known the tick starts at the values, so index 1 is now the temperature's value
  // and no longer register 31.
  t = Tick(1 | 1 << kTemperatureChannel);
  EXPECT_EQ(t.status, 24);
  EXPECT_EQ(requests_.size(), 2u);
}

}  // namespace
