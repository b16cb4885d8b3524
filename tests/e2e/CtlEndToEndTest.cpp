// qr360ctl as a process against qr360-sim over its pseudo-terminal and UDP.
// Each test copies the program beside its own driver libraries and drivers.ini.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>

#include "driver/Cp1250.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimProcess.h"
#include "trace/TraceLine.h"

namespace {

struct CtlRun {
  int code = -1;
  QString out, err;
};

class CtlEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Started());
    Prepare({sim_.Pty()});
  }
  // The program's directory; COMn of drivers.ini is the n-th pseudo-terminal.
  void Prepare(const std::vector<std::string>& ptys, const std::string& moreIni = {}) {
    std::string ini = "[ZCOM380]\n";
    for (size_t i = 0; i < ptys.size(); ++i)
      ini += "COM" + std::to_string(i + 1) + "=" + ptys[i] + "\n";
    ini += moreIni;
    dir_ = QString::fromStdString(PrepareDriverDirectory(tmp_.path().toStdString(), ini));
    QFile::remove(dir_ + "/qr360ctl");
    ASSERT_TRUE(QFile::copy(QR360_CTL_PATH, dir_ + "/qr360ctl"));
  }
  QStringList Lan(const SimProcess& sim) const {
    return {"--interface", "lan", "--ip", "127.0.0.1", "--udp-port", QString::number(sim.UdpPort()),
            "--timeout",   "20"};
  }
  QStringList Lan() const { return Lan(sim_); }
  void Start(QProcess& p, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "cs_CZ.UTF-8");
    env.insert("LC_ALL", "cs_CZ.UTF-8");
    for (const auto& [key, value] : env_) env.insert(key, value);
    p.setProcessEnvironment(env);
    p.start(dir_ + "/qr360ctl", args);
    ASSERT_TRUE(p.waitForStarted(5000));
  }
  CtlRun Ctl(const QStringList& args, int timeoutMs = 30000) {
    QProcess p;
    Start(p, args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << args.join(' ').toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }
  // The module's 64 registers, as a backup holds them.
  QJsonArray Registers(const QStringList& connection) {
    const QString file = tmp_.filePath("registers-now.json");
    QFile::remove(file);
    const CtlRun r = Ctl(QStringList{"config", "save", file} + connection);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return BackupRegisters(file);
  }
  static QJsonArray BackupRegisters(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object()["registers"].toArray();
  }

  QTemporaryDir tmp_;
  SimProcess sim_{tmp_.path().toStdString()};
  QString dir_;
  std::map<QString, QString> env_;  // set in the programs' environment
};

TEST_F(CtlEndToEnd, ScanFindsTheModuleAtANonDefaultAddressAndRate) {
  ASSERT_EQ(sim_.Command("reg 63 23"), "ok");
  ASSERT_EQ(sim_.Command("reg 62 7"), "ok");  // 57600 Bd
  ASSERT_EQ(sim_.Command("power"), "ok");

  // Every address over UDP (the converter sets the line's rate itself).
  CtlRun r = Ctl(QStringList{"scan", "--json"} + Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QJsonArray found = QJsonDocument::fromJson(r.out.toUtf8()).array();
  ASSERT_EQ(found.size(), 1) << r.out.toStdString();
  EXPECT_EQ(found[0].toObject()["address"].toInt(), 23);
  EXPECT_EQ(found[0].toObject()["module"].toString(), "QR-360");
  EXPECT_EQ(found[0].toObject()["version"].toString(), "1.00");
  EXPECT_TRUE(r.err.contains("256/256, nalezeno 1")) << r.err.toStdString();

  // All nine rates on the serial line: only 57600 Bd answers.
  r = Ctl({"scan", "--interface", "com", "--port", "1", "--all-rates", "--from", "22", "--to", "23",
           "--csv"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "address,baud,module,version\n23,57600,QR-360,1.00\n");

  // Plain text names the module as the connection dialog does.
  r = Ctl({"scan", "--baud", "57600", "--from", "23", "--to", "24"});
  EXPECT_EQ(r.out, "adresa 23, 57600 Bd, QR-360   v.1.00\n");
}

TEST_F(CtlEndToEnd, SaveChangeLoadRestoresEveryRegister) {
  for (const char* c : {"reg 0 12", "reg 3 9", "reg 15 66", "reg 18 255", "reg 33 1", "reg 50 77",
                        "reg 62 8", "reg 63 4", "power"})
    ASSERT_EQ(sim_.Command(c), "ok");
  const QStringList at4 = Lan() + QStringList{"--address", "4"};
  const QString backup = tmp_.filePath("module.json");
  CtlRun r = Ctl(QStringList{"config", "save", backup} + at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonArray saved = BackupRegisters(backup);
  ASSERT_EQ(saved.size(), 64);
  EXPECT_EQ(saved[50].toInt(), 77);

  r = Ctl(QStringList{"config", "set", "ain-range=+/- 1V", "thermometer=off", "din-negation=0",
                      "voltage-gain=1", "address=9", "baud=9600"} +
          at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Nová adresa a rychlost platí po příštím zapnutí modulu."));
  ASSERT_EQ(sim_.Command("reg 3 1"), "ok");
  ASSERT_EQ(sim_.Command("reg 50 0"), "ok");
  const QJsonArray changed = Registers(at4);
  ASSERT_NE(changed, saved);

  // The dry run lists the differences and writes nothing.
  r = Ctl(QStringList{"config", "load", backup, "--dry-run", "--json"} + at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QList<int> listed;
  for (const auto& ch : QJsonDocument::fromJson(r.out.toUtf8()).object()["changes"].toArray())
    listed << ch.toObject()["register"].toInt();
  EXPECT_EQ(listed, QList<int>({0, 3, 15, 16, 31, 33, 36, 39, 42, 50, 62, 63}));
  EXPECT_EQ(Registers(at4), changed);

  r = Ctl(QStringList{"config", "load", backup} + at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Záloha obnovena a ověřena, změněno registrů: 12\n");
  EXPECT_EQ(Registers(at4), saved);
  r = Ctl(QStringList{"config", "load", backup, "--dry-run"} + at4);
  EXPECT_EQ(r.out, "Modul se se zálohou shoduje.\n");
}

TEST_F(CtlEndToEnd, ABackupMakesAFreshModuleAnswerAsTheFirstAfterAPowerCycle) {
  QTemporaryDir secondDir;
  SimProcess second(secondDir.path().toStdString());
  ASSERT_TRUE(second.Started());
  Prepare({sim_.Pty(), second.Pty()});

  CtlRun r = Ctl(QStringList{"config", "set", "address=42", "baud=115200", "ain-range=TC typ K",
                             "dout-power-on=0x000000F0", "current-offset=-13"} +
                 Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  ASSERT_EQ(sim_.Command("reg 7 5"), "ok");
  const QString backup = tmp_.filePath("first.json");
  ASSERT_EQ(Ctl(QStringList{"config", "save", backup} + Lan()).code, 0);
  const QJsonArray first = BackupRegisters(backup);

  // --keep-address: the second module keeps its address and rate.
  const QStringList secondCom{"--interface", "com", "--port", "2",
                              "--address",   "0",   "--baud", "9600"};
  r = Ctl(QStringList{"config", "load", backup, "--keep-address"} + secondCom);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("Nová adresa"));
  r = Ctl(QStringList{"config", "load", backup, "--dry-run", "--json"} + secondCom);
  EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["changes"].toArray().size(), 2);

  r = Ctl(QStringList{"config", "load", backup} + secondCom);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Nová adresa a rychlost platí po příštím zapnutí modulu."));
  EXPECT_EQ(second.Command("power"), "ok");

  EXPECT_EQ(Ctl(QStringList{"identify"} + secondCom).code, 3);  // no longer at 0, 9600 Bd
  const QStringList asFirst{"--interface", "com", "--port", "2",
                            "--address",   "42",  "--baud", "115200"};
  r = Ctl(QStringList{"identify"} + asFirst);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "QR-360   v.1.00\n");
  EXPECT_EQ(Registers(asFirst), first);
  EXPECT_TRUE(second.Command("show").find("outputs 0xf0") != std::string::npos);
}

TEST_F(CtlEndToEnd, WatchCsvRowsFollowTheConsole) {
  for (const char* c : {"reg 33 0", "reg 36 0", "reg 39 0", "reg 42 0", "volt 0 1.234",
                        "itemp 30.5", "din 0x5", "status 0"})
    ASSERT_EQ(sim_.Command(c), "ok");
  const QString csvPath = tmp_.filePath("watch.csv");
  QProcess watch;
  Start(watch, QStringList{"watch", "--interval", "40", "--count", "40", "--csv", csvPath} + Lan());
  const auto rows = [&] {
    QFile f(csvPath);
    if (!f.open(QIODevice::ReadOnly)) return QStringList();
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  };
  for (int i = 0; i < 200 && rows().size() < 4; ++i) QThread::msleep(10);
  ASSERT_GE(rows().size(), 4);
  for (const char* c : {"volt 0 -0.5", "itemp 20", "din 0xA0000000", "status 0x20"})
    ASSERT_EQ(sim_.Command(c), "ok");
  ASSERT_TRUE(watch.waitForFinished(20000));
  EXPECT_EQ(watch.exitCode(), 0);
  const QStringList csv = rows();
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
  EXPECT_TRUE(err.contains("Požadavků odesláno: 162\nOdpovědí: 162\n")) << err.toStdString();
}

TEST_F(CtlEndToEnd, CtrlCEndsWatchAndScanCleanly) {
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
  // exchange at address 0, which still finds the module.
  QProcess scan;
  Start(scan, {"scan", "--all-rates", "--interface", "com", "--port", "1", "--baud", "9600"});
  QByteArray progress;
  for (int i = 0; i < 1000 && !progress.contains("Hledání: "); ++i) {
    scan.waitForReadyRead(10);
    progress += scan.readAllStandardError();
  }
  ASSERT_TRUE(progress.contains("Hledání: ")) << progress.toStdString();
  ::kill(static_cast<pid_t>(scan.processId()), SIGINT);
  ASSERT_TRUE(scan.waitForFinished(3000));
  EXPECT_EQ(scan.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(scan.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()),
            "adresa 0, 9600 Bd, QR-360   v.1.00\n");
  progress += scan.readAllStandardError();
  EXPECT_TRUE(QString::fromUtf8(progress).contains("Hledání přerušeno."));
}

TEST_F(CtlEndToEnd, FailuresGiveTheirExitCodeAndWriteNothing) {
  QFile bad(tmp_.filePath("bad.json"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("{\"format\": \"qr360-backup\", \"registers\": [1, 2");
  bad.close();
  const QString good = tmp_.filePath("good.json");
  ASSERT_EQ(Ctl(QStringList{"config", "save", good} + Lan()).code, 0);
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QJsonObject foreignObject = QJsonDocument::fromJson(in.readAll()).object();
  foreignObject["module"] = "QR-999";
  QJsonArray regs = foreignObject["registers"].toArray();
  regs[0] = 12;
  foreignObject["registers"] = regs;
  QFile foreign(tmp_.filePath("foreign.json"));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write(QJsonDocument(foreignObject).toJson());
  foreign.close();
  const QJsonArray before = Registers(Lan());

  const QStringList silent = Lan() + QStringList{"--address", "7"};
  const struct {
    QStringList args;
    int code;
    QString message;
  } cases[] = {
      {{"config", "load", bad.fileName()}, 2, "Soubor není platná záloha modulu: "},
      {{"config", "load", tmp_.filePath("missing.json")}, 2, "Soubor nelze přečíst: "},
      {{"config", "load", foreign.fileName()},
       2,
       "Záloha patří jinému typu modulu: QR-999 / QR-360"},
      {{"config", "set", "address=5", "adress=6"}, 2, "Neznámý klíč: adress"},
      {{"config", "set", "baud=9601"}, 2, "Neplatná hodnota pro baud: 9601"},
      {{"dout", "set", "0x1G"}, 2, "Neplatná maska výstupů: 0x1G"},
      {{"config", "get", "--baud", "1000"}, 2, "Neplatná rychlost: 1000"},
      {{"config", "get", "--bogus"}, 2, "Neznámá volba: bogus"},
      {{"frobnicate"}, 2, "Neznámý příkaz: frobnicate"},
  };
  for (const auto& c : cases) {
    const CtlRun r = Ctl(c.args + Lan());
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  // A module that does not answer: connection failure, and no file is written.
  for (const QStringList& args : {QStringList{"identify"},
                                  {"config", "set", "address=5"},
                                  {"config", "load", good},
                                  {"config", "save", tmp_.filePath("never.json")},
                                  {"status", "clear"}}) {
    const CtlRun r = Ctl(args + silent);
    EXPECT_EQ(r.code, 3) << args.join(' ').toStdString();
    EXPECT_EQ(r.err, "Modul neodpovídá\n");
  }
  EXPECT_FALSE(QFile::exists(tmp_.filePath("never.json")));
  EXPECT_EQ(Registers(Lan()), before);

  // The module reports a failure: its status text as the windows show it.
  ASSERT_EQ(sim_.Command("reg 31 0"), "ok");  // thermometer off
  const CtlRun r = Ctl(QStringList{"watch", "--once"} + Lan());
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.contains("  Modul: kanál není k dispozici")) << r.out.toStdString();
  EXPECT_TRUE(r.err.endsWith("\nModul: kanál není k dispozici\n")) << r.err.toStdString();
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
  EXPECT_EQ(sim_.Command("show"), "address 0, 9600 Bd, outputs 0xff0001, status 0x0");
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

// The traffic trace of a file: its records, those that do not parse counted.
std::vector<trace::Record> TraceRecords(const QString& path, int& unreadable) {
  QFile f(path);
  std::vector<trace::Record> out;
  unreadable = 0;
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QByteArray all = f.readAll();
  if (!all.isEmpty() && !all.endsWith('\n')) ++unreadable;
  for (const QByteArray& line : all.split('\n')) {
    if (line.isEmpty()) continue;
    if (auto r = trace::ParseLine(line.toStdString())) {
      out.push_back(*r);
    } else {
      ++unreadable;
    }
  }
  return out;
}

int CountOf(const std::vector<trace::Record>& records, trace::Event event,
            const std::string& word = {}) {
  return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const auto& r) {
    return r.event == event && (word.empty() || r.word == word);
  }));
}

TEST_F(CtlEndToEnd, TheTraceShowsTheEchoNoiseADropAndADelayAndTraceCountsThem) {
  QTemporaryDir echoDir;
  SimProcess echoing(echoDir.path().toStdString(), {"--echo"});
  ASSERT_TRUE(echoing.Started());
  Prepare({echoing.Pty()});
  const QString tracePath = tmp_.filePath("bus.trace");
  env_["QR360_TRACE"] = tracePath;

  QProcess watch;
  Start(watch, {"watch", "--count", "20", "--interval", "100", "--interface", "com", "--port", "1",
                "--address", "0", "--baud", "9600"});
  QByteArray out;
  const auto waitForLines = [&](int n) {
    for (int i = 0; i < 1000 && out.count('\n') < n; ++i) {
      watch.waitForReadyRead(10);
      out += watch.readAllStandardOutput();
    }
    return out.count('\n') >= n;
  };
  // A reply lost, a stray byte before the next one; later a reply 400 ms
  // late, far beyond the reply window of 122.8 ms at 9600 Bd.
  ASSERT_TRUE(waitForLines(2));
  ASSERT_EQ(echoing.Command("drop 1"), "ok");
  ASSERT_EQ(echoing.Command("noise 1"), "ok");
  ASSERT_TRUE(waitForLines(6));
  ASSERT_EQ(echoing.Command("delay 400"), "ok");
  ASSERT_TRUE(watch.waitForFinished(30000));
  EXPECT_EQ(watch.exitCode(), 0) << watch.readAllStandardError().toStdString();

  int unreadable = 0;
  const auto records = TraceRecords(tracePath, unreadable);
  EXPECT_EQ(unreadable, 0);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().event, trace::Event::Open);
  EXPECT_EQ(records.front().Field("device"), echoing.Pty());
  EXPECT_EQ(records[1].event, trace::Event::Config);
  EXPECT_EQ(records[1].IntField("window-us"), 122833);
  EXPECT_EQ(records.back().event, trace::Event::Close);
  const int sent = CountOf(records, trace::Event::Tx);
  EXPECT_GE(sent, 5 + 4 * 18 + 2);  // identify, units, 18 whole ticks and the two failures
  EXPECT_EQ(CountOf(records, trace::Event::Rx, "echo"), sent);
  EXPECT_EQ(CountOf(records, trace::Event::Rx, "reply"), sent - 2);
  EXPECT_EQ(CountOf(records, trace::Event::Timeout), 2);
  ASSERT_EQ(CountOf(records, trace::Event::Noise), 1);
  for (const auto& r : records) {
    if (r.event == trace::Event::Noise) {
      EXPECT_EQ(r.bytes, std::vector<uint8_t>{0xFF});
    }
    if (r.event == trace::Event::Timeout) {
      EXPECT_EQ(r.Field("status"), "1");
    }
  }
  // The late reply: drained before a later request, or seen during one.
  EXPECT_EQ(CountOf(records, trace::Event::Drain) +
                CountOf(records, trace::Event::Rx, "other-tag") +
                CountOf(records, trace::Event::Rx, "other-command"),
            1);

  CtlRun r = Ctl({"trace", tracePath, "--stats", "--json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject stats = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(stats["exchanges"].toInt(), sent);
  EXPECT_EQ(stats["answered"].toInt(), sent - 2);
  const QJsonArray failures = stats["failures"].toArray();
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0].toObject()["status"].toInt(), 1);
  EXPECT_EQ(failures[0].toObject()["count"].toInt(), 2);
  EXPECT_TRUE(stats["echoSeen"].toBool());
  EXPECT_EQ(stats["noiseBytes"].toInt(), 1);
  EXPECT_EQ(stats["lateReplies"].toInt(), 1);
  ASSERT_EQ(stats["replyWindows"].toArray().size(), 1);
  const QJsonObject window = stats["replyWindows"].toArray()[0].toObject();
  EXPECT_EQ(window["timing"].toInt(), 13);
  // The late reply is among the 99.9 %: it came after the window, and at least
  // one interval later when it was drained.
  EXPECT_GE(window["coveringMs"].toDouble(), 100.0);

  r = Ctl({"trace", tracePath});
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), sent);
  EXPECT_TRUE(lines[0].contains("adresa 0  identifikace 0 → \"QR-3\"  V pořádku"))
      << lines[0].toStdString();
  EXPECT_EQ(lines.filter("ozvěna").size(), sent);
  EXPECT_EQ(lines.filter("šum 1 B").size(), 1);
  EXPECT_EQ(lines.filter("Modul neodpovídá").size(), 2);
  EXPECT_EQ(lines.filter("pozdní odpověď").size(), 1);
}

TEST_F(CtlEndToEnd, TheTraceFileComesFromTheEnvironmentOrDriversIniAndMayBeUnwritable) {
  const QStringList com{"--interface", "com", "--port", "1", "--address", "0", "--baud", "9600"};
  // drivers.ini names a file beside itself.
  Prepare({sim_.Pty()}, "[trace]\nfile=ini.trace\n");
  CtlRun r = Ctl(QStringList{"identify"} + com);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  int unreadable = 0;
  const auto fromIni = TraceRecords(dir_ + "/ini.trace", unreadable);
  EXPECT_EQ(CountOf(fromIni, trace::Event::Tx), 3);
  EXPECT_EQ(CountOf(fromIni, trace::Event::Close), 1);

  // The environment wins.
  env_["QR360_TRACE"] = tmp_.filePath("env.trace");
  r = Ctl(QStringList{"identify"} + com);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(CountOf(TraceRecords(tmp_.filePath("env.trace"), unreadable), trace::Event::Tx), 3);
  EXPECT_EQ(TraceRecords(dir_ + "/ini.trace", unreadable).size(), fromIni.size());

  // A trace that cannot be written fails nothing and is reported once.
  env_["QR360_TRACE"] = tmp_.filePath("no/such/folder/bus.trace");
  r = Ctl(QStringList{"identify"} + com);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "QR-360   v.1.00\n");
  EXPECT_EQ(r.err, "Záznam provozu sběrnice nelze zapsat do souboru " +
                       tmp_.filePath("no/such/folder/bus.trace") +
                       ": složka neexistuje. Spojení s modulem pracuje dál bez záznamu.\n");
}

TEST_F(CtlEndToEnd, TraceFollowShowsTheExchangesOfAnotherProgramUntilCtrlC) {
  const QString tracePath = tmp_.filePath("bus.trace");
  QFile(tracePath).open(QIODevice::WriteOnly);
  QProcess follow;
  Start(follow, {"trace", tracePath, "--follow", "--stats", "--json"});
  QProcess lines;
  Start(lines, {"trace", tracePath, "--follow"});

  env_["QR360_TRACE"] = tracePath;
  const CtlRun r = Ctl(QStringList{"identify"} + Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Ctrl-C at once ends the wait; what came since the last look is read, and
  // the statistics follow.
  const auto interrupt = [](QProcess& p) {
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(3000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
  };
  interrupt(follow);
  const QJsonObject stats = QJsonDocument::fromJson(follow.readAllStandardOutput()).object();
  EXPECT_EQ(stats["exchanges"].toInt(), 3);
  EXPECT_EQ(stats["answered"].toInt(), 3);
  const QJsonArray windows = stats["replyWindows"].toArray();
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(windows[0].toObject()["link"].toString(), "udp");

  QByteArray shown;
  for (int i = 0; i < 300 && shown.count('\n') < 3; ++i) {
    lines.waitForReadyRead(10);
    shown += lines.readAllStandardOutput();
  }
  EXPECT_EQ(shown.count('\n'), 3) << shown.toStdString();
  EXPECT_TRUE(shown.contains("identifikace 2 → \"1.00\"")) << shown.toStdString();
  interrupt(lines);
}

}  // namespace
