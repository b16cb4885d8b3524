// Where the programs write files: only to a new name or over a regular file
// with one link. The special files are made in the test's own folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/IniFile.h"
#include "common/RegularFile.h"
#include "tests/support/DeviceNode.h"
#include "tests/support/TempFiles.h"

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    WriteBytes(Path("regular"), "old");
    WriteBytes(Path("linked"), "old");
    ASSERT_EQ(link(Name("linked").c_str(), Name("second-name").c_str()), 0);
    ASSERT_EQ(mkfifo(Name("fifo").c_str(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    const std::string device = DeviceNodeIn(dir_.path().toStdString());
    ASSERT_FALSE(device.empty());
    ASSERT_EQ(symlink(device.c_str(), Name("to-null").c_str()), 0);
    ASSERT_EQ(symlink(Name("regular").c_str(), Name("to-regular").c_str()), 0);
    socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Name("socket").c_str());
    ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  void TearDown() override { close(socket_); }

  QString Path(const char* name) const { return dir_.filePath(name); }
  std::string Name(const char* name) const { return Path(name).toStdString(); }
  mode_t Kind(const char* name) const {
    struct stat st {};
    lstat(Name(name).c_str(), &st);
    return st.st_mode & S_IFMT;
  }

  QTemporaryDir dir_;
  int socket_ = -1;
};

const struct {
  const char* name;
  const char* reason;  // nullptr: may be written
} kTargets[] = {
    {"new", nullptr},
    {"regular", nullptr},
    {"to-regular", nullptr},  // a link counts as what it leads to
    {"fifo", "je to pojmenovaná roura (FIFO), ne obyčejný soubor"},
    {"to-null", "je to zařízení, ne obyčejný soubor"},
    {"folder", "je to složka"},
    {"socket", "je to soket, ne obyčejný soubor"},
    {"linked", "soubor má 2 pevné odkazy; přepsáním by se odkazy rozpojily"},
};

TEST_F(RegularFileTest, OnlyANewNameOrARegularFileWithOneLinkIsWritten) {
  for (const auto& t : kTargets) {
    SCOPED_TRACE(t.name);
    const auto refusal = WriteRefusal(Path(t.name));
    EXPECT_EQ(refusal.value_or("allowed"), t.reason ? t.reason : "allowed");
    const mode_t before = Kind(t.name);

    // Replaced whole: a refused name is left as it was.
    CheckedSaveFile saved(Path(t.name));
    const bool opened = saved.open(QIODevice::WriteOnly);
    EXPECT_EQ(opened, t.reason == nullptr);
    EXPECT_EQ(saved.Refusal(), t.reason ? t.reason : "");
    if (opened) {
      saved.write("new");
      EXPECT_TRUE(saved.commit());
      EXPECT_EQ(ReadBytes(Path(t.name)), "new");
      WriteBytes(Path("regular"), "old");
    } else {
      EXPECT_EQ(Kind(t.name), before);
    }

    // Written in place: neither a FIFO without a reader nor anything else refused waits or changes.
    QFile inPlace;
    QString reason;
    EXPECT_EQ(OpenInPlace(inPlace, Path(t.name), true, reason), t.reason == nullptr);
    EXPECT_EQ(reason, t.reason ? t.reason : "");
    if (!t.reason) {
      EXPECT_EQ(inPlace.write("+"), 1);
      inPlace.close();
      QFile::remove(Path("new"));
    }
    EXPECT_EQ(ReadBytes(Path("linked")), "old");
  }
  EXPECT_EQ(ReadBytes(Path("regular")), "old+");  // appended through the link too
}

TEST_F(RegularFileTest, InPlaceAFifoWithAReaderIsRefusedAndAFileIsEmptiedOnlyWhenAllowed) {
  const int reader = open(Name("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  QFile file;
  QString reason;
  EXPECT_FALSE(OpenInPlace(file, Path("fifo"), false, reason));
  EXPECT_EQ(reason, "je to pojmenovaná roura (FIFO), ne obyčejný soubor");
  close(reader);

  EXPECT_FALSE(OpenInPlace(file, Path("linked"), false, reason));
  EXPECT_EQ(ReadBytes(Path("linked")), "old");
  ASSERT_TRUE(OpenInPlace(file, Path("regular"), false, reason));
  file.write("x");
  file.close();
  EXPECT_EQ(ReadBytes(Path("regular")), "x");
}

// A device node made here (root only): neither replaced nor written into.
TEST_F(RegularFileTest, ADeviceNodeIsNeverReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  CheckedSaveFile file(Path("null-device"));
  EXPECT_FALSE(file.open(QIODevice::WriteOnly));
  EXPECT_EQ(file.Refusal(), "je to zařízení, ne obyčejný soubor");
  EXPECT_EQ(Kind("null-device"), S_IFCHR);
}

// The settings file is written under the same rule; its error stays the one it has.
TEST_F(RegularFileTest, TheSettingsFileIsNotWrittenOverAFifo) {
  TIniFile ini(Path("fifo"));
  ini.WriteString("A", "x", "1");
  QString error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_EQ(error, "Unable to write to " + Path("fifo"));
  EXPECT_EQ(Kind("fifo"), S_IFIFO);
}

}  // namespace
