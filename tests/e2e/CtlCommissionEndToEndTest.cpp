// qr360ctl commission as a process against qr360-sim: Ctrl-C and a module
// that falls silent in the middle of a run, and a bad plan refused before
// anything is opened.
#include <signal.h>

#include "tests/e2e/CtlEndToEnd.h"

namespace {

class CtlCommission : public CtlEndToEnd {
 protected:
  // No run goes to the user's own store.
  void SetUp() override {
    CtlEndToEnd::SetUp();
    env_["XDG_DATA_HOME"] = tmp_.filePath("xdg");
  }
  QString Db() const { return tmp_.filePath("records.sqlite"); }
  // The plan: identify, then a check that settles for 1.5 s before it reads.
  QStringList Args() {
    File("plan.json", R"({"qr360-plan": 1, "name": "Linka A", "module": {"name": "QR-360"},
                          "steps": [{"step": "identify"},
                                    {"step": "check", "settle-ms": 1500,
                                     "din": {"expected": 0, "care": 0}}]})");
    return QStringList{"commission", "--plan", tmp_.filePath("plan.json"),
                       "--serial",   "SN-7",   "--json",
                       "--retries",  "0",      "--db",
                       Db()} +
           Com1();
  }
  // Runs the plan; once its first step has ended, does `during`.
  QJsonObject RunAnd(const std::function<void(QProcess&)>& during, CtlRun& r) {
    QProcess p;
    const QStringList args = Args();
    Start(p, args);
    QString err;
    WaitForError(p, "Krok 1 identify: PASS", err);
    during(p);
    r = Finish(p, args);
    r.err.prepend(err);
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
  }
};

TEST_F(CtlCommission, CtrlCAbortsTheRunAndReadsTheMemoryAfter) {
  CtlRun r;
  const QJsonObject run = RunAnd([](QProcess& p) { ::kill(p.processId(), SIGINT); }, r);
  EXPECT_EQ(r.code, 130) << r.err.toStdString();
  EXPECT_EQ(run["outcome"].toString(), "ABORTED");
  EXPECT_EQ(run["serial"].toString(), "SN-7");
  const QJsonArray steps = run["steps"].toArray();
  ASSERT_EQ(steps.size(), 2);
  EXPECT_EQ(steps[1].toObject()["outcome"].toString(), "ABORTED");
  EXPECT_EQ(run["registersAfter"].toString().size(), 128);  // 64 bytes in hex
  // The store has the run as it ended.
  const CtlRun shown = Ctl({"records", "show", run["id"].toString(), "--db", Db(), "--json"});
  EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
  const QJsonObject stored = QJsonDocument::fromJson(shown.out.toUtf8()).object();
  EXPECT_EQ(stored["outcome"].toString(), "ABORTED") << shown.out.toStdString();
  EXPECT_EQ(stored["steps"].toArray().size(), 2);
}

TEST_F(CtlCommission, ModuleFallingSilentIsAnError) {
  CtlRun r;
  const QJsonObject run =
      RunAnd([this](QProcess&) { ASSERT_EQ(sim_.Command("drop 1000000"), "ok"); }, r);
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_EQ(run["outcome"].toString(), "ERROR");
  const QJsonObject check = run["steps"].toArray()[1].toObject();
  EXPECT_EQ(check["outcome"].toString(), "ERROR");
  EXPECT_FALSE(check["statuses"].toArray().isEmpty());
  EXPECT_EQ(run["registersBefore"].toString().size(), 128);
  EXPECT_TRUE(run["registersAfter"].toString().isEmpty());
}

TEST_F(CtlCommission, BadPlanIsRefusedBeforeAnythingIsOpened) {
  File("plan.json", R"({"qr360-plan": 1, "name": "A", "module": {"name": "QR-360"},
                        "steps": [{"step": "check", "readings": 0, "din": {"expected": 0}}]})");
  // COM9 has no device: a plan that got as far as the connection would exit 3.
  const CtlRun r = Ctl({"commission", "--plan", tmp_.filePath("plan.json"), "--serial", "SN-7",
                        "--interface", "com", "--port", "9"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err.trimmed(), "Plán " + tmp_.filePath("plan.json") +
                                 " nelze použít: krok 1, klíč readings: očekáváno celé číslo 1 "
                                 "až 100");
  EXPECT_TRUE(r.out.isEmpty());
}

}  // namespace
