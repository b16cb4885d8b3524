// "qr360ctl trace" on trace lines made by hand: each command by name with its
// values as the windows show them, the status texts, what else came on the
// line, the statistics and the JSON.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

#include "tests/support/CtlInProcess.h"
#include "tests/support/QtPrinters.h"
#include "wire/Frame.h"

namespace {

using zframe::Frame;

// Each byte brings its own leading space, so the result joins straight onto "tx" or "rx reply": 5
// and 102 give " 05 66".
QString Hex(const Frame& f) {
  QString s;
  for (uint8_t x : f) s += QStringLiteral(" %1").arg(x, 2, 16, QChar(u'0')).toUpper();
  return s;
}

// The trace of one process, written line by line.
class TraceText {
 public:
  // A line at 11:26:<second>.<micros>.
  void Line(int second, int micros, const QString& rest) {
    // The microseconds are digits after a decimal point and must be padded to six: Line(1, 1, ...)
    // has to read 01.000001, while an unpadded 1.1 would mean a tenth of a second.
    text_ += QStringLiteral("2026-12-14T11:26:%1.%2+01:00 ZCOM380 4242 1 ")
                 .arg(second, 2, 10, QChar(u'0'))
                 .arg(micros, 6, 10, QChar(u'0')) +
             rest + u'\n';
  }
  // An exchange at <second>.100000 answered 1.5 ms later.
  Frame Answered(int second, std::array<uint8_t, 8> request, std::array<uint8_t, 5> reply,
                 uint8_t status = 0) {
    // The reply repeats the request's address and command and carries its tag in byte 3, which is
    // what pairs the two. reply[0] is not used: {0, 0, 0, 6, 6} puts 0, 0, 6, 6 into bytes 4 to 7.
    const Frame rq = zframe::Seal(request);
    const Frame rp = zframe::Seal(
        {rq[0], rq[1], status, zframe::TagOf(rq), reply[1], reply[2], reply[3], reply[4]});
    Line(second, 100000, "tx" + Hex(rq));
    Line(second, 101500, "rx reply" + Hex(rp));
    return rq;
  }
  QString text_;
};

// Runs the command on a file in a temporary directory under the Czech locale, because the expected
// texts have a decimal comma. The default locale belongs to the whole process, so TearDown sets C
// again for the tests that follow.
class CtlTrace : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  // Each call overwrites the same trace.log. The file is closed when f goes out of scope, so the
  // whole text is written before a test passes the path to Ctl.
  QString Write(const QString& text) {
    const QString path = dir_.filePath("trace.log");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(CtlTrace, OneLinePerExchangeDecodedAsTheWindowsShowIt) {
  TraceText t;
  t.Line(1, 0, "open serial device=/dev/ttyUSB0");
  // The windows in these tests fit 20 characters on the wire plus 50 ms plus 4 ms per timing step:
  // at 9600 Bd, 20.833 + 50 + 13 × 4 = 122.833 ms.
  t.Line(1, 1, "config baud=9600 timing=13 window-us=122833");
  // This range is what gives input 0 at address 5 its unit in the output.
  t.Answered(2, {5, 102, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 6, 6});
  t.Answered(3, {5, 102, 0, 0, 31, 31, 0, 0}, {0, 0, 0, 0x81, 0x81});
  // A reading comes low byte first and its last byte is the number of decimals: 0xAFC8 = 45000
  // with 4 decimals is 4.5000, and 0xDB = 219 with 1 is 21.9.
  t.Answered(4, {5, 0, 0, 0, 0, 0, 0, 0}, {0, 0xC8, 0xAF, 0x00, 0x04});
  // Byte 2 of command 0 picks what is read: 0 and 3 are analog inputs, 16 is the thermometer, 64
  // the digital inputs.
  t.Answered(5, {5, 0, 16, 0, 0, 0, 0, 0}, {0, 0xDB, 0, 0, 1});
  t.Answered(6, {5, 0, 64, 0, 0, 0, 0, 0}, {0, 0x01, 0x80, 0x00, 0xFF});
  t.Answered(7, {5, 100, 0, 0, 0, 0, 0, 0}, {0, 0x32, 0, 0, 0});
  t.Answered(8, {5, 1, 64, 0, 0xF0, 0, 0, 0}, {});
  t.Answered(9, {5, 101, 0, 0, 0, 0, 0, 0}, {});
  // A write to the module's rate register does not move the later exchanges to another rate in the
  // statistics: the one reply window stays at the 9600 Bd of the config line.
  t.Answered(10, {5, 103, 0, 0, 62, 62, 8, 8}, {0, 62, 62, 8, 8});
  t.Answered(11, {5, 102, 0, 0, 36, 36, 0, 0}, {0, 36, 36, 0xFF, 0xFF});
  t.Answered(12, {5, 102, 0, 0, 16, 16, 0, 0}, {0, 16, 16, 0x27, 0x27});
  t.Answered(13, {5, 200, 0, 0, 0, 0, 0, 0}, {0, 'Q', 'R', '-', '3'});
  // No reply but the echo; the reply comes 130 ms late, during the next exchange.
  const Frame input0 = zframe::Seal({5, 0, 0, 0, 0, 0, 0, 0});
  t.Line(14, 100000, "tx" + Hex(input0));
  t.Line(14, 101000, "rx echo" + Hex(input0));
  // 222833 - 100000 = 122833 us after the request, exactly the configured window.
  t.Line(14, 222833, "timeout status=1");
  // Dropped before the next request is sent, so this byte is reported with the thermometer's
  // exchange, not with the one that timed out.
  t.Line(14, 225000, "drain 5A");
  const Frame thermometer = zframe::Seal({5, 0, 16, 0, 0, 0, 0, 0});
  t.Line(14, 226000, "tx" + Hex(thermometer));
  // Only the tag ties this frame to the earlier request; its delay counts from there, 230000 -
  // 100000 = 130 ms, yet it is shown on the exchange during which it was heard.
  t.Line(14, 230000,
         "rx other-tag" + Hex(zframe::Seal({5, 0, 0, zframe::TagOf(input0), 0xC8, 0xAF, 0, 4})));
  // A reply with an error status still counts as answered: of 18 exchanges only the timeout and
  // the io-error below are not, so 16, or 88.9 %.
  t.Line(14, 231500,
         "rx reply" + Hex(zframe::Seal({5, 0, 24, zframe::TagOf(thermometer), 0, 0, 0, 0})));
  // No request is open here, yet the error gets a line of its own and counts as an exchange.
  t.Line(16, 0, "io-error status=7");
  t.Answered(16, {5, 102, 0, 0, 3, 3, 0, 0}, {0, 3, 3, 12, 12});
  t.Answered(17, {5, 0, 3, 0, 0, 0, 0, 0}, {0, 0xDB, 0, 0, 1});
  t.Answered(18, {6, 0, 0, 0, 0, 0, 0, 0}, {0, 0xC8, 0xAF, 0x00, 0x04});
  // An unreadable line is counted on stderr and left out of the output; the exit code stays 0.
  t.Line(19, 0, "this is not a trace line");
  const QString path = Write(t.text_);

  const CtlRun r = Ctl({"trace", path});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "Nečitelných řádků: 1\n");
  const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
  const QStringList expected = {
      "11:26:02.100 [4242] adresa 5  čtení registru 0 (ain-range) → 6 (+/- 2V)  V pořádku  1,50 ms",
      "11:26:03.100 [4242] adresa 5  čtení registru 31 (thermometer) → celsius  V pořádku  1,50 ms",
      "11:26:04.100 [4242] adresa 5  vstup 0 → 4,5000 V  V pořádku  1,50 ms",
      "11:26:05.100 [4242] adresa 5  teploměr → 21,9 °C  V pořádku  1,50 ms",
      "11:26:06.100 [4242] adresa 5  digitální vstupy → 0xFF008001  V pořádku  1,50 ms",
      "11:26:07.100 [4242] adresa 5  status → 0x00000032 (FN PWR RST)  V pořádku  1,50 ms",
      "11:26:08.100 [4242] adresa 5  výstupy ← 0x000000F0  V pořádku  1,50 ms",
      "11:26:09.100 [4242] adresa 5  nulování statusu  V pořádku  1,50 ms",
      "11:26:10.100 [4242] adresa 5  zápis registru 62 (baud) ← 8 (115200 Bd)  V pořádku  1,50 ms",
      "11:26:11.100 [4242] adresa 5  čtení registru 36 (din-negation 8-15) → 255 (0xFF)  V pořádku"
      "  1,50 ms",
      "11:26:12.100 [4242] adresa 5  čtení registru 16 (voltage-gain, horní bajt) → 39 (0x27)  "
      "V pořádku  1,50 ms",
      "11:26:13.100 [4242] adresa 5  identifikace 0 → \"QR-3\"  V pořádku  1,50 ms",
      "11:26:14.100 [4242] adresa 5  vstup 0  Modul neodpovídá  122,83 ms  ozvěna",
      "11:26:14.226 [4242] adresa 5  teploměr  Modul: kanál není k dispozici  5,50 ms  "
      "pozdní odpověď po 130,00 ms, zahozeno 1 B",
      "11:26:16.000 [4242] -  bez požadavku  Chyba čtení nebo zápisu na rozhraní",
      // Register n holds the range of input n.
      "11:26:16.100 [4242] adresa 5  čtení registru 3 (ain3-range) → 12 (TC typ K)  V pořádku  "
      "1,50 ms",
      "11:26:17.100 [4242] adresa 5  vstup 3 → 21,9 °C  V pořádku  1,50 ms",
      // The range of input 0 is known at address 5 only.
      "11:26:18.100 [4242] adresa 6  vstup 0 → 4,5000  V pořádku  1,50 ms",
  };
  ASSERT_EQ(lines.size(), expected.size()) << r.out.toStdString();
  for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]);

  // With 15 replies at 1.50 ms and one at 5.50 ms, the 95 % value already falls on the slowest
  // one. For the 195 ms needed, timing 31 gives only 194.83 ms, so 32 is the first that fits.
  const CtlRun stats = Ctl({"trace", path, "--stats"});
  ASSERT_EQ(stats.code, 0) << stats.err.toStdString();
  EXPECT_EQ(stats.out,
            "Výměn: 18\n"
            "Zodpovězeno: 16 (88,9 %)\n"
            "Chyby (1) Modul neodpovídá: 1\n"
            "Chyby (7) Chyba čtení nebo zápisu na rozhraní: 1\n"
            "Chyby (24) Modul: kanál není k dispozici: 1\n"
            "Doba odezvy [ms]: min 1,50, medián 1,50, 95 % 5,50, 99 % 5,50, max 5,50\n"
            "Pozdních odpovědí: 1\n"
            "Ozvěna: ano\n"
            "Šum: 0 B\n"
            "Poškozených rámců: 0\n"
            "Zahozeno po chybách: 1 B\n"
            // 99.9 % of 17 replies (the late one of 130 ms included) × 1.5 = 195 ms.
            "Okno odpovědi při 9600 Bd: používá se časování 13 (122,83 ms); 99,9 % z 17 odpovědí "
            "přišlo do 130,00 ms; navrženo časování 32 (198,83 ms)\n");

  // One object per line, in the order of the text output, so objects[2] is the first reading of
  // input 0 and objects[13] the thermometer's failed one.
  const CtlRun json = Ctl({"trace", path, "--json"});
  const QStringList objects = json.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(objects.size(), expected.size());
  const QJsonObject input = QJsonDocument::fromJson(objects[2].toUtf8()).object();
  EXPECT_EQ(input["name"].toString(), "vstup 0");
  EXPECT_EQ(input["value"].toDouble(), 4.5);
  EXPECT_EQ(input["unit"].toString(), "V");
  EXPECT_EQ(input["address"].toInt(), 5);
  EXPECT_EQ(input["roundTripMs"].toDouble(), 1.5);
  EXPECT_EQ(input["time"].toString(), "2026-12-14T11:26:04.100000+01:00");
  const QJsonObject failed = QJsonDocument::fromJson(objects[13].toUtf8()).object();
  EXPECT_EQ(failed["status"].toInt(), 24);
  EXPECT_EQ(failed["lateReplies"].toArray().size(), 1);

  // Together the two options give a single object instead of one per exchange.
  const CtlRun statsJson = Ctl({"trace", path, "--stats", "--json"});
  const QJsonObject s = QJsonDocument::fromJson(statsJson.out.toUtf8()).object();
  EXPECT_EQ(s["exchanges"].toInt(), 18);
  EXPECT_TRUE(s["echoSeen"].toBool());
  ASSERT_EQ(s["replyWindows"].toArray().size(), 1);
  EXPECT_EQ(s["replyWindows"].toArray()[0].toObject()["suggestedTiming"].toInt(), 32);
}

// A late reply that was only found on draining has no known arrival time, just two bounds, and
// each bound leads to its own suggested timing.
TEST_F(CtlTrace, ADrainedLateReplyMakesTheSuggestionARange) {
  TraceText t;
  t.Line(1, 0, "config baud=115200 timing=5 window-us=71736");
  const Frame rq = zframe::Seal({12, 0, 0, 0, 0, 0, 0, 0});
  t.Line(2, 0, "tx" + Hex(rq));
  t.Line(2, 71736, "timeout status=1");
  // Its reply, read and dropped half a second later before the next request.
  t.Line(2, 500000, "drain" + Hex(zframe::Seal({12, 0, 0, zframe::TagOf(rq), 0xC8, 0xAF, 0, 4})));
  // The same request has the same tag, so the order of the lines decides: the frame drained before
  // this one belongs to the first request, the reply after it to the second.
  t.Line(2, 500100, "tx" + Hex(rq));
  t.Line(2, 500400,
         "rx reply" + Hex(zframe::Seal({12, 0, 0, zframe::TagOf(rq), 0xC8, 0xAF, 0, 4})));
  const QString path = Write(t.text_);

  const CtlRun r = Ctl({"trace", path});
  EXPECT_TRUE(
      r.out.endsWith("vstup 0 → 4,5000  V pořádku  0,30 ms  "
                     "pozdní odpověď nejvýše po 500,00 ms, zahozeno 10 B\n"))
      << r.out.toStdString();
  // The late reply came between the end of its window (71.74 ms) and 500 ms;
  // every number of the output with the locale's one decimal separator.
  const QString window = QStringLiteral(
      "Okno odpovědi při 115200 Bd: používá se časování 5 (71,74 ms); 99,9 % z 2 odpovědí přišlo "
      "do 71,74 až 500,00 ms; navrženo časování 14 až 175 (107,74 až 751,74 ms)\n"
      "  Pozdní odpověď zahozená před dalším požadavkem přišla v neznámé chvíli mezi koncem "
      "svého okna a tímto požadavkem; vyšší hodnota pokryje i nejhorší případ.\n");
  // Every comma in the expected text is a decimal separator, which is why a plain replace is
  // enough; a comma added to the prose would break the C locale's pass.
  for (const QLocale& locale : {QLocale(QLocale::Czech, QLocale::CzechRepublic), QLocale::c()}) {
    QLocale::setDefault(locale);
    const CtlRun stats = Ctl({"trace", path, "--stats"});
    EXPECT_TRUE(stats.out.endsWith(QString(window).replace(u',', locale.decimalPoint())))
        << stats.out.toStdString();
  }
  const QJsonObject w =
      QJsonDocument::fromJson(Ctl({"trace", path, "--stats", "--json"}).out.toUtf8())
          .object()["replyWindows"]
          .toArray()
          .first()
          .toObject();
  // The plain field holds the worst case: 500 × 1.5 = 750 ms needs timing 175 (751.74 ms), as 174
  // gives 747.74. The lower bound, 71.74 × 1.5 = 107.60 ms, needs 14 (107.74 ms).
  EXPECT_EQ(w["suggestedTiming"].toInt(), 175);
  EXPECT_EQ(w["atLeast"].toObject()["suggestedTiming"].toInt(), 14);
}

// A missing file, a folder, a device or a FIFO (unless followed) is refused
// with exit code 2 at once; nothing is read from it.
TEST_F(CtlTrace, OnlyARegularFileIsRead) {
  EXPECT_EQ(Ctl({"trace"}).code, 2);
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test;
  // /dev/zero below would never come to an end.
  const QString fifo = dir_.filePath("fifo");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const struct {
    QString path, err, why = {};
  } cases[] = {
      {dir_.filePath("none.log"), "Soubor nelze přečíst: ", " (soubor neexistuje)"},
      {dir_.path(), "Nejde o obyčejný soubor: "},
      {"/dev/zero", "Nejde o obyčejný soubor: "},
      {fifo, "Nejde o obyčejný soubor: "},
  };
  // Only the missing file has a reason after its path; for the others c.why is empty.
  for (const auto& c : cases) {
    const CtlRun r = Ctl({"trace", c.path});
    EXPECT_EQ(r.code, 2) << c.path.toStdString();
    EXPECT_EQ(r.err, c.err + c.path + c.why + "\n");
    EXPECT_TRUE(r.out.isEmpty());
  }
}

}  // namespace
