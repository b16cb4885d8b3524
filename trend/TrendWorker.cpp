#include "trend/TrendWorker.h"

#include <QDateTime>
#include <QTimer>

#include "common/StatusLine.h"
#include "session/Session.h"
#include "trend/StandardErrorTap.h"

namespace {
// A connection that could not be initialised is tried again at most this often.
constexpr int64_t kConnectRetryMs = 1000;
}  // namespace

TTrendWorker::TTrendWorker(const TData& settings, const ConnectionSettings& connection,
                           std::vector<uint8_t> addresses, Sink sink)
    : settings_(settings), connection_(connection), sink_(std::move(sink)) {
  if (addresses.size() > 1) line_.emplace(std::move(addresses));
}

TTrendWorker::~TTrendWorker() = default;

void TTrendWorker::Start(int intervalMs, ChannelSet channels) {
  channels_ = channels;
  timer_ = new QTimer(this);
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setInterval(intervalMs);
  connect(timer_, &QTimer::timeout, this, &TTrendWorker::Tick);
  since_.start();
  lastAttemptMs_ = -kConnectRetryMs;
  timer_->start();
  Tick();
}

void TTrendWorker::SetInterval(int intervalMs) {
  if (timer_ != nullptr) timer_->setInterval(intervalMs);
}

void TTrendWorker::SetChannels(ChannelSet channels) {
  channels_ = channels;
}

void TTrendWorker::Stop() {
  if (timer_ != nullptr) timer_->stop();
  session_.reset();  // DriverDone on this thread
  connected_ = false;
}

bool TTrendWorker::Connect(TrendTick& tick) {
  const int64_t now = since_.elapsed();
  if (now - lastAttemptMs_ < kConnectRetryMs) return false;
  lastAttemptMs_ = now;
  session_ = std::make_unique<Session>(settings_);
  QString message;
  // The driver says on standard error why it cannot open the interface (a
  // port that another program holds); the status bar shows it too.
  // A line of several modules opens the interface only: each module answers
  // or not on its own ticks, and none keeps the others from being read.
  const QString reason = LastLine(CaptureStandardError([&] {
    connected_ = line_ ? session_->OpenInterface(connection_, message)
                       : session_->Connect(connection_, message);
  }));
  if (!connected_) {
    session_.reset();
    tick.status = kNoConnection;
    tick.statusLine = message.startsWith(u' ') ? message : u' ' + message;
    if (!reason.isEmpty()) tick.statusLine += QStringLiteral(" (%1)").arg(reason);
    tick.channels = channels_;
    return false;
  }
  if (!line_) tick.ident = session_->Data().ModuleIdent;
  return true;
}

void TTrendWorker::Tick() {
  if (channels_ == 0 && connected_) return;
  TrendTick tick;
  tick.elapsedMs = since_.elapsed();
  tick.wallMs = QDateTime::currentMSecsSinceEpoch();
  if (!connected_ && !Connect(tick)) {
    if (tick.status != 0) Emit(tick);  // an attempt failed: a gap and its message
    return;
  }
  if (channels_ == 0) {
    tick.statusLine = texts::status::kEmpty;
    Emit(tick);  // connected; nothing to read
    return;
  }
  if (line_) {
    const auto now = [this] {
      return std::pair(since_.elapsed(), QDateTime::currentMSecsSinceEpoch());
    };
    for (const TrendTick& t : line_->Tick(session_->Target(), channels_, now)) sink_(t);
    return;
  }
  const QString ident = tick.ident;
  const int64_t elapsed = tick.elapsedMs, wall = tick.wallMs;
  tick = poll_.Tick(session_->Target(), channels_);
  tick.elapsedMs = elapsed;
  tick.wallMs = wall;
  tick.ident = ident;
  tick.address = connection_.moduleAddress;
  sink_(tick);
}

void TTrendWorker::Emit(const TrendTick& tick) {
  if (!line_) {
    TrendTick t = tick;
    t.address = connection_.moduleAddress;
    sink_(t);
    return;
  }
  for (const uint8_t address : line_->Addresses()) {
    TrendTick t = tick;
    t.address = address;
    sink_(t);
  }
}

TTrendPoller::TTrendPoller(const TData& settings, const ConnectionSettings& connection,
                           std::vector<uint8_t> addresses, QObject* receiver,
                           std::function<void(const TrendTick&)> onTick)
    : worker_(new TTrendWorker(
          settings, connection, std::move(addresses), [receiver, onTick](const TrendTick& tick) {
            QMetaObject::invokeMethod(
                receiver, [onTick, tick] { onTick(tick); }, Qt::QueuedConnection);
          })) {
  worker_->moveToThread(&thread_);
  thread_.setObjectName(QStringLiteral("qr360-trend polling"));
  thread_.start();
}

TTrendPoller::~TTrendPoller() {
  // A tick in progress ends within its exchanges' reply windows first.
  QMetaObject::invokeMethod(
      worker_, [w = worker_] { w->Stop(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  delete worker_;
}

void TTrendPoller::Start(int intervalMs, ChannelSet channels) {
  QMetaObject::invokeMethod(
      worker_, [w = worker_, intervalMs, channels] { w->Start(intervalMs, channels); });
}

void TTrendPoller::SetInterval(int intervalMs) {
  QMetaObject::invokeMethod(worker_, [w = worker_, intervalMs] { w->SetInterval(intervalMs); });
}

void TTrendPoller::SetChannels(ChannelSet channels) {
  QMetaObject::invokeMethod(worker_, [w = worker_, channels] { w->SetChannels(channels); });
}
