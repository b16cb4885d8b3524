// qr360ctl calibrate against qr360-sim over its pseudo-terminal, driven as a
// script drives it (--batch): the module's input has an error, and after the
// calibration and a power cycle it reads the reference and the shorted input
// correctly; a calibration that fails leaves the module as it was.
#include "tests/e2e/CtlEndToEnd.h"
#include "tests/support/QtPrinters.h"

namespace {

class CtlCalibrate : public CtlEndToEnd {
 protected:
  void SetUp() override {
    CtlEndToEnd::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(sim_.Command("ainerror 1.005 12"), "ok");
  }

  // Shorts input 0 and confirms the zero step; then `apply` on the console
  // (nothing when empty) and confirms the reference step. lines: how many
  // lines standard input gives before it ends.
  CtlRun Calibrate(const QString& kind, const QString& reference, const std::string& apply,
                   int lines = 2) {
    EXPECT_EQ(sim_.Command("short 0"), "ok");
    const QStringList args = QStringList{"calibrate", kind, "--reference", reference, "--batch"} +
                             Com1() + QStringList{"--baud", "9600"};
    QProcess p;
    Start(p, args);
    QString err;
    WaitForError(p, "pak pošli řádek", err);
    if (lines > 0) p.write("\n");
    if (lines > 1) {
      WaitForError(p, "Odstraň zkrat", err);
      if (!apply.empty()) {
        EXPECT_EQ(sim_.Command(apply), "ok");
      }
      p.write("ok\n");
    }
    p.closeWriteChannel();
    CtlRun r = Finish(p, args);
    r.err.prepend(err);
    return r;
  }
  QJsonObject Config() {
    return QJsonDocument::fromJson(
               Ctl(QStringList{"config", "get", "--json"} + Com1()).out.toUtf8())
        .object();
  }
  double Measure() {
    const CtlRun r = Ctl(QStringList{"watch", "--once", "--json"} + Com1());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object()["ain0"].toDouble();
  }
};

TEST_F(CtlCalibrate, VoltageKind) {
  ASSERT_EQ(sim_.Command("reg 0 0"), "ok");  // voltage range
  ASSERT_EQ(sim_.Command("volt 0 5.000"), "ok");
  EXPECT_NEAR(Measure(), 5.037, 1e-9);  // before the calibration
  // The input measures a thermocouple; the calibration does not leave it on its own range.
  ASSERT_EQ(sim_.Command("reg 0 12"), "ok");
  const CtlRun r = Calibrate("voltage", "5", "volt 0 5.000");
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Zero 0.012 V, reference 5.037 V, which decodes a hair below and is cut to
  // 5036 mV, as in the dialog: gain 9952, offset 11.
  EXPECT_EQ(r.out,
            "Původní konstanty: gain 10000, offset 0\nNové konstanty: gain 9952, offset 11\n"
            "Vstup 0 má opět původní rozsah 12 (TC typ K).\n");
  EXPECT_EQ(Config()["ain-range"].toObject()["code"].toInt(), 12);
  ASSERT_EQ(sim_.Command("reg 0 0"), "ok");
  EXPECT_TRUE(r.err.contains("Zkratuj napěťový vstup (svorky 27 a 28), pak pošli řádek"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Naměřeno: 0,012 V\n"));
  EXPECT_TRUE(r.err.endsWith("Vstup zkalibrován (je nutno vypnout a zapnout napájení modulu).\n"));
  ASSERT_EQ(sim_.Command("power"), "ok");
  EXPECT_NEAR(Measure(), 5.0, 0.005);
  ASSERT_EQ(sim_.Command("short 0"), "ok");
  EXPECT_NEAR(Measure(), 0.0, 0.002);
}

TEST_F(CtlCalibrate, CurrentKind) {
  ASSERT_EQ(sim_.Command("reg 0 1"), "ok");  // current range
  ASSERT_EQ(sim_.Command("ma 0 10"), "ok");
  EXPECT_NEAR(Measure(), 0.010062, 1e-12);  // before the calibration
  const CtlRun r = Calibrate("current", "10,0", "ma 0 10", 2);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("referenční proud 10 mA")) << r.err.toStdString();
  ASSERT_EQ(sim_.Command("power"), "ok");
  ASSERT_EQ(sim_.Command("ma 0 10"), "ok");
  EXPECT_NEAR(Measure(), 0.010, 0.00001);
  ASSERT_EQ(sim_.Command("short 0"), "ok");
  EXPECT_NEAR(Measure(), 0.0, 0.000002);
}

// Bad readings (the reference never applied) or an end of the operator's
// lines write no constants: the module gets back its range and constants.
TEST_F(CtlCalibrate, AFailedCalibrationLeavesTheModuleAsItWas) {
  ASSERT_EQ(sim_.Command("reg 15 21"), "ok");  // voltage gain 10005
  const QJsonObject before = Config();
  ASSERT_EQ(before["voltage-gain"].toInt(), 10005);
  ASSERT_EQ(before["ain-range"].toObject()["code"].toInt(), 6);
  const struct {
    int lines;
    int code;
    const char* why;
  } cases[] = {
      {2, 1, "Chyba naměřených hodnot. Zkontroluj připojení vstupu a proveď znovu kalibraci.\n"},
      {1, 2, "Standardní vstup skončil.\n"},
      {0, 2, "Standardní vstup skončil.\n"},
  };
  for (const auto& c : cases) {
    const CtlRun r = Calibrate("voltage", "5", "", c.lines);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(QString(c.why) +
                               "Kalibrace ukončena bez zápisu konstant.\n"
                               "Modul má opět původní rozsah vstupu 0 a kalibrační konstanty.\n"))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(Config(), before);
  }
}

}  // namespace
