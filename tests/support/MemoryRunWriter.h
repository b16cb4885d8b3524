// A record store in memory for the tests of commissioning runs: it keeps every
// call as it came, so a test sees what a store would have been given and in
// which order, and it can be told to refuse every call.
#pragma once

#include <QStringList>

#include "records/RecordStore.h"

class MemoryRunWriter : public records::RunWriter {
 public:
  bool Begin(const records::RunStart& start) override {
    calls << QStringLiteral("Begin");
    run.start = start;
    return !refuse;
  }
  bool AddStep(const QUuid& id, const records::Step& step) override {
    calls << (id == run.start.id ? QStringLiteral("AddStep") : QStringLiteral("AddStep?"));
    run.steps.append(step);
    return !refuse;
  }
  bool End(const QUuid& id, const records::RunEnd& end) override {
    calls << (id == run.start.id ? QStringLiteral("End") : QStringLiteral("End?"));
    run.end = end;
    return !refuse;
  }
  QString Error() const override { return QStringLiteral("disk full"); }

  bool refuse = false;
  QStringList calls;  // "Begin", "AddStep", "End"; with "?" for a call of another run
  records::Run run;
};
