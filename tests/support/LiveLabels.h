// What a live window shows, read from its labels by their object names.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

inline QString Text(QWidget& form, const QString& label) {
  return form.findChild<QLabel*>(label)->text();
}
inline QString Status(QWidget& form) {
  return Text(form, QStringLiteral("StatusBar1Panel0"));
}
// The 32 channels' states, Label33..Label64 (channel 0 first).
inline QString States(QWidget& form) {
  QString s;
  for (int n = 33; n <= 64; ++n) s += Text(form, QStringLiteral("Label%1").arg(n));
  return s;
}
