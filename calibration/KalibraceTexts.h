// Texts of the calibration dialog: its controls, log lines and status texts.
#pragma once

#include <QString>

namespace texts::kalibrace {
// These are dynamically initialised globals, so the initialiser of a global in another source file
// must not count on them being ready.
inline const QString kCaption = QStringLiteral("Kalibrace vstupů");
inline const QString kInputLabel = QStringLiteral("Kalibrovaný vstup");
// The dialog fills in 0 to 5, giving "vstup 0" to "vstup 5".
inline const QString kInputItem = QStringLiteral("vstup %1");  // %1: the input's number
inline const QString kRangeLabel = QStringLiteral("Kalibrovaný rozsah");
// The items of the range selector, by range kind (voltage, current).
inline const QString kRangeKinds[2] = {QStringLiteral("napěťový"), QStringLiteral("proudový")};
// The unit follows the range kind: V for voltage, mA for current. Either is multiplied by 1000, so
// 5 V becomes 5000 mV and 10 mA becomes 10000 µA.
inline const QString kEnteredLabel = QStringLiteral("Zadaná hodnota [V, mA]");
// Fixed text with a comma, whatever the locale; zero lies below enteredMin of both range kinds.
inline const QString kEnteredStart = QStringLiteral("0,0");
inline const QString kLiveLabel = QStringLiteral("Okamžitá hodnota");
inline const QString kInstructionLabel = QStringLiteral("Pokyn");
inline const QString kStart = QStringLiteral("Kalibrace");
inline const QString kConfirm = QStringLiteral("Potvrzení");
inline const QString kAbandon = QStringLiteral("Zrušit");
inline const QString kCancel = QStringLiteral("Cancel");

// FormCreate puts this into the emptied log as its first line.
inline const QString kGreeting = QStringLiteral("Vyber rozsah, stiskni tlačítko Kalibrace.");
// 66 underscores and a space.
inline const QString kSeparator = QString(66, u'_') + u' ';
// The closing space keeps apart whatever is appended.
inline const QString kHeading = QStringLiteral("Kalibrace vstupu ");
// A shorted input supplies the zero reading, from which the offset is derived. Terminal 28 is
// common to both range kinds; only the other terminal differs.
inline const QString kShortVoltage =
    QStringLiteral("Zkratuj napěťový vstup (svorky 27 a 28) a stiskni tlačítko Potvrzení.");
inline const QString kShortCurrent =
    QStringLiteral("Zkratuj proudový vstup (svorky 28 a 29) a stiskni tlačítko Potvrzení.");
// The value typed here must be the one really applied, since the gain is computed from it and the
// reference reading.
inline const QString kReferenceVoltage = QStringLiteral(
    "Odstraň zkrat, připoj na vstup napětí v rozsahu 4-6V, zadej hodnotu napětí a stiskni "
    "tlačítko Potvrzení.");
inline const QString kReferenceCurrent = QStringLiteral(
    "Odstraň zkrat, připoj na vstup proud v rozsahu 9-11mA, zadej hodnotu proudu a stiskni "
    "tlačítko Potvrzení.");
inline const QString kCalibrated =
    QStringLiteral("Vstup zkalibrován (je nutno vypnout a zapnout napájení modulu).");
inline const QString kCancelled = QStringLiteral("Kalibrace vstupu zrušena !");
inline const QString kVoltageRange = QStringLiteral("Hodnota napětí musí být v rozsahu 4-6V.");
inline const QString kCurrentRange = QStringLiteral("Hodnota proudu musí být v rozsahu 9-11mA.");
// The separator matters because Confirm is handed the default QLocale along with the text.
inline const QString kSeparatorHint =
    QStringLiteral(" Pozor na desetinnou čárku resp. tečku (nastaveno v systému).");
// ComputeConstants rejects, for example, a reference reading that is not above the zero reading.
inline const QString kBadReadings = QStringLiteral(
    "Chyba naměřených hodnot. Zkontroluj připojení vstupu a proveď znovu kalibraci.");

inline const QString kInitialising = QStringLiteral(" Probíhá inicializace kalibrace.");
inline const QString kMeasuring = QStringLiteral(" Probíhá měření vstupu.");
inline const QString kStoring = QStringLiteral(" Probíhá zápis kalibračních konstant.");
// The same limits as the input selector's items, 0 to 5.
inline const QString kBadInput = QStringLiteral(" Číslo vstupu musí být v rozsahu 0-5.");
inline const QString kWriteError = QStringLiteral(" Chyba zápisu do konfigurační paměti modulu.");
}  // namespace texts::kalibrace
