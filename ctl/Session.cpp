/*
 * Holds the driver handle from a successful Connect or OpenInterface until the destructor closes
 * it, next to helpers for identification texts. handle_ stays 0 until one of the two succeeds. The
 * destructor takes 0 as nothing to close.
 */
#include "ctl/Session.h"

Session::~Session() {
  if (handle_ != 0) DriverDone(data_.InterfaceKind, handle_);
}

bool Session::Connect(ConnectionControls controls, QString& message) {
  InitializeConnection(
      data_, controls, [&message](const QString& text, bool) { message = text; }, &retries_);
  if (!ConnectionUsable(&data_)) return false;
  handle_ = data_.DriverHandle;
  return true;
}

bool Session::OpenInterface(ConnectionControls controls, QString& message) {
  const auto opened =
      ::OpenInterface(data_, controls, [&message](const QString& text, bool) { message = text; });
  if (!opened) return false;
  handle_ = opened->handle;
  // Data() and Target() read data_, so the handle and address opened here must be stored there
  // too.
  data_.DriverHandle = handle_;
  data_.ModuleAddress = opened->address;
  return true;
}

QString ModuleName(const QString& ident) {
  return ident.left(8).trimmed();
}

QString ModuleVersion(const QString& ident) {
  // In "QR-360   v.1.00" the match is at 8, so the version starts at 11.
  const int at = ident.indexOf(QStringLiteral(" v."));
  return at < 0 ? QString() : ident.mid(at + 3).trimmed();
}

QString Visible(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c.category() == QChar::Other_Control) {
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
    } else {
      out += c;
    }
  }
  return out;
}
