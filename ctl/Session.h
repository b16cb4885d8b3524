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
  // retries: how often an exchange that got no good answer is repeated.
  explicit Session(const TData& settings, int retries = 0) : data_(settings) {
    retries_.limit = retries;
  }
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
  // Commands to the connected module, repeated as the retries allow.
  ModuleTarget Target() {
    ModuleTarget t = TargetOf(data_);
    t.retries = &retries_;
    return t;
  }
  // Repeats made so far.
  int RetriesUsed() const { return retries_.used; }
  int32_t Handle() const { return handle_; }

 private:
  TData data_;
  int32_t handle_ = 0;
  ExchangeRetries retries_;
};

// The module's name and version in an identification text
// ("QR-360   v.1.00" gives "QR-360" and "1.00").
QString ModuleName(const QString& ident);
QString ModuleVersion(const QString& ident);

// A text as a message shows it: control characters (a NUL in a module's
// name) as "\xNN", so that every character it has can be seen.
QString Visible(const QString& text);
