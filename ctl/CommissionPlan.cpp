/*
 * Turns the JSON text of a plan into a Plan, refusing it at the first fault. ParsePlan walks the
 * document through Reader objects, each pairing a JSON object with its place in the plan, so a
 * fault found at any depth can name where it stands. Such a fault is thrown as a Fault and caught
 * in ParsePlan, which hands its text back as the error. LoadPlan works on top of this: it reads
 * the file, parses it, and then reads and checks the backup of each configure step.
 */
#include "ctl/CommissionPlan.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

#include "common/MaskText.h"
#include "common/RegularFile.h"
#include "common/UnreadableFile.h"
#include "ctl/BackupCheck.h"
#include "ctl/CommissionTexts.h"
#include "ctl/JsonText.h"

namespace commission {
namespace {

using namespace texts::commission;

// The limit holds for the plan file and for each backup file separately.
constexpr qint64 kMostPlanBytes = 1024 * 1024;
constexpr int kMostSettleMs = 60000;
constexpr int kMostReadings = 100;
constexpr int kDigitalChannels = 32;
constexpr int kAnalogInputs = 6;

// The order must be that of StepKind: ReadStep casts an index in this list to the enum and
// StepKindName casts back, so a kind added to one must go to the same position in the other.
const QStringList kKindNames = {"identify", "configure", "calibrate", "check", "verify"};

// JSON has no hexadecimal numbers, so a mask may also be text. A number must be whole and fit 32
// bits: 65280 gives 0x0000FF00, while 1.5, -1 and 4294967296 give nullopt. The range is tested
// before the cast, which would be undefined outside it.
std::optional<uint32_t> MaskOf(const QJsonValue& v) {
  if (v.isString()) return ParseMask(v.toString());
  const double d = v.toDouble(-1);
  if (v.isDouble() && d >= 0 && d <= 0xFFFFFFFFu && d == std::floor(d))
    return static_cast<uint32_t>(d);
  return std::nullopt;
}

// A fault found at a place of the plan; the first one ends the parse.
struct Fault {
  QString text;
};

// One object of the plan and where it stands ("krok 2, " or nothing), for the messages.
class Reader {
 public:
  Reader(const QJsonObject& o, QString place) : o_(o), place_(std::move(place)) {}

  // Every key must be one of these: a typing error is no silent default.
  void Allow(const QStringList& keys) const {
    for (const QString& k : o_.keys()) {
      if (!keys.contains(k)) Fail(k, kUnknownKey);
    }
  }
  bool Has(const QString& key) const { return o_.contains(key); }
  // An absent optional key gives an empty string, but a key that is present must hold more than
  // spaces even when it is optional. The text is returned untrimmed.
  QString Text(const QString& key, bool required) const {
    if (!o_.contains(key)) {
      if (required) Fail(key, kMissing);
      return {};
    }
    if (!o_.value(key).isString() || o_.value(key).toString().trimmed().isEmpty())
      Fail(key, kNotText);
    return o_.value(key).toString();
  }
  double Number(const QString& key) const {
    if (!o_.contains(key)) Fail(key, kMissing);
    if (!o_.value(key).isDouble()) Fail(key, kNotNumber);
    return o_.value(key).toDouble();
  }
  // The fallback is returned without a range check, so a caller can pass a value outside the range
  // to recognise an absent key. For a present key the range is tested before the cast to int.
  int Integer(const QString& key, int low, int high, int fallback) const {
    if (!o_.contains(key)) return fallback;
    const double d = o_.value(key).toDouble(NAN);
    if (!o_.value(key).isDouble() || d != std::floor(d) || d < low || d > high)
      Fail(key, kNotInteger.arg(low).arg(high));
    return static_cast<int>(d);
  }
  bool Bool(const QString& key, bool fallback) const {
    if (!o_.contains(key)) return fallback;
    if (!o_.value(key).isBool()) Fail(key, kNotBool);
    return o_.value(key).toBool();
  }
  // A mask as a number or as text ("0x0000FF00").
  uint32_t Mask(const QString& key, std::optional<uint32_t> fallback) const {
    if (!o_.contains(key)) {
      if (!fallback) Fail(key, kMissing);
      return *fallback;
    }
    const auto mask = MaskOf(o_.value(key));
    if (!mask) Fail(key, kNotMask);
    return *mask;
  }
  // The n-th mask of a list (counted from 1 in the messages).
  uint32_t MaskAt(const QString& key, const QJsonArray& list, int n) const {
    const auto mask = MaskOf(list[n]);
    if (!mask) Fail(key + kItem.arg(n + 1), kNotMask);
    return *mask;
  }
  // An absent key is reported as not being an object, so callers test optional keys with Has
  // first.
  QJsonObject Object(const QString& key) const {
    if (!o_.value(key).isObject()) Fail(key, kNotObject);
    return o_.value(key).toObject();
  }
  // An empty list is refused as well, so a list that is returned has at least one item.
  QJsonArray Array(const QString& key) const {
    if (!o_.value(key).isArray() || o_.value(key).toArray().isEmpty()) Fail(key, kNotList);
    return o_.value(key).toArray();
  }
  // An object inside this one: its place names the key ("krok 2, temperature.").
  Reader Inner(const QString& key) const { return Reader(Object(key), Place(key) + u'.'); }
  // The n-th object of a list (counted from 1 in the messages).
  Reader Item(const QString& key, const QJsonArray& list, int n) const {
    if (!list[n].isObject()) Fail(key, kNotObjectList);
    return Reader(list[n].toObject(), Place(key) + kItem.arg(n + 1) + u'.');
  }
  // Equal limits are accepted and demand exactly that value; only low above high is a fault.
  Limits LowHigh() const {
    const Limits l{Number("low"), Number("high")};
    if (l.low > l.high) Fail("low", kLowAboveHigh);
    return l;
  }
  [[noreturn]] void Fail(const QString& key, const QString& why) const {
    throw Fault{kAtKey.arg(Place(key), why)};
  }

 private:
  QString Place(const QString& key) const { return place_ + key; }
  QJsonObject o_;
  QString place_;
};

// Without the care key all 32 bits count. An expected bit outside care is refused because the
// check clears that bit in the reading: expected 0x3 with care 0x1 could never match.
MaskCheck ReadMaskCheck(const Reader& r, const QString& valueKey, const QString& careKey) {
  r.Allow({valueKey, careKey});
  MaskCheck m{r.Mask(valueKey, std::nullopt), r.Mask(careKey, 0xFFFFFFFFu)};
  if (m.expected & ~m.care) r.Fail(valueKey, kOutsideCare);
  return m;
}

LoopbackCheck ReadLoopback(const Reader& r) {
  r.Allow({"wiring", "mask", "patterns"});
  LoopbackCheck l;
  // Exactly one of the two keys must be there; equal answers mean both or neither.
  if (r.Has("wiring") == r.Has("mask")) r.Fail("wiring", kWiringOrMask);
  if (r.Has("mask")) {
    const uint32_t mask = r.Mask("mask", std::nullopt);
    if (mask == 0) r.Fail("mask", kNoWire);
    for (int n = 0; n < kDigitalChannels; ++n) {
      // The mask form wires each output to the input of the same number: 0x5 gives the wires 0 to
      // 0 and 2 to 2.
      if (mask >> n & 1) l.wiring.push_back({n, n});
    }
  } else {
    const QJsonArray list = r.Array("wiring");
    uint32_t inputs = 0;
    for (int i = 0; i < list.size(); ++i) {
      const Reader w = r.Item("wiring", list, i);
      w.Allow({"out", "in"});
      // The range starts at 0, so -1 can only come from an absent key and never from the file. The
      // two tests for it must stay ahead of the shifts below, since shifting by a negative count
      // is undefined.
      const Wire wire{w.Integer("out", 0, kDigitalChannels - 1, -1),
                      w.Integer("in", 0, kDigitalChannels - 1, -1)};
      if (wire.out < 0) w.Fail("out", kMissing);
      if (wire.in < 0) w.Fail("in", kMissing);
      // One output may drive several inputs, but an input takes one wire only, because the check
      // works out a single expected level for each input.
      if (inputs >> wire.in & 1) w.Fail("in", kInputWiredTwice.arg(wire.in));
      inputs |= 1u << wire.in;
      l.wiring.push_back(wire);
    }
  }
  if (r.Has("patterns")) {
    const QJsonArray list = r.Array("patterns");
    for (int i = 0; i < list.size(); ++i) l.patterns.push_back(r.MaskAt("patterns", list, i));
  } else {
    // Every wired output alone, then all of them, then none: a wire that is
    // open, stuck or touching another shows in one of them.
    uint32_t all = 0;
    // Wires 0 to 0 and 1 to 1 give the patterns 0x1, 0x2, 0x3 and 0x0, in that order.
    for (const Wire& w : l.wiring) {
      l.patterns.push_back(1u << w.out);
      all |= 1u << w.out;
    }
    l.patterns.push_back(all);
    l.patterns.push_back(0);
  }
  return l;
}

CheckStep ReadCheck(const Reader& r) {
  r.Allow({"step", "settle-ms", "readings", "analog", "temperature", "din", "status", "loopback"});
  CheckStep c;
  c.settleMs = r.Integer("settle-ms", 0, kMostSettleMs, 0);
  c.readings = r.Integer("readings", 1, kMostReadings, 1);
  if (r.Has("analog")) {
    const QJsonArray list = r.Array("analog");
    for (int i = 0; i < list.size(); ++i) {
      const Reader a = r.Item("analog", list, i);
      a.Allow({"input", "low", "high"});
      // The fallback 0 below is itself a valid input, so an absent key has to be caught here or it
      // would silently mean input 0.
      if (!a.Has("input")) a.Fail("input", kMissing);
      c.analog.push_back({a.Integer("input", 0, kAnalogInputs - 1, 0), a.LowHigh()});
    }
  }
  if (r.Has("temperature")) {
    const Reader t = r.Inner("temperature");
    t.Allow({"low", "high"});
    c.temperature = t.LowHigh();
  }
  if (r.Has("din")) c.din = ReadMaskCheck(r.Inner("din"), "expected", "care");
  if (r.Has("status")) c.status = ReadMaskCheck(r.Inner("status"), "value", "mask");
  if (r.Has("loopback")) c.loopback = ReadLoopback(r.Inner("loopback"));
  // A settle time or a number of readings alone measures nothing, and such a step would pass
  // without having looked at the module.
  if (c.analog.empty() && !c.temperature && !c.din && !c.status && !c.loopback)
    r.Fail("step", kNothingChecked);
  return c;
}

PlanStep ReadStep(const Reader& r) {
  PlanStep s;
  // An unknown word gives -1 and must be refused before the cast to StepKind.
  const int kind = kKindNames.indexOf(r.Text("step", true));
  if (kind < 0) r.Fail("step", kUnknownStep);
  s.kind = static_cast<StepKind>(kind);
  // Each kind allows only its own keys, so a backup key in a check step is a fault. The parts of
  // PlanStep that belong to other kinds keep their defaults.
  switch (s.kind) {
    case StepKind::kIdentify:
    case StepKind::kVerify:
      r.Allow({"step"});
      break;
    case StepKind::kConfigure:
      r.Allow({"step", "backup", "keep-calibration", "keep-address"});
      s.configure.backupPath = r.Text("backup", true);
      s.configure.keepCalibration = r.Bool("keep-calibration", true);
      s.configure.keepAddress = r.Bool("keep-address", false);
      break;
    case StepKind::kCalibrate: {
      r.Allow({"step", "kind", "reference"});
      const QString kindWord = r.Text("kind", true);
      if (kindWord != "voltage" && kindWord != "current") r.Fail("kind", kBadRangeKind);
      s.calibrate.kind = kindWord == "voltage" ? RangeKind::kVoltage : RangeKind::kCurrent;
      // Without a reference the optional stays empty, and the run takes the value from its request
      // or asks the operator.
      if (r.Has("reference")) {
        const RangeKindInfo& info = InfoOf(s.calibrate.kind);
        const double ref = r.Number("reference");
        if (ref < info.enteredMin || ref > info.enteredMax)
          r.Fail("reference", kReferenceOutside.arg(info.enteredMin).arg(info.enteredMax));
        s.calibrate.reference = ref;
      }
      break;
    }
    case StepKind::kCheck:
      s.check = ReadCheck(r);
      break;
  }
  return s;
}

Plan ReadPlan(const QJsonObject& o) {
  const Reader r(o, kAtTop);
  r.Allow({"qr360-plan", "name", "module", "steps"});
  // With both bounds equal to the format version, any other number fails inside Integer. The
  // fallback 0 therefore only stands for an absent key, which gets its own message.
  if (r.Integer("qr360-plan", kPlanFormatVersion, kPlanFormatVersion, 0) != kPlanFormatVersion)
    r.Fail("qr360-plan", kMissing);
  Plan p;
  p.name = r.Text("name", true);
  const Reader m = r.Inner("module");
  m.Allow({"name", "version"});
  p.moduleName = m.Text("name", true);
  p.moduleVersion = m.Text("version", false);
  const QJsonArray steps = r.Array("steps");
  for (int i = 0; i < steps.size(); ++i) {
    // There is no Reader yet for an item that is not an object, so this fault is built directly
    // with the step's number.
    if (!steps[i].isObject()) throw Fault{kStepNotObject.arg(i + 1)};
    p.steps.push_back(ReadStep(Reader(steps[i].toObject(), kAtStep.arg(i + 1))));
  }
  return p;
}

// Reads one configure step's backup, as config load checks it.
std::optional<QString> ReadBackup(const QString& planDir, int stepNumber, ConfigureStep& step,
                                  const QString& moduleName) {
  // filePath joins a relative path to the plan's folder and leaves an absolute one as it is. The
  // function returns nullopt when the backup is good and the message otherwise.
  const QString path = QDir(planDir).filePath(step.backupPath);
  const QString place = kAtKey.arg(kAtStep.arg(stepNumber) + QStringLiteral("backup"), QString());
  ReadFault fault = ReadFault::kNone;
  const auto text = ReadRegularFile(path, kMostPlanBytes, fault);
  if (!text) return place + CannotReadText(path);
  QString error;
  const auto backup = ParseBackup(*text, error);
  if (!backup) return place + kBadBackupFile.arg(path, error);
  if (const auto bad = CheckBackupValues(*backup)) return place + *bad;
  // The type is compared with the plan's module here, before any connection exists; the run
  // compares it again with the module that actually answers.
  if (backup->module != moduleName)
    return place + kBackupOfOtherType.arg(backup->module, moduleName);
  step.backup = *backup;
  return std::nullopt;
}

}  // namespace

QString StepKindName(StepKind kind) {
  return kKindNames.value(static_cast<int>(kind));
}

std::optional<Plan> ParsePlan(const QByteArray& text, QString& error) {
  const auto doc = ReadJson(text, kKeyTwice, error);
  if (!doc) return std::nullopt;
  if (!doc->isObject()) {
    error = kNotPlanObject;
    return std::nullopt;
  }
  try {
    return ReadPlan(doc->object());
  } catch (const Fault& f) {
    error = f.text;
    return std::nullopt;
  }
}

std::optional<Plan> LoadPlan(const QString& path, QByteArray& bytes, QString& error) {
  ReadFault fault = ReadFault::kNone;
  const auto text = ReadRegularFile(path, kMostPlanBytes, fault);
  if (!text) {
    error = CannotReadText(path);
    return std::nullopt;
  }
  // The bytes are handed over before parsing, so the caller has them even when the plan is then
  // refused.
  bytes = *text;
  QString why;
  auto plan = ParsePlan(bytes, why);
  if (plan) {
    const QString dir = QFileInfo(path).absolutePath();
    // The loop ends at the first bad backup, because its message makes why non-empty. A parse
    // fault and a backup fault thus meet in the same variable and get the file's path added in one
    // place below.
    for (size_t i = 0; i < plan->steps.size() && why.isEmpty(); ++i) {
      PlanStep& s = plan->steps[i];
      if (s.kind != StepKind::kConfigure) continue;
      if (const auto bad = ReadBackup(dir, static_cast<int>(i) + 1, s.configure, plan->moduleName))
        why = *bad;
    }
  }
  if (!why.isEmpty()) {
    error = kBadPlan.arg(path, why);
    return std::nullopt;
  }
  return plan;
}

}  // namespace commission
