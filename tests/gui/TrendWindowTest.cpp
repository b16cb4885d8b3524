// The trend window fed with ticks of its own making (no module): live,
// pause, zoom and back to live from keys and mouse, the statistics table, a
// gap in the drawn curve, a recorded file, export; and its command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <set>

#include "tests/support/QtPrinters.h"
#include "trend/Trend.h"
#include "trend/TrendChart.h"
#include "trend/TrendCsv.h"
#include "trend/TrendOptions.h"
#include "ui/QtTranslations.h"

namespace {

constexpr ChannelSet kInput0AndTemperature = 1 | 1 << kTemperatureChannel;
constexpr int64_t kStartWall = 1'714'997'000'000;

uint32_t Word(int64_t magnitude, int decimals) {
  return static_cast<uint32_t>(std::llabs(magnitude)) | (magnitude < 0 ? 0x800000u : 0u) |
         uint32_t(decimals) << 24;
}

TrendTick Tick(int64_t t, int64_t input0TenThousandths, uint8_t status = 0) {
  TrendTick tick;
  tick.elapsedMs = t;
  tick.wallMs = kStartWall + t;
  tick.channels = kInput0AndTemperature;
  tick.status = status;
  tick.statusLine =
      status == 0 ? QStringLiteral(" V pořádku") : QStringLiteral(" Modul neodpovídá");
  tick.raw[0] = Word(input0TenThousandths, 4);
  tick.raw[kTemperatureChannel] = Word(234, 1);
  if (t == 0) {
    tick.unitsRead = kInput0AndTemperature;
    tick.units[0] = QStringLiteral("V");
    tick.units[kTemperatureChannel] = QStringLiteral("°C");
  }
  return tick;
}

QString Cell(TForm16& form, int row, int column) {
  return form.findChild<QTableWidget*>("StringGrid1")->item(row, column)->text();
}
QString Panel(TForm16& form, int n) {
  return form.findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(n))->text();
}

class TrendWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }
  // Ticks every 100 ms from `from` on: 2 V, then 3 V from 30 s on.
  void Feed(int64_t from, int64_t to) {
    for (int64_t t = from; t <= to; t += 100)
      form_.TickArrived(Tick(t, t < 30'000 ? 20000 : 30000));
    form_.Refresh();
  }
  TForm16 form_{TrendSettings{100, kInput0AndTemperature, 60'000}};
};

TEST_F(TrendWindow, LiveViewFollowsAndShowsTheStatisticsOfTheVisibleSpan) {
  Feed(0, 59'900);
  EXPECT_TRUE(form_.View().IsLive());
  EXPECT_EQ(form_.View().To(), 60'000);  // the next whole step of 0.6 s
  EXPECT_EQ(form_.Chart()->Curves().fromMs, 0);
  EXPECT_EQ(Cell(form_, 0, 0), "Vstup 0");
  EXPECT_EQ(Cell(form_, 0, 1), "3,0000 V");  // last
  EXPECT_EQ(Cell(form_, 0, 2), "2,0000 V");
  EXPECT_EQ(Cell(form_, 0, 3), "3,0000 V");
  EXPECT_EQ(Cell(form_, 0, 4), "2,50000 V");  // 300 of each
  EXPECT_EQ(Cell(form_, 0, 5), "0,50042 V");  // sample standard deviation of 600 values
  EXPECT_EQ(Cell(form_, 1, 0), "Interní teplota");
  EXPECT_EQ(Cell(form_, 1, 1), "23,4 °C");
  EXPECT_EQ(Panel(form_, 0), " V pořádku");
  EXPECT_EQ(Panel(form_, 1), "Vzorků: 600, chybných: 0");
  EXPECT_EQ(Panel(form_, 2), "Živě");
  // A minute from 12:03:20 UTC: the time axis's labels every 10 s on the clock.
  QStringList seconds;
  for (const QString& label : form_.Chart()->TimeLabels()) seconds << label.right(2);
  EXPECT_EQ(seconds, QStringList({"20", "30", "40", "50", "00", "10", "20"}));

  // Ten more seconds: the span moves on, the 2 V of its first ten seconds leave it.
  Feed(60'000, 69'900);
  EXPECT_EQ(form_.View().From(), 10'200);
  for (const int64_t at : form_.Chart()->TimeLabelsAt()) EXPECT_EQ(at % 10'000, 0) << at;
  EXPECT_EQ(Cell(form_, 0, 4), "2,66890 V");  // 198 x 2 V and 400 x 3 V
}

TEST_F(TrendWindow, TicksAloneBringCurvesAndNumbersUpToDate) {
  // As the polling hands them over: no explicit refresh.
  for (int64_t t = 0; t <= 3'000; t += 100) {
    form_.TickArrived(Tick(t, 10000 + t));
    QTest::qWait(20);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(form_, 0, 1) == "1,3000 V"; }, 2'000))
      << Cell(form_, 0, 1).toStdString();
  EXPECT_EQ(Cell(form_, 0, 2), "1,0000 V");
  EXPECT_EQ(Panel(form_, 1), "Vzorků: 31, chybných: 0");
  EXPECT_EQ(form_.Chart()->Curves().Lines(0).back().back().x(), 3'000);
}

TEST_F(TrendWindow, PaintedStripByStripTheChartIsWhatAWholePaintGives) {
  // 2 V and 3 V in turn: the axes stay, so each tick paints only its strip.
  // The last whole paint comes with the step at 5.5 s; three strips follow.
  for (int64_t t = 0; t <= 5'800; t += 100) {
    form_.TickArrived(Tick(t, t / 100 % 2 ? 30000 : 20000));
    form_.Refresh();
    QApplication::processEvents();  // painted as the screen gets it
  }
  TTrendChart* chart = form_.Chart();
  const QPoint at = chart->mapTo(&form_, QPoint(0, 0));
  const QImage onScreen =
      form_.screen()
          ->grabWindow(form_.winId(), at.x(), at.y(), chart->width(), chart->height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  const QImage whole = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(onScreen.size(), whole.size());
  EXPECT_TRUE(onScreen == whole);
  EXPECT_EQ(chart->Curves().Lines(0).back().back().x(), 5'800);
}

TEST_F(TrendWindow, SpaceStandsEndGoesLiveWheelAndDragZoom) {
  Feed(0, 59'900);
  QTest::keyClick(&form_, Qt::Key_Space);
  EXPECT_FALSE(form_.View().IsLive());
  EXPECT_EQ(Panel(form_, 2), "Pozastaveno");
  EXPECT_EQ(form_.findChild<QPushButton*>("Button1")->text(), "Pokračovat (mezerník)");
  Feed(60'000, 69'900);  // polling goes on, the picture stands
  EXPECT_EQ(form_.View().To(), 60'000);
  EXPECT_EQ(form_.Chart()->Curves().toMs, 60'000);
  EXPECT_EQ(Panel(form_, 1), "Vzorků: 700, chybných: 0");

  QTest::keyClick(&form_, Qt::Key_End);
  EXPECT_TRUE(form_.View().IsLive());
  EXPECT_EQ(form_.View().To(), 70'200);

  // The wheel zooms in around the time under the mouse and stands.
  TTrendChart* chart = form_.Chart();
  QWidget* viewport = chart->viewport();
  const QPoint middle = viewport->rect().center();
  const double anchor = chart->TimeAt(middle);
  QWheelEvent wheel(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_FALSE(form_.View().IsLive());
  EXPECT_EQ(form_.View().To() - form_.View().From(), 48'000);
  EXPECT_NEAR(chart->TimeAt(middle), anchor, 2);

  // A drag from one point of the plot to another shows the time between them.
  QTest::keyClick(&form_, Qt::Key_End);
  const QPoint a = middle - QPoint(100, 0), b = middle + QPoint(60, 0);
  const double ta = chart->TimeAt(a), tb = chart->TimeAt(b);
  QTest::mousePress(viewport, Qt::LeftButton, {}, b);
  QTest::mouseMove(viewport, a);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, a);
  EXPECT_FALSE(form_.View().IsLive());
  EXPECT_NEAR(form_.View().From(), ta, 1);
  EXPECT_NEAR(form_.View().To(), tb, 1);

  // Back to live with the button as with End.
  form_.findChild<QPushButton*>("Button2")->click();
  EXPECT_TRUE(form_.View().IsLive());
  EXPECT_EQ(form_.View().To(), 70'200);
}

TEST_F(TrendWindow, AFailedTickIsAGapInTheCurveAndItsTextInTheStatusBar) {
  Feed(0, 20'000);
  form_.TickArrived(Tick(20'100, 0, 1));
  form_.Refresh();
  EXPECT_EQ(Panel(form_, 0), " Modul neodpovídá");
  EXPECT_EQ(Panel(form_, 1), "Vzorků: 202, chybných: 1");
  Feed(20'200, 25'000);
  EXPECT_EQ(Panel(form_, 0), " V pořádku");
  for (int ch : {0, kTemperatureChannel}) {
    const auto& lines = form_.Chart()->Curves().Lines(ch);
    ASSERT_EQ(lines.size(), 2u) << ch;
    EXPECT_EQ(lines[0].back().x(), 20'000);
    EXPECT_EQ(lines[1].front().x(), 20'200);
  }
}

// A line of two modules: a curve and a statistics row for each module's
// input, named by its address, each in a colour of its own; the module that
// fails gaps its own curves only, and the status bar names it.
TEST_F(TrendWindow, ModulesOfALineHaveTheirOwnCurvesGapsAndNames) {
  form_.ReadModules({12, 5});
  EXPECT_TRUE(form_.windowTitle().endsWith(" – Moduly na adresách 12, 5"))
      << qPrintable(form_.windowTitle());
  for (int64_t t = 0; t <= 5'000; t += 100) {
    TrendTick at12 = Tick(t, 20000);
    at12.address = 12;
    // The module at 5 answers 40 ms later in each tick, and not at 2 s.
    TrendTick at5 = Tick(t + 40, 30000, t == 2'000 ? 1 : 0);
    at5.address = 5;
    if (t == 0) {
      at5.unitsRead = kInput0AndTemperature;
      at5.units = at12.units;
      at5.units[0] = QStringLiteral("mA");
    }
    form_.TickArrived(at12);
    form_.TickArrived(at5);
    if (t == 2'000) {
      EXPECT_EQ(Panel(form_, 0), " Adresa 5: Modul neodpovídá");
    }
  }
  form_.Refresh();
  EXPECT_EQ(Panel(form_, 0), " V pořádku");
  EXPECT_EQ(Panel(form_, 1), "Vzorků: 102, chybných: 1");
  EXPECT_EQ(form_.Stores().Of(5)->Unit(0), "mA");

  const ChartCurves& c = form_.Chart()->Curves();
  QStringList names, legend;
  std::set<QRgb> colours;
  for (const ChartCurve& curve : c.curves) {
    names << curve.name + " [" + curve.unit + "]";
    colours.insert(curve.color.rgb());
  }
  for (QAbstractSeries* series : form_.Chart()->chart()->series()) {
    if (series->isVisible()) legend << series->name();
  }
  const QStringList expected{"12: Vstup 0 [V]", "12: Interní teplota [°C]", "5: Vstup 0 [mA]",
                             "5: Interní teplota [°C]"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(legend, expected);
  EXPECT_EQ(colours.size(), 4u);
  for (int ch : {0, kTemperatureChannel}) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(c.Lines(ch, 0).size(), 1u);  // the module at 12 had no gap
    const auto& lines = c.Lines(ch, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].back().x(), 1'940);
    EXPECT_EQ(lines[1].front().x(), 2'140);
  }
  EXPECT_EQ(Cell(form_, 0, 0), "12: Vstup 0");
  EXPECT_EQ(Cell(form_, 0, 1), "2,0000 V");
  EXPECT_EQ(Cell(form_, 2, 0), "5: Vstup 0");
  EXPECT_EQ(Cell(form_, 2, 1), "3,0000 mA");

  // Each input of each of eight modules in a colour of its own.
  std::set<QRgb> all;
  for (int m = 0; m < 8; ++m) {
    for (int ch = 0; ch < kInputChannels; ++ch) all.insert(TTrendChart::CurveColor(m, ch).rgb());
  }
  EXPECT_EQ(all.size(), 8u * kInputChannels);
}

TEST_F(TrendWindow, UntickingAnInputHidesItsCurveAndRow) {
  Feed(0, 5'000);
  form_.findChild<QCheckBox*>("CheckBox7")->setChecked(false);
  const auto& shown = form_.Chart()->Curves().curves;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].channel, 0);
  EXPECT_EQ(form_.findChild<QTableWidget*>("StringGrid1")->rowCount(), 1);
  // Nothing ticked for a while, then ticked again: no line across that time.
  form_.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
  form_.TickArrived(Tick(5'100, 20000));  // under way when the inputs were unticked
  form_.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
  Feed(20'000, 25'000);
  const auto& curves = form_.Chart()->Curves().Lines(0);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].back().x(), 5'100);
  EXPECT_EQ(curves[1].front().x(), 20'000);
}

TEST_F(TrendWindow, ExportsAndOpensARecordedFile) {
  Feed(0, 59'900);
  QTemporaryDir dir;
  const QString csv = dir.filePath("run.csv");
  ASSERT_TRUE(form_.ExportCsv(csv));
  EXPECT_EQ(Panel(form_, 3), " Uloženo: " + csv);
  ASSERT_TRUE(form_.ExportPng(dir.filePath("run.png")));
  const QImage png(dir.filePath("run.png"));
  EXPECT_EQ(png.size(), form_.Chart()->size() * form_.Chart()->devicePixelRatio());
  EXPECT_FALSE(form_.ExportCsv(dir.filePath("missing/run.csv")));
  EXPECT_EQ(Panel(form_, 3), " Soubor nelze zapsat: " + dir.filePath("missing/run.csv"));

  TForm16 recorded;
  QString error;
  ASSERT_TRUE(recorded.Open(csv, error)) << qPrintable(error);
  EXPECT_EQ(recorded.windowTitle(), "Trend analogových vstupů – run.csv");
  EXPECT_EQ(recorded.Store().Count(), 600);
  EXPECT_EQ(recorded.View().From(), 0);  // the whole file
  EXPECT_EQ(recorded.View().To(), 59'900);
  EXPECT_EQ(Panel(recorded, 2), "Záznam ze souboru");
  EXPECT_EQ(recorded.findChild<QSpinBox*>("SpinBox1")->value(), 100);  // the file's period
  // The PNG's title: the file, the span shown and its date, drawn above the chart.
  ASSERT_TRUE(recorded.ExportPng(dir.filePath("recorded.png")));
  const QImage titled(dir.filePath("recorded.png"));
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(kStartWall);
  EXPECT_EQ(titled.text("Title"), "run.csv — " + start.toString("d.M.yyyy HH:mm:ss") + " až " +
                                      start.addMSecs(59'900).toString("HH:mm:ss"));
  EXPECT_NE(titled.convertToFormat(QImage::Format_RGB32),
            recorded.Chart()->grab().toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(Cell(recorded, 0, 4), "2,50000 V");
  EXPECT_FALSE(recorded.findChild<QCheckBox*>("CheckBox2")->isEnabled());  // input 1: not in it
  EXPECT_FALSE(recorded.findChild<QPushButton*>("Button3")->isEnabled());  // no CSV of a CSV

  TForm16 broken;
  EXPECT_FALSE(broken.Open(dir.filePath("run.png"), error));
  EXPECT_TRUE(error.startsWith("Soubor není záznam")) << qPrintable(error);
}

// This test program runs under LANG=C.UTF-8 (tests/CMakeLists.txt), as a
// server or an ssh session does: Qt's own file dialog still speaks Czech.
TEST_F(TrendWindow, QtsFileDialogInCzechWhateverTheLocale) {
  QLocale::setDefault(QLocale::system());
  ASSERT_EQ(QLocale().decimalPoint(), ".");  // not a Czech locale
  QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
  QStringList texts;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    look.stop();
    for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      texts << dialog->findChild<QLabel*>(label)->text();
    for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons()) texts << b->text();
    dialog->reject();
  });
  look.start(10);
  form_.findChild<QPushButton*>("Button4")->click();  // export as PNG
  QCoreApplication::removeTranslator(translator);
  delete translator;
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  EXPECT_EQ(texts,
            QStringList({"Hledat v:", "Název &souboru:", "Soubory typu:", "Uložit", "Zrušit"}));
}

TEST(TrendCommandLine, ConnectionOptionsOverTheSettingsAndThePolling) {
  TData settings;
  settings.ComPort = 3;
  settings.ModuleAddress = 7;
  QString error;
  auto line = ParseTrendCommandLine(
      {"qr360-trend", "--address", "12", "--interval", "100", "--inputs", "0-1,t"}, settings,
      error);
  ASSERT_TRUE(line) << qPrintable(error);
  EXPECT_EQ(line->connection.moduleAddress, 12);
  EXPECT_EQ(line->connection.comPort, 3);  // the port from the settings
  EXPECT_EQ(line->settings.intervalMs, 100);
  EXPECT_EQ(line->settings.channels, 0x43);
  EXPECT_TRUE(line->openPath.isEmpty());
  EXPECT_TRUE(line->addresses.empty());  // one module: the connection's

  // A list: the modules in turn, the first also the connection's address.
  line = ParseTrendCommandLine({"qr360-trend", "--address", "5,1-2"}, settings, error);
  ASSERT_TRUE(line) << qPrintable(error);
  EXPECT_EQ(line->addresses, (std::vector<uint8_t>{5, 1, 2}));
  EXPECT_EQ(line->connection.moduleAddress, 5);
  line = ParseTrendCommandLine({"qr360-trend", "--address", "9,9"}, settings, error);
  ASSERT_TRUE(line) << qPrintable(error);
  EXPECT_TRUE(line->addresses.empty());
  EXPECT_EQ(line->connection.moduleAddress, 9);

  line = ParseTrendCommandLine({"qr360-trend", "--open", "run.csv"}, settings, error);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->openPath, "run.csv");
  EXPECT_EQ(ParseTrendCommandLine({"qr360-trend", "--help"}, settings, error)->action,
            TrendCommandLine::Action::kHelp);

  const struct {
    QStringList args;
    const char* error;
  } bad[] = {
      {{"qr360-trend", "--interval", "99"}, "Neplatná perioda čtení 99; platná: 100 až 3600000 ms"},
      {{"qr360-trend", "--inputs", "7"}, "Neplatný seznam vstupů 7; vstupy jsou 0 až 5 a t"},
      {{"qr360-trend", "--address", "256"}, "Neplatná adresa modulu 256"},
      {{"qr360-trend", "--address", "1,256"}, "Neplatný seznam adres 1,256"},
      {{"qr360-trend", "--interface", "can"}, "Neplatné rozhraní"},
      {{"qr360-trend", "extra"}, "Nečekaný argument: extra"},
      {{"qr360-trend", "--speed", "9"}, "Neznámá volba --speed"},
      {{"qr360-trend", "--intervall", "9"}, "Neznámá volba --intervall; myslíte --interval?"},
      {{"qr360-trend", "--open"}, "Chybí hodnota volby --open."},
  };
  for (const auto& c : bad) {
    error.clear();
    EXPECT_FALSE(ParseTrendCommandLine(c.args, settings, error)) << c.error;
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << qPrintable(error);
  }
}

// The help, the version and a bad option where there is no display (a
// terminal over ssh); QApplication's own options still reach it.
TEST(TrendCommandLine, AnswersWithoutADisplay) {
  QTemporaryDir dir;
  const QString notCsv = dir.filePath("notes.txt");
  QFile notes(notCsv);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("not a recording\n");
  notes.close();
  const QString empty = dir.filePath("empty.csv");
  QFile header(empty);
  ASSERT_TRUE(header.open(QIODevice::WriteOnly));
  header.write("time,elapsed_ms,ain0 [V],temperature [°C],din,status,error\n");
  header.close();
  const QString fifo = dir.filePath("fifo.csv");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const struct {
    QStringList args;
    const char* platform;  // QT_QPA_PLATFORM, or none
    int code;
    const char *out, *err;
  } cases[] = {
      {{"--help"}, "xcb", 0, "Použití:", ""},
      {{"--version"}, "xcb", 0, "qr360-trend ", ""},
      {{"--interval", "50"}, "xcb", 2, "", "Neplatná perioda čtení 50; platná: 100 až 3600000 ms"},
      {{"--open", notCsv}, "xcb", 2, "", "Soubor není záznam"},
      // A window without a display: the program's own line, not Qt's abort.
      {{"--open", empty}, "xcb", 2, "", "Okno potřebuje grafický displej"},
      {{}, nullptr, 2, "", "Okno potřebuje grafický displej"},
      // A FIFO without a writer would hang the program, a device never end.
      {{"--open", fifo}, "xcb", 2, "", "Soubor nelze přečíst: "},
      {{"--open", "/dev/zero"}, "xcb", 2, "", "Soubor nelze přečíst: /dev/zero (není to obyčejný"},
      {{"-platform", "offscreen", "--version"}, nullptr, 0, "qr360-trend ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (c.platform != nullptr) env.insert("QT_QPA_PLATFORM", c.platform);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QR360_TREND_PATH, c.args);
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << qPrintable(err);
    EXPECT_EQ(p.exitCode(), c.code) << qPrintable(err);
    if (*c.out == '\0') {
      EXPECT_TRUE(out.isEmpty()) << qPrintable(out);
    } else {
      EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.out))) << qPrintable(out);
    }
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << qPrintable(err);
  }
  EXPECT_TRUE(IsQtGuiOption("-style=fusion"));
  EXPECT_TRUE(IsQtGuiOption("--platform"));
  EXPECT_FALSE(IsQtGuiOption("--interval"));
  EXPECT_FALSE(IsQtGuiOption("style"));
  EXPECT_FALSE(LacksDisplay({"qr360-trend", "-platform", "offscreen"}, "", "", ""));
  EXPECT_FALSE(LacksDisplay({"qr360-trend"}, "offscreen", "", ""));
  EXPECT_FALSE(LacksDisplay({"qr360-trend"}, "", ":1", ""));
  EXPECT_FALSE(LacksDisplay({"qr360-trend"}, "", "", "wayland-0"));
  EXPECT_TRUE(LacksDisplay({"qr360-trend"}, "", "", ""));
  EXPECT_TRUE(LacksDisplay({"qr360-trend", "-platformtheme", "x"}, "xcb", "", ":0"));
  EXPECT_TRUE(LacksDisplay({"qr360-trend"}, "wayland", ":1", ""));
}

}  // namespace
