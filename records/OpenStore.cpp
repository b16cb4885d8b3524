/*
 * Chooses where runs are written and copies runs kept in the local file to the server. A run is
 * marked as sent only after the server has it, so a sync that stops at an error can be repeated.
 */
#include "records/OpenStore.h"

#include <QFileInfo>

#include "records/SqlStore.h"
#include "records/StationWriter.h"

namespace records {

std::unique_ptr<RunWriter> OpenRunWriter(const StorePlace& place,
                                         std::function<void(const QString&)> notice,
                                         QString& error) {
  // No connection is tried here, so a returned writer does not prove that the server can be
  // reached. Only the other branch sets the error.
  if (place.target.IsPostgres())
    return std::make_unique<StationWriter>(place.target, place.localFile, std::move(notice));
  auto store = std::make_unique<SqlStore>(place.target);
  if (store->Open()) return store;
  error = store->Error();
  return nullptr;
}

bool SyncLocalRuns(const StoreTarget& server, const QString& localFile, QString& error, int* sent) {
  if (sent) *sent = 0;
  if (!QFileInfo::exists(localFile)) return true;
  SqlStore local(SqliteFile(localFile));
  SqlStore remote(server);
  if (!local.Open()) {
    error = local.Error();
    return false;
  }
  const auto runs = local.RunsNotSent();
  if (!runs) {
    error = local.Error();
    return false;
  }
  if (!remote.Open()) {
    error = remote.Error();
    return false;
  }
  for (const QUuid& id : *runs) {
    // An empty state means either an unknown run or a failure; the error text tells them apart.
    const auto there = remote.State(id);
    if (!there && !remote.Error().isEmpty()) {
      error = remote.Error();
      return false;
    }
    const auto here = local.State(id);
    if (!here) {
      error = local.Error();
      return false;
    }
    if (!there || !there->ended) {
      // An unfinished run is merged only when it has grown: 3 steps on both sides are skipped, a
      // fourth one here is sent.
      if (there && !here->ended && here->steps <= there->steps) continue;
      const auto run = local.LoadRun(id);
      bool changed = false;
      if (!run || !remote.Merge(*run, &changed)) {
        error = run ? remote.Error() : local.Error();
        return false;
      }
      if (changed && sent) ++*sent;
    }
    // Ended on the server and here: never to be looked at again. (A run
    // still unfinished here may yet go on, or stay cut short.)
    if ((here->ended || (there && there->ended)) && !local.MarkSent(id)) {
      error = local.Error();
      return false;
    }
  }
  return true;
}

}  // namespace records
