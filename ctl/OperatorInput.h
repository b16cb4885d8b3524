// Lines that the operator, or a script, gives on standard input: one line
// confirms one step of a guided procedure.
#pragma once

#include <QByteArray>
#include <optional>

#include "ctl/Interrupt.h"

class OperatorInput {
 public:
  explicit OperatorInput(int fd) : fd_(fd) {}

  enum class Result { kLine, kEnded, kInterrupted };
  // Waits for the next line, however long the operator takes; Ctrl-C ends the wait.
  Result NextLine(Interrupt& interrupt);
  // The text of the line NextLine took last, without its line break.
  const QByteArray& LastLine() const { return last_; }

 private:
  int fd_;
  QByteArray buffer_;
  QByteArray last_;
  bool ended_ = false;
};
