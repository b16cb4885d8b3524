// qr360ctl's backups against qr360-sim: save, compare, restore, clone onto a
// new module, and the checks that keep a bad backup out of a module.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/CtlEndToEnd.h"
#include "tests/support/DeviceNode.h"
#include "tests/support/QtPrinters.h"

namespace {

using CtlBackupEndToEnd = CtlEndToEnd;

QList<int> ListedRegisters(const QJsonArray& list) {
  QList<int> regs;
  for (const auto& ch : list) regs << ch.toObject()["register"].toInt();
  return regs;
}

TEST_F(CtlBackupEndToEnd, SaveChangeLoadRestoresEveryRegisterButTheCalibrationUnlessAsked) {
  for (const char* c : {"reg 0 12", "reg 3 9", "reg 15 66", "reg 18 255", "reg 33 1", "reg 62 8",
                        "reg 63 4", "power"})
    ASSERT_EQ(sim_.Command(c), "ok");
  const QStringList at4 = Lan() + QStringList{"--address", "4"};
  const QString backup = tmp_.filePath("module.json");
  CtlRun r = Ctl(QStringList{"config", "save", backup} + at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonArray saved = BackupRegisters(backup);
  ASSERT_EQ(saved.size(), 64);
  EXPECT_EQ(saved[3].toInt(), 9);

  r = Ctl(QStringList{"config", "set", "ain-range=+/- 1V", "thermometer=off", "din-negation=0",
                      "voltage-gain=1", "address=9", "baud=9600", "ain3-range=1"} +
          at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Nová adresa a rychlost platí po příštím zapnutí modulu."));
  const QJsonArray changed = Registers(at4);
  ASSERT_NE(changed, saved);

  // The dry run lists the differences by key, keeps the calibration, writes
  // nothing and says by its exit code that the module differs.
  r = Ctl(QStringList{"config", "load", backup, "--dry-run", "--json"} + at4);
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  const QJsonObject dry = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(ListedRegisters(dry["changes"].toArray()),
            QList<int>({0, 3, 31, 33, 36, 39, 42, 62, 63}));
  EXPECT_EQ(dry["changes"].toArray()[0].toObject()["key"].toString(), "ain-range");
  EXPECT_EQ(ListedRegisters(dry["kept"].toArray()), QList<int>({15, 16}));
  r = Ctl(QStringList{"config", "load", backup, "--dry-run"} + at4);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(
      r.out.startsWith("ain-range [0]: modul 5 (+/- 1V), záloha 12 (TC typ K)\n"
                       "ain3-range [3]: modul 1 (+/- 50mV), záloha 9 (TC typ J)\n"))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("\nvoltage-gain [15, 16]: modul 1, záloha 10050 (ponechává se"));
  EXPECT_EQ(Registers(at4), changed);

  r = Ctl(QStringList{"config", "load", backup} + at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Záloha obnovena a ověřena, změněno registrů: 9\n");
  EXPECT_TRUE(
      r.err.contains("Kalibrační konstanty modulu ponechány (záloha má jiné): "
                     "voltage-gain [15, 16]\n"))
      << r.err.toStdString();
  QJsonArray expected = saved;
  expected[15] = 1;
  expected[16] = 0;
  EXPECT_EQ(Registers(at4), expected);
  r = Ctl(QStringList{"config", "load", backup, "--dry-run"} + at4);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.endsWith("Modul se se zálohou shoduje; ponechané registry se nezapisují.\n"));

  // A module's own backup restores its calibration on request.
  r = Ctl(QStringList{"config", "load", backup, "--with-calibration"} + at4);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Záloha obnovena a ověřena, změněno registrů: 2\n");
  EXPECT_TRUE(r.err.contains("Kalibrační konstanty platí po příštím zapnutí modulu."));
  EXPECT_EQ(Registers(at4), saved);
  r = Ctl(QStringList{"config", "load", backup, "--dry-run"} + at4);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Modul se se zálohou shoduje.\n");
}

// A reference module's backup clones its configuration onto a new module,
// address and rate included, and leaves the new module its own calibration.
TEST_F(CtlBackupEndToEnd, ABackupMakesAFreshModuleAnswerAsTheFirstAfterAPowerCycle) {
  QTemporaryDir secondDir;
  SimProcess second(secondDir.path().toStdString());
  ASSERT_TRUE(second.Started());
  Prepare({sim_.Pty(), second.Pty()});

  CtlRun r =
      Ctl(QStringList{"config", "set", "address=42", "baud=115200", "ain-range=TC typ K",
                      "dout-power-on=0x000000F0", "voltage-gain=10005", "current-offset=-13"} +
          Lan());
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  ASSERT_EQ(sim_.Command("reg 7 5"), "ok");
  ASSERT_EQ(second.Command("reg 7 5"), "ok");  // reserved: as both modules hold it
  const QString backup = tmp_.filePath("first.json");
  ASSERT_EQ(Ctl(QStringList{"config", "save", backup} + Lan()).code, 0);
  const QJsonObject file = BackupObject(backup);
  EXPECT_EQ(file["calibrationRegisters"].toArray(), QJsonArray({15, 16, 17, 18, 19, 20, 21, 22}));
  const QJsonArray first = file["registers"].toArray();

  // --keep-address: the second module keeps its address and rate.
  const QStringList secondCom{"--interface", "com", "--port", "2",
                              "--address",   "0",   "--baud", "9600"};
  r = Ctl(QStringList{"config", "load", backup, "--keep-address"} + secondCom);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("Nová adresa"));
  r = Ctl(QStringList{"config", "load", backup, "--dry-run", "--json"} + secondCom);
  EXPECT_EQ(ListedRegisters(QJsonDocument::fromJson(r.out.toUtf8()).object()["changes"].toArray()),
            QList<int>({62, 63}));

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
  // Everything of the first, but the calibration of its own: gain 10000, offset 0.
  QJsonArray expected = first;
  for (const auto& [reg, value] : {std::pair{15, 0x10}, {16, 0x27}, {21, 0}, {22, 0}})
    expected[reg] = value;
  EXPECT_EQ(Registers(asFirst), expected);
  r = Ctl(QStringList{"config", "get", "--json"} + asFirst);
  EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["voltage-gain"].toInt(), 10000);
  EXPECT_TRUE(second.Command("show").find("výstupy 0xf0") != std::string::npos);
}

// A backup taken from another firmware version restores, with a warning
// that names both versions.
TEST_F(CtlBackupEndToEnd, AnotherFirmwareVersionIsAWarning) {
  const QString saved = tmp_.filePath("saved.json");
  ASSERT_EQ(Ctl(QStringList{"config", "save", saved} + Lan()).code, 0);
  QJsonObject o = BackupObject(saved);
  o["version"] = QStringLiteral("0.90");
  const QString old = File("old.json", QJsonDocument(o).toJson());
  const CtlRun r = Ctl(QStringList{"config", "load", old, "--dry-run"} + Lan());
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "Upozornění: záloha je z firmwaru verze 0.90, modul má verzi 1.00.\n");
  EXPECT_EQ(r.out, "Modul se se zálohou shoduje.\n");
}

// A backup or a watch CSV goes only to a new name or over a regular file
// with one link: a FIFO, a device node, a folder or a hard-linked file is
// refused with exit code 2 and a line naming what it is, and stays as it was.
TEST_F(CtlBackupEndToEnd, FilesAreWrittenOnlyToANewNameOrOverARegularFileOfTheirOwn) {
  const QString fifo = tmp_.filePath("fifo"),
                node = QString::fromStdString(DeviceNodeIn(tmp_.path().toStdString())),
                linked = File("linked.json", "old");
  ASSERT_FALSE(node.isEmpty());
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  ASSERT_EQ(::link(linked.toLocal8Bit().constData(),
                   tmp_.filePath("elsewhere.json").toLocal8Bit().constData()),
            0);
  const auto kind = [](const QString& path) {
    struct stat st {};
    lstat(path.toLocal8Bit().constData(), &st);
    return st.st_mode & S_IFMT;
  };
  const struct {
    QString path, reason;
  } cases[] = {
      {fifo, "je to pojmenovaná roura (FIFO), ne obyčejný soubor"},
      {node, "je to zařízení, ne obyčejný soubor"},
      {tmp_.path(), "je to složka"},
      {linked, "soubor má 2 pevné odkazy; přepsáním by se odkazy rozpojily"},
  };
  for (const auto& c : cases) {
    const mode_t before = kind(c.path);
    for (const QStringList& args :
         {QStringList{"config", "save", c.path}, {"watch", "--count", "1", "--csv", c.path}}) {
      SCOPED_TRACE((args.join(' ')).toStdString());
      const CtlRun r = Ctl(args + Lan(), 10000);
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(r.err, "Soubor nelze zapsat: " + c.path + " (" + c.reason + ")\n");
      EXPECT_EQ(kind(c.path), before);
    }
  }
  QFile file(linked);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "old");
}

// A backup is checked whole before anything of it is sent: a value the
// module cannot take, a readable part that disagrees, or a file that is no
// backup gives exit code 2, names the fault and writes nothing.
TEST_F(CtlBackupEndToEnd, ABadBackupIsRefusedBeforeAnythingIsWritten) {
  const QString good = tmp_.filePath("good.json");
  ASSERT_EQ(Ctl(QStringList{"config", "save", good} + Lan()).code, 0);
  const QJsonObject goodObject = BackupObject(good);
  const auto edited = [&](const QString& name, int reg, int value, const QString& configKey = {},
                          const QJsonValue& configValue = {}) {
    QJsonObject o = goodObject;
    QJsonArray regs = o["registers"].toArray();
    if (reg >= 0) regs[reg] = value;
    o["registers"] = regs;
    QJsonObject config = o["config"].toObject();
    if (!configKey.isEmpty()) config[configKey] = configValue;
    o["config"] = config;
    return File(name, QJsonDocument(o).toJson());
  };
  QJsonObject nulObject = goodObject;
  nulObject["module"] = QStringLiteral("QR-360") + QChar(u'\0');
  const QString nul = File("nul.json", QJsonDocument(nulObject).toJson());
  const QString fifo = tmp_.filePath("fifo");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const QString huge = File("huge.json", QByteArray(2 * 1024 * 1024, ' '));
  const QString cut = File("cut.json", "{\"format\": \"qr360-backup\", \"registers\": [1, 2");
  const QJsonArray before = Registers(Lan());

  // A module that is not there: checked before anything is sent.
  const QStringList silent = Lan() + QStringList{"--address", "7"};
  const struct {
    QString file;
    QString message;
    bool needsModule;
  } cases[] = {
      {edited("rate11.json", 62, 11), "Záloha má nepřípustnou hodnotu v registru baud [62]: 11",
       false},
      {edited("rate9.json", 62, 9), "Záloha má nepřípustnou hodnotu v registru baud [62]: 9",
       false},
      {edited("range200.json", 0, 200),
       "Záloha má nepřípustnou hodnotu v registru ain-range [0]: 200", false},
      {edited("thermometer.json", 31, 0x7E),
       "Záloha má nepřípustnou hodnotu v registru thermometer [31]: 126", false},
      {edited("address.json", -1, 0, "address", 5),
       "Část config zálohy nesouhlasí s jejími registry: address [63]", false},
      {"/dev/zero", "Nejde o obyčejný soubor: /dev/zero", false},
      {fifo, "Nejde o obyčejný soubor: " + fifo, false},
      {huge, "Soubor je větší než 1 MB, záloha to není: " + huge, false},
      {cut,
       "Soubor není platná záloha modulu: " + cut + " (text končí uprostřed čísla na pozici 45)",
       false},
      {edited("reserved.json", 50, 77),
       "Záloha se od modulu liší v rezervovaném registru [50]: modul 0, záloha 77", true},
      {nul,
       "Záloha patří jinému typu modulu: záloha je z modulu QR-360\\x00, připojen je modul "
       "QR-360.",
       true},
      {tmp_.path(), "Soubor nelze přečíst: " + tmp_.path() + " (je to složka)", false},
      {tmp_.filePath("none.json"),
       "Soubor nelze přečíst: " + tmp_.filePath("none.json") + " (soubor neexistuje)", false},
  };
  for (const auto& c : cases) {
    const CtlRun r =
        Ctl(QStringList{"config", "load", c.file} + (c.needsModule ? Lan() : silent), 10000);
    EXPECT_EQ(r.code, 2) << c.file.toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  EXPECT_EQ(Registers(Lan()), before);
}

}  // namespace
