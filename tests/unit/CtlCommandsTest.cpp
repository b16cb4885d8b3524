// qr360ctl's commands against a module in this process: a module that
// refuses or keeps another value gives exit code 1 and its status text on
// standard error, as a line without the status bar's leading space.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <map>

#include "ctl/Backup.h"
#include "tests/support/CtlInProcess.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"

namespace {

constexpr int32_t kReadRegister = 102, kWriteRegister = 103, kWriteChannel = 1, kReadStatus = 100,
                  kClearStatus = 101, kIdentify = 200;

// From the first-th exchange after the connection on (counting from 1), count
// replies are lost: the driver reports no answer. With heard, the module
// still takes the request (a write is done), otherwise it never hears it.
void LoseReplies(int first, int count, bool heard) {
  auto inner = fake::Driver().sendHandler;
  auto n = std::make_shared<int>(0);
  fake::Driver().sendHandler = [=](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
    if (rq[1] == kIdentify && *n == 0) return inner(rq, rp, x, ms);
    const int k = ++*n;
    if (k < first || k >= first + count) return inner(rq, rp, x, ms);
    if (heard) inner(rq, rp, x, ms);
    return int32_t{1};
  };
}

int Requests(int32_t command) {
  int n = 0;
  for (const auto& rq : fake::Driver().requests) n += rq[1] == command;
  return n;
}

TEST(CtlCommands, ModuleFailuresGiveExitCode1AndTheirStatusText) {
  const struct {
    QStringList args;
    int32_t refusedCommand;  // the command the module answers with status 24
    bool keepsAnotherValue;  // register reads answer one more than was written
    const char* err;         // nullptr: the text of status 24
    bool output;             // a watch line precedes: the failed tick's
  } cases[] = {
      {{"config", "set", "voltage-gain=5"},
       0,
       true,
       "Chyba zápisu dat.\nNic nebylo zapsáno.\n"
       "Modul nyní: voltage-gain=10246\n",  // each byte read one above what it holds
       false},
      {{"config", "get"}, kReadRegister, false, nullptr, false},
      {{"dout", "set", "0x1"}, kWriteChannel, false, nullptr, false},
      {{"status", "clear"}, kClearStatus, false, nullptr, false},
      {{"watch", "--once"}, kReadRegister, false, nullptr, false},  // the units
      {{"watch", "--once"}, kReadStatus, false, nullptr, true},     // the tick
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    InProcessModule bus;
    // Identification (the connection) always answers.
    InterceptModule([&](const int32_t* rq) { return rq[1] == c.refusedCommand ? 24 : 0; },
                    [&](const int32_t* rq, int32_t* rp) {
                      if (c.keepsAnotherValue && rq[1] == kReadRegister) rp[2] = rp[3] = rp[2] + 1;
                    });
    const CtlRun r = Ctl(c.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.isEmpty(), !c.output) << r.out.toStdString();
    // The fake driver's text for status 24, without the status bar's space.
    const QString text = QString::fromUtf8(c.err ? c.err : "chyba ovladače 24\n");
    // Alone, or after the watch summary.
    EXPECT_TRUE(r.err == text || (c.args[0] == "watch" && r.err.endsWith("\n" + text)))
        << r.err.toStdString();
  }
}

// dout set decides by the write's status, not by the text shown for it.
TEST(CtlCommands, OutputsSetByTheWritesStatus) {
  InProcessModule bus;
  const CtlRun r = Ctl({"dout", "set", "0x80000001"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Výstupy nastaveny: 0x80000001\n");
  EXPECT_EQ(bus.module.DoutLogical(), 0x80000001u);
}

// A write of several registers that fails part-way says exactly which
// registers were written, judged by what the module holds now (read back
// where it answers): the register whose write failed counts as written when
// the module holds its new value, and as possibly written when that cannot
// be read.
TEST(CtlCommands, APartialWriteSaysExactlyWhatWasWrittenAndWhatTheModuleHolds) {
  const struct {
    int first, count;
    bool heard;
    int32_t refused;  // a module status for the first write instead
    QString err;
  } cases[] = {
      // The write of register 42 is lost: three registers written.
      {7, 1, false, 0,
       "chyba ovladače 1\nZapsáno a ověřeno: din-negation [33, 36, 39]\n"
       "Modul nyní: din-negation=0xFF345678\n"},
      // The read-back of register 39 is lost after the module wrote it.
      {6, 1, true, 0,
       "chyba ovladače 1\nZapsáno a ověřeno: din-negation [33, 36, 39]\n"
       "Modul nyní: din-negation=0xFF345678\n"},
      // The answer to the very first write is lost after the module took it.
      {1, 1, true, 0,
       "chyba ovladače 1\nZapsáno a ověřeno: din-negation [33]\n"
       "Modul nyní: din-negation=0xFFFFFF78\n"},
      // The module answers nothing more: what it holds cannot be read.
      {7, 100, false, 0,
       "chyba ovladače 1\nZapsáno a ověřeno: din-negation [33, 36, 39]\n"
       "Zápis nepotvrzen, mohl být proveden: din-negation [42]\n"
       "Modul nyní: din-negation: nelze přečíst (chyba ovladače 1)\n"},
      {1, 100, true, 0,
       "chyba ovladače 1\nZápis nepotvrzen, mohl být proveden: din-negation [33]\n"
       "Modul nyní: din-negation: nelze přečíst (chyba ovladače 1)\n"},
      // The module refuses the first write.
      {0, 0, false, 22,
       "chyba ovladače 22\nNic nebylo zapsáno.\nModul nyní: din-negation=0xFFFFFFFF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err.toStdString());
    InProcessModule bus;
    if (c.refused) {
      InterceptModule([&](const int32_t* rq) { return rq[1] == kWriteRegister ? c.refused : 0; });
    } else {
      LoseReplies(c.first, c.count, c.heard);
    }
    const CtlRun r = Ctl({"config", "set", "din-negation=0x12345678", "--retries", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(r.out.isEmpty());
  }

  // The same as JSON on standard output.
  for (const bool readable : {true, false}) {
    InProcessModule bus;
    LoseReplies(6, readable ? 1 : 100, true);
    const CtlRun r = Ctl({"config", "set", "din-negation=0x12345678", "--retries", "0", "--json"});
    EXPECT_EQ(r.code, 1);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["error"].toString(), "chyba ovladače 1");
    EXPECT_EQ(o["written"].toArray(), readable ? QJsonArray({33, 36, 39}) : QJsonArray({33, 36}));
    EXPECT_EQ(o["unconfirmed"], readable ? QJsonValue() : QJsonValue(39));
    EXPECT_EQ(o["module"].toObject()["din-negation"],
              readable ? QJsonValue("0xFF345678") : QJsonValue());
  }
}

// An output write whose answer is lost may have set the outputs all the
// same: the message says so (there is no command to read them back). A
// module's refusal says nothing of the kind.
TEST(CtlCommands, ALostAnswerToAnOutputWriteSaysTheOutputsMayBeSet) {
  InProcessModule bus;
  LoseReplies(1, 1, true);
  const CtlRun r = Ctl({"dout", "set", "0x80000001", "--retries", "0"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "chyba ovladače 1\nVýstupy mohly být nastaveny na 0x80000001: příkaz mohl modul "
            "přijmout, jen odpověď nedošla.\n");
  EXPECT_EQ(bus.module.DoutLogical(), 0x80000001u);
}

// watch --csv against a module that answers its identification and range
// registers but no reading: an existing file is left byte for byte (it is
// opened only once the module has answered a reading), and the message says so.
TEST(CtlCommands, AWatchWhoseModuleNeverAnswersLeavesTheCsvFileAsItWas) {
  QTemporaryDir dir;
  const QString csv = dir.filePath("watch.csv");
  const QByteArray before = "old;content\r\nkept\n";
  WriteBytes(csv, before);
  for (const bool append : {false, true}) {
    InProcessModule bus;
    auto inner = fake::Driver().sendHandler;
    fake::Driver().sendHandler = [=](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
      return rq[1] == kIdentify || rq[1] == kReadRegister ? inner(rq, rp, x, ms) : int32_t{1};
    };
    QStringList args{"watch", "--count", "2", "--interval", "1", "--retries", "0", "--csv", csv};
    if (append) args << "--append";
    const CtlRun r = Ctl(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Soubor CSV nezapsán, modul na žádné čtení neodpověděl: ") + csv))
        << r.err.toStdString();
    EXPECT_EQ(ReadBytes(csv), before);
  }
}

// SIGINT, SIGTERM or SIGHUP during a write of several registers: the
// register in flight is finished, and the address/rate pair when one of the
// two was written (a module with only one of them new is found by a scan
// alone); then the command stops with exit code 130 and says what was written.
TEST(CtlCommands, ASignalDuringAWriteFinishesTheRegisterAndTheAddressRatePair) {
  const struct {
    int signal;
    int32_t atRegister;  // the signal comes with the write of this register
    QString err;
    std::vector<int> written;  // registers that hold the new values
  } cases[] = {
      {SIGTERM,
       62,
       "Zápis přerušen signálem; rozepsaný registr (a dvojice adresa a rychlost) byl dokončen, "
       "zbytek se nezapsal.\nZapsáno a ověřeno: ain-range [0] baud [62] address [63]\n"
       "Nová adresa a rychlost platí po příštím zapnutí modulu.\n",
       {0, 62, 63}},
      {SIGINT,
       0,
       "Zápis přerušen signálem; rozepsaný registr (a dvojice adresa a rychlost) byl dokončen, "
       "zbytek se nezapsal.\nZapsáno a ověřeno: ain-range [0]\n",
       {0}},
      {SIGHUP,
       63,
       "Zápis přerušen signálem; rozepsaný registr (a dvojice adresa a rychlost) byl dokončen, "
       "zbytek se nezapsal.\nZapsáno a ověřeno: ain-range [0] baud [62] ain3-range [3] "
       "address [63]\nNová adresa a rychlost platí po příštím zapnutí modulu.\n",
       {0, 62, 3, 63}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err.toStdString());
    InProcessModule bus;
    InterceptModule(
        [&](const int32_t* rq) {
          if (rq[1] == kWriteRegister && rq[4] == c.atRegister) raise(c.signal);
          return 0;
        },
        {});
    const CtlRun r = Ctl({"config", "set", "ain-range=1", "baud=19200", "ain3-range=2", "address=5",
                          "thermometer=off"});
    EXPECT_EQ(r.code, 130);
    EXPECT_EQ(r.err, c.err);
    const auto& memory = bus.module.memory();
    const std::map<int, int> fresh{{0, 1}, {62, 5}, {3, 2}, {63, 5}, {31, 0}};
    for (const auto& [reg, value] : fresh) {
      const bool written = std::count(c.written.begin(), c.written.end(), reg) > 0;
      EXPECT_EQ(memory[reg] == value, written) << "register " << reg;
    }
  }
}

// A lost reply, a damaged or an unexpected one is asked for again, as often
// as --retries allows; a module's refusal is final.
TEST(CtlCommands, RetriesRepeatWhatGotNoAnswerButNeverARefusal) {
  const struct {
    QStringList args;
    int first, count;
    int code;
    int writes;  // WriteRegister requests sent
  } cases[] = {
      {{"config", "set", "address=5"}, 1, 1, 0, 2},
      {{"config", "set", "address=5"}, 2, 2, 0, 1},  // the read-back, twice
      {{"config", "set", "address=5"}, 1, 3, 1, 3},
      {{"config", "set", "address=5", "--retries", "0"}, 1, 1, 1, 1},
      {{"config", "set", "address=5", "--retries", "5"}, 1, 5, 0, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString() + " lost from " + std::to_string(c.first));
    InProcessModule bus;
    LoseReplies(c.first, c.count, true);
    const CtlRun r = Ctl(c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_EQ(Requests(kWriteRegister), c.writes);
  }
  {
    InProcessModule bus;
    InterceptModule([](const int32_t* rq) { return rq[1] == kWriteRegister ? 22 : 0; });
    EXPECT_EQ(Ctl({"config", "set", "address=5"}).code, 1);
    EXPECT_EQ(Requests(kWriteRegister), 1);
  }
  {
    // The connection's identification is repeated too.
    InProcessModule bus;
    auto inner = fake::Driver().sendHandler;
    int identifies = 0;
    fake::Driver().sendHandler = [&, inner](const int32_t* rq, int32_t* rp, int32_t& x,
                                            int32_t& ms) {
      if (rq[1] == kIdentify && ++identifies == 1) return int32_t{2};  // a bad CRC
      return inner(rq, rp, x, ms);
    };
    const CtlRun r = Ctl({"identify"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "QR-360   v.1.00\n");
    EXPECT_EQ(identifies, 4);
  }
}

// After the writes, config load reads the whole memory once more: a register
// that changed meanwhile is a failure, not a success.
TEST(CtlCommands, ConfigLoadChecksTheWholeMemoryAfterwards) {
  InProcessModule bus;
  QTemporaryDir dir;
  Backup backup{"QR-360", "1.00", QDateTime::currentDateTime(), bus.module.memory(), {}};
  backup.registers[0] = 12;
  const QString file = dir.filePath("backup.json");
  WriteBytes(file, BackupJson(backup));
  int thermometerReads = 0;
  InterceptModule({}, [&](const int32_t* rq, int32_t* rp) {
    // The second read of register 31, after the writes, finds another value.
    if (rq[1] == kReadRegister && rq[4] == 31 && ++thermometerReads == 2) rp[2] = rp[3] = 0x80;
  });
  const CtlRun r = Ctl({"config", "load", file});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Po obnovení se modul se zálohou neshoduje v registru 31\n");
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  EXPECT_EQ(bus.module.memory()[0], 12);
}

// A calibration whose constants are stored but whose input cannot go back to
// its former range fails and names the range the input was left on.
TEST(CtlCommands, CalibrationThatCannotRestoreTheRangeNamesTheRangeLeft) {
  InProcessModule bus;
  bus.module.Poke(0, 6);  // +/- 2V
  int readings = 0;
  InterceptModule([&](const int32_t* rq) {
    // The reference is applied for the second reading.
    if (rq[1] == 0 && rq[2] == 0 && ++readings == 2) bus.module.input(0).volts = 2.5;
    return rq[1] == kWriteRegister && rq[4] == 0 && rq[6] == 6 ? 22 : 0;
  });
  // Two operator lines on standard input, one for each step.
  int lines[2];
  ASSERT_EQ(pipe(lines), 0);
  ASSERT_EQ(write(lines[1], "\n\n", 2), 2);
  close(lines[1]);
  const int savedInput = dup(STDIN_FILENO);
  dup2(lines[0], STDIN_FILENO);
  close(lines[0]);
  const CtlRun r = Ctl({"calibrate", "voltage", "--reference", "5", "--batch", "--json"});
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);

  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(
      r.err.endsWith("Vstup zkalibrován (je nutno vypnout a zapnout napájení modulu).\n"
                     "Původní rozsah vstupu 0 se nepodařilo vrátit: chyba ovladače 22\n"
                     "Vstup 0 zůstal na rozsahu 0 (+/- 20mV) místo 6 (+/- 2V); vrať jej: "
                     "qr360ctl config set ain-range=6\n"))
      << r.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(json["rangeRestored"], false);
  EXPECT_EQ(json["ain-range"].toObject()["code"], 0);
  EXPECT_EQ(json["new"].toObject()["gain"], 20000);  // 5 V read as 2.5 V
  EXPECT_EQ(bus.module.memory()[0], 0);
}

}  // namespace
