// The commissioning plan: what a valid plan holds, every kind of bad plan
// refused with the place named, and the backups read beside the plan.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ctl/Backup.h"
#include "ctl/CommissionPlan.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFiles.h"

namespace {

using namespace commission;

// Wraps the steps in a plan that is otherwise valid, so a refusal can only come from the steps.
QByteArray WithSteps(const QString& steps) {
  return QStringLiteral(R"({"qr360-plan": 1, "name": "Linka A", "module": {"name": "QR-360"},
                           "steps": [%1]})")
      .arg(steps)
      .toUtf8();
}

TEST(CommissionPlan, ValidPlanHoldsEveryStep) {
  QString error;
  // Parsing does not open the backup: b.json does not exist here, and only its path is kept.
  const auto plan = ParsePlan(QByteArray(R"({"qr360-plan": 1, "name": "Linka A",
        "module": {"name": "QR-360", "version": "1.00"},
        "steps": [
          {"step": "identify"},
          {"step": "configure", "backup": "b.json", "keep-calibration": false},
          {"step": "calibrate", "kind": "current", "reference": 20},
          {"step": "calibrate", "kind": "voltage"},
          {"step": "check", "settle-ms": 250, "readings": 4,
           "analog": [{"input": 5, "low": -0.5, "high": 0.5}],
           "temperature": {"low": 10, "high": 50},
           "din": {"expected": "0x0F", "care": 255},
           "status": {"value": 0, "mask": "0x10"},
           "loopback": {"mask": "0x00000005"}},
          {"step": "check", "loopback": {"wiring": [{"out": 3, "in": 30}], "patterns": [8, "0"]}},
          {"step": "verify"}]})"),
                              error);
  ASSERT_TRUE(plan) << error.toStdString();
  EXPECT_EQ(plan->name, "Linka A");
  EXPECT_EQ(plan->moduleVersion, "1.00");
  ASSERT_EQ(plan->steps.size(), 7u);
  EXPECT_EQ(plan->steps[1].configure.backupPath, "b.json");
  // The plan states this key explicitly, as it does the settle time and the readings of the first
  // check.
  EXPECT_FALSE(plan->steps[1].configure.keepCalibration);
  EXPECT_EQ(plan->steps[2].calibrate.kind, RangeKind::kCurrent);
  EXPECT_EQ(plan->steps[2].calibrate.reference, 20.0);
  // A reference left out stays empty instead of getting a default, so later code can tell that the
  // plan names none.
  EXPECT_FALSE(plan->steps[3].calibrate.reference);
  const CheckStep& c = plan->steps[4].check;
  EXPECT_EQ(c.settleMs, 250);
  EXPECT_EQ(c.readings, 4);
  ASSERT_EQ(c.analog.size(), 1u);
  EXPECT_EQ(c.analog[0].input, 5);
  EXPECT_EQ(c.analog[0].limits.low, -0.5);
  EXPECT_EQ(c.temperature->high, 50);
  // Masks may be written as hexadecimal text or as plain numbers: "0x0F" and 255 are both
  // accepted.
  EXPECT_EQ(c.din->expected, 0x0Fu);
  EXPECT_EQ(c.din->care, 0xFFu);
  // The status check calls its key "mask", but it lands in the same field as "care" of the digital
  // inputs.
  EXPECT_EQ(c.status->care, 0x10u);
  // A mask wires output n to input n; without patterns each wired output
  // alone, then all, then none.
  ASSERT_EQ(c.loopback->wiring.size(), 2u);
  // The mask 0x00000005 has bits 0 and 2 set, so the second wire joins output 2 with input 2.
  EXPECT_EQ(c.loopback->wiring[1].out, 2);
  EXPECT_EQ(c.loopback->wiring[1].in, 2);
  // Output 0 alone is 1, output 2 alone is 4, both together are 5, and 0 switches them off.
  EXPECT_EQ(c.loopback->patterns, (std::vector<uint32_t>{1, 4, 5, 0}));
  const LoopbackCheck& wired = *plan->steps[5].check.loopback;
  EXPECT_EQ(wired.wiring[0].in, 30);
  // Patterns given in the plan replace the default series. The 8 is bit 3, the one wired output.
  EXPECT_EQ(wired.patterns, (std::vector<uint32_t>{8, 0}));
  // One reading is the default when the plan gives no number.
  EXPECT_EQ(plan->steps[5].check.readings, 1);
  EXPECT_EQ(plan->steps[6].kind, StepKind::kVerify);
}

TEST(CommissionPlan, BadPlansAreRefusedNamingThePlace) {
  const auto check = [](const char* body) { return WithSteps(QString::fromUtf8(body)); };
  // Steps and list elements are counted from 1 in the messages, so analog[1] is the first entry,
  // while input and output numbers start at 0. Ranges depend on the kind: a reference of 11 is too
  // much for voltage (1 to 10), and 0.5 is too little for current (1 to 25). The mask 0x1FFFFFFFF
  // needs 33 bits and is refused rather than cut. With expected 3 and care 1, bit 1 is expected to
  // be set but is not watched, which is refused too.
  const struct {
    QByteArray text;
    QString message;
  } cases[] = {
      {"{\"qr360-plan\": 1,", "neukončený objekt"},
      {"[1]", "plán není objekt JSON"},
      {R"({"qr360-plan": 2, "name": "A", "module": {"name": "QR-360"}, "steps": [{"step": "identify"}]})",
       "klíč qr360-plan: očekáváno celé číslo 1 až 1"},
      {R"({"name": "A", "module": {"name": "QR-360"}, "steps": [{"step": "identify"}]})",
       "klíč qr360-plan: chybí"},
      {R"({"qr360-plan": 1, "name": "A", "name": "B", "module": {"name": "QR-360"}, "steps": []})",
       "klíč name je v plánu víckrát"},
      {R"({"qr360-plan": 1, "name": "", "module": {"name": "QR-360"}, "steps": [{"step": "verify"}]})",
       "klíč name: očekáván neprázdný text"},
      {R"({"qr360-plan": 1, "name": "A", "module": {"type": "QR-360"}, "steps": [{"step": "verify"}]})",
       "klíč module.type: neznámý klíč"},
      {R"({"qr360-plan": 1, "name": "A", "module": {"name": "QR-360"}, "steps": []})",
       "klíč steps: očekáván neprázdný seznam"},
      {WithSteps("3"), "krok 1: není objekt"},
      {WithSteps(R"({"step": "identify"}, {"step": "flash"})"), "krok 2, klíč step: neznámý krok"},
      {WithSteps(R"({"step": "verify", "extra": 1})"), "krok 1, klíč extra: neznámý klíč"},
      {WithSteps(R"({"step": "configure"})"), "krok 1, klíč backup: chybí"},
      {WithSteps(R"({"step": "configure", "backup": "b.json", "keep-calibration": "no"})"),
       "krok 1, klíč keep-calibration: očekáváno true nebo false"},
      {WithSteps(R"({"step": "calibrate", "kind": "ohm"})"),
       "krok 1, klíč kind: očekáváno voltage"},
      {WithSteps(R"({"step": "calibrate", "kind": "voltage", "reference": 11})"),
       "krok 1, klíč reference: reference musí být 1 až 10"},
      {WithSteps(R"({"step": "calibrate", "kind": "current", "reference": 0.5})"),
       "krok 1, klíč reference: reference musí být 1 až 25"},
      {WithSteps(R"({"step": "check"})"), "krok 1, klíč step: kontrola nic neměří"},
      {check(R"({"step": "check", "settle-ms": -1, "din": {"expected": 0}})"),
       "krok 1, klíč settle-ms: očekáváno celé číslo 0 až 60000"},
      {check(R"({"step": "check", "readings": 1.5, "din": {"expected": 0}})"),
       "krok 1, klíč readings: očekáváno celé číslo 1 až 100"},
      {check(R"({"step": "check", "analog": [{"input": 6, "low": 0, "high": 1}]})"),
       "krok 1, klíč analog[1].input: očekáváno celé číslo 0 až 5"},
      {check(
           R"({"step": "check", "analog": [{"input": 0, "low": 0, "high": 1}, {"input": 1, "low": 0}]})"),
       "krok 1, klíč analog[2].high: chybí"},
      {check(R"({"step": "check", "analog": [{"low": 0, "high": 1}]})"),
       "krok 1, klíč analog[1].input: chybí"},
      {check(R"({"step": "check", "temperature": {"low": 50, "high": 10}})"),
       "krok 1, klíč temperature.low: dolní mez je nad horní"},
      {check(R"({"step": "check", "temperature": {"low": "10", "high": 50}})"),
       "krok 1, klíč temperature.low: očekáváno číslo"},
      {check(R"({"step": "check", "din": {"expected": "0x1FFFFFFFF"}})"),
       "krok 1, klíč din.expected: očekávána maska"},
      {check(R"({"step": "check", "din": {"expected": 3, "care": 1}})"),
       "krok 1, klíč din.expected: očekávaná hodnota má jedničky mimo sledované bity"},
      {check(R"({"step": "check", "status": {"mask": 1}})"), "krok 1, klíč status.value: chybí"},
      {check(R"({"step": "check", "loopback": {"mask": 1, "wiring": [{"out": 0, "in": 0}]}})"),
       "krok 1, klíč loopback.wiring: zadej buď wiring, nebo mask"},
      {check(R"({"step": "check", "loopback": {"mask": 0}})"),
       "krok 1, klíč loopback.mask: maska nezapojuje žádný výstup"},
      {check(
           R"({"step": "check", "loopback": {"wiring": [{"out": 0, "in": 4}, {"out": 1, "in": 4}]}})"),
       "krok 1, klíč loopback.wiring[2].in: vstup 4 je zapojen dvakrát"},
      {check(R"({"step": "check", "loopback": {"wiring": [{"out": 32, "in": 0}]}})"),
       "krok 1, klíč loopback.wiring[1].out: očekáváno celé číslo 0 až 31"},
      {check(R"({"step": "check", "loopback": {"mask": 1, "patterns": [1, "x"]}})"),
       "krok 1, klíč loopback.patterns[2]: očekávána maska"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(ParsePlan(c.text, error)) << c.text.toStdString();
    // Only a part of the message has to match, so the expected text can stop before details such
    // as a list of allowed values.
    EXPECT_TRUE(error.contains(c.message))
        << c.text.toStdString() << "\n -> " << error.toStdString();
  }
}

TEST(CommissionPlan, BackupsAreReadBesideThePlanAndChecked) {
  QTemporaryDir dir;
  // The plan and its backups lie in a subdirectory, so the bare file name is found only if it is
  // resolved from the plan's place and not from the working directory.
  QDir(dir.path()).mkdir("plans");
  Backup b{"QR-360", "1.00", QDateTime::currentDateTime(), {}, {}};
  // A marker in one register, to show below that the contents of this very file reached the plan.
  b.registers[62] = 4;
  WriteBytes(dir.filePath("plans/line.json"), BackupJson(b));
  // The same backup under another module name: it is a valid file, but it does not fit the plan's
  // module.
  b.module = "QR-999";
  WriteBytes(dir.filePath("plans/other.json"), BackupJson(b));
  // Each call writes the plan again to the same path and returns that path. A plan loaded earlier
  // is overwritten, so a test has to load it before it asks for the next one.
  const auto plan = [&](const QString& backup) {
    const QString path = dir.filePath("plans/plan.json");
    WriteBytes(path, WithSteps(QStringLiteral(R"({"step": "identify"},
                                                  {"step": "configure", "backup": "%1"})")
                                   .arg(backup)));
    return path;
  };
  QByteArray bytes;
  QString error;
  const auto good = LoadPlan(plan("line.json"), bytes, error);
  ASSERT_TRUE(good) << error.toStdString();
  EXPECT_EQ(good->steps[1].configure.backup.registers[62], 4);
  // LoadPlan also hands out the plan file's bytes as they were read. Calling plan() again writes
  // the same content, so the comparison still holds.
  EXPECT_EQ(bytes, ReadBytes(plan("line.json")));

  // Three ways to fail: the file is missing, it comes from another module, or it exists but is no
  // backup, for which the plan names itself.
  const struct {
    QString backup, message;
  } cases[] = {
      {"missing.json", "krok 2, klíč backup: "},
      {"other.json", "krok 2, klíč backup: záloha je z modulu QR-999, plán je pro modul QR-360"},
      {"plan.json", "krok 2, klíč backup: soubor"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(LoadPlan(plan(c.backup), bytes, error)) << c.backup.toStdString();
    // The message starts with the path of the plan, then names the step and the key. Only the
    // beginning is compared, because what follows, such as the reason why a file cannot be read,
    // is left open here.
    EXPECT_TRUE(error.startsWith("Plán " + plan(c.backup) + " nelze použít: " + c.message))
        << error.toStdString();
  }
}

}  // namespace

namespace {

// The plans a user copies: the README's form and the example beside its backup.
TEST(CommissionPlan, DocumentedPlansAreValid) {
  const QByteArray readme = ReadBytes(QR360_SOURCE_DIR "/README.md");
  // The search text contains the first key of a plan, so other JSON blocks in the README are
  // passed over. The form has to begin exactly like this, with two spaces before the key, or the
  // test fails at the next line.
  const qsizetype start = readme.indexOf("```json\n{\n  \"qr360-plan\"");
  ASSERT_GE(start, 0);
  // The opening fence with its line break is 8 characters long. Searching behind it finds the
  // closing fence and not the opening one again.
  const qsizetype end = readme.indexOf("```", start + 8);
  QString error;
  const auto form = commission::ParsePlan(readme.mid(start + 8, end - start - 8), error);
  ASSERT_TRUE(form) << error.toStdString();
  // The number of steps is fixed here, so a step added to or removed from the README's form needs
  // a change in this line too.
  EXPECT_EQ(form->steps.size(), 5u);
  QByteArray bytes;
  // Unlike the form above, the example goes through LoadPlan, so the backup beside it has to exist
  // and fit the plan's module.
  const auto example =
      commission::LoadPlan(QR360_SOURCE_DIR "/docs/commission/qr360-line-plan.json", bytes, error);
  ASSERT_TRUE(example) << error.toStdString();
  EXPECT_EQ(example->steps[1].configure.backup.module, "QR-360");
}

}  // namespace
