// Texts of qr360-trend.
#pragma once

#include <QString>
#include <array>

namespace texts::trend {
// QStringLiteral lays the characters out at compile time, and inline gives all sources that
// include this header one shared object per text.
inline const QString kCaption = QStringLiteral("Trend analogových vstupů");
// The module's identification, its address.
inline const QString kModuleAtAddress = QStringLiteral("%1, adresa %2");
// %1 is the start of the range and %2 its end.
inline const QString kRange = QStringLiteral("%1 až %2");
// A line of several modules: the window's title and the PNG's, a curve's
// name ("12: Vstup 0"), and which modules fail in the status bar.
inline const QString kModulesAtAddresses = QStringLiteral("Moduly na adresách %1");
// Both markers must stay in a translation, though their order may change: arg() goes by the
// number, not the position.
inline const QString kCurveOfModule = QStringLiteral("%1: %2");
// %2 can be a text that holds a percent sign. Chained arg() calls would search inserted text for
// markers too; one arg() call with both values does not.
inline const QString kFailingAddress = QStringLiteral("adresa %1: %2");
// The plural form, for a list of addresses in %1.
inline const QString kFailingAddresses = QStringLiteral("adresy %1: %2");
// Seven names in a fixed order: index 0 to 5 is the input of that number, index 6 the internal
// temperature.
inline const std::array<QString, 7> kChannelNames = {
    QStringLiteral("Vstup 0"),        QStringLiteral("Vstup 1"), QStringLiteral("Vstup 2"),
    QStringLiteral("Vstup 3"),        QStringLiteral("Vstup 4"), QStringLiteral("Vstup 5"),
    QStringLiteral("Interní teplota")};

inline const QString kInterval = QStringLiteral("Perioda čtení [ms]");
inline const QString kSpan = QStringLiteral("Časový úsek");
// This caption and the next name the same key, so a change of the key must reach both.
inline const QString kPause = QStringLiteral("Pozastavit (mezerník)");
inline const QString kResume = QStringLiteral("Pokračovat (mezerník)");
inline const QString kLive = QStringLiteral("Živě (End)");
inline const QString kExportCsv = QStringLiteral("Export CSV…");
inline const QString kExportPng = QStringLiteral("Export PNG…");
inline const QString kTime = QStringLiteral("Čas");

// Columns of the statistics of the visible span.
inline const std::array<QString, 6> kStatsColumns = {
    QStringLiteral("Vstup"),   QStringLiteral("Poslední"), QStringLiteral("Minimum"),
    QStringLiteral("Maximum"), QStringLiteral("Průměr"),   QStringLiteral("Směr. odchylka")};

// The view's state in the status bar.
inline const QString kStateLive = QStringLiteral("Živě");
// TTrendView keeps one flag for paused and zoomed ranges, so IsLive alone cannot tell the two
// apart.
inline const QString kStateStanding = QStringLiteral("Pozastaveno");
inline const QString kStateFile = QStringLiteral("Záznam ze souboru");
inline const QString kSamples = QStringLiteral("Vzorků: %1, chybných: %2");

// Qt's file dialogs match files by the pattern in the parentheses; only the words before it are
// free to change.
inline const QString kCsvFilter = QStringLiteral("Soubory CSV (*.csv)");
inline const QString kPngFilter = QStringLiteral("Obrázky PNG (*.png)");
inline const QString kSaveCsvTitle = QStringLiteral("Export záznamu do CSV");
inline const QString kSavePngTitle = QStringLiteral("Export grafu do PNG");
// The space in front matches the status lines of the polling, which begin with one too; the one at
// the end separates what is appended.
inline const QString kSaved = QStringLiteral(" Uloženo: ");
inline const QString kCannotWrite = QStringLiteral(" Soubor nelze zapsat: ");

// Reading a recorded CSV.

// The command line.
inline const QString kDescription = QStringLiteral(
    "Trend analogových vstupů 0 až 5 a interní teploty modulu QR-360. Připojení jako "
    "u qr360ctl: co volby neurčí, se vezme ze souboru nastavení W_qr360.ini.");
// With this option main shows the recording instead of calling the window's Connect.
inline const QString kOptOpen =
    QStringLiteral("Zobrazí záznam CSV příkazu qr360ctl watch bez připojení k modulu.");
// The lower limit and the value in parentheses are plain text here, so they must be changed
// together with the parsing of the option.
inline const QString kOptInterval = QStringLiteral("Perioda čtení v ms, od 100 (500).");
inline const QString kOptInputs =
    QStringLiteral("Čtené vstupy, např. 0-2,5,t (t = interní teplota; 0,t).");
// Printed by main before it creates QApplication, which would abort the program without a display.
// Help, version and command line errors are answered earlier, hence the second sentence.
inline const QString kNoDisplay = QStringLiteral(
    "Okno potřebuje grafický displej a žádný tu není (DISPLAY není nastaven). Bez displeje "
    "odpoví jen --help, --version a chyby příkazové řádky.");
// The argument is appended, so the text ends in a space.
inline const QString kUnexpectedArgument = QStringLiteral("Nečekaný argument: ");
}  // namespace texts::trend
