// What a call writes on standard error, caught so that the window can show
// it too: a driver library says why an interface cannot be opened only there
// ("/dev/ttyUSB0: používá je jiný program — nejprve jej ukončete").
#pragma once

#include <QString>
#include <functional>

// Runs the call with standard error led into a pipe, then passes what came on
// to standard error and returns it. Another thread's message written meanwhile
// is caught as well and passed on all the same, only later.
QString CaptureStandardError(const std::function<void()>& call);

// The last non-empty line of a text, without its line end.
QString LastLine(const QString& text);
