// A record store of each kind for the tests: a SQLite file in a temporary
// folder, or a new database on a PostgreSQL server of the test's own
// (skipped, with the reason, only where PostgreSQL is not installed).
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

#include "records/RunRecord.h"
#include "records/StoreTarget.h"
#include "tests/support/PgServer.h"

enum class Backend { kSqlite, kPostgres };

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

class RecordStoreTest : public testing::TestWithParam<Backend> {
 protected:
  static void SetUpTestSuite() {
    // Qt SQL loads its drivers as plugins, which needs an application object.
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "records_tests";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
  }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    if (GetParam() == Backend::kPostgres) {
      if (PgServer::BinFolder().isEmpty()) GTEST_SKIP() << "PostgreSQL is not installed";
      server_ = std::make_unique<PgServer>();
      ASSERT_TRUE(server_->Start()) << server_->Error().toStdString();
    }
    target_ = NewTarget();
  }

  // Another empty store of the same kind.
  records::StoreTarget NewTarget() {
    if (GetParam() == Backend::kSqlite)
      return records::SqliteFile(dir_.filePath(QStringLiteral("s%1/records.sqlite").arg(++files_)));
    const QString url = server_->CreateDatabase();
    EXPECT_FALSE(url.isEmpty()) << server_->Error().toStdString();
    QString error;
    return records::ParseStoreTarget(url, error).value_or(records::StoreTarget{});
  }

  // What qr360ctl takes as --db for the store.
  QString DbOption() const {
    return target_.IsPostgres() ? QStringLiteral("postgresql:///%1?host=%2&user=%3")
                                      .arg(target_.database, target_.host, target_.user)
                                : target_.file;
  }

  QTemporaryDir dir_;
  std::unique_ptr<PgServer> server_;
  records::StoreTarget target_;
  int files_ = 0;
};

// A run of `steps` steps with two measurements each, made from station and n.
inline records::Run SampleRun(const QString& station, int n, int steps = 3) {
  records::Run run;
  records::RunStart& s = run.start;
  s.id = QUuid::createUuid();
  s.serial = QStringLiteral("%1-%2").arg(station).arg(n);
  s.operatorName = QStringLiteral("Operátor");
  s.station = station;
  s.programVersion = QStringLiteral("1.0");
  s.planName = QStringLiteral("plán");
  s.planHash = QStringLiteral("ab12");
  s.planJson = QByteArrayLiteral(R"({"version":1,"steps":[]})");
  s.started = QDateTime::fromMSecsSinceEpoch(1760000000000 + n * 60000, Qt::UTC);
  s.moduleAddress = QStringLiteral("12");
  s.moduleRate = QStringLiteral("9600");
  for (int i = 0; i < steps; ++i) {
    records::Step step;
    step.index = i;
    step.kind = QStringLiteral("check");
    step.started = s.started.addMSecs(i * 1000);
    step.ended = step.started.addMSecs(500);
    step.statuses = {i + 1};
    step.exchanges = 4 + i;
    step.data = QJsonObject{{"n", n}};
    step.measurements = {{QStringLiteral("ain%1").arg(i), 4.5 + i, QStringLiteral("V"), 4.0,
                          5.5 + i, records::Outcome::Pass},
                         {QStringLiteral("din"), 255, QString(), std::nullopt, std::nullopt,
                          records::Outcome::Pass}};
    run.steps << step;
  }
  records::RunEnd end;
  end.outcome = records::Outcome::Pass;
  end.ended = s.started.addSecs(steps + 1);
  end.registersBefore = QByteArray(64, '\x01');
  end.registersAfter = QByteArray(64, '\x02');
  end.moduleName = QStringLiteral("QR-360");
  end.moduleVersion = QStringLiteral("2.1");
  run.end = end;
  return run;
}
