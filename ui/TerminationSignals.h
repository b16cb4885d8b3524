// SIGTERM (session end, kill), SIGHUP (terminal gone) and SIGINT (Ctrl+C) as
// an orderly quit: the event loop ends through QCoreApplication::quit, so the
// settings are saved and the driver shut down as after closing the window.
#pragma once

class QCoreApplication;

class TerminationSignals {
 public:
  // Blocks the three signals in the calling thread, and so in every thread it
  // starts afterwards: create this before the application object.
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // From now on one of the signals quits the application's event loop.
  // False when the signals could not be caught; they then end the program as before.
  bool QuitOnSignal(QCoreApplication* app);

 private:
  int fd_ = -1;
};
