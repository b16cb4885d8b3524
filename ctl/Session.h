// The connection of one command: opened through the connection
// initialisation of the connection dialog and closed when the command ends.
#pragma once

#include <QString>
#include <optional>

#include "common/Dekl.h"
#include "common/ModuleAccess.h"
#include "connection/Inicializace.h"

class Session {
 public:
  explicit Session(const TData& settings) : data_(settings) {}
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The whole initialisation: the module must answer its identification.
  // False with the last text the initialisation showed.
  bool Connect(ConnectionControls controls, QString& message);

  // The interface only, set to the controls' rate; nothing is sent to the
  // module (for a scan of the bus).
  bool OpenInterface(ConnectionControls controls, QString& message);

  const TData& Data() const { return data_; }
  ModuleTarget Target() const { return TargetOf(data_); }
  int32_t Handle() const { return handle_; }

 private:
  TData data_;
  int32_t handle_ = 0;
};

// The module's name and version in an identification text
// ("QR-360   v.1.00" gives "QR-360" and "1.00").
QString ModuleName(const QString& ident);
QString ModuleVersion(const QString& ident);
