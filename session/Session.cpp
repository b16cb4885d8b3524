/*
 * Opens a module's connection, either with identification or as a bare interface, keeps the result
 * in the session's record, and prepares identification texts for display. In both ways of opening,
 * each reported text replaces the one before, so the caller gets the last.
 */
#include "session/Session.h"

#include "connection/Inicializace.h"

bool Session::Connect(const ConnectionSettings& settings, QString& message) {
  identifyStatus_ = InitializeConnection(
      data_, settings, [&message](const QString& text, bool) { message = text; }, &retries_);
  return Connected();
}

bool Session::OpenInterface(const ConnectionSettings& settings, QString& message) {
  // The leading :: selects the free function; without it the name would find this method.
  const auto opened =
      ::OpenInterface(data_, settings, [&message](const QString& text, bool) { message = text; });
  if (!opened) return false;
  data_.DriverHandle = opened->handle;
  data_.ModuleAddress = opened->address;
  return true;
}

void Session::Close() {
  CloseConnection(data_);
}

QString ModuleName(const QString& ident) {
  return ident.left(8).trimmed();
}

QString ModuleVersion(const QString& ident) {
  // For "QR-360   v.1.00" the mark is found at 8, and the version starts three characters on, at
  // 11.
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
