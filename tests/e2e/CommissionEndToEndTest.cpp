// Commissioning runs on qr360-sim over its pseudo-terminal, in this process,
// written to a record store in memory: a whole plan that passes (the jig's
// loopback included), the outcomes of the faults a line meets, and the texts
// of a label and an operator kept as typed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTextStream>

#include "ctl/Backup.h"
#include "ctl/CommissionFormat.h"
#include "ctl/CommissionRun.h"
#include "ctl/ExitCode.h"
#include "records/RunJson.h"
#include "simulator/Module.h"
#include "tests/support/MemoryRunWriter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"
#include "tests/support/TempFiles.h"

namespace {

using namespace commission;
using records::Outcome;

class CommissionEndToEnd : public SimulatorTest {
 protected:
  // A backup of the factory memory (input 0 on +/- 2 V) with inputs and
  // outputs 0..7 not negated.
  void SetUp() override {
    SimulatorTest::SetUp();
    Backup b{"QR-360", "1.00", QDateTime::currentDateTime(), {}, {}};
    const auto factory = qr360sim::Module::FactoryMemory();
    std::copy(factory.begin(), factory.end(), b.registers.begin());
    b.registers[33] = 0;
    b.registers[34] = 0;
    backup_ = b.registers;
    WriteBytes(tmp_.filePath("line.json"), BackupJson(b));
    b.module = "QR-999";
    WriteBytes(tmp_.filePath("other.json"), BackupJson(b));
  }

  // Runs the plan with these steps on COM1; the operator's lines from `lines`.
  RunResult Run(const QString& steps, const QString& module = "QR-360",
                const QByteArray& lines = {}) {
    const QString path = tmp_.filePath("plan.json");
    WriteBytes(path, QStringLiteral(R"({"qr360-plan": 1, "name": "Linka A",
                                        "module": {"name": "%1"}, "steps": [%2]})")
                         .arg(module, steps)
                         .toUtf8());
    RunRequest rq;
    QString error;
    const auto plan = LoadPlan(path, rq.planBytes, error);
    EXPECT_TRUE(plan) << error.toStdString();
    if (!plan) return {};
    rq.plan = *plan;
    rq.serial = serial_;
    rq.operatorName = operator_;
    rq.station = "st-1";
    rq.programVersion = "9.9";
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], lines.data(), lines.size()), lines.size());
    close(fds[1]);
    rq.inputFd = fds[0];
    TData settings;
    SetDefaults(&settings);
    const RunConnection connection{
        settings, {.interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4}, 0};
    Interrupt interrupt;
    QTextStream err(&err_);
    RunResult r = Commission(rq, connection, &writer_, interrupt, err);
    close(fds[0]);
    return r;
  }

  static const records::Measurement* Find(const records::Step& step, const QString& name) {
    for (const records::Measurement& m : step.measurements) {
      if (m.name == name) return &m;
    }
    return nullptr;
  }

  MemoryRunWriter writer_;
  QString err_;
  QString serial_ = "SN-1";
  QString operator_ = "Novák";
  RegisterImage backup_{};
};

TEST_F(CommissionEndToEnd, WholePlanPassesAndEveryStepIsRecorded) {
  // The label and the operator as typed, whatever they hold.
  serial_ = QStringLiteral("x'); DROP TABLE runs;-- <script>alert(1)</script> Žluťoučký \"kůň\"");
  operator_ = QStringLiteral("Příliš; 'O\"Neil' <b>");
  for (const char* line :
       {"volt 0 1.5", "itemp 31.5", "din 0x00000005", "status 0x10", "loop 0 8", "loop 20 20"})
    ASSERT_EQ(sim_.Command(line), "ok") << line;
  const RunResult r = Run(R"({"step": "identify"},
      {"step": "configure", "backup": "line.json"},
      {"step": "check", "settle-ms": 10, "readings": 3,
       "analog": [{"input": 0, "low": 1.45, "high": 1.55}],
       "temperature": {"low": 20, "high": 40},
       "din": {"expected": "0x05", "care": "0xFF"},
       "status": {"value": "0x10", "mask": "0x10"},
       "loopback": {"wiring": [{"out": 0, "in": 8}, {"out": 20, "in": 20}]}},
      {"step": "verify"})");
  ASSERT_TRUE(r.run.end) << err_.toStdString();
  EXPECT_EQ(r.run.end->outcome, Outcome::Pass) << r.run.end->message.toStdString();
  EXPECT_EQ(ExitCodeOf(r), exitcode::kOk);
  EXPECT_EQ(writer_.calls,
            QStringList({"Begin", "AddStep", "AddStep", "AddStep", "AddStep", "End"}));
  EXPECT_EQ(writer_.run.start.serial, serial_);
  EXPECT_EQ(writer_.run.start.operatorName, operator_);
  EXPECT_EQ(writer_.run.start.planName, "Linka A");
  EXPECT_EQ(writer_.run.start.planHash.size(), 64);
  EXPECT_EQ(records::RunJson(writer_.run)["serial"].toString(), serial_);
  EXPECT_EQ(records::RunJson(writer_.run)["operator"].toString(), operator_);

  ASSERT_EQ(writer_.run.steps.size(), 4);
  for (const records::Step& s : writer_.run.steps) {
    EXPECT_EQ(s.outcome, Outcome::Pass) << s.kind.toStdString() << ": " << s.message.toStdString();
    EXPECT_TRUE(s.statuses.isEmpty());
    EXPECT_LE(s.started, s.ended);
  }
  EXPECT_EQ(writer_.run.steps[0].data["name"].toString(), "QR-360");
  EXPECT_EQ(writer_.run.steps[1].exchanges, 64 + 2 * 2 + 64);  // read, 2 verified writes, read
  const records::Step& check = writer_.run.steps[2];
  const auto* ain = Find(check, "ain0");
  ASSERT_TRUE(ain);
  EXPECT_NEAR(ain->value, 1.5, 1e-6);
  EXPECT_EQ(ain->unit, "V");
  EXPECT_EQ(ain->low, 1.45);
  EXPECT_NEAR(Find(check, "temperature")->value, 31.5, 1e-6);
  EXPECT_EQ(Find(check, "temperature")->unit, "°C");
  EXPECT_EQ(Find(check, "din")->value, 5);
  // Each wired output alone, both, none: four patterns, each a measurement.
  for (const char* name :
       {"loopback 0x00000001", "loopback 0x00100000", "loopback 0x00100001", "loopback 0x00000000"})
    EXPECT_TRUE(Find(check, name)) << name;

  const RegisterImage before = qr360sim::Module::FactoryMemory();
  EXPECT_EQ(r.run.end->registersBefore,
            QByteArray(reinterpret_cast<const char*>(before.data()), 64));
  EXPECT_EQ(r.run.end->registersAfter,
            QByteArray(reinterpret_cast<const char*>(backup_.data()), 64));
  EXPECT_EQ(r.run.end->moduleName, "QR-360");
}

// A wire of the jig that is open shows: with the factory's negations an open
// input reads as if its output were set, so the patterns with it off fail.
TEST_F(CommissionEndToEnd, OpenLoopbackWireFails) {
  ASSERT_EQ(sim_.Command("loop 20 20"), "ok");
  const RunResult r = Run(R"({"step": "check", "loopback": {"mask": "0x00300000"}})");
  ASSERT_TRUE(r.run.end);
  EXPECT_EQ(r.run.end->outcome, Outcome::Fail);
  QStringList failed;
  for (const records::Measurement& m : r.run.steps[0].measurements) {
    if (m.outcome == Outcome::Fail) failed << m.name;
  }
  EXPECT_EQ(failed, QStringList({"loopback 0x00100000", "loopback 0x00000000"}));
}

TEST_F(CommissionEndToEnd, FaultsEndTheRunWithTheirOutcome) {
  const struct {
    std::vector<const char*> console;
    QString steps, module;
    Outcome outcome;
    int exitCode;
    int stepsRecorded;  // the last one the failing step
    QString message;
  } cases[] = {
      {{"volt 0 0"},
       R"({"step": "identify"}, {"step": "check", "analog": [{"input": 0, "low": 0.95, "high": 1.05}]},
          {"step": "verify"})",
       "QR-360",
       Outcome::Fail,
       exitcode::kCheckFailed,
       2,
       "Mimo meze: ain0"},
      {{},
       R"({"step": "identify"}, {"step": "verify"})",
       "QR-999",
       Outcome::Fail,
       exitcode::kCheckFailed,
       1,
       "Připojen modul QR-360 verze 1.00, plán čeká QR-999."},
      // Without an identify step the configure step still refuses another type.
      {{},
       R"({"step": "configure", "backup": "other.json"})",
       "QR-999",
       Outcome::Fail,
       exitcode::kCheckFailed,
       1,
       "Záloha patří jinému typu modulu"},
      {{"drop 100000"},
       R"({"step": "identify"})",
       "QR-360",
       Outcome::Error,
       exitcode::kConnection,
       0,
       ""},
  };
  for (const auto& c : cases) {
    for (const char* line : c.console) ASSERT_EQ(sim_.Command(line), "ok") << line;
    writer_ = MemoryRunWriter();
    const RunResult r = Run(c.steps, c.module);
    ASSERT_TRUE(r.run.end) << c.message.toStdString();
    EXPECT_EQ(r.run.end->outcome, c.outcome) << c.message.toStdString();
    EXPECT_EQ(ExitCodeOf(r), c.exitCode) << c.message.toStdString();
    EXPECT_TRUE(r.run.end->message.contains(c.message)) << r.run.end->message.toStdString();
    ASSERT_EQ(writer_.run.steps.size(), c.stepsRecorded) << c.message.toStdString();
    EXPECT_EQ(writer_.calls.last(), "End");
    if (c.stepsRecorded > 0) {
      EXPECT_EQ(writer_.run.steps.last().outcome, c.outcome);
      EXPECT_EQ(r.run.end->registersAfter.size(), 64);  // read after the failure
    } else {
      EXPECT_TRUE(r.run.end->registersBefore.isEmpty());
      EXPECT_TRUE(r.run.end->registersAfter.isEmpty());
    }
  }
}

// The measurement that broke its limit keeps its value, limits and own outcome.
TEST_F(CommissionEndToEnd, BrokenAnalogLimitKeepsValueAndLimits) {
  ASSERT_EQ(sim_.Command("volt 0 0"), "ok");
  const RunResult r = Run(
      R"({"step": "check", "readings": 2, "analog": [{"input": 0, "low": 0.95, "high": 1.05}]})");
  ASSERT_EQ(r.run.steps.size(), 1);
  const auto* m = Find(r.run.steps[0], "ain0");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->value, 0.0);
  EXPECT_EQ(m->low, 0.95);
  EXPECT_EQ(m->high, 1.05);
  EXPECT_EQ(m->outcome, Outcome::Fail);
  EXPECT_EQ(MeasurementLine(*m).trimmed().left(5), "ain0 ");
}

// Readings that give no constants fail the calibration, and the module gets
// back its constants; the operator's lines confirm the two points.
TEST_F(CommissionEndToEnd, CalibrationWithoutAReferenceSignalFails) {
  const RunResult r =
      Run(R"({"step": "calibrate", "kind": "voltage", "reference": 5})", "QR-360", "\n\n");
  ASSERT_EQ(r.run.steps.size(), 1) << err_.toStdString();
  const records::Step& s = r.run.steps[0];
  EXPECT_EQ(s.outcome, Outcome::Fail) << s.message.toStdString();
  EXPECT_EQ(s.data["before"], s.data["after"]);
  EXPECT_EQ(r.run.end->registersAfter, r.run.end->registersBefore);
}

// A store that refuses is reported each time; the run goes on to its end.
TEST_F(CommissionEndToEnd, RefusingStoreIsReportedAndTheRunGoesOn) {
  writer_.refuse = true;
  const RunResult r = Run(R"({"step": "identify"}, {"step": "verify"})");
  ASSERT_TRUE(r.run.end);
  EXPECT_EQ(r.run.end->outcome, Outcome::Pass);
  EXPECT_EQ(writer_.calls, QStringList({"Begin", "AddStep", "AddStep", "End"}));
  EXPECT_EQ(err_.count("Záznam oživení se nepodařilo zapsat: disk full"), 4);
  // The pass is not reported as done when its record is not whole.
  EXPECT_EQ(commission::ExitCodeOf(r), exitcode::kRecordStore);
}

}  // namespace
