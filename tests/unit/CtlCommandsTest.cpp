// qr360ctl's commands against a module in this process: a module that
// refuses or keeps another value gives exit code 1 and its status text on
// standard error, as a line without the status bar's leading space.
#include <gtest/gtest.h>

#include "tests/support/CtlInProcess.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"

namespace {

constexpr int32_t kReadRegister = 102, kWriteChannel = 1, kReadStatus = 100, kClearStatus = 101;

TEST(CtlCommands, ModuleFailuresGiveExitCode1AndTheirStatusText) {
  const struct {
    QStringList args;
    int32_t refusedCommand;  // the command the module answers with status 24
    bool keepsAnotherValue;  // register reads answer one more than was written
    const char* err;         // nullptr: the text of status 24
    bool output;             // a watch line precedes: the failed tick's
  } cases[] = {
      {{"config", "set", "voltage-gain=5"}, 0, true, "Chyba zápisu dat.\n", false},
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

}  // namespace
