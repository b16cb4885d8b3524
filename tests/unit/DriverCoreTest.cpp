// The driver core without a bus: which frames are the reply, what the
// deadline reports, and how drivers.ini is read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "devicemap/DriversIni.h"
#include "driverlibs/core/ConverterLock.h"
#include "driverlibs/core/DriverCore.h"
#include "driverlibs/core/OpenFailure.h"
#include "driverlibs/core/ReplySearch.h"
#include "driverlibs/core/StatusTexts.h"
#include "tests/support/ReadmeExample.h"
#include "tests/support/TempDirectory.h"

namespace {

using zframe::Frame;
using Bytes = std::vector<uint8_t>;

Bytes Of(const Frame& f) {
  return Bytes(f.begin(), f.end());
}

TEST(ReplySearch, TakesOnlyTheReplyAndTellsWhatCameAtTheDeadline) {
  const Frame request = zframe::Seal({5, 102, 0, 0, 40, 40, 0, 0});
  const uint8_t tag = zframe::TagOf(request);
  const Frame reply = zframe::Seal({5, 102, 0, tag, 40, 40, 7, 7});
  const Bytes echo = Of(request);
  const Bytes good = Of(reply);
  const Bytes otherCommand = Of(zframe::Seal({5, 103, 0, tag, 40, 40, 7, 7}));
  const Bytes otherAddress = Of(zframe::Seal({6, 102, 0, tag, 40, 40, 7, 7}));
  const Bytes late = Of(zframe::Seal({5, 102, 0, uint8_t(tag + 1), 41, 41, 9, 9}));
  const Bytes noise = {0xFF};
  Bytes damaged = good;
  damaged[5] ^= 0x10;
  Bytes noisyReply = good;
  noisyReply.insert(noisyReply.begin(), {0x00, 0xFF, 0x05});

  const struct {
    const char* what;
    std::vector<Bytes> arrivals;  // chunks of a serial line, or datagrams
    bool streamOnly;
    int32_t status;  // kOk: the reply is found
  } cases[] = {
      {"the reply", {good}, false, zdrv::kOk},
      {"a stray byte, then the reply", {noise, good}, false, zdrv::kOk},
      {"the echo, then the reply", {echo, good}, false, zdrv::kOk},
      {"another command, then the reply", {otherCommand, good}, false, zdrv::kOk},
      {"another module, then the reply", {otherAddress, good}, false, zdrv::kOk},
      {"a late reply, then the reply", {late, good}, false, zdrv::kOk},
      {"nothing", {}, false, zdrv::kTimeout},
      {"only the echo", {echo}, false, zdrv::kTimeout},
      {"only another command", {otherCommand}, false, zdrv::kUnexpectedReply},
      {"only a late reply", {echo, late}, false, zdrv::kUnexpectedReply},
      {"only a damaged reply", {damaged}, false, zdrv::kBadCrc},
      {"the echo and a stray byte", {echo, noise}, false, zdrv::kBadCrc},
      {"three stray bytes glued to the reply", {noisyReply}, true, zdrv::kOk},
      {"the reply in pieces",
       {Bytes(good.begin(), good.begin() + 3), Bytes(good.begin() + 3, good.end())},
       true,
       zdrv::kOk},
      {"half a reply", {Bytes(good.begin(), good.begin() + 6)}, true, zdrv::kBadCrc},
  };
  for (const bool stream : {true, false}) {
    for (const auto& c : cases) {
      if (c.streamOnly && !stream) continue;
      SCOPED_TRACE(std::string(c.what) + (stream ? " (serial)" : " (UDP)"));
      zdrv::ReplySearch search(request);
      bool found = false;
      for (const Bytes& b : c.arrivals) {
        found = stream ? search.FeedStream(b.data(), b.size())
                       : search.FeedDatagram(b.data(), b.size());
        if (found) break;
      }
      EXPECT_EQ(found ? zdrv::kOk : search.DeadlineStatus(), c.status);
      if (found) {
        EXPECT_EQ(search.Reply(), reply);
      }
    }
  }
}

// Requests whose CRC low byte equals their byte 3: an Identify at address 132
// (all zeros after the command) and a write of 201 to register 0 at address 5,
// whose reply under a plain CRC tag would repeat the request byte for byte.
TEST(ReplySearch, TheEchoOfARequestWhoseCrcLowByteIsItsByte3IsNeverTheReply) {
  for (const Frame& request :
       {zframe::Seal({132, 200, 0, 0, 0, 0, 0, 0}), zframe::Seal({5, 103, 0, 0, 0, 0, 201, 201})}) {
    ASSERT_EQ(request[8], request[3]);
    const Frame reply =
        zframe::Seal({request[0], request[1], 0, zframe::TagOf(request), 1, 2, 3, 4});
    for (const bool stream : {true, false}) {
      SCOPED_TRACE(std::to_string(request[0]) + (stream ? " (serial)" : " (UDP)"));
      const auto feed = [stream](zdrv::ReplySearch& s, const Frame& f) {
        return stream ? s.FeedStream(f.data(), f.size()) : s.FeedDatagram(f.data(), f.size());
      };
      zdrv::ReplySearch echoOnly(request);
      EXPECT_FALSE(feed(echoOnly, request));
      EXPECT_FALSE(feed(echoOnly, request));
      EXPECT_EQ(echoOnly.DeadlineStatus(), zdrv::kTimeout);
      zdrv::ReplySearch echoThenReply(request);
      EXPECT_FALSE(feed(echoThenReply, request));
      EXPECT_TRUE(feed(echoThenReply, reply));
      EXPECT_EQ(echoThenReply.Reply(), reply);
    }
  }
}

// A bus scan waits at each silent address, not the whole reply window of a
// connection: over UDP for both frames on the wire and the module's
// turnaround; on a serial line for the first byte of an answer, after the
// request's wire time, the turnaround and one character time.
TEST(ScanWindow, TheWireTimeAndTheTurnaround) {
  const struct {
    int32_t baud, turnaroundMs;
    int64_t window, firstByte;
  } cases[] = {
      {115200, 10, 1736 + 10000, 954 + 10000},   {9600, 10, 20833 + 10000, 11458 + 10000},
      {600, 10, 333333 + 10000, 183333 + 10000}, {115200, 0, 1736, 954},
      {19200, 25, 10416 + 25000, 5729 + 25000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zdrv::ScanWindowMicros(c.baud, c.turnaroundMs), c.window) << c.baud;
    EXPECT_EQ(zdrv::ScanFirstByteMicros(c.baud, c.turnaroundMs), c.firstByte) << c.baud;
  }
}

TEST(OpenFailure, TheReasonSaysWhatToDo) {
  const struct {
    int err;
    const char* reason;
  } cases[] = {
      {EACCES, "přístup odepřen — přidejte uživatele do skupiny dialout"},
      {ENOENT, "zařízení neexistuje — zkontrolujte kabel a název v drivers.ini"},
      {EBUSY, "používá je jiný program — nejprve jej ukončete"},
      {ENODEV, "zařízení není připojeno — zkontrolujte, zda je konvertor zapojen"},
  };
  for (const auto& c : cases) EXPECT_EQ(zdrv::OpenFailureReason(c.err), c.reason) << c.err;
}

class IniFile {
 public:
  explicit IniFile(const std::string& text) {
    char name[] = "/tmp/drivers-ini-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    std::ofstream(path_) << text;
  }
  ~IniFile() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(DriversIni, ReadmeExampleWithCommentsAndAnyCase) {
  const std::string readme = ReadmeDriversIniExample();
  ASSERT_NE(readme.find("; "), std::string::npos) << "the README's example has inline comments";
  const IniFile ini(readme + "[Other]\nCOM2=/dev/tty#2\n# COM3=/dev/ttyS9\n  ; COM4=/dev/ttyS9\n");
  const struct {
    const char* section;
    const char* key;
    const char* value;  // nullptr: no entry
  } cases[] = {
      {"ZCOM380", "COM1", "/dev/ttyUSB0"}, {"zcom380", "com1", "/dev/ttyUSB0"},
      {"ZKD1380", "DEVICE", "/dev/ttyS4"}, {"ZVH1380", "device", "/dev/ttyUSB1"},
      {"ZKD380", "300", "/dev/ttyS2"},     {"other", "com2", "/dev/tty#2"},
      {"Other", "COM3", nullptr},          {"Other", "COM4", nullptr},
      {"ZCOM380", "COM2", nullptr},
  };
  for (const auto& c : cases) {
    const auto v = devicemap::IniValue(ini.path(), c.section, c.key);
    if (c.value == nullptr) {
      EXPECT_FALSE(v) << c.section << "/" << c.key;
    } else {
      EXPECT_EQ(v.value_or("(none)"), c.value) << c.section << "/" << c.key;
    }
  }
  // A whole section through the same reading: keys as written, in file order.
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(devicemap::IniSection(ini.path(), "zcom380"), (Pairs{{"COM1", "/dev/ttyUSB0"}}));
  EXPECT_EQ(devicemap::IniSection(ini.path(), "OTHER"), (Pairs{{"COM2", "/dev/tty#2"}}));
  EXPECT_TRUE(devicemap::IniSection(ini.path(), "ZQR1380").empty());
}

// Only a regular file of at most 1 MB whose lines are at most 4 KiB long and
// hold no NUL is read; anything else is refused whole with a reason that
// repeats none of its text, and gives no value (a path is never cut at a NUL).
TEST(DriversIni, OnlyAFileThatCanBeReadWholeAndSafelyIsRead) {
  TempDirectory dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string d = dir.Path();
  const auto file = [&](const std::string& name, const std::string& text) {
    std::ofstream(d + "/" + name, std::ios::binary) << text;
    return d + "/" + name;
  };
  const std::string longLine = "COM1=/dev/" + std::string(4096, 'x') + "\n";
  ASSERT_EQ(symlink("/dev/zero", (d + "/zero").c_str()), 0);
  ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string fault;
  } cases[] = {
      {d + "/zero", "není to obyčejný soubor — drivers.ini musí být textový soubor"},
      {d + "/fifo", "není to obyčejný soubor — drivers.ini musí být textový soubor"},
      {d, "není to obyčejný soubor — drivers.ini musí být textový soubor"},
      {file("huge", "[ZCOM380]\n" + std::string(1024 * 1024, ';')),
       "soubor je větší než 1 MB — drivers.ini to není"},
      {file("long", "[ZCOM380]\r\n" + longLine),
       "řádek 2 je delší než 4 KiB — opravte drivers.ini"},
      {file("nul", "[ZCOM380]\n\nCOM1=/dev/ttyUSB0" + std::string(1, '\0') + "-other\n"),
       "řádek 3 obsahuje znak NUL — opravte drivers.ini"},
      {file("edge", "[ZCOM380]\nCOM1=/dev/" + std::string(4096 - 10, 'x') + "\n"), ""},
      {d + "/missing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(devicemap::IniFault(c.path), c.fault);
    EXPECT_EQ(devicemap::IniValue(c.path, "ZCOM380", "COM1").has_value(), c.path == d + "/edge");
  }
}

// The LAN converter's lock is named by address and port: two converters on
// one address with different ports are held at once, one port only once. A
// link planted under the lock's name is not followed, and the reason is Czech.
TEST(ConverterLock, OnePerAddressAndPortWithCzechReasons) {
  const int port = 40000 + getpid() % 20000;
  zdrv::ConverterLock first, second, again;
  ASSERT_EQ(first.Take("127.0.0.77", port), 0);
  EXPECT_EQ(second.Take("127.0.0.77", port + 1), 0);
  EXPECT_EQ(again.Take("127.0.0.77", port), EWOULDBLOCK);

  const std::string planted =
      zdrv::LockDirectory() + "/qr360-udp-127.0.0.78-" + std::to_string(port) + ".lock";
  ASSERT_EQ(symlink("/nonexistent-target", planted.c_str()), 0);
  zdrv::ConverterLock linked;
  const int err = linked.Take("127.0.0.78", port);
  unlink(planted.c_str());
  EXPECT_EQ(err, ELOOP);
  EXPECT_EQ(zdrv::LockFailureReason(err), "na jeho místě je symbolický odkaz");
  EXPECT_EQ(zdrv::LockFailureReason(EACCES), "chybí oprávnění");
  EXPECT_EQ(zdrv::LockFailureReason(EMLINK), "chyba systému " + std::to_string(EMLINK));
}

}  // namespace
