// The bus traffic trace written by the driver libraries under qr360ctl, and
// "qr360ctl trace" reading it, against qr360-sim: every kind of event from a
// real line, where the trace file is named, and following a growing file.
#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "tests/e2e/CtlEndToEnd.h"
#include "tests/support/QtPrinters.h"
#include "trace/TraceLine.h"

namespace {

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
  // The late reply is among the 99.9 %, timed from the request it answers
  // (not from a later poll or retry with the same bytes): the module held it
  // back 400 ms.
  EXPECT_GE(window["coveringMs"].toDouble(), 400.0);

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

// A trace named at a FIFO without a reader (in drivers.ini: every program)
// or at a link another user planted: identify answers in its usual time,
// with one warning, and the file behind the link is untouched.
TEST_F(CtlEndToEnd, ATraceAtAFifoOrALinkIsNotWrittenAndHoldsNothingUp) {
  const QStringList com{"--interface", "com", "--port", "1", "--address", "0", "--baud", "9600"};
  const QString fifo = tmp_.filePath("bus.fifo"), victim = tmp_.filePath("victim"),
                link = tmp_.filePath("link.trace");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  File("victim", "root's file\n");
  ASSERT_TRUE(QFile::link(victim, link));
  const auto warning = [](const QString& path, const char* reason) {
    return "Záznam provozu sběrnice nelze zapsat do souboru " + path + ": " + reason +
           ". Spojení s modulem pracuje dál bez záznamu.\n";
  };
  const struct {
    QString env, ini, reported;
    const char* reason;
  } cases[] = {
      {fifo, {}, fifo, "není to obyčejný soubor"},
      {{}, "[trace]\nfile=" + fifo + "\n", fifo, "není to obyčejný soubor"},
      {link, {}, link, "je to symbolický odkaz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported.toStdString());
    Prepare({sim_.Pty()}, c.ini.toStdString());
    env_["QR360_TRACE"] = c.env;
    QElapsedTimer t;
    t.start();
    const CtlRun r = Ctl(QStringList{"identify"} + com, 5000);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "QR-360   v.1.00\n");
    EXPECT_EQ(r.err, warning(c.reported, c.reason));
  }
  QFile v(victim);
  ASSERT_TRUE(v.open(QIODevice::ReadOnly));
  EXPECT_EQ(v.readAll(), "root's file\n");
}

// drivers.ini that is a link to /dev/zero, or has a line of 10 MB: every
// connection and the port list end at once with one short line naming the file.
TEST_F(CtlEndToEnd, ADriversIniThatCannotBeReadSafelyIsAClearErrorAtOnce) {
  const QStringList com{"--interface", "com", "--port", "1", "--address", "0", "--baud", "9600"};
  const QString ini = dir_ + "/drivers.ini";
  const struct {
    QByteArray content;  // empty: a link to /dev/zero
    QString reason;
  } cases[] = {
      {{}, "není to obyčejný soubor — drivers.ini musí být textový soubor"},
      {"[ZCOM380]\nCOM1=" + QByteArray(10 * 1024 * 1024, 'x') + "\n",
       "soubor je větší než 1 MB — drivers.ini to není"},
      {"[ZCOM380]\nCOM1=" + QByteArray(5000, 'x') + "\n",
       "řádek 2 je delší než 4 KiB — opravte drivers.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason.toStdString());
    QFile::remove(ini);
    if (c.content.isEmpty()) {
      ASSERT_TRUE(QFile::link("/dev/zero", ini));
    } else {
      File("drivers.ini.new", c.content);
      ASSERT_TRUE(QFile::rename(tmp_.filePath("drivers.ini.new"), ini));
    }
    QElapsedTimer t;
    t.start();
    CtlRun r = Ctl(QStringList{"identify"} + com, 5000);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.startsWith(ini + ": " + c.reason + "\n")) << r.err.left(300).toStdString();
    EXPECT_LT(r.err.size(), 400);
    r = Ctl({"ports"}, 5000);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, ini + ": " + c.reason + "\n");
  }
}

// True once the process holds SIGINT back (Ctrl-C is then taken over), within 5 s.
bool HoldsSigint(const QProcess& p) {
  for (int i = 0; i < 500; ++i) {
    QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("SigBlk:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) & 0x2)) {
        return true;
      }
    }
    QThread::msleep(10);
  }
  return false;
}

TEST_F(CtlEndToEnd, TraceFollowShowsTheExchangesOfAnotherProgramUntilCtrlC) {
  const QString tracePath = tmp_.filePath("bus.trace");
  QFile(tracePath).open(QIODevice::WriteOnly);
  QProcess follow;
  Start(follow, {"trace", tracePath, "--follow", "--stats", "--json"});
  QProcess lines;
  Start(lines, {"trace", tracePath, "--follow"});
  ASSERT_TRUE(HoldsSigint(follow) && HoldsSigint(lines));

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
