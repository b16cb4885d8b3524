// qr360ctl as a process against qr360-sim: the bus scan, watch, outputs, the
// settings file, retries, and what a wrong command line or a silent module gives.
#include <signal.h>

#include <QRegularExpression>
#include <QThread>

#include "driver/Cp1250.h"
#include "tests/e2e/CtlEndToEnd.h"
#include "tests/support/QtPrinters.h"
#include "trend/TrendCsv.h"

namespace {

QStringList Lines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST_F(CtlEndToEnd, ScanFindsTheModuleAtANonDefaultAddressAndRate) {
  ASSERT_EQ(sim_.Command("reg 63 23"), "ok");
  ASSERT_EQ(sim_.Command("reg 62 7"), "ok");  // 57600 Bd
  ASSERT_EQ(sim_.Command("power"), "ok");

  // The turnaround allowances below are wider than a real bus needs, so that
  // a simulator slowed by a loaded test machine still answers in time.
  // Every address over UDP (the converter sets the line's rate itself; at
  // 115200 Bd each address waits 31.7 ms).
  CtlRun r = Ctl(QStringList{"scan", "--json", "--baud", "115200", "--wait", "30"} + Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QJsonArray found = QJsonDocument::fromJson(r.out.toUtf8()).array();
  ASSERT_EQ(found.size(), 1) << r.out.toStdString();
  EXPECT_EQ(found[0].toObject()["address"].toInt(), 23);
  EXPECT_EQ(found[0].toObject()["module"].toString(), "QR-360");
  EXPECT_EQ(found[0].toObject()["version"].toString(), "1.00");
  EXPECT_TRUE(r.err.contains("256/256, nalezeno 1")) << r.err.toStdString();

  // All nine rates on the serial line: only 57600 Bd answers.
  r = Ctl(
      QStringList{"scan", "--all-rates", "--wait", "100", "--from", "22", "--to", "23", "--csv"} +
      Com1());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "address,baud,module,version\n23,57600,QR-360,1.00\n");
  r = Ctl(QStringList{"scan", "--baud", "57600", "--wait", "100", "--from", "23", "--to", "23",
                      "--csv", "--csv-dialect", "cs"} +
          Com1());
  EXPECT_EQ(r.out, "adresa;rychlost;modul;verze\n23;57600;QR-360;1.00\n");

  // Plain text names the module as the connection dialog does.
  r = Ctl(QStringList{"scan", "--baud", "57600", "--wait", "100", "--from", "23", "--to", "24"} +
          Com1());
  EXPECT_EQ(r.out, "adresa 23, 57600 Bd, QR-360   v.1.00\n");

  // --first ends at the module.
  r = Ctl(QStringList{"scan", "--all-rates", "--first", "--wait", "100", "--baud", "57600",
                      "--from", "20"} +
          Com1());
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "adresa 23, 57600 Bd, QR-360   v.1.00\n");
  EXPECT_TRUE(r.err.contains("4/2124, nalezeno 1")) << r.err.toStdString();
}

TEST_F(CtlEndToEnd, WatchCsvRowsFollowTheConsole) {
  for (const char* c : {"reg 33 0", "reg 36 0", "reg 39 0", "reg 42 0", "volt 0 1.234",
                        "itemp 30.5", "din 0x5", "status 0"})
    ASSERT_EQ(sim_.Command(c), "ok");
  const QString csvPath = tmp_.filePath("watch.csv");
  QProcess watch;
  Start(watch, QStringList{"watch", "--interval", "40", "--count", "40", "--csv", csvPath} + Lan());
  for (int i = 0; i < 200 && Lines(csvPath).size() < 4; ++i) QThread::msleep(10);
  ASSERT_GE(Lines(csvPath).size(), 4);
  for (const char* c : {"volt 0 -0.5", "itemp 20", "din 0xA0000000", "status 0x20"})
    ASSERT_EQ(sim_.Command(c), "ok");
  ASSERT_TRUE(watch.waitForFinished(20000));
  EXPECT_EQ(watch.exitCode(), 0);
  const QStringList csv = Lines(csvPath);
  ASSERT_EQ(csv.size(), 41);
  EXPECT_EQ(csv[0], "time,elapsed_ms,ain0 [V],temperature [°C],din,status,error");
  EXPECT_TRUE(csv[1].endsWith(",1.2340,30.5,0x00000005,0x00000000,")) << csv[1].toStdString();
  EXPECT_TRUE(csv[40].endsWith(",-0.5000,20.0,0xA0000000,0x00000020,")) << csv[40].toStdString();
  qint64 previous = -1;
  for (int i = 1; i < csv.size(); ++i) {
    const qint64 ms = csv[i].section(',', 1, 1).toLongLong();
    EXPECT_GT(ms, previous);
    previous = ms;
  }
  // People get the locale's decimal comma.
  const QString out = QString::fromUtf8(watch.readAllStandardOutput());
  EXPECT_TRUE(out.contains("AIN0 1,2340 V  teplota 30,5 °C  DIN 0x00000005")) << out.toStdString();
  const QString err = QString::fromUtf8(watch.readAllStandardError());
  EXPECT_TRUE(err.contains("Požadavků odesláno: 162\nOdpovědí: 162\nOpakování: 0\n"))
      << err.toStdString();
}

// --interval is the period of the ticks, not a pause after each: with every
// reply 40 ms late a tick takes 160 ms, and the fourth still starts at 900 ms.
TEST_F(CtlEndToEnd, WatchKeepsItsPeriod) {
  ASSERT_EQ(sim_.Command("delay 40 100"), "ok");
  const QString csvPath = tmp_.filePath("period.csv");
  const CtlRun r = Ctl(QStringList{"watch", "--interval", "300", "--count", "4", "--csv", csvPath,
                                   "--ip", "127.0.0.1", "--interface", "lan", "--udp-port",
                                   QString::number(sim_.UdpPort()), "--timeout", "200"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList csv = Lines(csvPath);
  ASSERT_EQ(csv.size(), 5);
  // A pause after each tick would start it at 3 × (160 + 300) = 1380 ms.
  const qint64 fourth = csv[4].section(',', 1, 1).toLongLong();
  EXPECT_GE(fourth, 900);
  EXPECT_LT(fourth, 1140) << "the fourth tick started at " << fourth << " ms";
}

// All six analog inputs, each with the unit of its own range, as JSON and as
// CSV for a Czech spreadsheet, appended to an existing file.
TEST_F(CtlEndToEnd, WatchReadsTheInputsAskedForEachWithItsUnit) {
  for (const char* c :
       {"reg 1 5", "reg 2 12", "reg 3 21", "reg 4 4", "reg 5 26", "volt 0 0.5", "volt 1 0.25",
        "temp 2 21.5", "temp 3 -3.5", "volt 4 0.0125", "volt 5 0.123"})
    ASSERT_EQ(sim_.Command(c), "ok");
  CtlRun r = Ctl(QStringList{"watch", "--once", "--inputs", "0-5", "--json"} + Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
  const struct {
    const char* name;
    double value;
    const char* unit;
  } inputs[] = {{"ain0", 0.5, "V"},   {"ain1", 0.25, "V"},   {"ain2", 21.5, "°C"},
                {"ain3", -3.5, "°C"}, {"ain4", 0.0125, "V"}, {"ain5", 123, "d"}};
  for (const auto& in : inputs) {
    EXPECT_DOUBLE_EQ(o[in.name].toDouble(), in.value) << in.name;
    EXPECT_EQ(o[QString(in.name) + "Unit"].toString(), in.unit) << in.name;
  }
  r = Ctl(QStringList{"watch", "--once", "--inputs", "2,5"} + Lan());
  EXPECT_TRUE(r.out.contains("  AIN2 21,5 °C  AIN5 123 d  teplota ")) << r.out.toStdString();

  const QString csvPath = File("sheet.csv", "earlier;row\n");
  r = Ctl(QStringList{"watch", "--once", "--inputs", "0,4", "--csv", csvPath, "--csv-dialect", "cs",
                      "--append"} +
          Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList csv = Lines(csvPath);
  ASSERT_EQ(csv.size(), 2);
  EXPECT_EQ(csv[0], "earlier;row");
  EXPECT_TRUE(csv[1].contains(QRegularExpression(
      R"(^\d{1,2}\.\d{1,2}\.\d{4} \d\d:\d\d:\d\d,\d{3};\d+;0,5000;0,01250;-?\d+,\d;0x\w{8};0x\w{8};$)")))
      << csv[1].toStdString();

  // A new file in the cs form begins with the byte-order mark and Czech
  // column names, and qr360-trend --open reads it back with "°C" intact.
  const QString sheet = tmp_.filePath("new.csv");
  r = Ctl(QStringList{"watch", "--count", "2", "--interval", "50", "--inputs", "2,5", "--csv",
                      sheet, "--csv-dialect", "cs"} +
          Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile file(sheet);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(
      file.readAll().startsWith("\xEF\xBB\xBF"
                                "\xC4\x8D"
                                "as;uplynulo_ms;ain2 [\xC2\xB0"
                                "C];ain5 [d];teplota [\xC2\xB0"
                                "C];din;stav;chyba\n"));
  file.seek(0);
  TSampleStore store;
  QString error;
  ASSERT_TRUE(ReadWatchCsv(file, store, error)) << error.toStdString();
  ASSERT_EQ(store.Count(), 2);
  EXPECT_EQ(store.Unit(2), "°C");
  EXPECT_EQ(store.Unit(kTemperatureChannel), "°C");
  EXPECT_EQ(RawValue(store.At(1).raw[2]), 21.5);
  EXPECT_EQ(RawValue(store.At(1).raw[5]), 123);

  EXPECT_EQ(Ctl(QStringList{"watch", "--once", "--inputs", "0-6"} + Lan()).err,
            "Neplatný seznam vstupů 0-6; vstupy jsou 0 až 5\n");
}

// The CSV file is made only when the module has answered: a failed
// connection leaves an existing file as it was.
TEST_F(CtlEndToEnd, WatchLeavesAnOldCsvFileAloneWhenNothingAnswers) {
  const QString csvPath = File("old.csv", "kept\n");
  CtlRun r =
      Ctl(QStringList{"watch", "--once", "--csv", csvPath} + Lan() + QStringList{"--address", "7"});
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(Lines(csvPath), QStringList({"kept"}));
  r = Ctl(QStringList{"watch", "--once", "--csv", csvPath} + Lan());
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList csv = Lines(csvPath);
  ASSERT_EQ(csv.size(), 2);
  EXPECT_EQ(csv[0], "time,elapsed_ms,ain0 [V],temperature [°C],din,status,error");
}

// A module's refusal is an answer; a lost reply asked for again is a repeat.
TEST_F(CtlEndToEnd, WatchSummaryCountsRefusalsAsAnsweredAndRepeats) {
  ASSERT_EQ(sim_.Command("reg 31 0"), "ok");  // thermometer off
  CtlRun r = Ctl(QStringList{"watch", "--count", "2", "--interval", "10"} + Lan());
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.contains("  Modul: kanál není k dispozici")) << r.out.toStdString();
  // The units (2 exchanges) and two ticks that end at the temperature (2 each).
  EXPECT_TRUE(
      r.err.startsWith("Požadavků odesláno: 6\nOdpovědí: 6\n"
                       "Z toho odmítnuto modulem: 2\nOpakování: 0\n"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Ztráta: 0.0 %\n"));
  EXPECT_TRUE(r.err.endsWith("\nModul: kanál není k dispozici\n")) << r.err.toStdString();

  ASSERT_EQ(sim_.Command("reg 31 129"), "ok");
  QProcess watch;
  Start(watch, QStringList{"watch", "--interval", "20", "--count", "30"} + Lan());
  for (int i = 0; i < 500 && !watch.canReadLine(); ++i) watch.waitForReadyRead(10);
  ASSERT_EQ(sim_.Command("drop 1"), "ok");
  r = Finish(watch, {"watch"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.startsWith("Požadavků odesláno: 123\nOdpovědí: 122\nOpakování: 1\n"))
      << r.err.toStdString();
}

TEST_F(CtlEndToEnd, CtrlCEndsWatchAndScan) {
  // The first line comes after Ctrl-C is taken over; the next tick is a
  // minute away, so the signal arrives during the first wait however slow the
  // machine: the units (2 exchanges) and one tick (4) are all that is sent.
  QProcess watch;
  Start(watch, QStringList{"watch", "--interval", "60000"} + Lan());
  for (int i = 0; i < 1000 && !watch.canReadLine(); ++i) watch.waitForReadyRead(10);
  ASSERT_TRUE(watch.canReadLine());
  ::kill(static_cast<pid_t>(watch.processId()), SIGINT);
  ASSERT_TRUE(watch.waitForFinished(3000));
  EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(watch.exitCode(), 0);
  const QString summary = QString::fromUtf8(watch.readAllStandardError());
  EXPECT_TRUE(summary.contains("Požadavků odesláno: 6\nOdpovědí: 6\n")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("Ztráta: 0.0 %"));

  // The first progress text comes after Ctrl-C is taken over, and before the
  // exchange at address 0, which still finds the module. A scan stopped by
  // Ctrl-C ends as a shell reports SIGINT.
  QProcess scan;
  Start(scan, QStringList{"scan", "--all-rates", "--baud", "9600"} + Com1());
  QString progress;
  WaitForError(scan, "Hledání: ", progress);
  ASSERT_TRUE(progress.contains("Hledání: ")) << progress.toStdString();
  ::kill(static_cast<pid_t>(scan.processId()), SIGINT);
  ASSERT_TRUE(scan.waitForFinished(3000));
  EXPECT_EQ(scan.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(scan.exitCode(), 130);
  EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()),
            "adresa 0, 9600 Bd, QR-360   v.1.00\n");
  progress += QString::fromUtf8(scan.readAllStandardError());
  EXPECT_TRUE(progress.contains("Hledání přerušeno."));
}

// A lost or damaged reply is asked for again (twice unless --retries says
// otherwise), so one bad frame no longer fails a command.
TEST_F(CtlEndToEnd, RetriesRideOutABadReply) {
  const struct {
    const char* fault;
    QStringList args;
    int code;
  } cases[] = {
      {"corrupt 1", {"identify"}, 0},
      {"corrupt 1", {"identify", "--retries", "0"}, 3},
      {"drop 2", {"config", "set", "din-negation=0x12345678"}, 0},
      {"drop 3", {"config", "get"}, 3},
      {"drop 3", {"config", "get", "--retries", "3"}, 0},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(sim_.Command(c.fault), "ok");
    const CtlRun r = Ctl(c.args + Lan());
    EXPECT_EQ(r.code, c.code) << c.fault << " " << c.args.join(' ').toStdString() << ": "
                              << r.err.toStdString();
    ASSERT_EQ(sim_.Command("drop 0"), "ok");
  }
  const CtlRun r = Ctl(QStringList{"config", "get", "--json"} + Lan());
  EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["din-negation"].toString(),
            "0x12345678");
}

TEST_F(CtlEndToEnd, FailuresGiveTheirExitCodeAndWriteNothing) {
  const QString good = tmp_.filePath("good.json");
  ASSERT_EQ(Ctl(QStringList{"config", "save", good} + Lan()).code, 0);
  QJsonObject foreignObject = BackupObject(good);
  foreignObject["module"] = "QR-999";
  const QString foreign = File("foreign.json", QJsonDocument(foreignObject).toJson());
  const QJsonArray before = Registers(Lan());

  const QStringList silent = Lan() + QStringList{"--address", "7"};
  const struct {
    QStringList args;
    QString message;
  } cases[] = {
      {{"config", "load", tmp_.filePath("missing.json")}, "Soubor nelze přečíst: "},
      {{"config", "load", foreign},
       "Záloha patří jinému typu modulu: záloha je z modulu QR-999, připojen je modul QR-360."},
      {{"config", "set", "address=5", "adress=6"}, "Neznámý klíč: adress"},
      {{"config", "set", "baud=9601"}, "Neplatná hodnota pro baud: 9601"},
      {{"dout", "set", "0x1G"},
       "Neplatná maska výstupů 0x1G; platná: 0 až 2147483647 desítkově nebo 0x0 až 0xFFFFFFFF\n"},
      {{"dout", "set", "-1"}, "Neplatná maska výstupů -1; platná: "},
      {{"config", "get", "--baud", "1000"},
       "Neplatná rychlost 1000; platné: 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
       "115200\n"},
      {{"config", "get", "--timeout", "0"}, "Neplatný UDP timeout 0; platný: 1 až 65535 ms\n"},
      {{"config", "get", "--retries", "x"}, "Neplatný počet opakování x; platný: 0 až 100\n"},
      {{"watch", "--count", "0"}, "Neplatný počet 0; platný: od 1\n"},
      {{"scan", "--from", "9", "--to", "3"},
       "Neplatný rozsah adres 9-3; platný: 0 až 255, --from nejvýše --to\n"},
      {{"config", "get", "--bogus"}, "Neznámá volba --bogus\n"},
      {{"config", "get", "--adress", "3"}, "Neznámá volba --adress; myslíte --address?\n"},
      {{"scan", "--wait", "-5"}, "Neplatné čekání -5; platné: 0 až 10000 ms\n"},
      {{"calibrate", "power", "--reference", "5"}, "Očekáváno voltage nebo current: power"},
      {{"calibrate", "voltage", "--reference", "11"},
       "Referenční napětí musí být číslo 1 až 10 (V): 11"},
      {{"calibrate", "current", "--reference", "abc", "--batch"},
       "Referenční proud musí být číslo 1 až 25 (mA): abc"},
      {{"calibrate", "current", "--reference", "10"},
       "Bez --batch čeká kalibrace na klávesu Enter v terminálu; ve skriptu použij --batch."},
      {{"frobnicate"}, "Neznámý příkaz frobnicate. Příkazy: identify, ports, scan, config "},
      {{"wacth", "--once"}, "Neznámý příkaz wacth; myslíte watch?\n"},
      {{"config", "gte"}, "Neznámý příkaz config gte; myslíte config get?\n"},
      {{"config", "ste", "address=5"}, "Neznámý příkaz config ste; myslíte config set?\n"},
  };
  for (const auto& c : cases) {
    const CtlRun r =
        Ctl(c.args + (c.args.contains("--timeout") ? QStringList{"--interface", "lan"} : Lan()));
    EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  // A module that does not answer: connection failure with what to check, and
  // no file is written.
  for (const QStringList& args : {QStringList{"identify"},
                                  {"config", "set", "address=5"},
                                  {"config", "load", good},
                                  {"config", "save", tmp_.filePath("never.json")},
                                  {"status", "clear"}}) {
    const CtlRun r = Ctl(args + silent);
    EXPECT_EQ(r.code, 3) << args.join(' ').toStdString();
    EXPECT_EQ(r.err,
              "Modul neodpovídá\nZkontroluj IP adresu a UDP port konvertoru, adresu modulu "
              "(najde ji qr360ctl scan) a kabel.\n");
  }
  EXPECT_FALSE(QFile::exists(tmp_.filePath("never.json")));
  EXPECT_EQ(Registers(Lan()), before);

  // The help is Czech throughout.
  const CtlRun help = Ctl({"config", "load", "--help"});
  EXPECT_TRUE(help.out.startsWith("Použití: ")) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains("[volby]"));
  EXPECT_FALSE(help.out.contains("[options]"));
}

TEST_F(CtlEndToEnd, OutputsAndStatusRegister) {
  ASSERT_EQ(sim_.Command("status 0x32"), "ok");
  CtlRun r = Ctl(QStringList{"dout", "set", "0x00FF0001"} + Lan());
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Výstupy nastaveny: 0x00FF0001\n");
  r = Ctl(QStringList{"status", "clear"} + Lan());
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Status registr vynulován.\n");
  // "show" answers with several lines: the last console command of the test.
  EXPECT_EQ(sim_.Command("show"), "adresa 0, 9600 Bd, výstupy 0xff0001, stav 0x0");
}

TEST_F(CtlEndToEnd, SettingsBesideTheProgramAreTheDefaults) {
  QFile ini(dir_ + "/W_qr360.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  const QString text = QStringLiteral(
                           "[Připojení]\nRozhraní=QR-1380\nAdresa=0\nRychlost=9600\n[QR-1380]\n"
                           "IP adresa=127.0.0.1\nUDP port=%1\nUDP timeout=20\n")
                           .arg(sim_.UdpPort());
  ini.write(QByteArray::fromStdString(cp1250::FromUtf8(text.toStdString())));
  ini.close();
  const CtlRun r = Ctl({"identify", "--json"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["module"].toString(), "QR-360");
}

}  // namespace
