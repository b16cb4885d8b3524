// Qt's own texts (context menus of edits, buttons of message boxes) in the
// user's language, from the translations installed with Qt.
#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

// Installs Qt's translations for the locale into the application, which owns
// the translator; null when none are installed for it (Qt then keeps its
// English texts).
QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale);
