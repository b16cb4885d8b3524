// Texts of qr360ctl commission: why a plan is refused, and what a run
// prints as it goes.
#pragma once

#include <QString>

namespace texts::commission {
// Why a plan is refused. "%1": the plan file, "%2": the place and the reason.
inline const QString kBadPlan = QStringLiteral("Plán %1 nelze použít: %2");
// The place: "krok 3, klíč check.analog[2].low: ...", or a key of the whole plan.
inline const QString kAtTop = QStringLiteral("klíč ");
inline const QString kAtStep = QStringLiteral("krok %1, klíč ");
inline const QString kAtKey = QStringLiteral("%1: %2");
inline const QString kItem = QStringLiteral("[%1]");
inline const QString kStepNotObject = QStringLiteral("krok %1: není objekt");
inline const QString kNotPlanObject = QStringLiteral("plán není objekt JSON");
inline const QString kKeyTwice = QStringLiteral("klíč %1 je v plánu víckrát");
inline const QString kMissing = QStringLiteral("chybí");
inline const QString kUnknownKey = QStringLiteral("neznámý klíč");
inline const QString kNotText = QStringLiteral("očekáván neprázdný text");
inline const QString kNotNumber = QStringLiteral("očekáváno číslo");
inline const QString kNotInteger = QStringLiteral("očekáváno celé číslo %1 až %2");
inline const QString kNotBool = QStringLiteral("očekáváno true nebo false");
inline const QString kNotMask =
    QStringLiteral("očekávána maska 0 až 4294967295 nebo text 0x0 až 0xFFFFFFFF");
inline const QString kNotObject = QStringLiteral("očekáván objekt");
inline const QString kNotList = QStringLiteral("očekáván neprázdný seznam");
inline const QString kNotObjectList = QStringLiteral("očekáván seznam objektů");
inline const QString kUnknownStep =
    QStringLiteral("neznámý krok; platné: identify, configure, calibrate, check, verify");
inline const QString kBadRangeKind = QStringLiteral("očekáváno voltage nebo current");
inline const QString kReferenceOutside = QStringLiteral("reference musí být %1 až %2");
inline const QString kLowAboveHigh = QStringLiteral("dolní mez je nad horní");
inline const QString kOutsideCare =
    QStringLiteral("očekávaná hodnota má jedničky mimo sledované bity");
inline const QString kWiringOrMask = QStringLiteral("zadej buď wiring, nebo mask");
inline const QString kNoWire = QStringLiteral("maska nezapojuje žádný výstup");
inline const QString kInputWiredTwice = QStringLiteral("vstup %1 je zapojen dvakrát");
inline const QString kNothingChecked = QStringLiteral("kontrola nic neměří");
inline const QString kBadBackupFile = QStringLiteral("soubor %1 není platná záloha (%2)");
inline const QString kBackupOfOtherType =
    QStringLiteral("záloha je z modulu %1, plán je pro modul %2");

// The command line.
inline const QString kMissingPlan = QStringLiteral("Chybí --plan PLÁN.json.");
inline const QString kMissingSerial = QStringLiteral("Chybí --serial SÉRIOVÉ_ČÍSLO.");
inline const QString kBadReference = QStringLiteral("Neplatná reference --reference: ");

// A run as it goes (standard output). "%1": the run's UUID, "%2" the serial, "%3" the plan.
inline const QString kRunStarted = QStringLiteral("Oživení %1: sériové číslo %2, plán %3");
// "%1": the step counted from 1, "%2" its kind, "%3" its outcome.
inline const QString kStepDone = QStringLiteral("Krok %1 %2: %3");
// "%1": name, "%2" value with unit, "%3" low, "%4" high, "%5" outcome.
inline const QString kMeasured = QStringLiteral("  %1 = %2 (meze %3 až %4): %5");
// "%1": name, "%2" the bits read, "%3" the bits expected, "%4" outcome.
inline const QString kMaskMeasured = QStringLiteral("  %1 = %2 (očekáváno %3): %4");
inline const QString kRunEnded = QStringLiteral("Výsledek: %1");
// Standard error.
inline const QString kRecordFailed = QStringLiteral("Záznam oživení se nepodařilo zapsat: %1");

// Why a step failed (the step's message).
inline const QString kWrongModule = QStringLiteral("Připojen modul %1 verze %2, plán čeká %3.");
inline const QString kWrongModuleVersion = QStringLiteral("%1 verze %2");
inline const QString kReservedDiffer = QStringLiteral("Modul nelze nastavit: %1");
inline const QString kMemoryDiffers =
    QStringLiteral("Konfigurační paměť se od očekávané liší v registrech: %1");
inline const QString kOutside = QStringLiteral("Mimo meze: %1");
inline const QString kReferenceQuestion =
    QStringLiteral("Zadej referenční hodnotu (%1 až %2 %3) a stiskni Enter:");
inline const QString kInterrupted = QStringLiteral("Přerušeno.");
inline const QString kNoLine = QStringLiteral("Standardní vstup skončil.");
}  // namespace texts::commission
