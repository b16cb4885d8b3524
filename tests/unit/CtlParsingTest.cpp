// qr360ctl's parsing and formatting: connection options, KEY=VALUE, masks,
// backups and their checks, what a restore writes, the CSV forms, the watch
// output and its schedule, the port list.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "common/MaskText.h"
#include "config/InputRanges.h"
#include "ctl/Backup.h"
#include "ctl/BackupCheck.h"
#include "ctl/ConfigKeys.h"
#include "ctl/Ports.h"
#include "ctl/RestorePlan.h"
#include "ctl/TickSchedule.h"
#include "ctl/WatchFormat.h"
#include "session/Session.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReadmeExample.h"
#include "tests/support/TempFiles.h"

namespace {

// One assignment can mean several register writes. ParseAssignment returns them as a list, and
// each row spells that list out in the order expected. A single-byte key gives one write, a 16-bit
// constant two, a 32-bit mask four.
TEST(CtlConfigKeys, AssignmentsAsRegisterWrites) {
  using W = std::vector<std::pair<int, int>>;
  // Wide values are split low byte first. voltage-gain=10050 is 0x2742, so 0x42 goes to register
  // 15 and 0x27 to 16; voltage-offset=-8 is 0xFFF8 in two's complement, so 0xF8 goes to 17 and
  // 0xFF to 18. The four bytes of a mask go to registers three apart: din-negation=0x0000FF01 puts
  // 0x01 in 33, 0xFF in 36 and 0 in 39 and 42. An input range may be given by number or by name in
  // either letter case.
  const struct {
    QString text;
    W writes;
  } cases[] = {
      {"address=23", {{63, 23}}},
      {"address=0xFF", {{63, 255}}},
      {"baud=57600", {{62, 7}}},
      {"ain-range=12", {{0, 12}}},
      {"ain-range=TC typ K", {{0, 12}}},
      {"ain-range=+/-2v", {{0, 6}}},
      {"ain-range=pt100 e (0.0385)", {{0, 21}}},
      {"thermometer=celsius", {{31, 0x81}}},
      {"thermometer=counts", {{31, 0x80}}},
      {"thermometer=off", {{31, 0x00}}},
      {"thermometer=1", {{31, 0x01}}},
      {"din-negation=0x0000FF01", {{33, 0x01}, {36, 0xFF}, {39, 0}, {42, 0}}},
      {"dout-negation=0xFFFFFFFF", {{34, 255}, {37, 255}, {40, 255}, {43, 255}}},
      {"dout-power-on=0x80000000", {{32, 0}, {35, 0}, {38, 0}, {41, 0x80}}},
      {"voltage-gain=10050", {{15, 0x42}, {16, 0x27}}},
      {"voltage-offset=-8", {{17, 0xF8}, {18, 0xFF}}},
      {"current-gain=65535", {{19, 255}, {20, 255}}},
      {"current-offset=32767", {{21, 0xFF}, {22, 0x7F}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QString error;
    const auto writes = ParseAssignment(c.text, error);
    // Has to be an ASSERT, because the loop below dereferences the result.
    ASSERT_TRUE(writes) << error.toStdString();
    // Copied into plain pairs, which compare as a whole: a missing, extra or reordered write fails
    // the row.
    W got;
    for (const auto& w : *writes) got.push_back({w.reg, w.value});
    EXPECT_EQ(got, c.writes);
  }
}

// Three kinds of fault are told apart: text without a key or an equals sign, an unknown key, and a
// value the key does not take. The numeric rows sit mostly just outside a limit, such as 256 for a
// byte or -32769 for a signed 16-bit offset. A range given as number and name must agree with
// itself: 12 is TC typ K, so 12 with TC typ J is refused.
TEST(CtlConfigKeys, BadAssignmentsNameTheirFault) {
  const struct {
    QString text, error;
  } cases[] = {
      {"address", "Očekáváno KLÍČ=HODNOTA: address"},
      {"=5", "Očekáváno KLÍČ=HODNOTA: =5"},
      {"adress=5", "Neznámý klíč: adress"},
      {"address=256", "Neplatná hodnota pro address: 256"},
      {"address=-1", "Neplatná hodnota pro address: -1"},
      {"baud=9601", "Neplatná hodnota pro baud: 9601"},
      {"ain-range=32", "Neplatná hodnota pro ain-range: 32"},
      {"ain-range=TC typ X", "Neplatná hodnota pro ain-range: TC typ X"},
      {"ain-range=12 (TC typ J)", "Neplatná hodnota pro ain-range: 12 (TC typ J)"},
      {"ain-range=12 ()", "Neplatná hodnota pro ain-range: 12 ()"},
      {"ain-range=12 TC typ K", "Neplatná hodnota pro ain-range: 12 TC typ K"},
      {"ain-range=40 (TC typ K)", "Neplatná hodnota pro ain-range: 40 (TC typ K)"},
      {"thermometer=0x83", "Neplatná hodnota pro thermometer: 0x83"},
      {"dout-power-on=-1", "Neplatná hodnota pro dout-power-on: -1"},
      {"dout-power-on=0x100000000", "Neplatná hodnota pro dout-power-on: 0x100000000"},
      {"voltage-gain=65536", "Neplatná hodnota pro voltage-gain: 65536"},
      {"voltage-offset=32768", "Neplatná hodnota pro voltage-offset: 32768"},
      {"current-offset=-32769", "Neplatná hodnota pro current-offset: -32769"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(ParseAssignment(c.text, error)) << c.text.toStdString();
    // A bad value goes on with what the key takes.
    EXPECT_EQ(error.left(c.error.size()), c.error);
    // The prefix check above would let stray text after any message pass. Here the first two kinds
    // of fault must end exactly where the expected text ends, while a bad value must have
    // something after it.
    EXPECT_EQ(error.size() > c.error.size(), c.error.startsWith("Neplatná hodnota"))
        << error.toStdString();
  }
  // The tail of a bad-value message is checked in full for both of its forms, a list of choices
  // and a span of numbers. The same string serves both calls, so the second must replace the first
  // message, not add to it.
  QString error;
  ParseAssignment("baud=56000", error);
  EXPECT_EQ(error,
            "Neplatná hodnota pro baud: 56000; platné: 600, 1200, 2400, 4800, 9600, 19200, 38400, "
            "57600, 115200");
  ParseAssignment("address=256", error);
  EXPECT_EQ(error, "Neplatná hodnota pro address: 256; platné: 0 až 255");
}

// What "config get" prints is what "config set" takes back, every key as printed.
TEST(CtlConfigKeys, ValueTextsGoBackThroughSet) {
  // Registers not set below stay 0, which is itself a printable value for their keys: range 0, a
  // mask of zeros, a constant of 0.
  RegisterImage image{};
  // Register 0 holds 0xEC to have bits above the range code: 0xEC & 0x1F is 12, TC typ K.
  // Registers 17 and 18 make 0xFFF3, printed as -13, and registers 33 and 42 fill the two ends of
  // one mask, 0x80000001.
  const std::pair<int, int> regs[] = {{0, 0xEC},  {3, 21},    {15, 0x42}, {16, 0x27},
                                      {17, 0xF3}, {18, 0xFF}, {31, 0x80}, {33, 0x01},
                                      {42, 0x80}, {62, 8},    {63, 200}};
  for (auto [r, v] : regs) image[r] = static_cast<uint8_t>(v);
  QStringList lines;
  for (const ConfigKey& key : ConfigKeys()) {
    const QString text = ValueText(key, image);
    lines << key.name + '=' + text;
    QString error;
    const auto writes = ParseAssignment(key.name + '=' + text, error);
    ASSERT_TRUE(writes) << error.toStdString();
    for (const auto& w : *writes) {
      // The text of a range names the code in the low five bits, so the upper three cannot come
      // back through it: register 0 returns as 12, not 0xEC. The other registers must return
      // unchanged.
      const uint8_t expected =
          key.kind == ConfigKey::Kind::Range ? image[w.reg] & 0x1F : image[w.reg];
      EXPECT_EQ(w.value, expected) << key.name.toStdString();
    }
  }
  // Pins the order of the keys as well as their texts; the next test picks a key by its position
  // in that order.
  EXPECT_EQ(lines, QStringList({"address=200", "baud=115200", "ain-range=12 (TC typ K)",
                                "ain1-range=0 (+/- 20mV)", "ain2-range=0 (+/- 20mV)",
                                "ain3-range=21 (Pt100 E (0.0385))", "ain4-range=0 (+/- 20mV)",
                                "ain5-range=0 (+/- 20mV)", "thermometer=counts",
                                "din-negation=0x80000001", "dout-negation=0x00000000",
                                "dout-power-on=0x00000000", "voltage-gain=10050",
                                "voltage-offset=-13", "current-gain=0", "current-offset=0"}));
}

// Every input range as printed, its name with blanks and brackets of its own included.
TEST(CtlConfigKeys, EveryRangeGoesBackThroughSet) {
  const ConfigKey& range = ConfigKeys()[2];
  // Guards the fixed index: if the keys were reordered, the loop would otherwise test some other
  // key.
  ASSERT_EQ(range.name, "ain-range");
  for (int code = 0; code < kInputRangeCount; ++code) {
    RegisterImage image{};
    image[0] = static_cast<uint8_t>(code);
    const QString line = "ain-range=" + ValueText(range, image);
    QString error;
    const auto writes = ParseAssignment(line, error);
    ASSERT_TRUE(writes) << line.toStdString() << ": " << error.toStdString();
    // A range is one register, and the element read below needs the list not to be empty.
    ASSERT_EQ(writes->size(), 1u);
    EXPECT_EQ((*writes)[0].value, code) << line.toStdString();
  }
}

TEST(CtlMaskText, TextAndParse) {
  // The text is padded to eight digits even for 0, so masks line up and show every output or
  // input.
  EXPECT_EQ(MaskText(0), "0x00000000");
  EXPECT_EQ(MaskText(0xA0B0C0D0u), "0xA0B0C0D0");
  // A mask may be decimal or hexadecimal, the latter with 0x or $ in front: $10 is 16. Signs,
  // stray letters and empty text give no value, and neither does 4294967296, which is one more
  // than 32 bits hold.
  const struct {
    QString text;
    std::optional<uint32_t> mask;
  } cases[] = {
      {"0xFFFFFFFF", 0xFFFFFFFFu}, {"$10", 16u},         {"255", 255u},          {"x0", 0u},
      {"-1", std::nullopt},        {"+1", std::nullopt}, {"0x1G", std::nullopt}, {"", std::nullopt},
      {"4294967296", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseMask(c.text), c.mask) << c.text.toStdString();
}

TEST(CtlSession, NameAndVersionOfTheIdentification) {
  // The identification is one string with padding between name and version; the name comes back
  // without the padding, the version without its "v.".
  EXPECT_EQ(ModuleName("QR-360   v.1.00"), "QR-360");
  EXPECT_EQ(ModuleVersion("QR-360   v.1.00"), "1.00");
  // An identification without a version is no error, it gives an empty text.
  EXPECT_EQ(ModuleVersion("QR-360  "), "");
}

// The time has milliseconds and a fixed offset of two hours, so its text does not depend on the
// time zone of the machine that runs the tests.
Backup SampleBackup() {
  Backup b{"QR-360",
           "1.00",
           QDateTime(QDate(2024, 5, 6), QTime(14, 3, 7, 120), QTimeZone(7200)),
           {},
           {}};
  // Multiplying by 7 and keeping the low byte gives 64 different values, so a swapped or shifted
  // register shows up. Register 62 gets 434 - 256 = 178. The values are not all legal for the
  // module, which ParseBackup accepts; CheckBackupValues judges that.
  for (int r = 0; r < kRegisterCount; ++r) b.registers[r] = static_cast<uint8_t>(r * 7);
  return b;
}

TEST(CtlBackup, WrittenAndReadBack) {
  const Backup b = SampleBackup();
  const QByteArray text = BackupJson(b);
  const QJsonObject o = QJsonDocument::fromJson(text).object();
  // The written text has to be checked on its own: the comparison of times further down looks at
  // the moment, and would not notice another offset for the same instant.
  EXPECT_EQ(o["saved"].toString(), "2024-05-06T14:03:07.120+02:00");
  EXPECT_TRUE(o["config"].toObject()["baud"].isNull());  // register 62 holds 178: no rate
  // The calibration constants are marked as the module's own.
  EXPECT_EQ(o["calibrationRegisters"].toArray(), QJsonArray({15, 16, 17, 18, 19, 20, 21, 22}));
  EXPECT_TRUE(o["calibrationNote"].toString().contains("--with-calibration"));
  QString error;
  const auto back = ParseBackup(text, error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(back->module, "QR-360");
  EXPECT_EQ(back->version, "1.00");
  EXPECT_EQ(back->registers, b.registers);
  EXPECT_EQ(back->saved, b.saved);
  // The readable part is handed back as the file has it, so that CheckBackupValues can compare it
  // with the registers.
  EXPECT_EQ(back->config, o["config"].toObject());
}

TEST(CtlBackup, IncompleteFilesAreRefused) {
  QJsonObject good = QJsonDocument::fromJson(BackupJson(SampleBackup())).object();
  // Gives the text of a good backup with one key replaced, or removed when the value is undefined.
  // Each case thus has a single fault, and its message can come from nothing else.
  const auto with = [&](const QString& key, const QJsonValue& v) {
    QJsonObject o = good;
    if (v.isUndefined()) {
      o.remove(key);
    } else {
      o[key] = v;
    }
    return QJsonDocument(o).toJson();
  };
  const QByteArray goodText = QJsonDocument(good).toJson();
  // Works on the text, since a QJsonObject holds a key once and could not express a duplicate.
  const auto duplicated = [&](const QByteArray& what, const QByteArray& by) {
    // If the piece were not found, replace would change nothing and the case would be testing an
    // intact file.
    EXPECT_TRUE(goodText.contains(what)) << what.toStdString();
    return QByteArray(goodText).replace(what, by);
  };
  // One fault for each array: 63 entries instead of 64, a number one above a byte, a fraction, and
  // a digit given as a string.
  QJsonArray short63 = good["registers"].toArray();
  short63.removeLast();
  QJsonArray big = good["registers"].toArray();
  big[10] = 256;
  QJsonArray fraction = good["registers"].toArray();
  fraction[3] = 1.5;
  QJsonArray text = good["registers"].toArray();
  text[0] = "1";
  // Positions count from 1. In the third row the colon is missed at the 11th character, the digit
  // 1; in the second the string is still open at the end of 22 characters, so the position is 23.
  // The last row writes one letter of address as an escape: keys are compared after unescaping, so
  // it still counts as a duplicate.
  const struct {
    QByteArray file;
    QString error;
  } cases[] = {
      {"not json", "neplatná hodnota na pozici 1"},
      {"{\"format\": \"qr360-back", "neukončený řetězec na pozici 23"},
      {"{\"format\" 1}", "chybí dvojtečka za jménem na pozici 11"},
      {"[]", "chybí formát qr360-backup verze 1"},
      {with("format", "other"), "chybí formát qr360-backup verze 1"},
      {with("formatVersion", 2), "chybí formát qr360-backup verze 1"},
      {with("module", QJsonValue::Undefined), "chybí jméno modulu"},
      {with("registers", QJsonValue::Undefined), "chybí 64 registrů"},
      {with("registers", short63), "chybí 64 registrů"},
      {with("registers", big), "registr 10 nemá hodnotu 0 až 255"},
      {with("registers", fraction), "registr 3 nemá hodnotu 0 až 255"},
      {with("registers", text), "registr 0 nemá hodnotu 0 až 255"},
      {with("config", 5), "část config není objekt"},
      // A key twice in one object: the reader would take the last value silently.
      {duplicated("\"module\": \"QR-360\",",
                  "\"module\": \"QR-361\",\n    \"module\": \"QR-360\","),
       "klíč module je v souboru víckrát"},
      {duplicated("\"address\": ", "\"addr\\u0065ss\": 7, \"address\": "),
       "klíč config.address je v souboru víckrát"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(ParseBackup(c.file, error)) << c.file.left(40).toStdString();
    EXPECT_EQ(error, c.error);
  }
}

// A module as it leaves the factory, saved: every value legal.
Backup FactoryBackup() {
  Backup b = SampleBackup();
  // Clears the pattern of SampleBackup, whose name, version and time are kept. Registers without a
  // key stay 0, the value the reserved register test relies on.
  b.registers.fill(0);
  for (int n = 0; n < 6; ++n) b.registers[n] = 6;
  // Bit 7 switches the thermometer on and bit 0 selects degrees Celsius.
  b.registers[31] = 0x81;
  // Together with the high bytes on the next line both gains are 0x2710, which is 10000.
  b.registers[15] = b.registers[19] = 0x10;
  b.registers[16] = b.registers[20] = 0x27;
  // Code 4 is 9600 baud.
  b.registers[62] = 4;
  return b;
}

// The backup as a file holds it, with one register or one key of its
// readable part changed, read back.
Backup Edited(int reg, int value, const QString& configKey = {},
              const QJsonValue& configValue = {}) {
  // The order matters. A register is changed before BackupJson, so the readable part follows it
  // and only the value can be at fault; a config key is changed afterwards, so the two parts
  // disagree. A negative register number leaves the registers alone.
  Backup b = FactoryBackup();
  if (reg >= 0) b.registers[reg] = static_cast<uint8_t>(value);
  QJsonObject o = QJsonDocument::fromJson(BackupJson(b)).object();
  if (!configKey.isEmpty()) {
    QJsonObject config = o["config"].toObject();
    config[configKey] = configValue;
    // toObject returned a copy, so the changed part has to be put back.
    o["config"] = config;
  }
  QString error;
  // Dereferenced without a check: callers must pass only edits that leave the file readable, as
  // changed values or an additional config key do.
  return *ParseBackup(QJsonDocument(o).toJson(), error);
}

TEST(CtlBackupCheck, EveryValueIsOneTheModuleTakes) {
  // No fault means the backup is accepted. Rows come in pairs around a limit, such as baud code 8
  // against 9 and range 31 against 32. For a mask the message lists all four registers of the key,
  // even if one byte differs.
  const struct {
    Backup backup;
    std::optional<QString> fault;
  } cases[] = {
      {Edited(-1, 0), std::nullopt},
      {Edited(62, 11), "Záloha má nepřípustnou hodnotu v registru baud [62]: 11"},
      {Edited(62, 9), "Záloha má nepřípustnou hodnotu v registru baud [62]: 9"},
      {Edited(62, 255), "Záloha má nepřípustnou hodnotu v registru baud [62]: 255"},
      {Edited(62, 8), std::nullopt},
      {Edited(0, 200), "Záloha má nepřípustnou hodnotu v registru ain-range [0]: 200"},
      {Edited(0, 32), "Záloha má nepřípustnou hodnotu v registru ain-range [0]: 32"},
      {Edited(0, 31), std::nullopt},
      {Edited(5, 40), "Záloha má nepřípustnou hodnotu v registru ain5-range [5]: 40"},
      {Edited(31, 0x7E), "Záloha má nepřípustnou hodnotu v registru thermometer [31]: 126"},
      {Edited(31, 0x83), "Záloha má nepřípustnou hodnotu v registru thermometer [31]: 131"},
      {Edited(31, 0x01), std::nullopt},
      {Edited(63, 255), std::nullopt},
      {Edited(15, 255), std::nullopt},
      {Edited(50, 77), std::nullopt},  // reserved: checked against the module
      // The readable part must say what the registers hold.
      {Edited(-1, 0, "address", 12),
       "Část config zálohy nesouhlasí s jejími registry: address [63]"},
      {Edited(-1, 0, "din-negation", "0x00000001"),
       "Část config zálohy nesouhlasí s jejími registry: din-negation [33, 36, 39, 42]"},
      {Edited(-1, 0, "baud", 9600), std::nullopt},
      {Edited(-1, 0, "adress", 0), "Část config zálohy má neznámý klíč: adress"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckBackupValues(c.backup), c.fault);
  // Each of bits 1 to 6 of the thermometer register alone is refused: only
  // bit 7 (on) and bit 0 (the unit) mean something.
  for (int bit = 1; bit <= 6; ++bit) {
    // Runs through 2, 4, 8, 16, 32 and 64; the message shows the value in decimal.
    const int value = 1 << bit;
    EXPECT_EQ(
        CheckBackupValues(Edited(31, value)),
        QStringLiteral("Záloha má nepřípustnou hodnotu v registru thermometer [31]: %1").arg(value))
        << "bit " << bit;
  }

  // An older backup's readable part without the keys of inputs 1 to 5 agrees.
  Backup older = FactoryBackup();
  // Built from the registers themselves, so the keys that remain agree and the missing ones are
  // all that is tested.
  older.config = ConfigJson(older.registers);
  for (const char* key : {"ain1-range", "ain2-range", "ain3-range", "ain4-range", "ain5-range"})
    older.config->remove(key);
  EXPECT_EQ(CheckBackupValues(older), std::nullopt);
}

TEST(CtlBackupCheck, ReservedRegistersAsTheModuleHoldsThem) {
  const RegisterImage module = FactoryBackup().registers;
  RegisterImage backup = module;
  // Registers 0, 15 and 63 belong to keys. They may differ from the module, since changing them is
  // what a restore is for.
  backup[0] = 12;
  backup[15] = 0x15;
  backup[63] = 7;
  EXPECT_EQ(CheckReservedRegisters(backup, module), std::nullopt);
  // Register 50 belongs to no key, so a difference there is reported, with the module's value
  // first and the backup's second.
  backup[50] = 77;
  EXPECT_EQ(CheckReservedRegisters(backup, module),
            "Záloha se od modulu liší v rezervovaném registru [50]: modul 0, záloha 77");
}

TEST(CtlRestorePlan, CalibrationAndAddressKeptUnlessAsked) {
  // Both start equal, so the five registers changed below are the whole difference to be planned.
  RegisterImage module = FactoryBackup().registers, backup = module;
  backup[0] = 12;
  backup[15] = 0x15;  // voltage gain 10005
  backup[33] = 0x01;
  backup[62] = 7;
  backup[63] = 12;
  // Reduces either list of a plan to register numbers. The two lists have different element types:
  // a kept change wraps the register write in its member change, hence the choice at compile time.
  const auto regs = [](const auto& list) {
    std::vector<int> r;
    for (const auto& x : list) {
      if constexpr (std::is_same_v<std::decay_t<decltype(x)>, KeptChange>) {
        r.push_back(x.change.reg);
      } else {
        r.push_back(x.reg);
      }
    }
    return r;
  };
  // Every difference must land in exactly one of the two lists, whatever the options. Calibration
  // is kept unless asked for, while address and baud rate are written unless kept, and keepAddress
  // holds back both 62 and 63, as the module is reached by the pair.
  const struct {
    RestoreOptions options;
    std::vector<int> writes, kept;
  } cases[] = {
      {{}, {0, 33, 62, 63}, {15}},
      {{.withCalibration = true}, {0, 15, 33, 62, 63}, {}},
      {{.keepAddress = true}, {0, 33}, {15, 62, 63}},
      {{.keepAddress = true, .withCalibration = true}, {0, 15, 33}, {62, 63}},
  };
  for (const auto& c : cases) {
    const RestorePlan plan = PlanRestore(module, backup, c.options);
    EXPECT_EQ(regs(plan.writes), c.writes);
    EXPECT_EQ(regs(plan.kept), c.kept);
  }
  // Registers that already hold the backup's value are not written, so equal images give an empty
  // plan.
  EXPECT_EQ(regs(PlanRestore(module, module, {}).writes), std::vector<int>());

  // The dry run names each difference by its key.
  EXPECT_EQ(DifferenceLines(module, backup, PlanRestore(module, backup, {.keepAddress = true})),
            QStringList({"ain-range [0]: modul 6 (+/- 2V), záloha 12 (TC typ K)",
                         "din-negation [33]: modul 0x00000000, záloha 0x00000001",
                         "baud [62]: modul 9600, záloha 57600 (ponechává se: --keep-address)",
                         "address [63]: modul 0, záloha 12 (ponechává se: --keep-address)",
                         "voltage-gain [15]: modul 10000, záloha 10005 (ponechává se: kalibrace "
                         "modulu, zapíše ji jen --with-calibration)"}));
}

TEST(CtlWatchFormat, LinesForPeople) {
  const QDateTime t(QDate(2024, 5, 6), QTime(14, 3, 7, 5), QTimeZone(-3600));
  WatchSample s;
  // One bit for each channel that was read: inputs 0 and 5, and the thermometer. The channels
  // between them must not appear in the line.
  s.values.read = 1 | 1 << 5 | kTemperatureOnly;
  // The top byte gives the number of decimals, 0x80 in the next byte the minus sign, and the low
  // part the digits: 0x3039 is 12345, with 3 decimals and the sign -12.345. In the same way 0xFA
  // is 250, with 1 decimal 25.0.
  s.values.raw[0] = 0x03803039;                    // -12.345
  s.values.raw[5] = 0x0300000C;                    // 0.012
  s.values.raw[kTemperatureChannel] = 0x010000FA;  // 25.0
  s.din = 0x80000001;
  s.statusRegister = 0x10;
  WatchColumns units;
  units.channels = s.values.read;
  units.units[0] = "V";
  units.units[5] = units.units[kTemperatureChannel] = "°C";
  // The locale is passed in, so the decimal comma does not depend on the machine's settings.
  const QString line = WatchLine(t, s, units, {}, QLocale(QLocale::Czech));
  EXPECT_TRUE(
      line.endsWith("  AIN0 -12,345 V  AIN5 0,012 °C  teplota 25,0 °C  DIN 0x80000001  "
                    "status 0x00000010 (PWR)"))
      << line.toStdString();
  // A failed tick has no readings; the line ends with the message given, after the usual gap of
  // two spaces and with the message's own leading space kept.
  WatchSample failed;
  failed.status = 1;
  EXPECT_TRUE(WatchLine(t, failed, units, " Modul neodpovídá", QLocale(QLocale::Czech))
                  .endsWith("   Modul neodpovídá"));
}

TEST(CtlWatchFormat, ModuleRefusalsAreAnsweredAndRepeatsCounted) {
  // Each record is a status, the number of repeats and the time in microseconds. A record stands
  // for one request plus its repeats: four records and 0 + 0 + 2 + 1 repeats make 7 requests.
  ExchangeStats stats;
  stats.Record(0, 0, 1200);
  stats.Record(24, 0, 800);   // the thermometer is off: answered, with a refusal
  stats.Record(1, 2, 20500);  // no answer, twice repeated
  stats.Record(0, 1, 900);    // answered at the repeat
  const QString summary = WatchSummary(stats, kind::kLanConverter);
  EXPECT_TRUE(
      summary.startsWith("Požadavků odesláno: 7\nOdpovědí: 3\n"
                         "Z toho odmítnuto modulem: 1\nOpakování: 3\n"))
      << summary.toStdString();
  // Loss counts requests, not records: 3 of 7 were answered, so 4 / 7 is 57.1 %. A refusal is an
  // answer and does not add to it.
  EXPECT_TRUE(summary.contains("Ztráta: 57.1 %\n"));
  EXPECT_TRUE(summary.contains("Nejpomalejší výměna: 20.5 ms\n"));
  // Failures are counted by the final status of a record, so the one with two repeats counts once.
  EXPECT_EQ(stats.Failures().at(1), 1);
  EXPECT_EQ(stats.Failures().at(24), 1);

  // Every request answered, some refused: no loss.
  ExchangeStats refused;
  refused.Record(0, 0, 100);
  refused.Record(24, 0, 100);
  EXPECT_TRUE(WatchSummary(refused, kind::kCom).contains("Ztráta: 0.0 %\n"));
}

TEST(CtlWatch, TicksKeepTheirPeriod) {
  // Ticks of 3 ms at a period of 10 ms start every 10 ms; one that overruns
  // moves the schedule, with no burst after it.
  TickSchedule schedule(0, 10000);
  // Times are in microseconds. The first three ticks end before the next is due at 10000, 20000
  // and 30000. The fourth ends at 52000, past 40000, so the next starts at once and the schedule
  // goes on from there: the tick ending at 55000 waits until 62000. The last ends at 72500, 500
  // late, and again there is no wait.
  const struct {
    int64_t tickEnd, wait;
  } ticks[] = {{3000, 7000}, {13000, 7000}, {23500, 6500}, {52000, 0}, {55000, 7000}, {72500, 0}};
  // The schedule remembers the last start, so the rows are consecutive ticks and cannot be
  // reordered or run alone.
  for (const auto& t : ticks) EXPECT_EQ(schedule.WaitAfterTick(t.tickEnd), t.wait) << t.tickEnd;
}

TEST(CtlPorts, ByIdNamesFirstWithTheirComNumbers) {
  // Both names lead to the same device, one as a by-id name and one as a COM target.
  const QMap<QString, QString> links{{"/dev/serial/by-id/usb-Converter_A", "/dev/ttyUSB0"},
                                     {"/dev/com7", "/dev/ttyUSB0"}};
  // Stands in for resolving links in the file system, so the test needs no real devices; a path
  // that is not a link stays as it is.
  const auto canonical = [&](const QString& p) { return links.value(p, p); };
  const auto rows = PortRows(
      {"/dev/serial/by-id/usb-Converter_A"}, {"/dev/ttyS0", "/dev/ttyUSB0"},
      {{1, "/dev/ttyS0"}, {3, "/dev/pts/4"}, {7, "/dev/com7"}, {8, "/dev/ttyUSB0"}}, canonical);
  // Three rows, because /dev/ttyUSB0 is already covered by its by-id name and gets no row of its
  // own.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "/dev/serial/by-id/usb-Converter_A");
  EXPECT_EQ(rows[0].device, "/dev/ttyUSB0");
  // COM7 reaches the device through its link and COM8 names it directly; both end up on the one
  // row.
  EXPECT_EQ(rows[0].com, QList<int>({7, 8}));
  EXPECT_EQ(rows[1].name, "/dev/ttyS0");
  EXPECT_EQ(rows[1].com, QList<int>({1}));
  // A device known only from a COM number still gets a row, after the ones that were found.
  EXPECT_EQ(rows[2].name, "/dev/pts/4");
  EXPECT_EQ(rows[2].com, QList<int>({3}));
}

// The README's drivers.ini as a user copies it: the inline comment is not
// part of the device, and the COM number reaches the device's row.
TEST(CtlPorts, ComNumbersOfTheReadmeDriversIni) {
  const std::string readme = ReadmeDriversIniExample();
  // The blank after the device is part of the search: without text following on that line, the
  // example would not exercise the cutting of an inline comment.
  ASSERT_NE(readme.find("COM1=/dev/ttyUSB0 "), std::string::npos) << readme;
  QTemporaryDir dir;
  const QString ini = dir.filePath("drivers.ini");
  // Further entries follow the README's text. The lower-case com2 is accepted and loses its
  // comment; COM02, COM256 and COMx are passed over, and the second COM1 does not replace the
  // first.
  WriteBytes(ini, QByteArray::fromStdString(readme + "[zcom380]\ncom2=/dev/pts/7 # the simulator\n"
                                                     "COM02=/dev/ttyS9\nCOM1=/dev/ttyS8\n"
                                                     "COM256=/dev/ttyS7\nCOMx=/dev/ttyS6\n"));
  const QMap<int, QString> com = ComDevices(ini);
  EXPECT_EQ(com, (QMap<int, QString>{{1, "/dev/ttyUSB0"}, {2, "/dev/pts/7"}}));
  // A missing file means no COM numbers, not a failure.
  EXPECT_TRUE(ComDevices(dir.filePath("missing.ini")).isEmpty());

  // No links here, so each path stands for itself.
  const auto rows =
      PortRows({}, {"/dev/ttyS0", "/dev/ttyUSB0"}, com, [](const QString& p) { return p; });
  ASSERT_EQ(rows.size(), 3u);
  // /dev/ttyS0 comes first without a COM number; COM1 joins the row of the device found, and
  // /dev/pts/7, which was not found, is added at the end.
  EXPECT_EQ(rows[1].name, "/dev/ttyUSB0");
  EXPECT_EQ(rows[1].com, QList<int>({1}));
  EXPECT_EQ(rows[2].name, "/dev/pts/7");
  EXPECT_EQ(rows[2].com, QList<int>({2}));
}

}  // namespace
