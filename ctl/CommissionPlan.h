// A commissioning plan: the steps a production line runs on every module of
// one type, read from a JSON file ("qr360-plan": 1) and checked whole before
// anything is sent to a module. The file's form is in the README.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "calibration/RangeKinds.h"
#include "ctl/Backup.h"

namespace commission {

inline constexpr int kPlanFormatVersion = 1;

enum class StepKind { kIdentify, kConfigure, kCalibrate, kCheck, kVerify };

// "identify", "configure", ... as the plan and the record name the kinds.
QString StepKindName(StepKind kind);

struct Limits {
  double low = 0;
  double high = 0;
};

struct AnalogCheck {
  int input = 0;  // 0..5; limits in the unit of the input's range
  Limits limits;
};

// 32 bits against an expected value where care has a 1.
struct MaskCheck {
  uint32_t expected = 0;
  uint32_t care = 0xFFFFFFFF;
};

// The test jig: output `out` drives input `in`.
struct Wire {
  int out = 0;
  int in = 0;
};

struct LoopbackCheck {
  std::vector<Wire> wiring;
  std::vector<uint32_t> patterns;  // output masks set in turn (only the wired outputs matter)
};

struct ConfigureStep {
  QString backupPath;  // as the plan gives it, relative to the plan's folder
  Backup backup;       // read when the plan is loaded
  bool keepCalibration = true;
  bool keepAddress = false;
};

struct CalibrateStep {
  RangeKind kind = RangeKind::kVoltage;
  std::optional<double> reference;  // V or mA; none: --reference or the operator
};

struct CheckStep {
  int settleMs = 0;  // before the readings, and after each loopback pattern is set
  int readings = 1;  // analog values and the temperature are averaged over them
  std::vector<AnalogCheck> analog;
  std::optional<Limits> temperature;  // in the thermometer's unit
  std::optional<MaskCheck> din;
  std::optional<MaskCheck> status;
  std::optional<LoopbackCheck> loopback;
};

struct PlanStep {
  StepKind kind = StepKind::kIdentify;
  ConfigureStep configure;
  CalibrateStep calibrate;
  CheckStep check;
};

struct Plan {
  QString name;
  QString moduleName;     // the type every module must be ("QR-360")
  QString moduleVersion;  // empty: any version
  std::vector<PlanStep> steps;
};

// The plan in a file's text; nullopt and a message naming the place (the step
// counted from 1 and its key) for anything that is not a valid plan. Backup
// files are not read here.
std::optional<Plan> ParsePlan(const QByteArray& text, QString& error);

// Reads the plan file and the backups of its configure steps (relative to the
// plan's folder) and checks them as config load does; bytes get the file's
// bytes (the record keeps them). nullopt and the message on any fault.
std::optional<Plan> LoadPlan(const QString& path, QByteArray& bytes, QString& error);

}  // namespace commission
