/*
 * Exercises TIniFile on a real file in a temporary folder: reading with defaults, editing without
 * disturbing other text, and a save the file system refuses. Changes made through the Write
 * methods are saved by UpdateFile, which reports failure by its result and an error text. Contents
 * are compared as raw bytes, so line ends count too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/IniFile.h"
#include "tests/support/TempFiles.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  QString path_ = dir_.filePath("t.ini");
};

TEST_F(IniFileTest, ReadsStringsAndIntegersWithDefaults) {
  // Mixes CRLF and LF line ends and puts blanks around a key and its value, which the reads must
  // ignore. "$1F" is hexadecimal: 1 * 16 + 15 = 31.
  WriteBytes(path_, Cp("; comment\r\n[Připojení]\r\n Rozhraní = KD-380 \r\nAdresa=$1F\n"
                       "Rychlost=abc\n[COMx]\nČíslo portu=-3\nPrázdný=\n"));
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("Připojení", "Rozhraní", "jkl"), "KD-380");
  EXPECT_EQ(ini.ReadString("PŘIPOJENÍ", "ROZHRANÍ", "jkl"), "KD-380");  // names ignore case
  EXPECT_EQ(ini.ReadInteger("Připojení", "Adresa", 7), 31);
  EXPECT_EQ(ini.ReadInteger("Připojení", "Rychlost", 9600), 9600);  // not an integer
  EXPECT_EQ(ini.ReadInteger("COMx", "Číslo portu", 1), -3);
  // A key that is present but empty gives the default, just like a value that is no integer.
  EXPECT_EQ(ini.ReadInteger("COMx", "Prázdný", 5), 5);
  EXPECT_EQ(ini.ReadString("COMx", "chybí", "x"), "x");
  EXPECT_EQ(ini.ReadString("Chybí", "Adresa", "y"), "y");
}

TEST_F(IniFileTest, WritingKeepsEverythingElseByteForByte) {
  const QByteArray before = Cp("; kept\r\n[A]\r\nx=1\r\n\r\n[Připojení]\r\nAdresa=5\r\n");
  WriteBytes(path_, before);
  TIniFile ini(path_);
  ini.WriteInteger("Připojení", "Adresa", 6);
  ini.WriteString("A", "y", "dvě");
  ini.WriteString("Nová", "Klíč", "ž");
  QString error;
  ASSERT_TRUE(ini.UpdateFile(&error)) << error.toStdString();
  // The new key goes right after the last key of [A], before the blank line; the new section goes
  // to the end of the file.
  EXPECT_EQ(ReadBytes(path_), Cp("; kept\r\n[A]\r\nx=1\r\ny=dvě\r\n\r\n[Připojení]\r\nAdresa=6\r\n"
                                 "[Nová]\r\nKlíč=ž\r\n"));
}

TEST_F(IniFileTest, RefusedWriteReportsThePathAndKeepsTheOldFile) {
  const QByteArray before = Cp("[A]\r\nx=1\r\n");
  WriteBytes(path_, before);
  TIniFile ini(path_);
  ini.WriteString("A", "x", "2");
  // Takes write permission from the folder, not from t.ini: no file can then be created or renamed
  // in it.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                         QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
  QString error;
  bool written = true;
  {
    // Root is not bound by permission bits, so the save runs under this guard, which ends with the
    // block.
    UnprivilegedFiles asUser;
    written = ini.UpdateFile(&error);
  }
  // Without write permission QTemporaryDir could not remove the file when the test ends.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Unable to write to " + path_);
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind
}

}  // namespace
