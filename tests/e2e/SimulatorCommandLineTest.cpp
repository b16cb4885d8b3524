// qr360-sim's own command line: its usage and its errors are Czech, each
// error one line on standard error with the exit code that says what failed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(SimulatorCommandLine, UsageAndErrorsInCzech) {
  QTemporaryDir tmp;
  const QString state = tmp.filePath("sim.state");
  const struct {
    QStringList args;
    int code;
    const char* out;  // how standard output begins; empty: nothing on it
    const char* err;  // how standard error begins
  } cases[] = {
      {{"--help"}, 0, "použití: qr360-sim [--state SOUBOR]", ""},
      {{"--stat", state}, 2, "", "qr360-sim: neznámá volba: --stat\npoužití: qr360-sim"},
      {{"--udp", "127.0.0.1"},
       2,
       "",
       "qr360-sim: --udp čeká ADRESA:PORT, například 127.0.0.1:5000: 127.0.0.1\n"},
      {{"--state", "/no/such/folder/sim.state", "--no-udp"},
       1,
       "",
       "qr360-sim: stavový soubor /no/such/folder/sim.state nelze použít: soubor nebo složka "
       "neexistuje\n"},
      {{"--state", state, "--udp", "localhost:0"},
       1,
       "pty /dev/pts/",
       "qr360-sim: UDP port nelze otevřít: localhost:0: neplatná hodnota\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QProcess p;
    p.start(QStringLiteral(QR360_SIM_PATH), c.args);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(5000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), c.code) << err.toStdString();
    EXPECT_TRUE(c.out[0] ? out.startsWith(QString::fromUtf8(c.out)) : out.isEmpty())
        << out.toStdString();
    EXPECT_TRUE(c.err[0] ? err.startsWith(QString::fromUtf8(c.err)) : err.isEmpty())
        << err.toStdString();
  }
}

}  // namespace
