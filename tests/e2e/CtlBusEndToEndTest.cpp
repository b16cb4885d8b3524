// qr360ctl on a line of three modules at two rates (qr360-sim --module):
// scan, watch of several addresses and inventory, over the pseudo-terminal
// and over UDP.
#include <QDir>

#include "tests/e2e/CtlEndToEnd.h"

namespace {

// Runs each test twice, over the pseudo-terminal and over UDP, against one simulator process that
// plays three modules on a shared line. At() turns the test parameter and a rate into connection
// options, which the tests append to the qr360ctl command. Commands starting with "@12" or "@5"
// change a single module behind the program's back, and the tests then check that its output,
// files and exit code show that module's state and leave the others apart.
class CtlBusEndToEnd : public CtlEndToEnd, public ::testing::WithParamInterface<bool> {
 protected:
  // The base SetUp is not called, because it would make COM1 the pseudo-terminal of sim_. Here
  // COM1 has to lead to line_.
  void SetUp() override {
    ASSERT_TRUE(line_.Started());
    Prepare({line_.Pty()});
  }
  bool Udp() const { return GetParam(); }
  // Lan needs line_ as its argument; without one it gives the UDP port of sim_.
  QStringList Line() const { return Udp() ? Lan(line_) : Com1(); }
  // One rate: behind UDP the converter sets the line's rate itself.
  QStringList At(int baud) const { return Line() + QStringList{"--baud", QString::number(baud)}; }
  static std::string Folder(const QTemporaryDir& tmp, const QString& name) {
    QDir(tmp.path()).mkpath(name);
    return tmp.filePath(name).toStdString();
  }

  // The base class is constructed first, so tmp_ already exists when Folder uses it. The subfolder
  // keeps this simulator's directory apart from that of sim_, which has tmp_ itself.
  SimProcess line_{Folder(tmp_, "line"),
                   {"--module", "1", "--module", "5:19200", "--module", "12:19200"}};
};

TEST_P(CtlBusEndToEnd, ScanFindsExactlyTheModulesWithTheirRates) {
  const CtlRun r =
      Ctl(QStringList{"scan", "--all-rates", "--wait", "40", "--from", "1", "--to", "12", "--csv"} +
          At(9600));
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Module 5 shows the difference: the pseudo-terminal finds it at its own 19200, while over UDP
  // it is listed at the 9600 given on the command line.
  EXPECT_EQ(r.out, Udp() ? "address,baud,module,version\n1,9600,QR-360,1.00\n"
                           "5,9600,QR-360,1.00\n12,9600,QR-360,1.00\n"
                         : "address,baud,module,version\n1,9600,QR-360,1.00\n"
                           "5,19200,QR-360,1.00\n12,19200,QR-360,1.00\n");
}

TEST_P(CtlBusEndToEnd, WatchReadsEachModuleAndGoesOnWithoutASilentOne) {
  // Gives module 12 a voltage that module 5 does not have, so swapped rows would show.
  ASSERT_EQ(line_.Command("@12 volt 0 3.25"), "ok");
  const QString csv = tmp_.filePath("bus.csv");
  CtlRun r = Ctl(
      QStringList{"watch", "--address", "5,12", "--count", "2", "--interval", "100", "--csv", csv} +
      At(19200));
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  // One header and two rounds of two addresses make 5 lines.
  ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith("time,elapsed_ms,address,ain0 [V],")) << lines[0].toStdString();
  for (int i = 1; i < 5; ++i) {
    const QStringList f = lines[i].split(',');
    EXPECT_EQ(f[2], i % 2 ? "5" : "12") << lines[i].toStdString();
    EXPECT_EQ(f[3], i % 2 ? "0.0000" : "3.2500") << lines[i].toStdString();
  }

  // Module 5 cut off: module 12 still gives its values, 5 its failures,
  // counted in its own part of the summary.
  ASSERT_EQ(line_.Command("@5 silent on"), "ok");
  r = Ctl(QStringList{"watch", "--address", "5,12", "--count", "2", "--interval", "100", "--json"} +
          At(19200));
  EXPECT_NE(r.code, 0);
  const QStringList rows = r.out.split('\n', Qt::SkipEmptyParts);
  // A failed reading still gives a row, with an "error" key, so two rounds again make 4 rows.
  ASSERT_EQ(rows.size(), 4) << r.out.toStdString();
  for (int i = 0; i < 4; ++i) {
    const QJsonObject o = QJsonDocument::fromJson(rows[i].toUtf8()).object();
    EXPECT_EQ(o["address"].toInt(), i % 2 ? 12 : 5);
    EXPECT_EQ(o.contains("error"), i % 2 == 0) << rows[i].toStdString();
    if (i % 2) {
      EXPECT_DOUBLE_EQ(o["ain0"].toDouble(), 3.25);
    }
  }
  const qsizetype five = r.err.indexOf("Modul na adrese 5:\n");
  const qsizetype twelve = r.err.indexOf("Modul na adrese 12:\n");
  // The cut below relies on this order: the part of module 5 ends where the heading of module 12
  // begins.
  ASSERT_TRUE(five >= 0 && twelve > five) << r.err.toStdString();
  const QString ofFive = r.err.mid(five, twelve - five), ofTwelve = r.err.mid(twelve);
  EXPECT_TRUE(ofFive.contains("Odpovědí: 0\n")) << ofFive.toStdString();
  EXPECT_TRUE(ofFive.contains("Chyby (1): Modul neodpovídá: 3\n")) << ofFive.toStdString();
  EXPECT_TRUE(ofTwelve.contains("Ztráta: 0.0 %\n")) << ofTwelve.toStdString();
}

TEST_P(CtlBusEndToEnd, InventorySavesEachModulesBackupThatConfigLoadTakesBack) {
  ASSERT_EQ(line_.Command("@12 reg 0 9"), "ok");
  // A folder not there yet is made.
  const QString folder = tmp_.filePath("backups/line-a");
  CtlRun r = Ctl(QStringList{"inventory", "--all-rates", "--wait", "40", "--from", "1", "--to",
                             "12", "--save", folder, "--json"} +
                 At(9600));
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonArray modules = QJsonDocument::fromJson(r.out.toUtf8()).array();
  ASSERT_EQ(modules.size(), 3) << r.out.toStdString();
  EXPECT_EQ(modules[2].toObject()["address"].toInt(), 12);
  // The leading 9 is the value written to register 0 above; the other five ranges are still 6.
  EXPECT_TRUE(modules[2].toObject()["configuration"].toString().startsWith("rozsahy 9/6/6/6/6/6"));
  EXPECT_EQ(modules[2].toObject()["sha256"].toString().size(), 64);
  // Addresses are padded to three digits, so the listing by name is also in order of address.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files),
            QStringList({"qr360-001.json", "qr360-005.json", "qr360-012.json"}));

  // A backup in the folder is not overwritten without --force.
  const int rate12 = Udp() ? 9600 : 19200;
  const QStringList only12{"inventory", "--wait", "40",     "--from", "12",
                           "--to",      "12",     "--save", folder,   "--csv"};
  r = Ctl(only12 + At(rate12));
  EXPECT_NE(r.code, 0);
  EXPECT_TRUE(r.out.contains("soubor již existuje")) << r.out.toStdString();
  r = Ctl(only12 + QStringList{"--force"} + At(rate12));
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();

  // The backup goes back into its module.
  const QStringList at12 = At(rate12) + QStringList{"--address", "12"};
  // Moves register 0 away from the saved 9, so that reading 9 at the end proves the load wrote it.
  ASSERT_EQ(line_.Command("@12 reg 0 6"), "ok");
  r = Ctl(QStringList{"config", "load", folder + "/qr360-012.json"} + at12);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(Registers(at12)[0].toInt(), 9);
}

// The lambda supplies the end of the test name, so a failure shows its transport, as in
// ScanFindsExactlyTheModulesWithTheirRates/Udp.
INSTANTIATE_TEST_SUITE_P(PtyAndUdp, CtlBusEndToEnd, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Udp" : "Pty"; });

}  // namespace
