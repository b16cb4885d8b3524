// record_writer DB SERIAL: begins a run in the store, writes its first step,
// prints the run's UUID and waits to be killed (at most a minute).
#include <unistd.h>

#include <QCoreApplication>
#include <QTextStream>

#include "records/OpenStore.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3) return 2;
  QString error;
  const auto target = records::ParseStoreTarget(args[1], error);
  if (!target) return 2;
  auto writer = records::OpenRunWriter({*target, args[1] + QStringLiteral(".local")}, {}, error);
  QTextStream err(stderr);
  if (!writer) {
    err << error << Qt::endl;
    return 1;
  }
  records::RunStart start;
  start.id = QUuid::createUuid();
  start.serial = args[2];
  start.started = QDateTime::currentDateTimeUtc();
  records::Step step;
  step.kind = QStringLiteral("identify");
  step.started = step.ended = start.started;
  if (!writer->Begin(start) || !writer->AddStep(start.id, step)) {
    err << writer->Error() << Qt::endl;
    return 1;
  }
  QTextStream(stdout) << start.id.toString(QUuid::WithoutBraces) << Qt::endl;
  sleep(60);
  return 1;
}
