/*
 * Receives termination signals as data on a descriptor: the constructor blocks them and opens a
 * signalfd, which QuitOnSignal then watches from the event loop. A negative fd_ means that this
 * could not be set up.
 */
#include "ui/TerminationSignals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

sigset_t Signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  const sigset_t set = Signals();
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  // Left blocked with no descriptor to read them, the signals could no longer end the program.
  if (fd_ < 0) pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (fd_ >= 0) close(fd_);
}

bool TerminationSignals::QuitOnSignal(QCoreApplication* app) {
  if (fd_ < 0 || app == nullptr) return false;
  // The notifier belongs to app but uses fd_, so this object must outlive app; main declares it
  // first.
  auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, [fd = fd_] {
    signalfd_siginfo info;
    // Empties the descriptor, which would otherwise stay readable and activate the notifier again;
    // being non-blocking, the read fails once nothing is pending.
    while (read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    QCoreApplication::quit();
  });
  return true;
}
