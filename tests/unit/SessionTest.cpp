// What the command-line programs share: connection settings from the dialog's
// controls and from the options, input lists, the command line's messages,
// and the watch CSV written and read in both forms.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QTimeZone>

#include "connection/ConnectionControls.h"
#include "session/CommandLine.h"
#include "session/ConnectionOptions.h"
#include "session/InputList.h"
#include "session/WatchCsv.h"
#include "tests/support/QtPrinters.h"

namespace {

struct Expected {
  int kind, comPort, isaBase;
  QString ip;
  std::optional<uint16_t> udpPort, udpTimeout;
  int address, rateCode;
};

// Compares the kind, address and rate code for every row, then only the fields the kind uses. The
// zero ISA base in a COM row is therefore never tested, and for PCI and USB nothing beyond the
// common three is.
void ExpectSettings(const ConnectionSettings& s, const Expected& e) {
  EXPECT_EQ(s.interfaceKind, e.kind);
  EXPECT_EQ(s.moduleAddress, e.address);
  EXPECT_EQ(s.rateCode, e.rateCode);
  if (e.kind == kind::kCom) {
    EXPECT_EQ(s.comPort, e.comPort);
  } else if (e.kind == kind::kIsa) {
    EXPECT_EQ(s.isaBase, e.isaBase);
  } else if (e.kind == kind::kLanConverter) {
    EXPECT_EQ(s.ipAddress, e.ip);
    EXPECT_EQ(s.udpPort, e.udpPort);
    EXPECT_EQ(s.udpTimeout, e.udpTimeout);
  }
}

// An option that is given wins, and one left out falls back to the settings record: 7 stays the
// address and 19200 stays the rate until a row overrides them. The rate code is the position in
// the list of allowed rates counted from 0, so 600 is 0, 19200 is 5 and 57600 is 7. Interface
// names match in either case, an address may be hexadecimal (0x17 is 23), and an ISA base may be
// written 2A0h or 0x3f8.
TEST(SessionConnectionOptions, OptionsOverTheSettingsFile) {
  TData settings;
  settings.InterfaceKind = kind::kLanConverter;
  settings.ModuleAddress = 7;
  settings.BaudRate = 19200;
  settings.ConverterIpAddress = "10.0.0.5";
  settings.ConverterUdpPort = 6000;
  settings.ConverterUdpTimeout = 80;
  const struct {
    ConnectionArgs args;
    Expected settings;
  } cases[] = {
      {{}, {4, 0, 0, "10.0.0.5", 6000, 80, 7, 5}},
      {{.ip = "127.0.0.1", .udpPort = "7000", .timeout = "5"},
       {4, 0, 0, "127.0.0.1", 7000, 5, 7, 5}},
      {{.interface = "com", .port = "3", .address = "0x17", .baud = "57600"},
       {0, 3, 0, {}, {}, {}, 23, 7}},
      {{.interface = "COM"}, {0, 1, 0, {}, {}, {}, 7, 5}},
      {{.interface = "isa", .base = "2A0h"}, {1, 0, 0x2A0, {}, {}, {}, 7, 5}},
      {{.interface = "isa", .base = "0x3f8"}, {1, 0, 0x3F8, {}, {}, {}, 7, 5}},
      {{.interface = "isa"}, {1, 0, 0x300, {}, {}, {}, 7, 5}},
      {{.interface = "usb", .baud = "600"}, {3, 0, 0, {}, {}, {}, 7, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.interface.toStdString() + c.args.ip.toStdString());
    QString error;
    const auto s = SettingsFor(settings, c.args, error);
    // Has to be an ASSERT: the next line dereferences the optional, which is empty when an option
    // was refused.
    ASSERT_TRUE(s) << error.toStdString();
    ExpectSettings(*s, c.settings);
  }
}

// The dialog takes three hexadecimal digits of the settings file's ISA base.
TEST(SessionConnectionOptions, AnIsaBaseAboveFFFhFromTheSettingsFileIs300h) {
  TData settings;
  settings.InterfaceKind = kind::kIsa;
  // Only the first element names std::pair; that fixes the element type for the bare braces after
  // it. 0xFFF is the largest value three hexadecimal digits can hold, so 0x1000 is the first to be
  // replaced by 0x300.
  for (const auto& [stored, used] : {std::pair{0x2A0, 0x2A0}, {0xFFF, 0xFFF}, {0x1000, 0x300}}) {
    settings.IsaBaseAddress = static_cast<uint16_t>(stored);
    EXPECT_EQ(DefaultSettings(settings).isaBase, used) << stored;
  }
}

// Each message repeats the value as it was typed and then gives the allowed range or list. Without
// a 0x prefix an address is decimal, so 1a is refused. An ISA base of 1000h is an error here,
// while the same value from the settings file is silently replaced by 300h.
TEST(SessionConnectionOptions, ABadValueNamesWhatIsAllowed) {
  const struct {
    ConnectionArgs args;
    QString error;
  } cases[] = {
      {{.interface = "lan5"}, "Neplatné rozhraní lan5; platná: com, isa, pci, usb, lan"},
      {{.address = "256"}, "Neplatná adresa modulu 256; platná: 0 až 255"},
      {{.address = "-1"}, "Neplatná adresa modulu -1; platná: 0 až 255"},
      {{.address = "1a"}, "Neplatná adresa modulu 1a; platná: 0 až 255"},
      {{.baud = "56000"},
       "Neplatná rychlost 56000; platné: 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200"},
      {{.interface = "com", .port = "0"}, "Neplatné číslo portu 0; platná: 1 až 255"},
      {{.interface = "isa", .base = "1000h"},
       "Neplatná bázová adresa 1000h; platná: 000h až FFFh (šestnáctkově)"},
      {{.interface = "lan", .udpPort = "70000"}, "Neplatný UDP port 70000; platný: 0 až 65535"},
      {{.interface = "lan", .timeout = "x"}, "Neplatný UDP timeout x; platný: 1 až 65535 ms"},
      {{.interface = "lan", .timeout = "0"}, "Neplatný UDP timeout 0; platný: 1 až 65535 ms"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(SettingsFor(TData{}, c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

// The connection dialog's texts come down to the same settings, by the
// dialog's own rules; the edits show what was taken.
TEST(SessionConnectionOptions, TheDialogsControlsAsSettings) {
  // Unlike the options, the dialog refuses nothing and always ends with settings. Address 300 is
  // cut to 8 bits (300 - 256 = 44), x becomes 0, and a rate index of -1 becomes 255. An ISA base
  // typed as 12 gives 300h, and UDP port 70000, which does not fit 16 bits, leaves the port
  // without a value.
  const struct {
    ConnectionControls controls;
    Expected settings;
    QString edit1, edit2;
  } cases[] = {
      {{"300", "4", "", "", 2, kind::kCom}, {0, 4, 0, {}, {}, {}, 44, 2}, "44", "4"},
      {{"x", "", "", "", -1, kind::kCom}, {0, 1, 0, {}, {}, {}, 0, 255}, "0", "1"},
      {{"1", "2a0h", "", "", 8, kind::kIsa}, {1, 0, 0x2A0, {}, {}, {}, 1, 8}, "1", "2A0h"},
      {{"1", "12", "", "", 8, kind::kIsa}, {1, 0, 0x300, {}, {}, {}, 1, 8}, "1", "300h"},
      {{"5", "10.1.1.1", "70000", "50", 4, kind::kLanConverter},
       {4, 0, 0, "10.1.1.1", std::nullopt, 50, 5, 4},
       "5",
       "10.1.1.1"},
  };
  // Each row is copied because TakeControls rewrites the texts in the controls it is given and the
  // table is const.
  for (auto c : cases) {
    SCOPED_TRACE(c.controls.edit2.toStdString());
    // This call must come before the two checks of the edits, since it is what puts the accepted
    // values back into them, such as 2A0h for 2a0h.
    ExpectSettings(TakeControls(c.controls), c.settings);
    EXPECT_EQ(c.controls.edit1, c.edit1);
    EXPECT_EQ(c.controls.edit2, c.edit2);
  }
}

// Input n is bit n of the set, so 5,0,2 is 0x20 + 0x01 + 0x04 = 0x25, and 1-3,5 is 0x0E + 0x20 =
// 0x2E. Order and repeats do not matter: 2-2,2 is just 0x04. One bad part refuses the whole list,
// as do a falling range and an empty part. The temperature is reached only by the letter t, in
// either case, and never through a range: 0-6 fails even where t is allowed.
TEST(SessionInputList, InputsWithAndWithoutTheTemperature) {
  constexpr ChannelSet t = kTemperatureOnly;
  const struct {
    QString text;
    TemperatureInList temperature;
    std::optional<ChannelSet> set;
  } cases[] = {
      {"0", TemperatureInList::kRefused, 0x01},
      {"0-5", TemperatureInList::kRefused, 0x3F},
      {"5,0,2", TemperatureInList::kRefused, 0x25},
      {"2-2,2", TemperatureInList::kRefused, 0x04},
      {"1-3,5,t", TemperatureInList::kAllowed, 0x2E | t},
      {"T", TemperatureInList::kAllowed, t},
      {"t", TemperatureInList::kRefused, std::nullopt},
      {"6", TemperatureInList::kRefused, std::nullopt},
      {"0-6", TemperatureInList::kAllowed, std::nullopt},
      {"3-1", TemperatureInList::kRefused, std::nullopt},
      {"", TemperatureInList::kAllowed, std::nullopt},
      {"-1", TemperatureInList::kRefused, std::nullopt},
      {"0,", TemperatureInList::kRefused, std::nullopt},
      {"0-1-2", TemperatureInList::kRefused, std::nullopt},
      {"a", TemperatureInList::kAllowed, std::nullopt},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_EQ(ParseInputList(c.text, c.temperature, error), c.set) << c.text.toStdString();
  }
  // The list 0-7 is wrong in both modes, so the two messages can differ only in whether they offer
  // t.
  QString error;
  ParseInputList("0-7", TemperatureInList::kAllowed, error);
  EXPECT_EQ(error, "Neplatný seznam vstupů 0-7; vstupy jsou 0 až 5 a t");
  ParseInputList("0-7", TemperatureInList::kRefused, error);
  EXPECT_EQ(error, "Neplatný seznam vstupů 0-7; vstupy jsou 0 až 5");
}

// Here the order matters, unlike in the input list, and a repeated address keeps its first place:
// 12,3-4,12,4 gives 12, then 3 and 4, and drops the second 12 and 4. The range 254-255 ends at the
// largest uint8_t, where a counter of that type would wrap to 0 instead of passing the end.
// Addresses in a list are decimal only, so 0x10 is refused although a single --address takes 0x17.
TEST(SessionInputList, AddressesInTheOrderGivenEachOnce) {
  using List = std::vector<uint8_t>;
  const struct {
    QString text;
    std::optional<List> list;
  } cases[] = {
      {"1,5,12-14", List{1, 5, 12, 13, 14}},
      {"12,3-4,12,4", List{12, 3, 4}},
      {"0-0", List{0}},
      {"254-255", List{254, 255}},
      {"256", std::nullopt},
      {"5-3", std::nullopt},
      {"1,,2", std::nullopt},
      {"1;2", std::nullopt},
      {"-1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_EQ(ParseAddressList(c.text, error), c.list) << c.text.toStdString();
  }
  QString error;
  ParseAddressList("1,300", error);
  EXPECT_EQ(error, "Neplatný seznam adres 1,300; adresy jsou 0 až 255, např. 1,5,12-14");
  // IsAddressList goes by the form of the text, a comma or a range, and not by whether the
  // addresses are valid: "x," counts as a list, "x" does not.
  for (const char* list : {"1,5", "12-14", "0-0", "x,"}) EXPECT_TRUE(IsAddressList(list)) << list;
  for (const char* one : {"12", "", "x"}) EXPECT_FALSE(IsAddressList(one)) << one;
}

// A suggestion needs a name that is close enough: a letter missing, added, replaced or swapped
// with its neighbour still finds the option, and --adresss shows that two slips may pass. Being
// the start of a name is not enough, so --a suggests nothing.
TEST(SessionCommandLine, AMistypedNameNamesTheNearest) {
  const QStringList options{"--address", "--baud", "--interval", "--inputs", "--ip"};
  const struct {
    QString typed;
    std::optional<QString> meant;
  } cases[] = {
      {"--adress", "--address"},     {"--adresss", "--address"}, {"--addrses", "--address"},
      {"--intervall", "--interval"}, {"--baut", "--baud"},       {"--inptus", "--inputs"},
      {"--zzz", std::nullopt},       {"--a", std::nullopt},      {"--port", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NearestName(c.typed, options), c.meant) << c.typed.toStdString();

  QCommandLineParser parser;
  AddConnectionOptions(parser);
  // parse() only reports failure, while process() would print the error and end the test program.
  // The first string stands for the program name and is not read as an option.
  EXPECT_FALSE(parser.parse({"qr360ctl", "--adress", "1"}));
  EXPECT_EQ(ParseErrorText(parser), "Neznámá volba --adress; myslíte --address?");
  EXPECT_FALSE(parser.parse({"qr360ctl", "--colour"}));
  EXPECT_EQ(ParseErrorText(parser), "Neznámá volba --colour");
  EXPECT_FALSE(parser.parse({"qr360ctl", "--address"}));
  EXPECT_EQ(ParseErrorText(parser), "Chybí hodnota volby --address.");
  // Counts what AddConnectionOptions registered, so adding or removing a connection option means
  // changing this number.
  EXPECT_EQ(OptionNames(parser).size(), 8);

  // Qt prints the arguments section only when a positional argument is registered, so without this
  // line the heading Argumenty: could not appear.
  parser.addPositionalArgument("SOUBOR", "Záloha.");
  const QString help = CzechHelpText(parser);
  for (const char* czech : {"Použití:", "[volby]", "Volby:", "Argumenty:"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(czech))) << czech;
  // Checks that Qt's own English headings were replaced and not merely joined by the Czech ones.
  for (const char* english : {"Usage:", "[options]", "Options:", "Arguments:"})
    EXPECT_FALSE(help.contains(english)) << english;
}

// A watch run of inputs 0 and 5 and the temperature: a good tick and a failed one.
class SessionWatchCsv : public ::testing::Test {
 protected:
  // Builds both rows once for each test. The columns say which inputs are written, and the read
  // set of the good row matches them exactly.
  SessionWatchCsv() {
    columns_.channels = 1 | 1 << 5 | kTemperatureOnly;
    columns_.units[0] = "V";
    columns_.units[5] = columns_.units[kTemperatureChannel] = "°C";
    // The zone is one hour west of UTC, so the instant is 15:03:07.005 UTC whatever the zone of
    // the machine running the test. The 5 ms check that milliseconds keep their leading zeros.
    good_.wallMs =
        QDateTime(QDate(2024, 5, 6), QTime(14, 3, 7, 5), QTimeZone(-3600)).toMSecsSinceEpoch();
    good_.elapsedMs = 1500;
    good_.values.read = columns_.channels;
    // The top byte is the number of decimals, bit 23 the sign and the low bits the digits:
    // 0x03803039 has 3 decimals, the sign set and 0x3039 = 12345.
    good_.values.raw[0] = 0x03803039;                    // -12.345
    good_.values.raw[5] = 0x0300000C;                    // 0.012
    good_.values.raw[kTemperatureChannel] = 0x010000FA;  // 25.0
    // The highest and lowest bits are set, so the value must be written and read as unsigned, with
    // all eight hexadecimal digits.
    good_.din = 0x80000001;
    good_.statusRegister = 0x10;
    failed_.wallMs = good_.wallMs + 500;
    failed_.elapsedMs = 2000;
    failed_.error = " a; \"b\"";  // a status line: one leading space
    // Both rows carry an address in every test, but it reaches the file only when the columns ask
    // for it.
    good_.address = 12;
    failed_.address = 5;
  }
  // The file of one module, or of several with the address column.
  QString File(const CsvDialect& d, bool address = false) {
    TCsvClock clock;
    WatchColumns columns = columns_;
    columns.address = address;
    return WatchCsvHeader(d, columns) + "\n" + WatchCsvRow(d, columns, good_, clock) + "\r\n" +
           WatchCsvRow(d, columns, failed_, clock) + "\n";
  }
  WatchColumns columns_;
  WatchRow good_, failed_;
};

// Rows are compared from the elapsed time on, because the local time before it depends on the
// machine's zone. The failed row has five empty fields, two inputs, temperature, din and status,
// before its error. That error loses its leading space and is quoted with inner quotes doubled.
// The cs form changes the separator and the decimal sign but leaves the hexadecimal fields alone.
TEST_F(SessionWatchCsv, MachineAndCzechSpreadsheetForms) {
  const struct {
    const char* dialect;
    QString header, good, failed;
  } cases[] = {
      {"machine", "time,elapsed_ms,ain0 [V],ain5 [°C],temperature [°C],din,status,error",
       ",1500,-12.345,0.012,25.0,0x80000001,0x00000010,", ",2000,,,,,,\"a; \"\"b\"\"\""},
      {"cs",
       QString(QChar(kByteOrderMark)) +
           "čas;uplynulo_ms;ain0 [V];ain5 [°C];teplota [°C];din;stav;chyba",
       ";1500;-12,345;0,012;25,0;0x80000001;0x00000010;", ";2000;;;;;;\"a; \"\"b\"\"\""},
  };
  for (const auto& c : cases) {
    const CsvDialect d = *CsvDialectNamed(c.dialect);
    TCsvClock clock;
    EXPECT_EQ(WatchCsvHeader(d, columns_), c.header);
    const QString good = WatchCsvRow(d, columns_, good_, clock);
    EXPECT_TRUE(good.endsWith(c.good)) << good.toStdString();
    const QString failed = WatchCsvRow(d, columns_, failed_, clock);
    EXPECT_TRUE(failed.endsWith(c.failed)) << failed.toStdString();
  }
  // With several modules the module's address follows the time.
  EXPECT_TRUE(File(MachineCsv(), true).startsWith("time,elapsed_ms,address,ain0 [V],"));
  EXPECT_TRUE(File(MachineCsv(), true).contains(",1500,12,-12.345,0.012,"));
  EXPECT_TRUE(File(*CsvDialectNamed("cs"), true).contains("čas;uplynulo_ms;adresa;ain0 [V];"));
  EXPECT_FALSE(CsvDialectNamed("excel"));
  EXPECT_EQ(CsvDialectNamed("")->separator, u',');

  // The machine's time: ISO 8601 local time with its zone, the same instant;
  // the spreadsheet's: local time as a Czech spreadsheet reads it.
  TCsvClock clock;
  const QString iso = clock.Time(MachineCsv(), good_.wallMs);
  EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$)")
                  .match(iso)
                  .hasMatch())
      << iso.toStdString();
  // The zone written in the text makes this hold on a machine in any zone. The cs text has none,
  // so the next check builds its expected value from the same local time.
  EXPECT_EQ(QDateTime::fromString(iso, Qt::ISODateWithMs).toMSecsSinceEpoch(), good_.wallMs);
  EXPECT_EQ(clock.Time(*CsvDialectNamed("cs"), good_.wallMs),
            QDateTime::fromMSecsSinceEpoch(good_.wallMs).toString("d.M.yyyy HH:mm:ss,zzz"));
}

// The reader is given bytes only, never the dialect or the columns, so it must work out both from
// the file. The cs time holds no zone, so the instant comes back right only when the file is read
// in the zone it was written in.
TEST_F(SessionWatchCsv, EveryFormReadsBackAsWritten) {
  // The cs form as it was written before it had Czech names and a byte-order mark.
  QString oldCs = File(*CsvDialectNamed("cs")).mid(1);
  // The mid(1) above drops the byte-order mark, which is a single QChar. The replacements touch
  // only header names, so the rows keep their semicolons and decimal commas.
  oldCs.replace("čas;uplynulo_ms", "time;elapsed_ms")
      .replace("teplota", "temperature")
      .replace("stav;chyba", "status;error");
  const struct {
    const char* what;
    QByteArray bytes;
    bool address;
  } files[] = {{"machine", File(MachineCsv()).toUtf8(), false},
               {"cs", File(*CsvDialectNamed("cs")).toUtf8(), false},
               {"cs, English names", oldCs.toUtf8(), false},
               {"machine, several modules", File(MachineCsv(), true).toUtf8(), true},
               {"cs, several modules", File(*CsvDialectNamed("cs"), true).toUtf8(), true}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    QBuffer buffer;
    // Must come before open(): QBuffer ignores setData() on an open buffer.
    buffer.setData(f.bytes);
    buffer.open(QIODevice::ReadOnly);
    TWatchCsvReader reader(buffer);
    QString error;
    // Start takes in the header, so it must succeed before Columns or Next is of use.
    ASSERT_TRUE(reader.Start(error)) << error.toStdString();
    EXPECT_EQ(reader.Columns().channels, columns_.channels);
    EXPECT_EQ(reader.Columns().units, columns_.units);  // "°C" intact
    EXPECT_EQ(reader.Columns().address, f.address);
    WatchRow row;
    ASSERT_TRUE(reader.Next(row, error)) << error.toStdString();
    EXPECT_EQ(row.address, f.address ? std::optional<uint8_t>(12) : std::nullopt);
    EXPECT_EQ(row.wallMs, good_.wallMs);
    EXPECT_EQ(row.elapsedMs, good_.elapsedMs);
    EXPECT_EQ(row.values.read, good_.values.read);
    EXPECT_EQ(row.values.raw, good_.values.raw);
    EXPECT_EQ(row.din, good_.din);
    EXPECT_EQ(row.statusRegister, good_.statusRegister);
    // The same row object is filled again, so the empty read set checked below also shows that
    // nothing of the first row is left over.
    ASSERT_TRUE(reader.Next(row, error)) << error.toStdString();
    EXPECT_EQ(row.address, f.address ? std::optional<uint8_t>(5) : std::nullopt);
    EXPECT_EQ(row.error, "a; \"b\"");
    EXPECT_EQ(row.values.read, 0);
    // At the end of the file Next returns false with an empty error; the text is what tells a bad
    // line from the normal end.
    EXPECT_FALSE(reader.Next(row, error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  }
}

}  // namespace
