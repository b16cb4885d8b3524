// Faults of the settings file W_qr360.ini, one row each, judged by the bytes
// on disk and the files beside it: an empty section header "[]", temporaries
// left by a save that was killed, and ends of the program without a close
// event (quit(), SIGTERM, SIGHUP), which must save and shut the driver down.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <fstream>
#include <string>

#include "app/Hlavni.h"
#include "common/Settings.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/FakeDriverTest.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"

namespace {

// How a row's run ends. Save writes a default record over the file without reading it, LoadAndSave
// reads the file first, Quit runs the main window in this process, and the two signals go to a
// copy of the program run as a child process.
enum class End { Save, LoadAndSave, Quit, SigTerm, SigHup };

struct FileOnDisk {
  const char* name;
  const char* text;  // UTF-8, on disk in Windows-1250 unless it begins with a byte order mark
  int ageSeconds;    // how long ago it was last changed
};

// Used for the files placed and for the expected result alike, so both can be written as UTF-8 in
// the table. Text with a byte order mark passes through byte for byte, which lets a row put raw
// Windows-1250 bytes such as F8 behind the mark.
QByteArray OnDisk(const char* text) {
  const QByteArray utf8(text);
  return utf8.startsWith("\xEF\xBB\xBF") ? utf8 : Cp(text);
}

const char kVh1380Addr5[] = "[Připojení]\r\nRozhraní=VH-1380\r\nAdresa=5\r\n";
// The saved form of the file above: what was read is kept, and the missing Rychlost is added with
// its default of 9600.
const char kVh1380Addr5Saved[] = "[Připojení]\r\nRozhraní=VH-1380\r\nAdresa=5\r\nRychlost=9600\r\n";

void Place(const QDir& dir, const FileOnDisk& f) {
  const QString path = dir.filePath(QString::fromUtf8(f.name));
  WriteBytes(path, OnDisk(f.text));
  // The time is set last, since writing the text would set it to now. setFileTime needs an open
  // file, and ReadWrite leaves the bytes in place.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-f.ageSeconds),
                               QFileDevice::FileModificationTime));
}

// Bit of a signal in a mask of /proc/<pid>/status.
bool Blocks(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigBlk:", 0) == 0) {
      // The mask is hexadecimal with signal 1 in bit 0, so SIGTERM, number 15, is bit 14 or
      // 0x4000. stoull skips the tab after the colon.
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
  }
  // Also the answer when the process has gone and its status file cannot be opened.
  return false;
}

// Runs a copy of the program in dir (its settings file is the one beside
// it), waits until it catches the signal, sends it and waits for the end.
void RunProgramAndSignal(const QDir& dir, int signal) {
  const QString program = dir.filePath(QStringLiteral("qr360"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QR360_APP_PATH), program));
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, {});
  ASSERT_TRUE(process.waitForStarted(10000));
  const pid_t pid = static_cast<pid_t>(process.processId());
  // The program is ready once it blocks the signal. Sent earlier, the signal would take its
  // default action and end the process before anything was saved. The wait is at most 200 times 50
  // ms, about 10 seconds.
  for (int i = 0; i < 200 && !Blocks(pid, signal); ++i) QThread::msleep(50);
  ASSERT_TRUE(Blocks(pid, signal)) << "the program never caught the signal";
  ::kill(pid, signal);
  ASSERT_TRUE(process.waitForFinished(30000));
  // Death by the signal itself would be reported as CrashExit, so this shows that the program
  // ended on its own.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  // The row compares the whole directory afterwards, and the copy would count as an extra file.
  QFile::remove(program);
}

class SettingsFileFaultsTest : public FakeDriverTest {};

// Each row places its files, runs its end, then compares the settings file byte for byte and the
// directory as a whole. In the first row the save without a load turns Adresa=3 into the default
// 0, while Adresa=77 under the empty header must survive, because it belongs to another section.
TEST_F(SettingsFileFaultsTest, BytesOnDiskAfterEachEnd) {
  const struct {
    const char* what;
    // In the row on stale temporaries, the files that go have six letters or digits after the
    // settings file's name and some age. A suffix of seven characters, one with a dash, another
    // base name or an age of 0 keeps a file.
    std::vector<FileOnDisk> before;
    End end;
    const char* saved;       // W_qr360.ini afterwards
    // Written in the order files.sort() gives, by character code: the capital W of W_qr360.ini
    // comes before other.ini.
    QStringList filesAfter;  // every file in the directory afterwards
  } rows[] = {
      {"an empty section header keeps its keys",
       {{"W_qr360.ini", "[Připojení]\r\nRozhraní=COMx\r\nAdresa=3\r\n[]\r\nAdresa=77\r\n", 0}},
       End::Save,
       "[Připojení]\r\nRozhraní=COMx\r\nAdresa=0\r\nRychlost=9600\r\n[]\r\nAdresa=77\r\n"
       "[COMx]\r\nČíslo portu=1\r\n",
       {"W_qr360.ini"}},
      {"headers are written back as they were",
       {{"W_qr360.ini", "  [ COMx ]  \r\nČíslo portu=4\r\n[]\r\n[]\r\nx=1\r\n", 0}},
       End::Save,
       "  [ COMx ]  \r\nČíslo portu=1\r\n[]\r\n[]\r\nx=1\r\n"
       "[Připojení]\r\nRozhraní=COMx\r\nAdresa=0\r\nRychlost=9600\r\n",
       {"W_qr360.ini"}},
      {"lines ending in CR alone are read",
       {{"W_qr360.ini", "[Připojení]\rRozhraní=VH-1380\rAdresa=5\r", 0}},
       End::LoadAndSave,
       kVh1380Addr5Saved,
       {"W_qr360.ini"}},
      {"a UTF-8 file with a byte order mark is read and kept UTF-8",
       {{"W_qr360.ini", "\xEF\xBB\xBF[Připojení]\r\nRozhraní=VH-1380\r\nAdresa=5\r\n", 0}},
       End::LoadAndSave,
       "\xEF\xBB\xBF[Připojení]\r\nRozhraní=VH-1380\r\nAdresa=5\r\nRychlost=9600\r\n",
       {"W_qr360.ini"}},
      {"a Windows-1250 file after a byte order mark keeps the mark",
       {{"W_qr360.ini", "\xEF\xBB\xBF[P\xF8ipojen\xED]\r\nRozhran\xED=VH-1380\r\n", 0}},
       End::LoadAndSave,
       "\xEF\xBB\xBF[P\xF8ipojen\xED]\r\nRozhran\xED=VH-1380\r\nAdresa=0\r\n"
       "Rychlost=9600\r\n",
       {"W_qr360.ini"}},
      {"a save removes stale temporaries of its own, nothing else",
       {{"W_qr360.ini.AbC12x", "[Připojení]\r\n", 3600},
        {"W_qr360.ini.Qwerty", "", 60},
        {"W_qr360.ini.young1", "", 0},  // may be another instance's save running now
        {"W_qr360.ini.bak", "", 3600},
        {"W_qr360.ini.1234567", "", 3600},
        {"W_qr360.ini.ab-def", "", 3600},
        {"other.ini.ABCDEF", "", 3600}},
       End::Save,
       "[Připojení]\r\nRozhraní=COMx\r\nAdresa=0\r\nRychlost=9600\r\n[COMx]\r\nČíslo portu=1\r\n",
       {"W_qr360.ini", "W_qr360.ini.1234567", "W_qr360.ini.ab-def", "W_qr360.ini.bak",
        "W_qr360.ini.young1", "other.ini.ABCDEF"}},
      {"quit() without closing the window saves",
       {{"W_qr360.ini", kVh1380Addr5, 0}},
       End::Quit,
       kVh1380Addr5Saved,
       {"W_qr360.ini"}},
      {"SIGTERM saves",
       {{"W_qr360.ini", kVh1380Addr5, 0}},
       End::SigTerm,
       kVh1380Addr5Saved,
       {"W_qr360.ini"}},
      {"SIGHUP saves",
       {{"W_qr360.ini", kVh1380Addr5, 0}},
       End::SigHup,
       kVh1380Addr5Saved,
       {"W_qr360.ini"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The driver's counts and the directory start empty for each row, so neither Done calls nor
    // files carry over.
    fake::Reset();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString ini = dir.filePath(QStringLiteral("W_qr360.ini"));
    for (const FileOnDisk& f : row.before) Place(dir, f);

    switch (row.end) {
      case End::Save: {
        TData data{};
        SetDefaults(&data);
        ASSERT_TRUE(SaveSettings(&data, nullptr, ini));
        break;
      }
      case End::LoadAndSave: {
        TData data{};
        SetDefaults(&data);
        ASSERT_TRUE(LoadSettings(&data, ini));
        // The record now holds what the load understood. Had it missed the interface, the default
        // COMx would be written in place of VH-1380.
        ASSERT_TRUE(SaveSettings(&data, nullptr, ini));
        break;
      }
      case End::Quit: {
        TForm1 form(ini);
        int32_t handle = 0;
        ASSERT_EQ(DriverInit(3, handle, TInitParams{}), 0);
        form.Data()->Connected = 1;
        form.Data()->DriverHandle = handle;
        form.show();
        // quit() has no effect before the event loop runs, so it is posted for exec() to deliver.
        // No close event is sent to the window.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        // Checked while the form still exists, so the save and Done cannot be the work of its
        // destructor.
        EXPECT_EQ(form.Data(), nullptr);  // the record is gone
        EXPECT_EQ(fake::Driver().Count("Done"), 1);
        EXPECT_EQ(fake::Driver().doneHandleIn, handle);
        break;
      }
      case End::SigTerm:
        RunProgramAndSignal(dir, SIGTERM);
        break;
      case End::SigHup:
        RunProgramAndSignal(dir, SIGHUP);
        break;
    }
    EXPECT_EQ(ReadBytes(ini), OnDisk(row.saved));
    // Hidden files are listed too, so a leftover whose name begins with a dot would also fail the
    // row.
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    files.sort();
    EXPECT_EQ(files, row.filesAfter);
  }
}

}  // namespace
