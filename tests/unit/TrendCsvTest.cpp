// A trend run as qr360ctl's watch CSV and back, against the writer of
// qr360ctl itself; and the polling tick on the in-process module.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <ctime>

#include "ctl/WatchFormat.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"
#include "trend/TrendCsv.h"
#include "trend/TrendPoll.h"

namespace {

constexpr ChannelSet kInput0AndTemperature = 1 | 1 << kTemperatureChannel;
constexpr int64_t kStart = 1'714'997'000'000;  // 2024-05-06 12:03:20 UTC
const CsvDialect kMachine = *CsvDialectNamed(QString());

uint32_t Word(uint32_t magnitude, int decimals, bool negative = false) {
  return magnitude | (negative ? 0x800000u : 0u) | uint32_t(decimals) << 24;
}

QStringList Lines(const QByteArray& bytes) {
  QStringList lines = QString::fromUtf8(bytes).split(u'\n');
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QByteArray Export(const TSampleStore& store) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly | QIODevice::Text);
  EXPECT_TRUE(WriteTrendCsv(store, buffer));
  return buffer.data();
}

bool Read(const QByteArray& bytes, TSampleStore& store, QString& error) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly | QIODevice::Text);
  return ReadWatchCsv(buffer, store, error);
}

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
    s.status = store_.StatusNumber(text);
    ASSERT_TRUE(store_.Append(s));
  }
  TSampleStore store_;
};

TEST_F(TrendCsv, ExportIsWhatQr360ctlWatchWritesWithoutDinAndStatus) {
  const QStringList lines = Lines(Export(store_));
  ASSERT_EQ(lines.size(), 6);
  const WatchUnits units{{0}, {QStringLiteral("V")}, QStringLiteral("°C")};
  EXPECT_EQ(lines[0], CsvHeader(kMachine, units));
  int row = 1;
  store_.ForEach([&](const TrendSample& s) {
    WatchSample w;
    w.status = s.Ok() ? 0 : 1;
    w.ain = {BytesOfRaw(s.raw[0])};
    w.temperature = BytesOfRaw(s.raw[kTemperatureChannel]);
    w.din = 0x12345678;
    w.statusRegister = 0x80000000;
    QStringList expected =
        SplitCsvRecord(CsvRow(kMachine, QDateTime::fromMSecsSinceEpoch(s.wallMs), s.elapsedMs, w,
                              units, s.Ok() ? QString() : store_.StatusText(s.status)));
    expected[4].clear();  // din
    expected[5].clear();  // status register
    EXPECT_EQ(SplitCsvRecord(lines[row]), expected) << qPrintable(lines[row]);
    ++row;
  });
  EXPECT_TRUE(lines[4].endsWith(",,,,,\" a, \"\"b\"\"\"")) << qPrintable(lines[4]);
}

TEST_F(TrendCsv, ExportReadsBackSampleForSample) {
  TSampleStore back;
  QString error;
  ASSERT_TRUE(Read(Export(store_), back, error)) << qPrintable(error);
  ASSERT_EQ(back.Count(), store_.Count());
  EXPECT_EQ(back.Unit(0), "V");
  EXPECT_EQ(back.Unit(kTemperatureChannel), "°C");
  EXPECT_EQ(back.StartWallMs(), kStart + 3);
  for (int64_t i = 0; i < store_.Count(); ++i) {
    const TrendSample a = store_.At(i), b = back.At(i);
    EXPECT_EQ(b.elapsedMs, a.elapsedMs);
    EXPECT_EQ(b.wallMs, a.wallMs);
    EXPECT_EQ(back.StatusText(b.status), store_.StatusText(a.status));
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
  s.channels = 1 | 1 << 2 | 1 << 5;
  s.raw = {Word(1, 0), 0, Word(22, 1), 0, 0, Word(5, 0), 0};
  store_.SetUnit(2, QStringLiteral("mA"));
  store_.SetUnit(5, QStringLiteral("ohm"));
  ASSERT_TRUE(store_.Append(s));
  const QByteArray csv = Export(store_);
  const QStringList lines = Lines(csv);
  EXPECT_EQ(lines[0], CsvHeader(kMachine, WatchUnits{{0, 2, 5},
                                                     {QStringLiteral("V"), QStringLiteral("mA"),
                                                      QStringLiteral("ohm")},
                                                     QStringLiteral("°C")}));
  EXPECT_TRUE(lines[1].endsWith(",0,4.5000,,,21.9,,,")) << qPrintable(lines[1]);  // not read yet
  EXPECT_TRUE(lines[6].endsWith(",500,1,2.2,5,,,,")) << qPrintable(lines[6]);     // no temperature

  TSampleStore back;
  QString error;
  ASSERT_TRUE(Read(csv, back, error)) << qPrintable(error);
  EXPECT_EQ(back.Unit(5), "ohm");
  EXPECT_EQ(back.At(5).channels, s.channels);
  EXPECT_EQ(back.At(5).raw, s.raw);
  EXPECT_EQ(back.RecordedChannels(), s.channels | kInput0AndTemperature);
}

TEST(TrendCsvClock, TimesAsQr360ctlWritesThemAcrossAChangeOfTheClock) {
  const QByteArray zone = qgetenv("TZ");
  qputenv("TZ", "Europe/Prague");
  tzset();
  // 2024-03-31 01:00 UTC: Prague's clocks go from +01:00 to +02:00.
  constexpr int64_t kChange = 1'711'846'800'000;
  TCsvClock clock;
  for (int64_t t = kChange - 3'600'000; t <= kChange + 3'600'000; t += 7 * 60'000 + 123) {
    EXPECT_EQ(clock.Time(t), CsvTime(kMachine, QDateTime::fromMSecsSinceEpoch(t))) << t;
  }
  EXPECT_EQ(clock.Time(kChange - 1), "2024-03-31T01:59:59.999+01:00");
  EXPECT_EQ(clock.Time(kChange), "2024-03-31T03:00:00.000+02:00");
  if (zone.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", zone);
  }
  tzset();
}

TEST(TrendCsvRead, AWatchFileOfQr360ctlOpens) {
  // qr360ctl watch --inputs 1,3 --csv FILE
  const QDateTime t = QDateTime::fromMSecsSinceEpoch(kStart);
  const WatchUnits units{{1, 3}, {QStringLiteral("mV"), QStringLiteral("d")}, QStringLiteral("d")};
  WatchSample ok;
  ok.ain = {{0, 0x39, 0x30, 0x80, 0x03}, {0, 0x05, 0x00, 0x00, 0x00}};  // -12.345, 5
  ok.temperature = {0, 0xDB, 0x00, 0x00, 0x01};
  ok.din = 0xFF;
  WatchSample failed;
  failed.status = 1;
  const QString csv =
      CsvHeader(kMachine, units) + "\n" + CsvRow(kMachine, t, 0, ok, units, {}) + "\n" +
      CsvRow(kMachine, t.addMSecs(500), 500, failed, units, QStringLiteral(" Modul neodpovídá")) +
      "\r\n" + CsvRow(kMachine, t.addMSecs(1000), 1000, ok, units, {}) + "\n";
  TSampleStore store;
  QString error;
  ASSERT_TRUE(Read(csv.toUtf8(), store, error)) << qPrintable(error);
  ASSERT_EQ(store.Count(), 3);
  EXPECT_EQ(store.Unit(1), "mV");
  EXPECT_EQ(store.Unit(3), "d");
  EXPECT_EQ(store.Unit(kTemperatureChannel), "d");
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

TEST(TrendCsvRead, RunsThatWatchAppendAddedStandApartAtTheirTime) {
  // Runs of qr360ctl watch --csv FILE --append, each with elapsed_ms from 0;
  // the clock was set back before the third; the last two are single rows
  // (watch --once).
  const QDateTime t = QDateTime::fromMSecsSinceEpoch(kStart);
  const WatchUnits units{{0}, {QStringLiteral("V")}, QStringLiteral("°C")};
  WatchSample ok;
  ok.ain = {{0, 0x10, 0x27, 0x00, 0x04}};  // 1.0000
  ok.temperature = {0, 0xDB, 0x00, 0x00, 0x01};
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
  QString csv = CsvHeader(kMachine, units) + "\n";
  for (const auto& r : rows)
    csv += CsvRow(kMachine, t.addMSecs(r.clockMs), r.elapsedMs, ok, units, {}) + "\n";
  TSampleStore store;
  QString error;
  ASSERT_TRUE(Read(csv.toUtf8(), store, error)) << qPrintable(error);
  ASSERT_EQ(store.Count(), std::ssize(rows));
  for (int i = 0; i < store.Count(); ++i) EXPECT_EQ(store.At(i).elapsedMs, rows[i].storedMs) << i;
  // Each run a curve of its own: none joins the one before.
  const auto lines = store.Trace(0, 0, 181'000, 500);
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
  const struct {
    QString text;
    const char* error;
  } cases[] = {
      {QString(), "Soubor není záznam"},
      {QStringLiteral("time,ain0 [V]\n"), "Soubor není záznam"},
      {header + time + ",0,1.0,2.0,,,\n" + time + ",5,1.0\n", "Řádek 3: jiný počet polí"},
      {header + "yesterday,0,1.0,2.0,,,\n", "Řádek 2: neplatný čas"},
      {header + time + ",7,1.0,2.0,,,\n" + time + ",-6,1.0,2.0,,,\n",
       "Řádek 3: neplatný elapsed_ms"},
      {header + time + ",7,1;0,2.0,,,\n", "Řádek 2: neplatná hodnota ve sloupci ain0 [V]"},
  };
  for (const auto& c : cases) {
    TSampleStore store;
    QString error;
    EXPECT_FALSE(Read(c.text.toUtf8(), store, error)) << qPrintable(c.text);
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
    InterceptModule([this](const int32_t* rq) {
      requests_.push_back({rq[1], rq[2], rq[4]});
      return refuse_ == static_cast<int>(requests_.size()) - 1 ? 24 : 0;
    });
  }
  TrendTick Tick(ChannelSet channels) {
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
  EXPECT_EQ(t.unitsRead, 1);  // input 0's unit was read and is kept
  EXPECT_EQ(t.units[0], "V");

  refuse_ = -1;  // the next tick reads register 31 again, then the values
  t = Tick(1 | 1 << kTemperatureChannel);
  EXPECT_EQ(requests_, (std::vector<std::array<int32_t, 3>>{{102, 0, 31}, {0, 0, 0}, {0, 16, 0}}));
  EXPECT_EQ(t.status, 0);
  refuse_ = 1;  // the temperature value: the input's value of the tick is dropped
  t = Tick(1 | 1 << kTemperatureChannel);
  EXPECT_EQ(t.status, 24);
  EXPECT_EQ(requests_.size(), 2u);
}

}  // namespace
