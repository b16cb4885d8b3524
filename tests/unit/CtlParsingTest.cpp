// qr360ctl's parsing and formatting: connection options, KEY=VALUE, masks,
// backups, the watch output, the port list.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "config/InputRanges.h"
#include "ctl/Backup.h"
#include "ctl/ConfigKeys.h"
#include "ctl/ConnectionOptions.h"
#include "ctl/MaskText.h"
#include "ctl/Ports.h"
#include "ctl/Session.h"
#include "ctl/WatchFormat.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReadmeExample.h"
#include "tests/support/TempFiles.h"

namespace {

TEST(CtlConnectionOptions, OptionsOverTheSettings) {
  TData settings;
  settings.InterfaceKind = kind::kLanConverter;
  settings.ModuleAddress = 7;
  settings.BaudRate = 19200;
  settings.ConverterIpAddress = "10.0.0.5";
  settings.ConverterUdpPort = 6000;
  settings.ConverterUdpTimeout = 80;
  const struct {
    ConnectionArgs args;
    int kind, rateIndex;
    QString edit1, edit2, edit3, edit4;
  } cases[] = {
      {{}, 4, 5, "7", "10.0.0.5", "6000", "80"},
      {{.ip = "127.0.0.1", .udpPort = "7000", .timeout = "5"}, 4, 5, "7", "127.0.0.1", "7000", "5"},
      {{.interface = "com", .port = "3", .address = "0x17", .baud = "57600"},
       0,
       7,
       "23",
       "3",
       "",
       ""},
      {{.interface = "COM"}, 0, 5, "7", "1", "", ""},
      {{.interface = "isa", .base = "2A0h"}, 1, 5, "7", "2A0h", "", ""},
      {{.interface = "isa", .base = "0x3f8"}, 1, 5, "7", "3F8h", "", ""},
      {{.interface = "isa"}, 1, 5, "7", "300h", "", ""},
      {{.interface = "usb", .baud = "600"}, 3, 0, "7", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit2.toStdString());
    QString error;
    const auto controls = ControlsFor(settings, c.args, error);
    ASSERT_TRUE(controls) << error.toStdString();
    EXPECT_EQ(controls->interfaceIndex, c.kind);
    EXPECT_EQ(controls->rateIndex, c.rateIndex);
    EXPECT_EQ(controls->edit1, c.edit1);
    EXPECT_EQ(controls->edit2, c.edit2);
    EXPECT_EQ(controls->edit3, c.edit3);
    EXPECT_EQ(controls->edit4, c.edit4);
  }
}

TEST(CtlConnectionOptions, BadValuesAreRefusedWithTheirText) {
  const struct {
    ConnectionArgs args;
    QString error;
  } cases[] = {
      {{.interface = "lan5"}, "Neplatné rozhraní: lan5"},
      {{.address = "256"}, "Neplatná adresa modulu: 256"},
      {{.address = "-1"}, "Neplatná adresa modulu: -1"},
      {{.address = "1a"}, "Neplatná adresa modulu: 1a"},
      {{.baud = "9601"}, "Neplatná rychlost: 9601"},
      {{.baud = "4"}, "Neplatná rychlost: 4"},
      {{.interface = "com", .port = "0"}, "Neplatné číslo portu: 0"},
      {{.interface = "isa", .base = "1000h"}, "Neplatná bázová adresa: 1000h"},
      {{.interface = "lan", .udpPort = "70000"}, "Neplatný UDP port: 70000"},
      {{.interface = "lan", .timeout = "x"}, "Neplatný UDP timeout: x"},
      {{.interface = "lan", .timeout = "-1"}, "Neplatný UDP timeout: -1"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(ControlsFor(TData{}, c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(CtlConfigKeys, AssignmentsAsRegisterWrites) {
  using W = std::vector<std::pair<int, int>>;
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
    ASSERT_TRUE(writes) << error.toStdString();
    W got;
    for (const auto& w : *writes) got.push_back({w.reg, w.value});
    EXPECT_EQ(got, c.writes);
  }
}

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
    EXPECT_EQ(error, c.error);
  }
}

// What "config get" prints is what "config set" takes back, every key as printed.
TEST(CtlConfigKeys, ValueTextsGoBackThroughSet) {
  RegisterImage image{};
  const std::pair<int, int> regs[] = {{0, 0xEC},  {15, 0x42}, {16, 0x27}, {17, 0xF3}, {18, 0xFF},
                                      {31, 0x80}, {33, 0x01}, {42, 0x80}, {62, 8},    {63, 200}};
  for (auto [r, v] : regs) image[r] = static_cast<uint8_t>(v);
  QStringList lines;
  for (const ConfigKey& key : ConfigKeys()) {
    const QString text = ValueText(key, image);
    lines << key.name + '=' + text;
    QString error;
    const auto writes = ParseAssignment(key.name + '=' + text, error);
    ASSERT_TRUE(writes) << error.toStdString();
    for (const auto& w : *writes) {
      const uint8_t expected =
          key.kind == ConfigKey::Kind::Range ? image[w.reg] & 0x1F : image[w.reg];
      EXPECT_EQ(w.value, expected) << key.name.toStdString();
    }
  }
  EXPECT_EQ(lines, QStringList({"address=200", "baud=115200", "ain-range=12 (TC typ K)",
                                "thermometer=counts", "din-negation=0x80000001",
                                "dout-negation=0x00000000", "dout-power-on=0x00000000",
                                "voltage-gain=10050", "voltage-offset=-13", "current-gain=0",
                                "current-offset=0"}));
}

// Every input range as printed, its name with blanks and brackets of its own included.
TEST(CtlConfigKeys, EveryRangeGoesBackThroughSet) {
  const ConfigKey& range = ConfigKeys()[2];
  ASSERT_EQ(range.name, "ain-range");
  for (int code = 0; code < kInputRangeCount; ++code) {
    RegisterImage image{};
    image[0] = static_cast<uint8_t>(code);
    const QString line = "ain-range=" + ValueText(range, image);
    QString error;
    const auto writes = ParseAssignment(line, error);
    ASSERT_TRUE(writes) << line.toStdString() << ": " << error.toStdString();
    ASSERT_EQ(writes->size(), 1u);
    EXPECT_EQ((*writes)[0].value, code) << line.toStdString();
  }
}

TEST(CtlMaskText, TextAndParse) {
  EXPECT_EQ(MaskText(0), "0x00000000");
  EXPECT_EQ(MaskText(0xA0B0C0D0u), "0xA0B0C0D0");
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
  EXPECT_EQ(ModuleName("QR-360   v.1.00"), "QR-360");
  EXPECT_EQ(ModuleVersion("QR-360   v.1.00"), "1.00");
  EXPECT_EQ(ModuleVersion("QR-360  "), "");
}

Backup SampleBackup() {
  Backup b{
      "QR-360", "1.00", QDateTime(QDate(2024, 5, 6), QTime(14, 3, 7, 120), QTimeZone(7200)), {}};
  for (int r = 0; r < kRegisterCount; ++r) b.registers[r] = static_cast<uint8_t>(r * 7);
  return b;
}

TEST(CtlBackup, WrittenAndReadBack) {
  const Backup b = SampleBackup();
  const QByteArray text = BackupJson(b);
  const QJsonObject o = QJsonDocument::fromJson(text).object();
  EXPECT_EQ(o["saved"].toString(), "2024-05-06T14:03:07.120+02:00");
  EXPECT_TRUE(o["config"].toObject()["baud"].isNull());  // register 62 holds 178: no rate
  QString error;
  const auto back = ParseBackup(text, error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(back->module, "QR-360");
  EXPECT_EQ(back->version, "1.00");
  EXPECT_EQ(back->registers, b.registers);
  EXPECT_EQ(back->saved, b.saved);
}

TEST(CtlBackup, IncompleteFilesAreRefused) {
  QJsonObject good = QJsonDocument::fromJson(BackupJson(SampleBackup())).object();
  const auto with = [&](const QString& key, const QJsonValue& v) {
    QJsonObject o = good;
    if (v.isUndefined()) {
      o.remove(key);
    } else {
      o[key] = v;
    }
    return QJsonDocument(o).toJson();
  };
  QJsonArray short63 = good["registers"].toArray();
  short63.removeLast();
  QJsonArray big = good["registers"].toArray();
  big[10] = 256;
  QJsonArray fraction = good["registers"].toArray();
  fraction[3] = 1.5;
  QJsonArray text = good["registers"].toArray();
  text[0] = "1";
  const struct {
    QByteArray file;
    QString error;
  } cases[] = {
      {"not json", "illegal value"},
      {"[]", "format"},
      {with("format", "other"), "format"},
      {with("formatVersion", 2), "format"},
      {with("module", QJsonValue::Undefined), "module"},
      {with("registers", QJsonValue::Undefined), "registers"},
      {with("registers", short63), "registers"},
      {with("registers", big), "registers[10]"},
      {with("registers", fraction), "registers[3]"},
      {with("registers", text), "registers[0]"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(ParseBackup(c.file, error)) << c.file.left(40).toStdString();
    EXPECT_EQ(error, c.error);
  }
}

TEST(CtlBackup, RestoreChangesKeepTheAddressOnRequest) {
  RegisterImage module{}, backup{};
  backup[0] = 12;
  backup[62] = 8;
  backup[63] = 42;
  module[5] = 3;
  const auto all = RestoreChanges(module, backup, false);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].reg, 0);
  EXPECT_EQ(all[1].reg, 5);
  EXPECT_EQ(all[1].from, 3);
  EXPECT_EQ(all[1].to, 0);
  EXPECT_EQ(all[3].reg, 63);
  EXPECT_EQ(RestoreChanges(module, backup, true).size(), 2u);
  EXPECT_TRUE(RestoreChanges(backup, backup, false).empty());
}

TEST(CtlWatchFormat, CsvIsAMachineFormatWhateverTheLocale) {
  const QDateTime t(QDate(2024, 5, 6), QTime(14, 3, 7, 5), QTimeZone(-3600));
  WatchSample s;
  s.ain = {0, 0x39, 0x30, 0x80, 0x03};          // -12.345
  s.temperature = {0, 0xFA, 0x00, 0x00, 0x01};  // 25.0
  s.din = 0x80000001;
  s.statusRegister = 0x10;
  const WatchUnits units{"V", "°C"};
  EXPECT_EQ(CsvHeader(units), "time,elapsed_ms,ain0 [V],temperature [°C],din,status,error");
  const QString row = CsvRow(t, 1500, s, {});
  EXPECT_TRUE(row.endsWith(",1500,-12.345,25.0,0x80000001,0x00000010,")) << row.toStdString();
  // The local time with its zone and milliseconds, parseable back to the same instant.
  const QString time = row.section(u',', 0, 0);
  EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$)")
                  .match(time)
                  .hasMatch())
      << time.toStdString();
  EXPECT_EQ(QDateTime::fromString(time, Qt::ISODateWithMs).toMSecsSinceEpoch(),
            t.toMSecsSinceEpoch());

  WatchSample failed;
  failed.status = 1;
  EXPECT_TRUE(CsvRow(t, 7, failed, " Modul neodpovídá").endsWith(",7,,,,, Modul neodpovídá"));
  EXPECT_TRUE(CsvRow(t, 7, failed, "a, \"b\"").endsWith(",7,,,,,\"a, \"\"b\"\"\""));

  const QString line = WatchLine(t, s, units, {}, QLocale(QLocale::Czech));
  EXPECT_TRUE(
      line.endsWith("  AIN0 -12,345 V  teplota 25,0 °C  DIN 0x80000001  status 0x00000010 (PWR)"))
      << line.toStdString();
}

TEST(CtlWatchFormat, Summary) {
  ExchangeStats stats;
  stats.Record(0, 1200);
  stats.Record(0, 800);
  stats.Record(1, 20500);
  stats.Record(0, 900);
  const QString summary = WatchSummary(stats, kind::kLanConverter);
  EXPECT_TRUE(summary.contains("Požadavků odesláno: 4\n")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("Odpovědí: 3\n"));
  EXPECT_TRUE(summary.contains("Ztráta: 25.0 %\n"));
  EXPECT_TRUE(summary.contains("Nejpomalejší výměna: 20.5 ms\n"));
  EXPECT_EQ(stats.Failures().at(1), 1);
}

TEST(CtlPorts, ByIdNamesFirstWithTheirComNumbers) {
  const QMap<QString, QString> links{{"/dev/serial/by-id/usb-Converter_A", "/dev/ttyUSB0"},
                                     {"/dev/com7", "/dev/ttyUSB0"}};
  const auto canonical = [&](const QString& p) { return links.value(p, p); };
  const auto rows = PortRows(
      {"/dev/serial/by-id/usb-Converter_A"}, {"/dev/ttyS0", "/dev/ttyUSB0"},
      {{1, "/dev/ttyS0"}, {3, "/dev/pts/4"}, {7, "/dev/com7"}, {8, "/dev/ttyUSB0"}}, canonical);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "/dev/serial/by-id/usb-Converter_A");
  EXPECT_EQ(rows[0].device, "/dev/ttyUSB0");
  EXPECT_EQ(rows[0].com, QList<int>({7, 8}));
  EXPECT_EQ(rows[1].name, "/dev/ttyS0");
  EXPECT_EQ(rows[1].com, QList<int>({1}));
  EXPECT_EQ(rows[2].name, "/dev/pts/4");
  EXPECT_EQ(rows[2].com, QList<int>({3}));
}

// The README's drivers.ini as a user copies it: the inline comment is not
// part of the device, and the COM number reaches the device's row.
TEST(CtlPorts, ComNumbersOfTheReadmeDriversIni) {
  const std::string readme = ReadmeDriversIniExample();
  ASSERT_NE(readme.find("COM1=/dev/ttyUSB0 "), std::string::npos) << readme;
  QTemporaryDir dir;
  const QString ini = dir.filePath("drivers.ini");
  WriteBytes(ini, QByteArray::fromStdString(readme + "[zcom380]\ncom2=/dev/pts/7 # the simulator\n"
                                                     "COM02=/dev/ttyS9\nCOM1=/dev/ttyS8\n"
                                                     "COM256=/dev/ttyS7\nCOMx=/dev/ttyS6\n"));
  const QMap<int, QString> com = ComDevices(ini);
  EXPECT_EQ(com, (QMap<int, QString>{{1, "/dev/ttyUSB0"}, {2, "/dev/pts/7"}}));
  EXPECT_TRUE(ComDevices(dir.filePath("missing.ini")).isEmpty());

  const auto rows =
      PortRows({}, {"/dev/ttyS0", "/dev/ttyUSB0"}, com, [](const QString& p) { return p; });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].name, "/dev/ttyUSB0");
  EXPECT_EQ(rows[1].com, QList<int>({1}));
  EXPECT_EQ(rows[2].name, "/dev/pts/7");
  EXPECT_EQ(rows[2].com, QList<int>({2}));
}

}  // namespace
