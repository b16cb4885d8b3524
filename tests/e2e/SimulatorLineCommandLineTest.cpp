// qr360-sim with several modules on its line: the options that place them,
// their start lines, and their memories in the one state file.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct SimRun {
  int code;
  QString out, err;
};

// Runs qr360-sim with the console lines on standard input (ending it with quit).
SimRun Sim(const QStringList& args, const QByteArray& console = "quit\n") {
  QProcess p;
  p.start(QStringLiteral(QR360_SIM_PATH), args);
  p.write(console);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(5000));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

TEST(SimulatorLineCommandLine, BadPlacesAreRefusedInCzech) {
  QTemporaryDir tmp;
  const QStringList base{"--state", tmp.filePath("sim.state"), "--no-udp"};
  const struct {
    QStringList args;
    const char* err;
  } cases[] = {
      {{"--modules", "0"}, "qr360-sim: --modules čeká počet modulů 1 až 256: 0\n"},
      {{"--module", "5:300"}, "qr360-sim: --module čeká ADRESA[:RYCHLOST]"},
      {{"--module", "256"}, "qr360-sim: --module čeká ADRESA[:RYCHLOST]"},
      {{"--module", "5", "--module", "5:19200"}, "qr360-sim: dva moduly na stejné adrese: 5\n"},
      {{"--modules", "2", "--module", "5"}, "qr360-sim: --modules a --module nelze použít spolu\n"},
  };
  for (const auto& c : cases) {
    const SimRun r = Sim(base + c.args);
    EXPECT_EQ(r.code, 2) << c.err;
    EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(tmp.filePath("sim.state"))) << c.err;
  }
}

TEST(SimulatorLineCommandLine, EachModulesMemoryStaysInTheStateFile) {
  QTemporaryDir tmp;
  const QString state = tmp.filePath("sim.state");
  const QStringList base{"--state", state, "--no-udp"};
  SimRun r =
      Sim(base + QStringList{"--module", "5:19200", "--module", "12"}, "@12 reg 7 99\nquit\n");
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("adresa 5, 19200 Bd\nadresa 12, 9600 Bd\npřipraven\n"))
      << r.out.toStdString();

  // Alone, the first module is the file's first memory; the second's stays
  // in the file as it was when the first one's memory is written.
  r = Sim(base, "reg 8 42\nquit\n");
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("\nadresa 5, 19200 Bd\npřipraven\n")) << r.out.toStdString();
  QFile file(state);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  const qsizetype second = text.indexOf("[modul 2]\n");
  ASSERT_GT(second, 0) << text.toStdString();
  EXPECT_TRUE(text.left(second).contains("\n8=42\n"));
  EXPECT_TRUE(text.mid(second).contains("\n7=99\n"));
  EXPECT_TRUE(text.mid(second).contains("\n63=12\n"));

  // --modules keeps the addresses the file holds and places a new module by its place.
  r = Sim(base + QStringList{"--modules", "3"});
  EXPECT_TRUE(r.out.contains("adresa 5, 19200 Bd\nadresa 12, 9600 Bd\nadresa 3, 9600 Bd\n"))
      << r.out.toStdString();
}

}  // namespace
