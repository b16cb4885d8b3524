/*
 * Tests the simulated module at three levels: requests given straight to Module::Handle, sealed
 * frames passed through ServeFrame, and text lines run by Console. The console and the tests act
 * on the same Module and Faults objects, so a command's effect can be read from their fields or
 * from the module's next reply. Many tests first write configuration registers over the simulated
 * bus, and some need PowerCycle() before the new settings count.
 */
#include <gtest/gtest.h>

#include "simulator/Console.h"
#include "simulator/Module.h"
#include "simulator/ServeFrame.h"

using namespace qr360sim;

namespace {

// For requests that must be answered. Silence is recorded as a failure and an empty Reply
// returned, so the test carries on. The default address 0 is that of a fresh module; a test that
// changes the address and cycles the power must pass the new one.
Reply Ask(Module& m, uint8_t cmd, uint8_t sub, std::array<uint8_t, 5> p, uint8_t addr = 0) {
  auto r = m.Handle(Request{addr, cmd, sub, p});
  EXPECT_TRUE(r.has_value());
  return r.value_or(Reply{});
}

TEST(VirtualModule, AnswersOnlyAtItsActiveAddress) {
  Module m;
  EXPECT_FALSE(m.Handle(Request{1, 200, 0, {}}));
  // Sub-codes 0 to 2 each return four characters of the identification, padded with blanks:
  // "QR-3", "60  " and "1.00".
  EXPECT_EQ(Ask(m, 200, 0, {}).r, (std::array<uint8_t, 4>{'Q', 'R', '-', '3'}));
  EXPECT_EQ(Ask(m, 200, 1, {}).r, (std::array<uint8_t, 4>{'6', '0', ' ', ' '}));
  EXPECT_EQ(Ask(m, 200, 2, {}).r, (std::array<uint8_t, 4>{'1', '.', '0', '0'}));
}

TEST(VirtualModule, RegisterAccessAndItsStatuses) {
  Module m;
  // The parameters after the first are the register number twice and the value twice; a read
  // returns the value in byte 2 of the result.
  EXPECT_EQ(Ask(m, 103, 0, {0, 40, 40, 0x5A, 0x5A}).status, 0);
  EXPECT_EQ(Ask(m, 102, 0, {0, 40, 40, 0, 0}).r[2], 0x5A);
  const struct {
    uint8_t cmd, sub;
    std::array<uint8_t, 5> p;
    uint8_t status;
  } cases[] = {
      {103, 0, {0, 40, 41, 1, 1}, mstatus::kCopiesDiffer},
      {103, 0, {0, 40, 40, 1, 2}, mstatus::kCopiesDiffer},
      {102, 0, {0, 64, 64, 0, 0}, mstatus::kBadRegister},
      {103, 0, {0, 200, 200, 1, 1}, mstatus::kBadRegister},
      {102, 1, {0, 1, 1, 0, 0}, mstatus::kBadSubCode},
      {77, 0, {}, mstatus::kUnknownCommand},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(m, c.cmd, c.sub, c.p).status, c.status);
}

TEST(VirtualModule, AddressRateAndCalibrationTakeEffectAtPowerOn) {
  Module m;
  // Register 63 holds the address and 62 the rate code. Were the address to change at once, the
  // next Ask, still to address 0, would get no answer.
  Ask(m, 103, 0, {0, 63, 63, 9, 9});
  Ask(m, 103, 0, {0, 62, 62, 6, 6});
  EXPECT_EQ(m.ActiveAddress(), 0);
  EXPECT_EQ(m.ActiveBaud(), 9600u);
  // Cleared by hand so that the value seen after PowerCycle() can only have been set by it.
  m.status = 0;
  m.PowerCycle();
  EXPECT_EQ(m.ActiveAddress(), 9);
  EXPECT_EQ(m.ActiveBaud(), 38400u);
  EXPECT_EQ(m.status, kStatusPowerOn);
}

TEST(VirtualModule, CalibrationRangesReadTerminalsThroughTheConstants) {
  Module m;
  m.input(0).volts = 4.987;
  Ask(m, 103, 0, {0, 0, 0, 0, 0});  // range 0: voltage terminals in V
  EXPECT_EQ(Ask(m, 0, 0, {}).r, EncodeDecimal(4.987, 3));
  // gain 10050, offset 12 (mV) from the next power-on: 4987 * 1.005 - 12 = 5000 mV.
  for (auto [r, v] : {std::pair{15, 0x42}, {16, 0x27}, {17, 0x0C}, {18, 0x00}}) {
    // Gain and offset are stored low byte first: 0x2742 is 10050, or 1.005, and 0x000C is 12. The
    // exact result is 4999.935 mV, which reads 5.000 at three decimals.
    Ask(m, 103, 0, {0, uint8_t(r), uint8_t(r), uint8_t(v), uint8_t(v)});
  }
  // The constants are already in the registers but not in use, so the reading is unchanged. The
  // range in register 0, by contrast, counts from the next read.
  EXPECT_EQ(Ask(m, 0, 0, {}).r, EncodeDecimal(4.987, 3));
  m.PowerCycle();
  EXPECT_EQ(Ask(m, 0, 0, {}).r, EncodeDecimal(5.0, 3));
  // The voltage constants set above must not touch this range: a gain of 1.005 would give about
  // 0.010095.
  m.input(0).amps = 0.010045;
  Ask(m, 103, 0, {0, 0, 0, 1, 1});  // range 1: current terminals in A, six decimals
  EXPECT_EQ(Ask(m, 0, 0, {}).r, EncodeDecimal(0.010045, 6));
}

TEST(VirtualModule, ThermometerAndDigitalNegation) {
  Module m;
  m.internalCelsius = 23.4;
  EXPECT_EQ(Ask(m, 0, 16, {}).r, EncodeDecimal(23.4, 1));
  Ask(m, 103, 0, {0, 31, 31, 0x01, 0x01});
  EXPECT_EQ(Ask(m, 0, 16, {}).status, mstatus::kChannelUnavailable);
  m.dinLevels = 0x000000F0;
  // Only the low byte is read as it is, 0xF0; the other three levels are 0 and come back negated
  // as 0xFF.
  Ask(m, 103, 0, {0, 33, 33, 0x00, 0x00});  // inputs 0..7 not negated, the rest negated
  EXPECT_EQ(Ask(m, 0, 64, {}).r, (std::array<uint8_t, 4>{0xF0, 0xFF, 0xFF, 0xFF}));
  // The first parameter is unused here; the next four are the outputs, low byte first, so outputs
  // 0 and 31 go on.
  Ask(m, 1, 64, {0, 0x01, 0, 0, 0x80});
  EXPECT_EQ(m.DoutLogical(), 0x80000001u);
  EXPECT_EQ(m.DoutTerminals(), ~0x80000001u);  // every output negated at the factory
}

// The jig's wires: a wired input reads its output's terminal (after the
// output's negation) through its own negation; unwired inputs keep their level.
TEST(SimulatorConsole, LoopbackWiresOutputTerminalsToInputs) {
  // Joins the four bytes low byte first. The top one is widened to uint32_t before the shift,
  // since shifting it as an int could reach the sign bit.
  const auto din = [](Module& m) {
    const auto r = Ask(m, 0, 64, {}).r;
    return r[0] | r[1] << 8 | r[2] << 16 | uint32_t{r[3]} << 24;
  };
  // Input 8 alone has a high level of its own, 0x100. Wiring outputs 8 to 15 by mask replaces that
  // level, hence 0 with all outputs off. With output 1 wired to inputs 2 and 5 the result is 0x004
  // + 0x020 + 0x100 = 0x124.
  const struct {
    std::vector<const char*> lines;
    uint32_t outputs;   // set on the bus
    uint32_t expected;  // DIN as read, no negation on either side
  } cases[] = {
      {{}, 0xFFFFFFFF, 0x00000100},                   // no wire: the levels
      {{"loop 3 30"}, 0x00000008, 0x40000100},        // one wire, output on
      {{"loop 3 30"}, 0x00000000, 0x00000100},        // ... off
      {{"loop 0x0000FF00"}, 0x00000000, 0x00000000},  // a wired input follows its output
      {{"loop 0x0000FF00"}, 0x0000A500, 0x0000A500},  // output n on input n
      {{"loop 0x0000FF00", "loop off"}, 0x0000A500, 0x00000100},  // taken away
      {{"loop 1 2", "loop 1 5"}, 0x00000002, 0x00000124},         // one output, two inputs
  };
  for (const auto& c : cases) {
    Module m;
    Faults f;
    Console console(m, f);
    // Each group of eight lines has its own pair of negation registers: 33, 36, 39 and 42 for
    // inputs, 34, 37, 40 and 43 for outputs. Zero in both leaves only the wires to be tested.
    for (int g = 0; g < 4; ++g) {
      Ask(m, 103, 0, {0, uint8_t(33 + 3 * g), uint8_t(33 + 3 * g), 0, 0});
      Ask(m, 103, 0, {0, uint8_t(34 + 3 * g), uint8_t(34 + 3 * g), 0, 0});
    }
    m.dinLevels = 0x00000100;
    for (const char* line : c.lines) ASSERT_EQ(console.Execute(line), "ok") << line;
    Ask(m, 1, 64,
        {0, uint8_t(c.outputs), uint8_t(c.outputs >> 8), uint8_t(c.outputs >> 16),
         uint8_t(c.outputs >> 24)});
    EXPECT_EQ(din(m), c.expected) << (c.lines.empty() ? "" : c.lines.back());
  }
  // The factory negates every output and input: the two negations cancel.
  Module m;
  Faults f;
  Console console(m, f);
  ASSERT_EQ(console.Execute("loop 0 0"), "ok");
  // Output 0 on gives a low terminal; input 0 follows it and negates it back to 1.
  Ask(m, 1, 64, {0, 0x01, 0, 0, 0});
  EXPECT_EQ(din(m) & 1, 1u);
  // Lines are numbered 0 to 31, and 0x1FFFFFFFF needs 33 bits. Comparing rfind at position 0 with
  // 0 tests that the answer starts with the error prefix.
  for (const char* bad :
       {"loop", "loop 32 0", "loop 0 32", "loop -1 0", "loop 0x1FFFFFFFF", "loop on", "loop 1 2 3"})
    EXPECT_EQ(console.Execute(bad).rfind("chyba: ", 0), 0u) << bad;
}

TEST(VirtualModule, EncodeDecimal) {
  // Three bytes hold the magnitude, low byte first, with the sign in the top bit of the third; the
  // fourth is the number of decimals. 12.345 becomes 12345 = 0x3039, and -100.0 becomes 1000 =
  // 0x03E8 with 0x80 set. 1e9 does not fit in 23 bits and stops at 0x7FFFFF.
  EXPECT_EQ(EncodeDecimal(12.345, 3), (std::array<uint8_t, 4>{0x39, 0x30, 0x00, 0x03}));
  EXPECT_EQ(EncodeDecimal(-100.0, 1), (std::array<uint8_t, 4>{0xE8, 0x03, 0x80, 0x01}));
  EXPECT_EQ(EncodeDecimal(1e9, 0), (std::array<uint8_t, 4>{0xFF, 0xFF, 0x7F, 0x00}));
}

TEST(VirtualModule, ReplyFrameCarriesTheRequestsTagAndTheFaults) {
  Module m;
  Faults f;
  int delayMs = 0;
  bool noise = false;
  const auto request = zframe::Seal({0, 200, 3, 0, 0, 0, 0, 0});  // Identify, invalid sub-code
  auto reply = ServeFrame(m, f, request, delayMs, noise);
  ASSERT_TRUE(reply);
  // In a reply, byte 2 holds the status where the request had the sub-code, and byte 3 the tag
  // taken from the request.
  EXPECT_EQ(*reply,
            zframe::Seal({0, 200, mstatus::kBadSubCode, zframe::TagOf(request), 0, 0, 0, 0}));
  EXPECT_TRUE(zframe::Answers(*reply, request));
  EXPECT_FALSE(ServeFrame(m, f, zframe::Seal({1, 200, 0, 0, 0, 0, 0, 0}), delayMs, noise));
  auto damaged = request;
  // Flipped after sealing, so the CRC no longer fits: such a frame gets silence, not an error
  // status.
  damaged[2] ^= 1;
  EXPECT_FALSE(ServeFrame(m, f, damaged, delayMs, noise));

  f.noise = 1;
  f.delayCount = 1;
  f.delayMs = 30;
  reply = ServeFrame(m, f, request, delayMs, noise);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(noise);
  EXPECT_EQ(delayMs, 30);
  f.corrupt = 1;
  reply = ServeFrame(m, f, request, delayMs, noise);
  ASSERT_TRUE(reply);
  // The noise and delay counts of 1 were used up by the previous call, and ServeFrame writes both
  // outputs afresh, so the 30 ms do not linger.
  EXPECT_FALSE(noise);
  EXPECT_EQ(delayMs, 0);
  EXPECT_FALSE(zframe::CrcOk(*reply));
  f.drop = 1;
  EXPECT_FALSE(ServeFrame(m, f, request, delayMs, noise));
  // A drop count of 1 swallows one reply only; the next request is answered again.
  EXPECT_TRUE(ServeFrame(m, f, request, delayMs, noise));
}

// Huge inputs saturate the reading at the largest magnitude, as 1e6 does;
// what is no finite number is refused and leaves the input as it was.
TEST(SimulatorConsole, HugeInputsSaturateAndNonNumbersAreRefused) {
  const std::array<uint8_t, 4> kPlusMax{0xFF, 0xFF, 0x7F, 0x04};  // range 6: four decimals
  const std::array<uint8_t, 4> kMinusMax{0xFF, 0xFF, 0xFF, 0x04};
  const std::array<uint8_t, 4> kUnchanged = EncodeDecimal(1.5, 4);
  // 1e308 is finite, but times ten thousand for four decimals it exceeds the range of a double, so
  // it must still end at the limit. 1e400 is already too large to be read as a double and is
  // refused.
  const struct {
    const char* value;
    bool accepted;
    std::array<uint8_t, 4> reading;
  } cases[] = {
      {"1e6", true, kPlusMax},    {"1e20", true, kPlusMax},     {"-1e20", true, kMinusMax},
      {"1e308", true, kPlusMax},  {"inf", false, kUnchanged},   {"-inf", false, kUnchanged},
      {"nan", false, kUnchanged}, {"1e400", false, kUnchanged}, {"4.5x", false, kUnchanged},
  };
  for (const auto& c : cases) {
    Module m;
    Faults f;
    Console console(m, f);
    // Gives the input a known value first; a refused line must leave this 1.5 in the reading.
    ASSERT_EQ(console.Execute("volt 0 1.5"), "ok");
    const std::string answer = console.Execute(std::string("volt 0 ") + c.value);
    EXPECT_EQ(answer == "ok", c.accepted) << c.value << ": " << answer;
    EXPECT_EQ(Ask(m, 0, 0, {}).r, c.reading) << c.value;
  }
}

TEST(SimulatorConsole, CommandsChangeTheWorldAndTheFaults) {
  Module m;
  Faults f;
  Console c(m, f);
  EXPECT_EQ(c.Execute("volt 2 1.5"), "ok");
  EXPECT_DOUBLE_EQ(m.input(2).volts, 1.5);
  EXPECT_EQ(c.Execute("ma 0 10"), "ok");
  // The command takes milliamperes, the module keeps amperes.
  EXPECT_DOUBLE_EQ(m.input(0).amps, 0.010);
  EXPECT_EQ(c.Execute("din 0x80000001"), "ok");
  EXPECT_EQ(m.dinLevels, 0x80000001u);
  // With one argument din replaces all levels; with two it sets a single input, here adding bit 1
  // to 0x80000001.
  EXPECT_EQ(c.Execute("din 1 1"), "ok");
  EXPECT_EQ(m.dinLevels, 0x80000003u);
  EXPECT_EQ(c.Execute("reg 62 9"), "ok");
  EXPECT_EQ(m.memory()[62], 9);
  EXPECT_EQ(c.Execute("drop 2"), "ok");
  // Milliseconds first, then the number of replies to delay.
  EXPECT_EQ(c.Execute("delay 50 3"), "ok");
  EXPECT_EQ(c.Execute("noise 4"), "ok");
  EXPECT_EQ(f.noise, 4);
  EXPECT_EQ(f.drop, 2);
  EXPECT_EQ(f.delayCount, 3);
  EXPECT_EQ(f.delayMs, 50);
  EXPECT_FALSE(c.TakeUnplug());
  EXPECT_EQ(c.Execute("unplug 1500"), "ok");
  EXPECT_EQ(c.TakeUnplug(), 1500);
  EXPECT_FALSE(c.TakeUnplug());  // carried out once
  // Several values lie just past a limit: register 64, byte value 256, input 32.
  for (const char* bad : {"volt 6 1", "reg 64 1", "reg 1 256", "din 32 1", "nonsense", "unplug",
                          "unplug -1", "unplug 1x"}) {
    EXPECT_EQ(c.Execute(bad).rfind("chyba: ", 0), 0u) << bad;
  }
  // The malformed unplug lines above must not leave a request pending.
  EXPECT_FALSE(c.TakeUnplug());
  EXPECT_FALSE(c.QuitRequested());
  c.Execute("quit");
  EXPECT_TRUE(c.QuitRequested());
}

}  // namespace
