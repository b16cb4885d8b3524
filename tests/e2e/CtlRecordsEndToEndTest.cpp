// qr360ctl records list, show, export and sync as a process, on SQLite and
// on a PostgreSQL server of the test's own.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "records/RunJson.h"
#include "records/SqlStore.h"
#include "session/CsvDialect.h"
#include "tests/support/RecordStoreTest.h"

namespace {

struct CtlRun {
  int code = -1;
  QString out, err;
  QByteArray bytes;  // standard output as written
};

class CtlRecordsTest : public RecordStoreTest {
 protected:
  void SetUp() override {
    RecordStoreTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    records::SqlStore store(target_);
    ASSERT_TRUE(store.Open()) << store.Error().toStdString();
    // A-0 PASS with the texts of a hostile label, A-1 FAIL, B-2 unfinished.
    runs_ = {SampleRun("A", 0), SampleRun("A", 1), SampleRun("B", 2)};
    runs_[0].start.serial = kNasty;
    runs_[0].start.operatorName = kNasty;
    runs_[1].end->outcome = records::Outcome::Fail;
    runs_[1].end->message = QStringLiteral("ain0 mimo meze");
    runs_[2].end.reset();
    for (const records::Run& r : runs_) {
      ASSERT_TRUE(store.Begin(r.start));
      for (const records::Step& s : r.steps) ASSERT_TRUE(store.AddStep(r.start.id, s));
      if (r.end) {
        ASSERT_TRUE(store.End(r.start.id, *r.end));
      }
    }
  }

  CtlRun Ctl(QStringList args, bool withDb = true) {
    if (withDb) args << "--db" << DbOption();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir_.filePath("xdg"));
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("TZ", "Europe/Prague");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QR360_CTL_PATH), args);
    EXPECT_TRUE(p.waitForFinished(30000)) << args.join(' ').toStdString();
    const QByteArray out = p.readAllStandardOutput();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(p.readAllStandardError()), out};
  }

  QString Id(int n) const { return runs_[n].start.id.toString(QUuid::WithoutBraces); }

  const QString kNasty = QStringLiteral("x'); DROP TABLE runs;-- \"Jiří\" <script>ž;ě</script>");
  QList<records::Run> runs_;
};

TEST_P(CtlRecordsTest, ListTakesTheFiltersInEveryForm) {
  // SampleRun starts run n at 2025-10-09T08:53:20Z + n minutes (10:53:20 in Prague).
  struct Case {
    QStringList options;
    QList<int> runs;
  } cases[] = {
      {{}, {0, 1, 2}},
      {{"--serial", kNasty}, {0}},
      {{"--station", "B"}, {2}},
      {{"--outcome", "fail"}, {1}},
      {{"--outcome", "UNFINISHED"}, {2}},
      {{"--since", "2025-10-09T10:54:00"}, {1, 2}},
      {{"--since", "2025-10-09T08:54:00Z", "--until", "2025-10-09 10:55"}, {1}},
      {{"--until", "2025-10-09"}, {0, 1, 2}},
      {{"--until", "2025-10-08"}, {}},
  };
  for (const Case& c : cases) {
    const CtlRun json = Ctl(QStringList{"records", "list", "--json"} + c.options);
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray a = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QStringList ids, expected;
    for (const QJsonValue v : a) ids << v["id"].toString();
    for (int n : c.runs) expected << Id(n);
    EXPECT_EQ(ids, expected) << c.options.join(' ').toStdString();

    const CtlRun table = Ctl(QStringList{"records", "list"} + c.options);
    EXPECT_EQ(table.out.count(u'\n'), 1 + c.runs.size()) << table.out.toStdString();
    for (int n : c.runs) EXPECT_TRUE(table.out.contains(Id(n)));
  }
}

TEST_P(CtlRecordsTest, CsvKeepsTheTextsInBothDialects) {
  for (const QString& dialect : {QStringLiteral("machine"), QStringLiteral("cs")}) {
    const CtlRun r = Ctl({"records", "list", "--csv", "--csv-dialect", dialect, "--station", "A"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const CsvDialect d = *CsvDialectNamed(dialect);
    EXPECT_EQ(r.bytes.startsWith("\xEF\xBB\xBF"), d.czech);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(
        lines[0].contains(d.czech ? QStringLiteral("sériové číslo") : QStringLiteral("serial")));
    const QStringList first = SplitCsvRecord(lines[1], d.separator);
    ASSERT_GE(first.size(), 7);
    EXPECT_EQ(first[0], Id(0));
    EXPECT_EQ(first[1], kNasty);
    EXPECT_EQ(first[3], kNasty);
    EXPECT_EQ(first[6], QStringLiteral("PASS"));
    EXPECT_EQ(SplitCsvRecord(lines[2], d.separator).value(6), QStringLiteral("FAIL"));
  }
}

TEST_P(CtlRecordsTest, ShowAndExportGiveWholeRuns) {
  const CtlRun text = Ctl({"records", "show", Id(1)});
  ASSERT_EQ(text.code, 0) << text.err.toStdString();
  for (const QString& line :
       {QStringLiteral("Sériové číslo: A-1"), QStringLiteral("Výsledek: FAIL — ain0 mimo meze"),
        QStringLiteral("Krok 3 check: PASS (výměn: 6)"),
        QStringLiteral("  ain2 = 6.5 V (4 … 7.5) PASS"), QStringLiteral("  din = 255 PASS")})
    EXPECT_TRUE(text.out.contains(line + u'\n')) << line.toStdString() << '\n'
                                                 << text.out.toStdString();

  const CtlRun json = Ctl({"records", "show", Id(0), "--json"});
  ASSERT_EQ(json.code, 0) << json.err.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object(), records::RunJson(runs_[0]));

  const CtlRun exported = Ctl({"records", "export", "--station", "A"});
  ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
  const QStringList lines = exported.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  for (int n = 0; n < 2; ++n)
    EXPECT_EQ(QJsonDocument::fromJson(lines[n].toUtf8()).object(), records::RunJson(runs_[n]));
}

// The two pages of records report, written from the store: the hostile label
// only escaped, the failed run among the shift's failures.
TEST_P(CtlRecordsTest, ReportWritesTheCertificateAndTheShiftSummary) {
  const QString certificate = dir_.filePath("protokol.html");
  const CtlRun one = Ctl({"records", "report", Id(0), "--html", certificate});
  ASSERT_EQ(one.code, 0) << one.err.toStdString();
  QFile page(certificate);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(html.contains(Id(0)));
  EXPECT_TRUE(html.contains("&lt;script&gt;ž;ě&lt;/script&gt;")) << html.toStdString();
  EXPECT_FALSE(html.contains("<script"));

  const QString summary = dir_.filePath("smena.html");
  const CtlRun shift = Ctl(
      {"records", "report", "--since", "2000-01-01", "--measurement", "ain2", "--html", summary});
  ASSERT_EQ(shift.code, 0) << shift.err.toStdString();
  QFile shiftPage(summary);
  ASSERT_TRUE(shiftPage.open(QIODevice::ReadOnly));
  const QString shiftHtml = QString::fromUtf8(shiftPage.readAll());
  EXPECT_TRUE(shiftHtml.contains("ain0 mimo meze"));
  EXPECT_TRUE(shiftHtml.contains("<svg"));
  EXPECT_FALSE(shiftHtml.contains("<script"));

  for (const QStringList& args : {QStringList{"records", "report", "--html", summary},
                                  QStringList{"records", "report", Id(0)},
                                  QStringList{"records", "report", Id(0), "--html", dir_.path()}}) {
    const CtlRun refused = Ctl(args);
    EXPECT_EQ(refused.code, 2) << args.join(' ').toStdString();
    EXPECT_FALSE(refused.err.isEmpty());
  }
}

TEST_P(CtlRecordsTest, RefusalsSayWhyWithTheirExitCodes) {
  struct Case {
    QStringList args;
    int code;
    QString message;
  } cases[] = {
      {{"records", "list", "--since", "2025-13-01"}, 2, "Neplatný čas 2025-13-01"},
      {{"records", "list", "--outcome", "OK"}, 2, "Neznámý výsledek OK"},
      {{"records", "list", "--csv", "--json"}, 2, "--csv a --json"},
      {{"records", "show", "12345"}, 2, "Neplatné UUID záznamu: 12345"},
      {{"records", "show", QUuid::createUuid().toString(QUuid::WithoutBraces)},
       2,
       "v databázi není"},
  };
  for (const Case& c : cases) {
    const CtlRun r = Ctl(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
  const CtlRun password =
      Ctl({"records", "list", "--db", "postgresql://kontrola:tajne@localhost/records"}, false);
  EXPECT_EQ(password.code, 2);
  EXPECT_TRUE(password.err.contains("~/.pgpass"));
  EXPECT_FALSE(password.err.contains("tajne"));
  const QString typo = dir_.filePath("zaznamy.sqlite");
  const CtlRun missing = Ctl({"records", "list", "--db", typo}, false);
  EXPECT_EQ(missing.code, 2);
  EXPECT_TRUE(missing.err.contains("neexistuje")) << missing.err.toStdString();
  EXPECT_FALSE(QFile::exists(typo)) << "reading makes no store";
  const CtlRun away = Ctl(
      {"records", "list", "--db", "postgresql:///records?host=" + dir_.filePath("none")}, false);
  EXPECT_EQ(away.code, 4) << away.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stores, CtlRecordsTest,
                         testing::Values(Backend::kSqlite, Backend::kPostgres), BackendName);

// The station's file and the line's server.
class CtlRecordsSyncTest : public CtlRecordsTest {};

TEST_P(CtlRecordsSyncTest, SyncSendsTheLocalRunsOnce) {
  const records::StoreTarget local = records::SqliteFile(dir_.filePath("xdg/qr360/records.sqlite"));
  records::SqlStore station(local);
  ASSERT_TRUE(station.Open()) << station.Error().toStdString();
  records::Run offline = SampleRun("C", 7);
  ASSERT_TRUE(station.Merge(offline));
  ASSERT_TRUE(station.Merge(runs_[2]));  // more steps here than on the server, and ended
  const CtlRun first = Ctl({"records", "sync"});
  EXPECT_EQ(first.code, 0) << first.err.toStdString();
  EXPECT_EQ(first.out, QStringLiteral("Odesláno záznamů: 1\n"));
  const CtlRun again = Ctl({"records", "sync", "--json"});
  EXPECT_EQ(QJsonDocument::fromJson(again.out.toUtf8())["sent"].toInt(-1), 0)
      << again.out.toStdString();
  const CtlRun list = Ctl({"records", "list", "--json"});
  EXPECT_EQ(QJsonDocument::fromJson(list.out.toUtf8()).array().size(), 4);
  EXPECT_EQ(Ctl({"records", "sync", "--db", local.file}, false).code, 2) << "a file is no server";
}

INSTANTIATE_TEST_SUITE_P(Server, CtlRecordsSyncTest, testing::Values(Backend::kPostgres),
                         BackendName);

}  // namespace
