// The texts of the two HTML pages of the record: a module's certificate and a
// shift's summary.
#pragma once

#include <QString>

namespace texts::report {
// Both pages.
inline const QString kOutcomePass = QStringLiteral("VYHOVĚL");
// OutcomeWord chooses among these words. The CSS class comes from OutcomeText instead, so
// rewording them does not affect the colours.
inline const QString kOutcomeFail = QStringLiteral("NEVYHOVĚL");
inline const QString kOutcomeError = QStringLiteral("CHYBA");
inline const QString kOutcomeAborted = QStringLiteral("PŘERUŠENO");
// For a run without an outcome; OutcomeWord also falls back to it for a value it does not know.
inline const QString kOutcomeUnfinished = QStringLiteral("NEDOKONČENO");
// The same idea in lower case, as an adjective, apart from the capitals of the outcome word.
inline const QString kUnfinished = QStringLiteral("nedokončené");
inline const QString kStation = QStringLiteral("Stanice");
inline const QString kSerial = QStringLiteral("Sériové číslo");
inline const QString kOutcome = QStringLiteral("Výsledek");
// Stands in place of what cannot be shown: a number that is not finite, a missing limit, an
// invalid time, an image not read. It is an em dash, while LimitsText joins the limits with an en
// dash, so two missing limits give "— – —".
inline const QString kNone = QStringLiteral("—");

// The certificate.
inline const QString kCertificateTitle = QStringLiteral("Protokol o zkoušce modulu");
// Says that the record has no end, because the run still goes on or was cut off by a crash or a
// power failure, and that the page therefore confirms no result.
inline const QString kUnfinishedNote = QStringLiteral(
    "Běh nebyl dokončen: záznam nemá konec (běh dosud probíhá, nebo byl přerušen "
    "pádem programu či výpadkem napájení). Protokol nepotvrzuje žádný výsledek.");
inline const QString kModule = QStringLiteral("Modul");
// Reads "not identified", for a module whose name is not known.
inline const QString kModuleUnknown = QStringLiteral("neidentifikován");
// "%1": address, "%2": rate in Bd.
inline const QString kAddressRate = QStringLiteral("adresa %1, %2 Bd");
inline const QString kOperator = QStringLiteral("Operátor");
inline const QString kStarted = QStringLiteral("Začátek");
inline const QString kEnded = QStringLiteral("Konec");
inline const QString kPlan = QStringLiteral("Plán");
// The label names the algorithm, so it has to stay in step with the way the plan's hash is made.
inline const QString kPlanHash = QStringLiteral("SHA-256 plánu");
inline const QString kProgram = QStringLiteral("Program");
inline const QString kRunId = QStringLiteral("UUID běhu");
inline const QString kMessage = QStringLiteral("Zpráva");
inline const QString kSteps = QStringLiteral("Kroky");
inline const QString kStepNumber = QStringLiteral("#");
inline const QString kStepKind = QStringLiteral("Krok");
inline const QString kDuration = QStringLiteral("Trvání");
// A genitive plural, "of exchanges", as it labels a count; kRuns has the same form.
inline const QString kExchanges = QStringLiteral("Výměn");
inline const QString kStatuses = QStringLiteral("Stavy ovladače");
inline const QString kNoSteps = QStringLiteral("Běh nemá žádný zaznamenaný krok.");
inline const QString kMeasurements = QStringLiteral("Měření");
inline const QString kMeasurement = QStringLiteral("Veličina");
inline const QString kValue = QStringLiteral("Hodnota");
inline const QString kLow = QStringLiteral("Dolní mez");
inline const QString kHigh = QStringLiteral("Horní mez");
inline const QString kNoMeasurements = QStringLiteral("Běh nemá žádné měření.");
inline const QString kConfiguration = QStringLiteral("Konfigurace a kalibrace");
inline const QString kSetting = QStringLiteral("Nastavení");
inline const QString kBefore = QStringLiteral("Před");
inline const QString kAfter = QStringLiteral("Po");
// Promises hexadecimal values with the changed ones highlighted; the range 0–63 must agree with
// kRegisterCount.
inline const QString kRegisters =
    QStringLiteral("Registry 0–63 (šestnáctkově, změněné zvýrazněny)");
inline const QString kImageUnread = QStringLiteral("nepřečteno");
// Ends with a colon because the data saved by the steps is to follow; kNoStepData says the same of
// the image with a full stop, for when nothing follows.
inline const QString kNoImages =
    QStringLiteral("Obraz konfigurační paměti nebyl přečten; kroky uložily tato data:");
inline const QString kNoStepData = QStringLiteral("Obraz konfigurační paměti nebyl přečten.");
// "%1": seconds.
inline const QString kSeconds = QStringLiteral("%1 s");

// The steps' kinds.
inline const QString kKindIdentify = QStringLiteral("identifikace");
// StepKindWord finds these texts by the stored kind, such as "configure". A new kind needs a text
// here and an entry in its table, or it is shown untranslated.
inline const QString kKindConfigure = QStringLiteral("konfigurace");
inline const QString kKindCalibrate = QStringLiteral("kalibrace");
inline const QString kKindCheck = QStringLiteral("kontrola");
inline const QString kKindVerify = QStringLiteral("ověření");

// The rows of the decoded configuration.
inline const QString kRowAddress = QStringLiteral("Adresa");
// ConfigRows uses these as row names and holds references to them while it works; the order of the
// rows is set by its table, not by the order here.
inline const QString kRowRate = QStringLiteral("Rychlost");
inline const QString kRowAinRange = QStringLiteral("Rozsah AIN");
inline const QString kRowThermometer = QStringLiteral("Teploměr");
// ThermometerText picks one of three states: off, on in °C, or on with the raw value.
inline const QString kThermometerOff = QStringLiteral("vypnut");
inline const QString kThermometerCelsius = QStringLiteral("zapnut, °C");
inline const QString kThermometerRaw = QStringLiteral("zapnut, surová hodnota");
// The three digital masks, groups 0, 1 and 2 of the digital settings in this order.
inline const QString kRowDinNegation = QStringLiteral("Negace DIN");
inline const QString kRowDoutNegation = QStringLiteral("Negace DOUT");
inline const QString kRowDoutPowerOn = QStringLiteral("DOUT po zapnutí");
inline const QString kRowVoltageGain = QStringLiteral("Zesílení U");
inline const QString kRowVoltageOffset = QStringLiteral("Posun U");
inline const QString kRowCurrentGain = QStringLiteral("Zesílení I");
inline const QString kRowCurrentOffset = QStringLiteral("Posun I");

// The shift summary.
inline const QString kSummaryTitle = QStringLiteral("Souhrn směny");
inline const QString kPeriod = QStringLiteral("Období");
// "%1": the start, "%2": the end.
inline const QString kPeriodRange = QStringLiteral("%1 až %2");
inline const QString kMadeAt = QStringLiteral("Vytvořeno");
// Reads "until now", for a period with no set end.
inline const QString kNow = QStringLiteral("dosud");
inline const QString kByOutcome = QStringLiteral("Běhy podle výsledku");
inline const QString kByStation = QStringLiteral("Běhy podle stanice");
inline const QString kRuns = QStringLiteral("Běhů");
inline const QString kTotal = QStringLiteral("Celkem");
inline const QString kNoRuns = QStringLiteral("V tomto období neproběhl žádný běh.");
inline const QString kFailures = QStringLiteral("Neúspěšné běhy");
// Speaks only of FAIL and ERROR, the words of OutcomeText, so it can hold while some runs were
// aborted or never finished.
inline const QString kNoFailures = QStringLiteral("Žádný běh neskončil výsledkem FAIL ani ERROR.");
inline const QString kTime = QStringLiteral("Čas");
// The same word as kStepKind but a separate constant: changing one heading leaves the other as it
// is.
inline const QString kFailingStep = QStringLiteral("Krok");
inline const QString kWhy = QStringLiteral("Příčina");
// "%1": name, "%2": value with unit, "%3": the limits.
inline const QString kOutOfLimits = QStringLiteral("%1 = %2 (meze %3)");
inline const QString kDistribution = QStringLiteral("Rozdělení měření");
// For an empty choice of measurement; kNoSuchMeasurement is for a name that was chosen but does
// not occur in the period.
inline const QString kNoMeasurementChosen = QStringLiteral("Žádná veličina nebyla zvolena.");
// "%1": the measurement's name.
inline const QString kNoSuchMeasurement = QStringLiteral("Měření „%1“ v tomto období není.");
// "%1": count, "%2": inside the limits, "%3": outside, "%4": min, "%5": max, "%6": mean.
inline const QString kDistributionFacts =
    QStringLiteral("Hodnot: %1, v mezích: %2, mimo meze: %3; nejmenší %4, největší %5, průměr %6");
// "%1": how many values were measured in another unit or against other limits.
inline const QString kLeftOutValues =
    QStringLiteral("%1 hodnot v jiné jednotce nebo s jinými mezemi (jiný plán) není zahrnuto.");
// "%1" in this label and the next: the value of the limit.
inline const QString kLowLimitLabel = QStringLiteral("dolní mez %1");
inline const QString kHighLimitLabel = QStringLiteral("horní mez %1");
inline const QString kCountAxis = QStringLiteral("počet");
}  // namespace texts::report
