/*
 * Checks how the settings record is loaded from and saved to an INI file, mostly by comparing the
 * exact bytes on disk. Loading depends on the interface name: without a usable one the record
 * stays as it was, otherwise the sections present are read whatever the kind. Saving writes the
 * common keys and the section of the current kind, and leaves other sections already in the file
 * alone. The fixture gives each test a temporary folder and a record set to its defaults. The
 * remaining cases cover the choice of the file's folder, a write cut short and a null record.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "common/Dekl.h"
#include "common/Settings.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaults(&data_); }
  QTemporaryDir dir_;
  // Built from dir_, so it must stay declared after it. The folder and the file go when the
  // fixture is destroyed.
  QString path_ = dir_.filePath("W_qr360.ini");
  TData data_{};
};

TEST_F(SettingsTest, NoFileKeepsDefaultsAndTheFirstSaveCreatesIt) {
  EXPECT_FALSE(LoadSettings(&data_, path_));
  EXPECT_EQ(data_.BaudRate, 9600u);
  ASSERT_TRUE(SaveSettings(&data_, nullptr, path_));
  EXPECT_EQ(ReadBytes(path_), Cp("[Připojení]\r\nRozhraní=COMx\r\nAdresa=0\r\nRychlost=9600\r\n"
                                 "[COMx]\r\nČíslo portu=1\r\n"));
}

// The chosen interface is QR-1380, yet the sections of the other kinds are read too. Values are
// cut to the width of their field, so COM port 259 becomes 259 - 256 = 3.
TEST_F(SettingsTest, LoadReadsEverySectionAndCutsToFieldWidth) {
  WriteBytes(path_, Cp("[Připojení]\r\nRozhraní=QR-1380\r\nAdresa=300\r\nRychlost=14400\r\n"
                       "[KD-380]\r\nBázová adresa=768\r\n[COMx]\r\nČíslo portu=259\r\n"
                       "[QR-1380]\r\nIP adresa=10.0.0.7\r\nUDP port=6000\r\nUDP timeout=250\r\n"
                       "[LAN]\r\nIP adresa=10.0.0.8\r\nUDP port=6001\r\nUDP timeout=x\r\n"));
  // Cleared so that the 0x300 checked below can only come from the file's 768.
  data_.IsaBaseAddress = 0;
  EXPECT_TRUE(LoadSettings(&data_, path_));
  EXPECT_EQ(data_.InterfaceKind, 4);
  EXPECT_EQ(data_.ModuleAddress, 44);  // 300 cut to 8 bits
  EXPECT_EQ(data_.BaudRate, 14400u);   // no range test on load
  EXPECT_EQ(data_.IsaBaseAddress, 0x300);
  EXPECT_EQ(data_.ComPort, 3);
  EXPECT_EQ(data_.ConverterIpAddress, "10.0.0.7");
  EXPECT_EQ(data_.ConverterUdpPort, 6000u);
  EXPECT_EQ(data_.ConverterUdpTimeout, 250u);
  EXPECT_EQ(data_.LanIpAddress, "10.0.0.8");
  EXPECT_EQ(data_.LanUdpPort, 6001u);
  EXPECT_EQ(data_.LanUdpTimeout, 100u);  // not an integer: field unchanged
}

// A name that is present lets the load go on even when it matches no kind: comx leaves the kind at
// 3 but still reads address 9. With no name, or with jkl, the load returns false and the address
// stays 0.
TEST_F(SettingsTest, InterfaceNameDecidesWhetherAndWhichKind) {
  const struct {
    const char* file;
    bool loaded;
    uint8_t kind;
    uint8_t address;
  } cases[] = {
      {"[Připojení]\r\nRozhraní=comx\r\nAdresa=9\r\n", true, 3, 9},  // lower case matches nothing
      {"[Připojení]\r\nAdresa=9\r\n", false, 3, 0},                  // no name: nothing read
      {"[Připojení]\r\nRozhraní=jkl\r\nAdresa=9\r\n", false, 3, 0},  // the empty-file marker
      {"[Připojení]\r\nRozhraní=VH-1380\r\nAdresa=9\r\n", true, 3, 9},
      {"[Připojení]\r\nRozhraní=KD-1380\r\n", true, 2, 0},
  };
  for (const auto& c : cases) {
    // Resets the address that an earlier row may have loaded; the kind is then set to 3 to show
    // whether a load changes it.
    SetDefaults(&data_);
    data_.InterfaceKind = 3;
    WriteBytes(path_, Cp(c.file));
    EXPECT_EQ(LoadSettings(&data_, path_), c.loaded) << c.file;
    EXPECT_EQ(data_.InterfaceKind, c.kind) << c.file;
    EXPECT_EQ(data_.ModuleAddress, c.address) << c.file;
  }
}

TEST_F(SettingsTest, LanSurvivesALoadAndASave) {
  const QByteArray file =
      Cp("[Připojení]\r\nRozhraní=LAN\r\nAdresa=2\r\nRychlost=19200\r\n"
         "[LAN]\r\nIP adresa=10.1.1.1\r\nUDP port=7000\r\nUDP timeout=300\r\n");
  WriteBytes(path_, file);
  ASSERT_TRUE(LoadSettings(&data_, path_));
  EXPECT_EQ(data_.InterfaceKind, kind::kLan);
  ASSERT_TRUE(SaveSettings(&data_, nullptr, path_));
  EXPECT_EQ(ReadBytes(path_), file);
}

// The PCI kind has no section of its own, so only the common keys change. The new COM port 9 is
// not written, and the file keeps its 4.
TEST_F(SettingsTest, SaveWritesOnlyTheKeysOfTheCurrentKind) {
  const QByteArray others =
      Cp("[COMx]\r\nČíslo portu=4\r\n[KD-380]\r\nBázová adresa=512\r\n"
         "[QR-1380]\r\nIP adresa=1.2.3.4\r\nUDP port=1\r\nUDP timeout=2\r\n");
  WriteBytes(path_, Cp("[Připojení]\r\nRozhraní=COMx\r\nAdresa=1\r\nRychlost=600\r\n") + others);
  data_.InterfaceKind = kind::kPci;
  data_.ComPort = 9;
  data_.ModuleAddress = 12;
  data_.BaudRate = 115200;
  ASSERT_TRUE(SaveSettings(&data_, nullptr, path_));
  EXPECT_EQ(ReadBytes(path_),
            Cp("[Připojení]\r\nRozhraní=KD-1380\r\nAdresa=12\r\nRychlost=115200\r\n") + others);
}

TEST_F(SettingsTest, SaveByKind) {
  const struct {
    uint8_t kind;
    const char* expected;
  } cases[] = {
      {1,
       "[Připojení]\r\nRozhraní=KD-380\r\nAdresa=0\r\nRychlost=9600\r\n"
       "[KD-380]\r\nBázová adresa=672\r\n"},  // base address in decimal
      {4,
       "[Připojení]\r\nRozhraní=QR-1380\r\nAdresa=0\r\nRychlost=9600\r\n"
       "[QR-1380]\r\nIP adresa=192.168.0.99\r\nUDP port=5000\r\nUDP timeout=100\r\n"},
      {255,
       "[Připojení]\r\nRozhraní=COMx\r\nAdresa=0\r\nRychlost=9600\r\n"
       "[COMx]\r\nČíslo portu=1\r\n"},  // no interface chosen: as the COM port
  };
  for (const auto& c : cases) {
    // Save keeps sections it finds, so a file left from the previous kind would add its section to
    // the expected bytes.
    QFile::remove(path_);
    SetDefaults(&data_);
    data_.InterfaceKind = c.kind;
    data_.IsaBaseAddress = 0x2A0;
    ASSERT_TRUE(SaveSettings(&data_, nullptr, path_));
    EXPECT_EQ(ReadBytes(path_), Cp(c.expected)) << int(c.kind);
  }
}

TEST_F(SettingsTest, UnsignedFieldsSurviveARoundTrip) {
  // Both values are above 2147483647, the largest signed 32-bit number, so treating the field as
  // signed anywhere on the way would break them.
  for (const uint32_t value : {0x80000000u, 0xFFFFFFF0u}) {
    data_.BaudRate = value;
    ASSERT_TRUE(SaveSettings(&data_, nullptr, path_));
    // Wipes the saved rate, so that a match after loading can come only from the file.
    SetDefaults(&data_);
    ASSERT_TRUE(LoadSettings(&data_, path_));
    EXPECT_EQ(data_.BaudRate, value);
  }
}

// The file is replaced whole or not at all: a save that cannot write the new
// file to its end (here the file-size limit) fails and leaves the old bytes.
TEST_F(SettingsTest, ASaveCutShortKeepsTheOldFile) {
  ASSERT_TRUE(SaveSettings(&data_, nullptr, path_));
  const QByteArray before = ReadBytes(path_);
  data_.ConverterIpAddress = QString(4000, u'9');  // a file far over the limit below
  data_.InterfaceKind = kind::kLanConverter;
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that SaveSettings can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Lowers only the soft limit, which an ordinary process may raise again up to the hard one. The
  // 4000-character address alone takes the new file past 512 bytes.
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool saved = SaveSettings(&data_, &error, path_);
  // The limit holds for the whole process, the test's own output to a file included, so it and the
  // signal handler are restored before the results are checked.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(error, "Unable to write to " + path_);
  EXPECT_EQ(ReadBytes(path_), before);
}

// The flag chooses between the program's folder (true) and the configuration folder (false).
// Asking for the path creates nothing; SaveSettings makes the missing folders, here both config
// and qr360.
TEST(SettingsFile, BesideTheProgramOrInTheUsersConfigurationFolder) {
  QTemporaryDir dir;
  const QString config = dir.filePath("config/qr360");
  EXPECT_EQ(SettingsFilePathFor("/opt/qr360/bin", true, config), "/opt/qr360/bin/W_qr360.ini");
  EXPECT_EQ(SettingsFilePathFor("/opt/qr360/bin", false, config), config + "/W_qr360.ini");
  EXPECT_FALSE(QFileInfo(config).exists());  // looking it up makes nothing
  TData data;
  ASSERT_TRUE(SaveSettings(&data, nullptr, config + "/W_qr360.ini"));  // the first save makes it
  EXPECT_TRUE(QFileInfo(config + "/W_qr360.ini").isFile());
  EXPECT_EQ(SettingsFilePathFor("/opt/qr360/bin", false, ""), "/opt/qr360/bin/W_qr360.ini");
}

// A null record is refused by both calls, and the refused save must not leave an empty file
// behind.
TEST_F(SettingsTest, AbsentRecord) {
  EXPECT_FALSE(LoadSettings(nullptr, path_));
  EXPECT_FALSE(SaveSettings(nullptr, nullptr, path_));
  EXPECT_FALSE(QFile::exists(path_));
}

}  // namespace
