// Qt's own texts (file dialogs, context menus of edits, buttons of message
// boxes) in Czech, as every text of the programs, whatever the system's
// locale: a server, an ssh session or a kiosk often runs under C.UTF-8.
#pragma once

class QCoreApplication;
class QTranslator;

// Installs Qt's Czech translations, from those installed with Qt, into the
// application, which owns the translator; null when they are not installed
// (Qt then keeps its English texts).
QTranslator* InstallQtTranslations(QCoreApplication& app);
