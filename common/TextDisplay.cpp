/*
 * Works on its own copy, so the caller's text keeps its zeros.
 */
#include "common/TextDisplay.h"

QString DisplayText(QString text) {
  text.replace(QChar(u'\0'), QChar(u' '));
  return text;
}
