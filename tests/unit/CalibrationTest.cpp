// The calibration constants (computation, reset, store) and the steps of a
// calibration, on a module model in this process.
#include <gtest/gtest.h>

#include <QLocale>

#include "calibration/CalibrationSteps.h"
#include "calibration/ConstantComputation.h"
#include "calibration/ConstantStore.h"
#include "calibration/KalibraceTexts.h"
#include "common/StatusLine.h"
#include "driver/ValueEncodings.h"
#include "simulator/Console.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"

namespace {

using namespace texts::kalibrace;

// A reading as the module reports it: magnitude, decimals, sign.
double Reading(uint32_t magnitude, uint8_t decimals, bool negative = false) {
  // The magnitude travels as three bytes, lowest first. The top bit of the third is the sign,
  // which leaves 23 bits for the magnitude. Reading(4987, 3) passes 0x7B, 0x13, 0x00 and gives
  // 4.987, or the double next to it.
  return DecodeDecimal(magnitude & 0xFF, (magnitude >> 8) & 0xFF,
                       ((magnitude >> 16) & 0x7F) | (negative ? 0x80 : 0), decimals);
}

// Counts the requests of one command, optionally for one register.
int Requests(uint8_t command, int reg = -1) {
  int n = 0;
  for (const auto& rq : fake::Driver().requests) {
    // Element 1 of a request is the command. Element 4 is the second data byte, where the register
    // commands carry the register number.
    if (rq[1] == command && (reg < 0 || rq[4] == reg)) ++n;
  }
  return n;
}

// Answers the commands that match with a module status instead of the module.
void Refuse(uint8_t command, int reg, int32_t moduleStatus, int times = 1000) {
  // The handler found here still answers everything that does not match, so refusals can be
  // stacked, and the latest is asked first.
  auto inner = fake::Driver().sendHandler;
  // The counter sits behind a pointer because by-value captures are const inside the lambda, and
  // so that copies of the handler count down together.
  auto left = std::make_shared<int>(times);
  fake::Driver().sendHandler = [=](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
    if (rq[1] == command && (reg < 0 || rq[4] == reg) && *left > 0) {
      --*left;
      // The driver result stays 0 and only the module status reports the refusal. The inner
      // handler is not called, so a refused write leaves the module's memory as it was.
      ms = moduleStatus;
      return 0;
    }
    return inner(rq, rp, x, ms);
  };
}

TEST(CalibrationConstants, ComputationAndStoredBytes) {
  const RangeKind V = RangeKind::kVoltage, I = RangeKind::kCurrent;
  // The expected pairs fit gain = E * 10000 / (R - Z), rounded, and offset = Z * gain / 10000,
  // taken down to the next whole number, all in mV or uA. Voltage example: 5000 * 10000 / (4987 -
  // 12) = 10050.25 gives 10050 (0x2742), and 12 * 1.005 = 12.06 gives 12. With a zero of -7 mV the
  // gain is 10012 and the offset -7.008 becomes -8 (0xFFF8). For the gain above 65535, 10000 *
  // 10000 / 1500 is about 66667, too much for two bytes.
  const struct {
    const char* name;
    RangeKind kind;
    double entered, zero, reference;
    std::optional<ConstantPair> pair;
  } cases[] = {
      {"voltage example", V, 5, Reading(12, 3), Reading(4987, 3), ConstantPair{0x2742, 0x000C}},
      {"current, negative zero", I, 10, Reading(13, 6, true), Reading(10045, 6),
       ConstantPair{0x26D6, 0xFFF3}},
      {"voltage, negative zero", V, 5, Reading(71, 4, true), Reading(4987, 3),
       ConstantPair{10012, 0xFFF8}},
      {"equal readings", V, 5, Reading(4987, 3), Reading(4987, 3), std::nullopt},
      {"reference below zero", V, 5, Reading(20, 3), Reading(10, 3), std::nullopt},
      {"g above 65535", V, 10, 0.0, 1.5, std::nullopt},
      {"E = R - Z, voltage", V, 5, 0.0, Reading(5000, 3), kNeutralPair},
      {"E = R - Z, current", I, 10, 0.0, Reading(10000, 6), kNeutralPair},
      // 5.037 decodes a hair below 5037 mV: R = 5036, not 5037 (which gives 9950).
      {"hair below a whole number", V, 5, Reading(12, 3), Reading(5037, 3), ConstantPair{9952, 11}},
      {"large negative offset", V, 5, -32.0, -27.0, ConstantPair{10000, 0x8300}},
      // An offset beyond -32768 .. 32767 would be stored with the wrong sign.
      {"offset above 32767", V, 5, 40.0, 45.0, std::nullopt},
      {"offset below -32768", V, 5, -40.0, -35.0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ConstantPair> pair =
        ComputeConstants(c.kind, c.entered, c.zero, c.reference);
    EXPECT_EQ(pair.has_value(), c.pair.has_value());
    // Without a pair there is nothing to store. A disagreement about that has already been
    // reported by the check above.
    if (!pair || !c.pair) continue;
    EXPECT_EQ(pair->gain, c.pair->gain);
    EXPECT_EQ(pair->offset, c.pair->offset);

    // A new module for each case, so that no constants are left over from the case before.
    InProcessModule bus;
    ASSERT_TRUE(bus.Connect());
    ASSERT_TRUE(StoreConstants(TargetOf(bus.data), c.kind, *pair).Ok());
    // Four registers in a row hold gain low, gain high, offset low, offset high. A negative offset
    // is stored as two's complement, so -13 goes out as 0xF3, 0xFF.
    const int first = InfoOf(c.kind).gainRegister;
    const auto& m = bus.module.memory();
    EXPECT_EQ((std::array<uint8_t, 4>{m[first], m[first + 1], m[first + 2], m[first + 3]}),
              (std::array<uint8_t, 4>{uint8_t(c.pair->gain), uint8_t(c.pair->gain >> 8),
                                      uint8_t(c.pair->offset), uint8_t(c.pair->offset >> 8)}));
  }
}

// Where long double is a plain double, the first case gives 5037 (see README).
TEST(CalibrationConstants, WorkingUnitsAreCutTowardZero) {
  EXPECT_EQ(ToWorkingUnits(Reading(5037, 3), 1000.0L), 5036);  // 5036.99999999999992...
  EXPECT_EQ(ToWorkingUnits(Reading(4987, 3), 1000.0L), 4987);  // 4987.0000000000001
  // The double nearest to 4.999 lies just below it, and the product keeps that shortfall, so the
  // cut loses a whole millivolt.
  EXPECT_EQ(ToWorkingUnits(4.999, 1000.0L), 4998);
  // -7.1 mV becomes -7, not -8: the cut goes toward zero on both sides, unlike the downward step
  // of the offset computation.
  EXPECT_EQ(ToWorkingUnits(Reading(71, 4, true), 1000.0L), -7);
  EXPECT_EQ(ToWorkingUnits(Reading(13, 6, true), 1000000.0L), -13);
  // Times 1000000 the product is rounded to 64 bits before the cut:
  // 4116.99999999999999983 becomes 4117 (see README).
  EXPECT_EQ(ToWorkingUnits(Reading(4117, 6), 1000000.0L), 4117);
}

class ConstantRegisters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    // Each constant register starts with a value of its own, from 0xAF in 15 to 0xB6 in 22, so a
    // test can tell an untouched register from a written one. Register 3 starts with 6, so the 1
    // found there after a current reset must have been written.
    for (int r = 15; r <= 22; ++r) bus_.module.Poke(r, 0xA0 + r);
    bus_.module.Poke(3, 6);
    target_ = TargetOf(bus_.data);
  }
  uint8_t Reg(int r) { return bus_.module.memory()[r]; }
  InProcessModule bus_;
  ModuleTarget target_;
};

TEST_F(ConstantRegisters, ResetWritesRangeAndNeutralPairOfItsKindOnly) {
  ASSERT_TRUE(ResetConstants(target_, 3, RangeKind::kCurrent).Ok());
  // The range register has the number of the input; 1 selects current and 0 voltage.
  EXPECT_EQ(Reg(3), 1);
  // 16 + 39 * 256 = 10000, the neutral gain, followed by the neutral offset 0.
  EXPECT_EQ((std::array<uint8_t, 4>{Reg(19), Reg(20), Reg(21), Reg(22)}),
            (std::array<uint8_t, 4>{16, 39, 0, 0}));
  // The voltage constants must survive a reset for current.
  for (int r = 15; r <= 18; ++r) EXPECT_EQ(Reg(r), 0xA0 + r);
  // One range byte and four constant bytes, each written and then read back.
  EXPECT_EQ(Requests(cmd::WriteRegister), 5);
  EXPECT_EQ(Requests(cmd::ReadRegister), 5);
}

TEST_F(ConstantRegisters, ResetStopsAtAReadBackThatDiffers) {
  auto inner = fake::Driver().sendHandler;
  fake::Driver().sendHandler = [inner](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
    const int32_t r = inner(rq, rp, x, ms);
    // Only the reply is changed, after the module has done its work: register 15 really holds 16
    // but reads back as 17.
    if (rq[1] == cmd::ReadRegister && rq[4] == 15) rp[2] = 17;
    return r;
  };
  const VerifiedWriteResult result = ResetConstants(target_, 0, RangeKind::kVoltage);
  EXPECT_TRUE(result.readBackDiffers);
  // Each command succeeded, so the status stays 0. The difference is reported by its own flag, and
  // a caller that looked at the status alone would miss it.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Reg(0), 0);
  EXPECT_EQ(Reg(15), 16);
  // Nothing is written after the first difference: the range and the low gain byte are in the
  // module, the other three bytes keep their old values.
  for (int r = 16; r <= 18; ++r) EXPECT_EQ(Reg(r), 0xA0 + r);
  EXPECT_EQ(Requests(cmd::WriteRegister), 2);
  EXPECT_EQ(Requests(cmd::ReadRegister), 2);
}

TEST_F(ConstantRegisters, StoreStopsAtTheFirstFailedCommand) {
  // Register 17 is the low offset byte, the third of the four writes.
  Refuse(cmd::WriteRegister, 17, 22);
  const VerifiedWriteResult result = StoreConstants(target_, RangeKind::kVoltage, {0x2742, 0x0C});
  EXPECT_EQ(result.status, 22);
  // There is no rollback. The module is left with the new gain beside the old offset, so a caller
  // has to store all four bytes again.
  EXPECT_EQ((std::array<uint8_t, 4>{Reg(15), Reg(16), Reg(17), Reg(18)}),
            (std::array<uint8_t, 4>{0x42, 0x27, 0xA0 + 17, 0xA0 + 18}));
}

// The steps on an in-process module whose input 0 has an uncalibrated error.
class CalibrationStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    // With this error a shorted input reads 12 mV, and 5 V reads 5000 * 1.005 + 12 = 5037 mV.
    bus_.module.ainErrorGain = 1.005;
    bus_.module.ainErrorOffset = 12;
  }
  std::vector<QString> LogFrom(size_t first) const {
    return std::vector<QString>(log_.begin() + first, log_.end());
  }
  // The kind comes first here, the input second, the reverse of steps_.Start. Kind 0 is voltage
  // and kind 1 is current.
  void Start(int kindIndex = 0, int inputIndex = 0) {
    steps_.Start(&bus_.data, inputIndex, kindIndex);
  }
  void Confirm(const QString& text = QStringLiteral("5")) {
    // The Czech locale uses a decimal comma, so a text such as "5,000" means five, not five
    // thousand.
    steps_.Confirm(&bus_.data, text, QLocale(QLocale::Czech, QLocale::CzechRepublic));
  }
  uint8_t Reg(int r) { return bus_.module.memory()[r]; }

  InProcessModule bus_;
  std::vector<QString> log_, status_;
  std::vector<std::string> events_;  // status texts, waits and measurements in order
  // The wait callback returns at once and notes how many channel readings had gone out by then.
  // That lets a test check that the pause comes before the reading without spending the time.
  TCalibrationSteps steps_{
      CalibrationIo{[this](const QString& line) { log_.push_back(line); },
                    [this](const QString& text) {
                      status_.push_back(text);
                      events_.push_back("status" + text.toStdString());
                    },
                    [this](int ms) {
                      events_.push_back("wait " + std::to_string(ms) + " after " +
                                        std::to_string(Requests(cmd::ReadChannel)) + " readings");
                    }}};
};

TEST_F(CalibrationStepsTest, VoltageCalibrationFromStartToStoredConstants) {
  bus_.module.Poke(15, 0x11);  // constants of an earlier calibration
  Start();
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kVoltageZero);
  EXPECT_EQ(Reg(0), 0);
  // Start itself resets the constants. The 0x11 from before must be gone, or the zero and
  // reference readings would be taken through old constants.
  EXPECT_EQ((std::array<uint8_t, 4>{Reg(15), Reg(16), Reg(17), Reg(18)}),
            (std::array<uint8_t, 4>{16, 39, 0, 0}));
  Confirm();  // shorted: the raw reading is 12 mV
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kVoltageReference);
  bus_.module.input(0).volts = 5.0;  // 5037 mV raw
  Confirm(QStringLiteral("5,000"));
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kIdle);
  // E = 5000, Z = 12, R = 5036: gain 9952, offset 11.
  EXPECT_EQ((std::array<uint8_t, 4>{Reg(15), Reg(16), Reg(17), Reg(18)}),
            (std::array<uint8_t, 4>{0xE0, 0x26, 11, 0}));
  // Each measurement has its own pause of 1000 ms before the reading: none had been sent at the
  // first pause, one at the second. Each phase clears its status text when it is done.
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "status Probíhá inicializace kalibrace.", "status ",
                         "status Probíhá měření vstupu.", "wait 1000 after 0 readings", "status ",
                         "status Probíhá měření vstupu.", "wait 1000 after 1 readings",
                         "status Probíhá zápis kalibračních konstant.", "status "}));
  EXPECT_EQ(LogFrom(log_.size() - 6),
            (std::vector<QString>{"", kCalibrated, "", kSeparator, "", kGreeting}));
  // The readings went out with all parameter bytes 0.
  for (const auto& rq : fake::Driver().requests) {
    if (rq[1] == cmd::ReadChannel) {
      // The zeros cover the address and the command as well, because ReadChannel itself is command
      // 0.
      EXPECT_EQ(rq, (std::array<int32_t, 8>{0, 0, 0, 0, 0, 0, 0, 0}));
    }
  }
}

TEST_F(CalibrationStepsTest, StoreFailingAtTheOffsetMeasuresAgainAndWritesAllFour) {
  // No input error here, so the readings are the simulated currents themselves.
  bus_.module.ainErrorGain = 1.0;
  bus_.module.ainErrorOffset = 0;
  bus_.module.input(1).amps = 0;
  Start(1, 1);
  // The text "5" has no influence in the zero step; the gain below follows from the 10 entered
  // with the reference.
  Confirm();
  bus_.module.input(1).amps = 0.0101;  // 10100 uA
  // Register 21 is the low offset byte of the current constants. The refusal works only once, so
  // the second attempt gets through.
  Refuse(cmd::WriteRegister, 21, 22, 1);
  Confirm(QStringLiteral("10"));
  // A failed store keeps the reference step open, so the user can confirm again without measuring
  // the zero a second time.
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kCurrentReference);
  EXPECT_EQ(status_.back(), StatusLine(kind::kCom, 22));
  // 10000 * 10000 / 10100 = 9900.99: gain 9901 (0x26AD), the offset still neutral.
  EXPECT_EQ((std::array<uint8_t, 4>{Reg(19), Reg(20), Reg(21), Reg(22)}),
            (std::array<uint8_t, 4>{0xAD, 0x26, 0, 0}));
  const size_t logged = log_.size();

  bus_.module.input(1).amps = 0.01;  // measured again: now the neutral pair
  // From here on the counts cover the second attempt only.
  fake::Driver().requests.clear();
  Confirm(QStringLiteral("10"));
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kIdle);
  // The second attempt takes a new reading instead of reusing the old one: 10000 uA now gives gain
  // 10000 and offset 0, where the first reading gave 9901.
  EXPECT_EQ(Requests(cmd::ReadChannel), 1);
  // Registers 19 and 20 are written again although they succeeded before; otherwise the gain of
  // the first reading would stay beside the new offset.
  for (int r = 19; r <= 22; ++r) EXPECT_EQ(Requests(cmd::WriteRegister, r), 1) << r;
  EXPECT_EQ((std::array<uint8_t, 4>{Reg(19), Reg(20), Reg(21), Reg(22)}),
            (std::array<uint8_t, 4>{16, 39, 0, 0}));
  EXPECT_EQ(LogFrom(logged),
            (std::vector<QString>{"", kCalibrated, "", kSeparator, "", kGreeting}));
}

TEST_F(CalibrationStepsTest, BadReadingsWriteNothing) {
  Start();
  Confirm();
  // Drops the writes made by the reset in Start, so the count below shows only what the reference
  // step sends.
  fake::Driver().requests.clear();
  Confirm();  // the input is still shorted: R = Z
  // Readings that give no constants end the calibration, unlike a failed store, which stays in the
  // reference step.
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kIdle);
  EXPECT_EQ(Requests(cmd::WriteRegister), 0);
  EXPECT_EQ(LogFrom(log_.size() - 7),
            (std::vector<QString>{kBadReadings, "", kCancelled, "", kSeparator, "", kGreeting}));
}

TEST_F(CalibrationStepsTest, FailuresOfStartAndMeasurement) {
  // The reset's read-back refused: the status text, idle, nothing logged.
  Refuse(cmd::ReadRegister, -1, 5, 1);
  Start();
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kIdle);
  EXPECT_EQ(status_.back(), StatusLine(kind::kCom, 5));
  EXPECT_TRUE(log_.empty());

  // The zero measurement fails: status text in the status bar and the log.
  Start();
  ASSERT_EQ(steps_.Step(), TCalibrationSteps::kVoltageZero);
  Refuse(cmd::ReadChannel, -1, 24, 1);
  const size_t logged = log_.size();
  Confirm();
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kIdle);
  EXPECT_EQ(status_.back(), StatusLine(kind::kCom, 24));
  // The log gets the same text as the status bar without its first character, hence mid(1).
  EXPECT_EQ(LogFrom(logged), (std::vector<QString>{StatusLine(kind::kCom, 24).mid(1), "",
                                                   kCancelled, "", kSeparator, "", kGreeting}));

  // An input number outside 0..5.
  fake::Driver().requests.clear();
  // The input number is checked before anything is sent, so a wrong one cannot touch the
  // registers.
  Start(0, 6);
  EXPECT_EQ(status_.back(), kBadInput);
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kIdle);
  EXPECT_TRUE(fake::Driver().requests.empty());
}

TEST_F(CalibrationStepsTest, ButtonsOutsideTheirStepsAndWithoutConnection) {
  // No calibration is running yet, so both buttons do nothing: no log line and no request.
  Confirm();
  steps_.Cancel(&bus_.data);
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(fake::Driver().requests.empty());

  Start();
  const size_t sent = fake::Driver().requests.size();
  Start(1);  // a second start during a calibration
  // The second Start asks for current. Had it been accepted, its reset would have sent requests
  // and changed the range in the middle of the voltage calibration.
  EXPECT_EQ(fake::Driver().requests.size(), sent);
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kVoltageZero);

  bus_.data.Connected = 0;
  status_.clear();
  Confirm();
  steps_.Cancel(&bus_.data);
  // One message for Confirm and one for Cancel. Neither moves the step while the connection is
  // down.
  EXPECT_EQ(status_, (std::vector<QString>(2, texts::status::kNotConnected)));
  EXPECT_EQ(steps_.Step(), TCalibrationSteps::kVoltageZero);
  // Without connection data there is not even a message: the count of status texts stays at 2.
  steps_.Cancel(nullptr);
  EXPECT_EQ(status_.size(), 2u);
  EXPECT_EQ(fake::Driver().requests.size(), sent);
}

TEST(SimulatedInput, UncalibratedErrorBeforeTheConstants) {
  qr360sim::Module m;
  qr360sim::Faults faults;
  qr360sim::Console console(m, faults);
  EXPECT_EQ(console.Execute("ainerror 1.005 12"), "ok");
  // A gain of 0 is refused, and the 1.005 set before stays in force, as the 5.037 read below
  // shows.
  EXPECT_EQ(console.Execute("ainerror 0 12").rfind("chyba:", 0), 0u);
  m.Poke(0, 0);  // voltage range
  m.input(0).volts = 5.0;
  const auto read = [&] {
    auto reply = m.Handle({0, 0, 0, {0, 0, 0, 0, 0}});
    return DecodeDecimal(reply->r[0], reply->r[1], reply->r[2], reply->r[3]);
  };
  EXPECT_DOUBLE_EQ(read(), 5.037);
  // gain 9952, offset 11, taken over at power-on: 5037 * 0.9952 - 11 = 5001.8 mV.
  for (auto [r, v] : {std::pair{15, 0xE0}, {16, 0x26}, {17, 11}, {18, 0}}) m.Poke(r, v);
  // The constants are in the registers, but the module still works with those it took over at its
  // last start.
  EXPECT_DOUBLE_EQ(read(), 5.037);
  m.PowerCycle();
  // 5001.8 mV is reported in whole millivolts, so 5.002 V.
  EXPECT_DOUBLE_EQ(read(), 5.002);
  m.Poke(0, 1);  // current range: its own neutral constants
  m.input(0).amps = 0.01;
  // 10000 uA * 1.005 + 12 = 10062 uA. The voltage constants play no part, and the range change
  // works without another power cycle.
  EXPECT_DOUBLE_EQ(read(), 0.010062);
}

}  // namespace
