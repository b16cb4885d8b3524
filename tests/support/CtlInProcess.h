// qr360ctl's command line run in this process, its output and messages
// caught: the settings file's connection is the defaults on COM.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "common/Dekl.h"
#include "ctl/Cli.h"

struct CtlRun {
  int code = -1;
  QString out, err;
};

inline CtlRun Ctl(const QStringList& args) {
  TData settings;
  SetDefaults(&settings);
  settings.InterfaceKind = kind::kCom;
  QString out, err;
  QTextStream outStream(&out), errStream(&err);
  CtlRun r;
  r.code = RunCommandLine(QStringList{"qr360ctl"} + args, settings, outStream, errStream);
  outStream.flush();
  errStream.flush();
  r.out = out;
  r.err = err;
  return r;
}
