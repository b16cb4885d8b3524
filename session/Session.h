// A program's connection to one module: opened through the connection
// initialisation of the connection dialog, identified, and closed when the
// session ends.
#pragma once

#include <QString>

#include "common/Dekl.h"
#include "common/ModuleAccess.h"
#include "connection/ConnectionSettings.h"

class Session {
 public:
  // record: the settings file's connection, which the initialisation starts
  // from. retries: how often an exchange that got no good answer is repeated.
  explicit Session(const TData& record, int retries = 0) : data_(record) {
    retries_.limit = retries;
  }
  ~Session() { Close(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The whole initialisation: the module must answer its identification.
  // False with the last text the initialisation showed.
  bool Connect(const ConnectionSettings& settings, QString& message);
  // The status of the identification's exchange that failed in the last
  // Connect; 0 when the module answered or the interface did not open.
  uint8_t IdentifyStatus() const { return identifyStatus_; }

  // The interface only, set to the settings' rate; nothing is sent to the
  // module (for a scan of the bus).
  bool OpenInterface(const ConnectionSettings& settings, QString& message);

  // Closes the connection, if one is open.
  void Close();

  const TData& Data() const { return data_; }
  bool Connected() const { return ConnectionUsable(&data_); }
  // Commands to the connected module, repeated as the retries allow, and
  // counted in the tally while one is set.
  ModuleTarget Target() {
    ModuleTarget t = TargetOf(data_);
    t.retries = &retries_;
    t.tally = tally_;
    return t;
  }
  // Where the requests of the next commands are counted; none: not counted.
  void SetTally(ExchangeTally* tally) { tally_ = tally; }
  int32_t Handle() const { return data_.DriverHandle; }
  // Repeats made so far.
  int RetriesUsed() const { return retries_.used; }

 private:
  TData data_;
  ExchangeRetries retries_;
  uint8_t identifyStatus_ = 0;
  ExchangeTally* tally_ = nullptr;  // not owned
};

// The module's name and version in an identification text
// ("QR-360   v.1.00" gives "QR-360" and "1.00").
QString ModuleName(const QString& ident);
QString ModuleVersion(const QString& ident);

// A text as a message shows it: control characters (a NUL in a module's
// name) as "\xNN", so that every character it has can be seen.
QString Visible(const QString& text);
