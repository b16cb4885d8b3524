// The guided two-point calibration as steps: start (constant reset), the zero
// point, the reference point (compute and store), and cancelling. The dialog
// hands every button press to it; it writes its log lines and status texts
// through the callbacks it was given.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>

#include "calibration/InputMeasurement.h"
#include "calibration/RangeKinds.h"
#include "common/Dekl.h"
#include "common/ModuleAccess.h"

struct CalibrationIo {
  std::function<void(const QString&)> log;     // appends one line to the log
  std::function<void(const QString&)> status;  // shows a status text at once
  std::function<void(int ms)> wait;            // blocks before a measurement
};

class TCalibrationSteps {
 public:
  enum Step : uint8_t {
    kIdle = 0,
    kVoltageZero = 1,
    kVoltageReference = 2,
    kCurrentZero = 11,
    kCurrentReference = 12,
  };
  static constexpr int kSettleMs = 1000;  // before each measurement of a step

  explicit TCalibrationSteps(CalibrationIo io) : io_(std::move(io)) {}

  uint8_t Step() const { return step_; }

  // "Kalibrace": in the idle step, copies the record's driver handle and
  // module address for the whole calibration, resets the constants of the
  // input and range kind (selector indices) and asks for the shorted input.
  void Start(const TData* data, int inputIndex, int kindIndex);
  // "Potvrzení": measures the zero point, or takes the entered reference value,
  // measures the reference point, computes and stores the constants. It talks
  // to the handle and address that Start copied; of the record it takes only
  // the interface kind again.
  void Confirm(const TData* data, const QString& enteredText, const QLocale& locale);
  // "Zrušit": abandons the calibration under way; nothing is restored.
  void Cancel(const TData* data);
  // The cancel banner; back to idle.
  void Finish();

 private:
  // Says so when the connection is not initialised; false also without a record.
  bool Usable(const TData* data) const;
  // A step after the start: the record's interface kind now, with the handle
  // and address that Start copied.
  void RetakeInterfaceKind(const TData& data) { target_.kind = data.InterfaceKind; }
  // The settle wait and one measurement; a failure is logged and ends the calibration.
  bool Measure(InputReading& reading);
  void ConfirmZero();
  void ConfirmReference(const QString& enteredText, const QLocale& locale);
  void ShowWriteFailure(const VerifiedWriteResult& result) const;
  void Log(std::initializer_list<QString> lines) const;
  bool Voltage() const { return kind_ == RangeKind::kVoltage; }

  CalibrationIo io_;
  uint8_t step_ = kIdle;
  uint8_t input_ = 0;
  RangeKind kind_ = RangeKind::kVoltage;
  // Where the calibration's commands go: handle and address as Start copied
  // them, the kind as the last step took it.
  ModuleTarget target_;
  double zeroReading_ = 0;
};
