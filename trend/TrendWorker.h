// The polling of qr360-trend on a thread of its own, which owns the driver
// connection: every driver call of the program happens on that thread (the
// binding is process-wide and not made for several threads), and a module
// that does not answer blocks only it, never the window.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

#include "common/Dekl.h"
#include "connection/ConnectionSettings.h"
#include "trend/TrendPoll.h"

class QTimer;
class Session;

// Lives on the polling thread; its methods run there.
class TTrendWorker : public QObject {
  Q_OBJECT
 public:
  using Sink = std::function<void(const TrendTick&)>;
  // addresses: the modules of a line of several, read in turn; empty (or one)
  // for the module of the connection alone.
  TTrendWorker(const TData& settings, const ConnectionSettings& connection,
               std::vector<uint8_t> addresses, Sink sink);
  ~TTrendWorker() override;

  void Start(int intervalMs, ChannelSet channels);
  void SetInterval(int intervalMs);
  void SetChannels(ChannelSet channels);
  // Stops polling and closes the connection.
  void Stop();

 private:
  void Tick();
  bool Connect(TrendTick& tick);
  // A tick of each module of the line, or its failed connection.
  void Emit(const TrendTick& tick);

  TData settings_;
  ConnectionSettings connection_;
  Sink sink_;
  std::unique_ptr<Session> session_;
  bool connected_ = false;
  int64_t lastAttemptMs_ = 0;
  TTrendPoll poll_;
  std::optional<TTrendLinePoll> line_;  // several modules
  ChannelSet channels_ = 0;
  QTimer* timer_ = nullptr;
  QElapsedTimer since_;
};

// The window's handle on the polling thread: starts it, passes settings on
// and, when destroyed, closes the connection on that thread and waits for it.
class TTrendPoller {
 public:
  // Ticks are handed to onTick on receiver's thread (the window's).
  TTrendPoller(const TData& settings, const ConnectionSettings& connection,
               std::vector<uint8_t> addresses, QObject* receiver,
               std::function<void(const TrendTick&)> onTick);
  ~TTrendPoller();
  TTrendPoller(const TTrendPoller&) = delete;
  TTrendPoller& operator=(const TTrendPoller&) = delete;

  void Start(int intervalMs, ChannelSet channels);
  void SetInterval(int intervalMs);
  void SetChannels(ChannelSet channels);

 private:
  QThread thread_;
  TTrendWorker* worker_;
};
